/*
 * Scans for tools and bottles and installs Rosetta in m_pool, so the calling thread does not wait.
 * The workers leave the members alone and send their results back as queued calls: load() ends in
 * loaded(), installRosetta() in installed(). The Rosetta flag follows the host's hardware data,
 * first in the constructor and later through hardwareChanged().
 */
#include "WindowsGamesModel.h"

#include "WindowsGamesTexts.h"

#include "Boost/WindowsGames.h"
#include "Platform/AppBundle.h"
#include "Platform/Workspace.h"
#include "System/Shell.h"
#include "System/ZorError.h"

WindowsGamesModel::WindowsGamesModel(std::unique_ptr<PageHost> host, QObject *parent)
    : QObject(parent)
    , m_host(std::move(host))
{
    m_rosettaMissing = rosettaMissing();
    m_host->watchHardware(this, [this] { hardwareChanged(); });
}

WindowsGamesModel::~WindowsGamesModel()
{
    // The workers use this object to post their results, so it must outlive them.
    m_pool.waitForDone();
}

QString WindowsGamesModel::bottlesLabel() const
{
    return WindowsGamesTexts::bottlesLabel(m_bottles.size());
}

bool WindowsGamesModel::rosettaMissing() const
{
    return WindowsGamesTexts::rosettaMissing(m_host->profile().isAppleSilicon, m_host->hardware().rosetta);
}

QVariantList WindowsGamesModel::guideList() const
{
    QVariantList list;
    for (const WindowsGamesTexts::Guide &g : WindowsGamesTexts::guide())
        list << QVariantMap{{QStringLiteral("title"), g.title}, {QStringLiteral("text"), g.text}};
    return list;
}

void WindowsGamesModel::load()
{
    m_pool.start([this] {
        const QList<CompatTool> tools = WindowsGames::tools();
        const QList<WineBottle> bottles = WindowsGames::bottles();
        QHash<QString, QString> icons;
        for (const CompatTool &t : tools) {
            // Tools without a path, with a path not ending in ".app" or with an empty icon get no
            // entry in the map.
            if (t.path && t.path->endsWith(QLatin1String(".app")))
                if (const QString icon = AppBundle::iconOf(*t.path); !icon.isEmpty())
                    icons.insert(t.id, icon);
        }
        QMetaObject::invokeMethod(
            this, [this, tools, bottles, icons] { loaded(tools, bottles, icons); }, Qt::QueuedConnection);
    });
}

void WindowsGamesModel::loaded(const QList<CompatTool> &tools, const QList<WineBottle> &bottles,
                               const QHash<QString, QString> &icons)
{
    // The icons count too, because ToolRows puts them in the same rows. Both members are set
    // before the signal, so its receivers see a matching pair.
    if (tools != m_tools || icons != m_icons) {
        m_tools = tools;
        m_icons = icons;
        emit toolsChanged();
    }
    if (bottles != m_bottles) {
        m_bottles = bottles;
        emit bottlesChanged();
    }
}

void WindowsGamesModel::installRosetta()
{
    // The flag is set before the work starts and cleared in installed(), so calls in between do
    // nothing.
    if (m_installingRosetta)
        return;
    setInstallingRosetta(true);
    m_pool.start([this] {
        // Stays empty on success. A ZorError is turned into text here because an exception must
        // not leave the pool's thread.
        std::optional<QString> error;
        try {
            Shell::runAsAdmin({Command{{QStringLiteral("/usr/sbin/softwareupdate"), QStringLiteral("--install-rosetta"),
                                        QStringLiteral("--agree-to-license")},
                                       true, false, false}});
        } catch (const ZorError &e) {
            error = e.description();
        }
        QMetaObject::invokeMethod(this, [this, error] { installed(error); }, Qt::QueuedConnection);
    });
}

void WindowsGamesModel::installed(const std::optional<QString> &error)
{
    setInstallingRosetta(false);
    ChangeEntry entry;
    entry.kind = QStringLiteral("Ran");
    entry.title = QStringLiteral("Install Rosetta 2");
    // A failed attempt is recorded as well, with its error and the state "unchanged".
    entry.error = error;
    entry.lines.append({QStringLiteral("Rosetta 2"), QStringLiteral("not installed"),
                        error ? QStringLiteral("unchanged") : QStringLiteral("installed")});
    m_host->record(entry);
    m_host->toast(Toast::make(error.value_or(QStringLiteral("Rosetta 2 installed.")), error.has_value()));
    // m_rosettaMissing is not set here, even on success; it changes only in hardwareChanged().
    m_host->reloadHardware();
}

bool WindowsGamesModel::openFolder(const QString &bottleId)
{
    // Only bottles of the last scan are found; an unknown id returns false.
    for (const WineBottle &b : m_bottles)
        if (b.id == bottleId)
            return Workspace::openFile(b.path);
    return false;
}

void WindowsGamesModel::wait()
{
    // The work is done after this, but its queued results arrive only once the event loop runs.
    m_pool.waitForDone();
}

void WindowsGamesModel::setInstallingRosetta(bool on)
{
    if (on == m_installingRosetta)
        return;
    m_installingRosetta = on;
    emit installingRosettaChanged();
}

void WindowsGamesModel::hardwareChanged()
{
    const bool missing = rosettaMissing();
    if (missing == m_rosettaMissing)
        return;
    m_rosettaMissing = missing;
    emit rosettaMissingChanged();
}
