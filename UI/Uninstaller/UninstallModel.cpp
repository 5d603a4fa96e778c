/*
 * Lists the installed applications, finds the leftovers of the picked one and moves them to the
 * Trash once the user agrees. Slow work runs on two thread pools, whose workers use copies and
 * post their results back to this object's thread instead of touching its members. load fills the
 * list and then starts the sizing, and select starts a leftover search. uninstall leads through
 * confirmed and remove to removed, which records the outcome and refreshes the page.
 */
#include "UninstallModel.h"

#include "UninstallTexts.h"

#include "Maintenance/Cleaner.h"
#include "Platform/AppBundle.h"
#include "Platform/SystemRoot.h"
#include "System/ByteCount.h"

#include <QPointer>
#include <QThread>

UninstallModel::UninstallModel(std::unique_ptr<PageHost> host, QObject *parent)
    : QObject(parent)
    , m_host(std::move(host))
{
    // Bundles are measured one at a time on a low-priority thread of their own, so a long sizing
    // run does not hold up the work queued on m_pool.
    m_sizing.setThreadPriority(QThread::LowPriority);
    m_sizing.setMaxThreadCount(1);
}

UninstallModel::~UninstallModel()
{
    // The workers post through a bare this, so both pools must be idle before the object goes.
    // Results still queued by then are discarded by Qt along with it.
    m_pool.waitForDone();
    m_sizing.waitForDone();
}

QList<InstalledApp> UninstallModel::filtered(const QList<InstalledApp> &apps, const QString &search)
{
    if (search.isEmpty())
        return apps;
    const QString query = search.toLower();
    QList<InstalledApp> shown;
    // Case is ignored on both sides. An application without a bundle ID can still match by its
    // name.
    for (const InstalledApp &a : apps)
        if (a.name.toLower().contains(query) || a.bundleID.value_or(QString()).toLower().contains(query))
            shown << a;
    return shown;
}

QList<InstalledApp> UninstallModel::visible() const
{
    return filtered(m_apps, m_search);
}

QString UninstallModel::selectedName() const
{
    return m_selected ? m_selected->name : QString();
}

QString UninstallModel::selectedDetails() const
{
    return m_selected ? UninstallTexts::details(m_selected->version, m_selected->bundleID) : QString();
}

QString UninstallModel::selectedIcon() const
{
    return m_selected ? iconOf(m_selected->url) : QString();
}

QString UninstallModel::uninstallLabel() const
{
    return UninstallTexts::uninstallLabel(selectedName());
}

QString UninstallModel::leftoversHeading() const
{
    return UninstallTexts::leftoversHeading(m_leftovers.size());
}

QString UninstallModel::hint() const
{
    return UninstallTexts::hint();
}

void UninstallModel::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    emit searchChanged();
}

void UninstallModel::load()
{
    setLoading(true);
    m_pool.start([this] {
        const QList<InstalledApp> apps = Uninstaller::apps();
        QHash<QString, QString> icons;
        for (const InstalledApp &a : apps)
            if (const QString icon = AppBundle::iconOf(a.url); !icon.isEmpty())
                icons.insert(a.url, icon);
        QMetaObject::invokeMethod(
            this,
            [this, apps, icons] {
                m_apps = apps;
                // Icons are merged in, so one found by an earlier load stays when this load finds
                // none for that path.
                m_icons.insert(icons);
                emit appsChanged();
                setLoading(false);
                sizeApps();
            },
            Qt::QueuedConnection);
    });
}

void UninstallModel::sizeApps()
{
    QStringList paths;
    for (const InstalledApp &a : m_apps)
        paths << a.url;
    m_sizing.start([this, paths] {
        for (const QString &path : paths) {
            const qint64 bytes = Cleaner::size(path);
            QMetaObject::invokeMethod(
                this,
                [this, path, bytes] {
                    // The list may have been replaced since the path was queued, so the entry is
                    // looked up again, and a size with no matching entry is dropped.
                    for (InstalledApp &a : m_apps) {
                        if (a.url != path)
                            continue;
                        // An unset size differs from every number, so a first result of 0 is
                        // stored and announced too, while an unchanged size emits nothing.
                        if (a.size != bytes) {
                            a.size = bytes;
                            emit appsChanged();
                        }
                        return;
                    }
                },
                Qt::QueuedConnection);
        }
    });
}

void UninstallModel::select(const QString &path)
{
    for (const InstalledApp &a : m_apps)
        if (a.url == path)
            return select(a);
}

void UninstallModel::select(const InstalledApp &app)
{
    // The selection is set before the search starts because the result is compared with it on
    // arrival. Clearing the leftovers keeps those of the previous application from showing under
    // the new one.
    setSelected(app);
    setLeftovers({}, {});
    searchLeftovers(app, false);
}

void UninstallModel::searchLeftovers(const InstalledApp &app, bool keepChoices)
{
    QSet<QString> shown;
    for (const Leftover &l : m_leftovers)
        shown.insert(l.url);
    const QSet<QString> chosen = m_chosen;
    m_pool.start([this, app, keepChoices, shown, chosen] {
        const QList<Leftover> found = Uninstaller::leftovers(app);
        QMetaObject::invokeMethod(
            this,
            [this, app, keepChoices, shown, chosen, found] {
                if (m_selected != app)
                    return; // another application was picked meanwhile
                QSet<QString> pick;
                // Without keepChoices everything found is chosen. With it, an item the user had
                // unticked stays unticked and a newly found one starts chosen: if a and b were
                // shown with only a chosen, and a, b and c are found, then a and c are picked.
                for (const Leftover &l : found)
                    if (!keepChoices || chosen.contains(l.url) || !shown.contains(l.url))
                        pick.insert(l.url);
                setLeftovers(found, pick);
            },
            Qt::QueuedConnection);
    });
}

void UninstallModel::toggleLeftover(const QString &path)
{
    // remove tells whether the path was in the set, so a path that was not there is added instead.
    if (!m_chosen.remove(path))
        m_chosen.insert(path);
    emit chosenChanged();
}

void UninstallModel::uninstall()
{
    if (!m_selected || m_working)
        return;
    // The answer comes through a callback, so it carries a copy of the application asked about,
    // and the QPointer reads null if this object has gone by then.
    const InstalledApp app = *m_selected;
    const QPointer<UninstallModel> self(this);
    m_host->ask({UninstallTexts::alertMessage(app.name), UninstallTexts::alertInformative(m_chosen.size()),
                 QStringLiteral("Move to Trash"), QStringLiteral("Cancel"), false},
                [self, app](bool first) {
                    if (self && first)
                        self->confirmed(app);
                });
}

void UninstallModel::confirmed(const InstalledApp &app)
{
    // The selection may have changed while the question was open, and the answer holds only for
    // the application it named.
    if (!m_selected || m_selected->id() != app.id() || m_working)
        return;
    QList<Leftover> removed;
    // Going through m_leftovers keeps the list's order and leaves out a chosen path that is no
    // longer listed.
    for (const Leftover &l : m_leftovers)
        if (m_chosen.contains(l.url))
            removed << l;
    setWorking(true);
    // The size as it is known now: the listing's, measured after the app was picked, wins.
    std::optional<qint64> size = app.size;
    for (const InstalledApp &a : m_apps)
        if (a.url == app.url && a.size)
            size = a.size;
    if (size) {
        remove(app, removed, *size);
        return;
    }
    // The size has to be taken before the removal, while the bundle is still at its path.
    m_pool.start([this, app, removed] {
        const qint64 bytes = Cleaner::size(app.url);
        QMetaObject::invokeMethod(this, [this, app, removed, bytes] { remove(app, removed, bytes); },
                                  Qt::QueuedConnection);
    });
}

void UninstallModel::remove(const InstalledApp &app, const QList<Leftover> &removed, qint64 appSize)
{
    const QPointer<UninstallModel> self(this);
    Uninstaller::uninstall(app, removed, [self, app, removed, appSize](const Uninstaller::Outcome &outcome) {
        if (self)
            self->removed(app, removed, appSize, outcome);
    });
}

void UninstallModel::removed(const InstalledApp &app, const QList<Leftover> &removed, qint64 appSize,
                             const Uninstaller::Outcome &outcome)
{
    setWorking(false);
    const QSet<QString> moved(outcome.moved.begin(), outcome.moved.end());
    const auto after = [&](const QString &path) {
        if (moved.contains(path))
            return QStringLiteral("in Trash");
        return outcome.gone.contains(path) ? QStringLiteral("already gone") : QStringLiteral("unchanged");
    };
    ChangeEntry entry;
    entry.kind = QStringLiteral("Uninstalled");
    entry.title = app.name;
    entry.error = outcome.error;
    entry.lines.append({SystemRoot::macPath(app.url), ByteCount::fileText(appSize), after(app.url)});
    // Only what reached the Trash counts. With a bundle of 100 bytes and a leftover of 20 moved,
    // and a leftover of 5 unchanged, the total is 120. Lines stop at kLeftoverLines, but the loop
    // runs on so that the sum covers the rest.
    qint64 total = moved.contains(app.url) ? appSize : 0;
    for (qsizetype i = 0; i < removed.size(); ++i) {
        const Leftover &l = removed[i];
        if (i < kLeftoverLines)
            entry.lines.append({SystemRoot::macPath(l.url), ByteCount::fileText(l.size), after(l.url)});
        if (moved.contains(l.url))
            total += l.size;
    }
    // Recorded before the error is looked at, so a failed run gets its entry too.
    m_host->record(entry);

    if (!outcome.error) {
        m_host->toast(Toast::plain(UninstallTexts::doneToast(app.name, total)));
        setSelected(std::nullopt);
        setLeftovers({}, {});
        load();
        return;
    }
    m_host->toast(Toast::error(*outcome.error));
    if (outcome.moved.isEmpty())
        return;
    // Some items went: show what is left, and list the applications again when the
    // bundle itself is gone.
    searchLeftovers(app, true);
    if (moved.contains(app.url))
        load();
}

void UninstallModel::setLeftovers(const QList<Leftover> &leftovers, const QSet<QString> &chosen)
{
    // The list is replaced before the choices, so a handler of chosenChanged reads the new list.
    if (leftovers != m_leftovers) {
        m_leftovers = leftovers;
        emit leftoversChanged();
    }
    if (chosen != m_chosen) {
        m_chosen = chosen;
        emit chosenChanged();
    }
}

void UninstallModel::setSelected(const std::optional<InstalledApp> &app)
{
    // Picking the same application again emits nothing here, though select still clears its
    // leftovers and searches anew.
    if (app == m_selected)
        return;
    m_selected = app;
    emit selectedChanged();
}

void UninstallModel::setLoading(bool on)
{
    if (on == m_loading)
        return;
    m_loading = on;
    emit loadingChanged();
}

void UninstallModel::setWorking(bool on)
{
    // While this is on, uninstall and confirmed refuse to start, so removed turns it off first,
    // whatever the outcome.
    if (on == m_working)
        return;
    m_working = on;
    emit workingChanged();
}
