/*
 * Drives an update in two user-started steps, a check and then an install, each running as a
 * future whose continuation reports back into the properties. A check fills the available release,
 * and install() does nothing without one. Failures in either step become the status text and clear
 * the busy flag. A successful install instead ends in the terminate callback. The private setters
 * signal only on a real change.
 */
#include "UpdateModel.h"

#include "FutureWatch.h"

#include "Platform/AppBundle.h"
#include "Updates/Updater.h"

#include <QCoreApplication>
#include <QFileInfo>

UpdateModel::UpdateModel(QObject *parent)
    : UpdateModel([] { QCoreApplication::quit(); }, parent)
{
}

UpdateModel::UpdateModel(std::function<void()> terminate, QObject *parent)
    : QObject(parent)
    , m_terminate(std::move(terminate))
{
}

QString UpdateModel::notesText() const
{
    if (!m_available)
        return {};
    QStringList lines;
    for (const QString &note : m_available->notes)
        lines << QStringLiteral("\u2022 ") + note;
    return lines.join(QLatin1Char('\n'));
}

QString UpdateModel::current() const
{
    return Updater::current();
}

// Looks only at the text after the last dot of the bundle path, and case matters: "Tool.app" gives
// "app" and passes, a bare "tool" gives an empty suffix and does not.
bool UpdateModel::installable() const
{
    return QFileInfo(AppBundle::path()).suffix() == QLatin1String("app");
}

void UpdateModel::check()
{
    setBusy(true);
    setStatus(QStringLiteral("Checking\u2026"));
    FutureWatch::whenFinished(Updater::check(), this, [this](QFuture<std::optional<UpdateInfo>> f) {
        try {
            // result() rethrows what the check threw, so a failed check skips this assignment and
            // an earlier found release stays available. The status below reads m_available and
            // must therefore come after it.
            setAvailable(f.result());
            setStatus(m_available ? QStringLiteral("Version %1 is available.").arg(m_available->version)
                                  : QStringLiteral("You have the latest version (%1).").arg(Updater::current()));
        } catch (...) {
            setStatus(FutureWatch::failureText(std::current_exception()));
        }
        setBusy(false);
    });
}

void UpdateModel::install()
{
    if (!m_available)
        return;
    // A copy, so the status text and the download use the same release even if m_available is
    // replaced by a slot reacting to the signals below.
    const UpdateInfo release = *m_available;
    setBusy(true);
    setStatus(QStringLiteral("Downloading %1\u2026").arg(release.version));
    FutureWatch::whenFinished(Updater::download(release), this, [this](QFuture<QString> f) {
        try {
            const QString archive = f.result();
            setStatus(QStringLiteral("Installing\u2026"));
            Updater::install(archive);
        } catch (...) {
            setStatus(FutureWatch::failureText(std::current_exception()));
            // Only the failure path clears busy; after a successful hand-over the model stays busy
            // until the application ends.
            setBusy(false);
            return;
        }
        // Placed after the try block so that the application ends only once Updater::install() has
        // returned without throwing.
        m_terminate();
    });
}

void UpdateModel::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void UpdateModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void UpdateModel::setAvailable(const std::optional<UpdateInfo> &release)
{
    if (release == m_available)
        return;
    m_available = release;
    emit availableChanged();
}
