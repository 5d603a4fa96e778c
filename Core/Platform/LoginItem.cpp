/*
 * Keeps a single yes-or-no fact in one of two stores: a status value in the simulated Mac's state,
 * or the mere presence of a desktop entry file. The query, the registration and the removal each
 * ask SystemRoot::simulated() first and then touch only the store it selects. Nothing is
 * remembered in memory, so the query reports what the store holds at that moment.
 */
#include "Platform/LoginItem.h"

#include "Platform/MacSimState.h"
#include "Platform/ServiceManagement.h"
#include "Platform/SystemRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace LoginItem {

namespace {

const QString kState = QStringLiteral("loginitem");
const QString kStatus = QStringLiteral("status");
const QString kEnabled = QStringLiteral("enabled");

void simulatedFailure()
{
    const QString failure = MacSimState::load(SystemRoot::root(), kState).value(QStringLiteral("failure")).toString();
    if (!failure.isEmpty())
        throw ServiceManagement::Error(failure);
}

void setSimulated(bool on)
{
    // Comes before the update, so that a requested failure leaves the stored status as it was.
    simulatedFailure();
    const QJsonObject state = MacSimState::update(SystemRoot::root(), kState, [on](QJsonObject &s) {
        if (on)
            s.insert(kStatus, kEnabled);
        else
            s.remove(kStatus);
    });
    if ((state.value(kStatus).toString() == kEnabled) != on)
        throw ServiceManagement::Error(QStringLiteral("The login item could not be changed."));
}

// A desktop entry's Exec argument: quoted, with the characters the quoting
// reserves escaped, then the string-value escape of backslashes.
QString execArgument(const QString &path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Has to follow the loop, so that the backslashes added there are doubled too: a$b becomes
    // a\$b and then a\\$b, and one backslash in the path ends as four.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString autostartPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/dev.zorvek.mac.desktop");
}

bool enabled()
{
    if (SystemRoot::simulated())
        return MacSimState::load(SystemRoot::root(), kState).value(kStatus).toString() == kEnabled;
    // Only the file's existence counts; its contents are not read.
    return QFileInfo(autostartPath()).isFile();
}

void registerItem()
{
    if (SystemRoot::simulated())
        return setSimulated(true);
    const QString path = autostartPath();
    // QSaveFile does not create folders, and a new account may have no autostart folder yet. If
    // this fails, the open below reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Zorvek\nExec="
                             + execArgument(QCoreApplication::applicationFilePath()).toUtf8()
                             + "\nX-GNOME-Autostart-enabled=true\n";
    // The old entry is replaced only by commit(), so a failed write leaves it whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size() || !file.commit())
        throw ServiceManagement::Error(
            QStringLiteral("The autostart entry could not be written: %1.").arg(file.errorString()));
}

void unregisterItem()
{
    if (SystemRoot::simulated())
        return setSimulated(false);
    QFile file(autostartPath());
    // A missing entry counts as removed, so a second removal succeeds without doing anything.
    if (file.exists() && !file.remove())
        throw ServiceManagement::Error(
            QStringLiteral("The autostart entry could not be removed: %1.").arg(file.errorString()));
}

} // namespace LoginItem
