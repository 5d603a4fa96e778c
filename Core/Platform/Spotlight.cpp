/*
 * Reads and records when a bundle was last opened, in the simulated Mac's "spotlight" state.
 * Reader and writer build the key the same way, so different spellings of one path meet in one
 * entry. Without a root, nothing is read or written.
 */
#include "Platform/Spotlight.h"

#include "Platform/MacSimState.h"
#include "Platform/SystemRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace {

const QString kState = QStringLiteral("spotlight");
const QString kLastUsed = QStringLiteral("lastUsed");

// The key of a bundle: the Mac's path, cleaned, without a trailing slash.
QString keyOf(const QString &bundlePath)
{
    return SystemRoot::macPath(QDir::cleanPath(QFileInfo(bundlePath).absoluteFilePath()));
}

} // namespace

namespace Spotlight {

std::optional<QDateTime> lastUsedDate(const QString &bundlePath)
{
    const QString root = SystemRoot::root();
    if (root.isEmpty())
        return std::nullopt;
    const QJsonObject dates = MacSimState::load(root, kState).value(kLastUsed).toObject();
    const QJsonValue value = dates.value(keyOf(bundlePath));
    if (!value.isString())
        return std::nullopt;
    const QDateTime when = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

void noteOpened(const QString &bundlePath)
{
    const QString root = SystemRoot::root();
    if (root.isEmpty())
        return;
    const QString key = keyOf(bundlePath);
    // Written in UTC, so the text carries its zone and reads back as the same instant whatever the
    // local zone is.
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    MacSimState::update(root, kState, [&](QJsonObject &state) {
        // toObject gives a copy, so the changed dates must be inserted into the state again. A
        // missing entry starts as an empty object.
        QJsonObject dates = state.value(kLastUsed).toObject();
        dates.insert(key, now);
        state.insert(kLastUsed, dates);
    });
}

} // namespace Spotlight
