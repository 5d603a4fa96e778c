#include "ProfileFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

QByteArray ProfileFile::encode() const
{
    // QJsonObject keeps its keys sorted.
    const QJsonObject o{
        {QStringLiteral("app"), app},
        {QStringLiteral("tweaks"), QJsonArray::fromStringList(tweaks)},
        {QStringLiteral("version"), version},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<ProfileFile> ProfileFile::decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue app = o.value(QStringLiteral("app"));
    const QJsonValue version = o.value(QStringLiteral("version"));
    const QJsonValue tweaks = o.value(QStringLiteral("tweaks"));
    if (!app.isString() || !version.isDouble() || !tweaks.isArray())
        return std::nullopt;
    const double v = version.toDouble();
    if (std::trunc(v) != v || std::abs(v) > 9007199254740992.0)
        return std::nullopt;

    ProfileFile file;
    file.app = app.toString();
    file.version = qint64(v);
    for (const QJsonValue &id : tweaks.toArray()) {
        if (!id.isString())
            return std::nullopt;
        file.tweaks << id.toString();
    }
    return file;
}
