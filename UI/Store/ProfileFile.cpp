/*
 * Writes a profile as JSON and reads it back, accepting a file whole or not at all; matching the
 * ids to tweaks is left to the caller.
 */
#include "ProfileFile.h"

#include "System/JsonRead.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    // An array at the top parses without error, so the shape is checked too.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const auto app = JsonRead::text(o, QStringLiteral("app"));
    const auto version = JsonRead::int64(o, QStringLiteral("version"));
    const auto tweaks = JsonRead::textList(o, QStringLiteral("tweaks"));
    // One missing or mistyped field rejects the file, so no default of the struct stands in for
    // it.
    if (!app || !version || !tweaks)
        return std::nullopt;
    ProfileFile file;
    file.app = *app;
    file.version = *version;
    file.tweaks = *tweaks;
    return file;
}
