/*
 * Draws the program's pages, the Ask panel, the extreme theme and the splash into PNG files. One
 * store and one hidden window serve all the pages: the store's page is changed, turn lets the main
 * loop run so that the views and background work catch up, and then capture saves what is there.
 * Every picture therefore depends on the state left by the steps before it, and the waits decide
 * how complete it is.
 */
#include "Snapshot.h"

#include "AppSettings.h"
#include "AppViews.h"
#include "Console.h"
#include "OffscreenWindow.h"
#include "Store/AppModel.h"
#include "Ask/AskZorModel.h"
#include "Reports/ReportsModel.h"
#include "Uninstaller/UninstallModel.h"
#include "ZorFont.h"

#include "Platform/Application.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQmlEngine>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace {

// The main window's default size in logical units; at a pixel ratio of 2 the pictures are 2880 ×
// 1800.
constexpr QSize kWindow{1440, 900};

// Runs the main loop: the store's timers, its results from the background and
// the pages' own loading all go on meanwhile.
void turn(int ms)
{
    QEventLoop loop;
    // The timer can fire only while the loop below runs, so the wait lasts at least about this
    // long, and longer if a handler is slow.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A failure costs one picture, not the run: a null image is skipped silently, while a failed
// encoding or write is reported. A printed path alone means the file was written.
void capture(OffscreenWindow &window, const QDir &folder, const QString &file)
{
    const QImage image = window.capture();
    if (image.isNull())
        return;
    const QString path = folder.absoluteFilePath(file);
    const QByteArray png = OffscreenWindow::png(image);
    if (png.isEmpty() || !OffscreenWindow::writeFile(png, path)) {
        Console::line(QStringLiteral("Could not write ") + path);
        return;
    }
    Console::line(path);
}

// The reports picture shows the newest report open above the list.
QQuickItem *itemNamed(QQuickItem *from, const QString &name)
{
    // Depth first, the item itself before its children; a null start gives null, so a view that
    // was not built needs no check by the caller.
    if (!from || from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems())
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    return nullptr;
}

void openNewestReport(OffscreenWindow &window, AppModel &model)
{
    // The page was only just selected; this gives the root view time to create it before it is
    // searched for by name.
    turn(100);
    QQuickItem *page = itemNamed(window.view(), QStringLiteral("reportsPage"));
    if (page && !model.reports()->all().isEmpty())
        page->setProperty("openId", model.reports()->all().first().id);
}

// The uninstaller's picture shows the largest application picked, with what it left.
void pickLargestApp(AppModel &model)
{
    // An unknown size counts as 0, and only a strictly larger one replaces the choice, so the
    // earliest wins a tie: of unknown, 5 and 5, the second is picked.
    const InstalledApp *largest = nullptr;
    for (const InstalledApp &a : model.uninstall()->apps())
        if (!largest || a.size.value_or(0) > largest->size.value_or(0))
            largest = &a;
    if (largest)
        model.uninstall()->select(*largest);
}

} // namespace

namespace Snapshot {

// The stem is the file name without ".png", and run also compares it to choose waits and extra
// steps, so renaming "monitor", "reports" or "uninstaller" changes more than the file. The view
// name only tells whether the module has that page.
QList<Shot> pages()
{
    return {
        {QStringLiteral("monitor"), Page(Page::monitor), QStringLiteral("MonitorView")},
        {QStringLiteral("health"), Page(Page::health), QStringLiteral("HealthView")},
        {QStringLiteral("tweaks-gaming"), Page::tweaksPage(QStringLiteral("Gaming")), QStringLiteral("TweaksView")},
        {QStringLiteral("tweaks-all"), Page::tweaksPage(QStringLiteral("All")), QStringLiteral("TweaksView")},
        {QStringLiteral("history"), Page(Page::history), QStringLiteral("HistoryView")},
        {QStringLiteral("boost"), Page(Page::boost), QStringLiteral("BoostView")},
        {QStringLiteral("cleaner"), Page(Page::cleaner), QStringLiteral("CleanerView")},
        {QStringLiteral("startup"), Page(Page::startup), QStringLiteral("StartupView")},
        {QStringLiteral("network"), Page(Page::network), QStringLiteral("NetworkView")},
        {QStringLiteral("reports"), Page(Page::reports), QStringLiteral("ReportsView")},
        {QStringLiteral("windows"), Page(Page::windowsGames), QStringLiteral("WindowsGamesView")},
        {QStringLiteral("uninstaller"), Page(Page::uninstaller), QStringLiteral("UninstallView")},
        {QStringLiteral("crashes"), Page(Page::crashes), QStringLiteral("CrashView")},
        {QStringLiteral("settings"), Page(Page::settings), QStringLiteral("SettingsView")},
    };
}

void run(const QString &dir, const Waits &waits)
{
    // Nothing of this run shows on screen.
    Application::shared().setPolicy(Application::Policy::prohibited);
    ZorFont::registerFonts();
    AppModel model;
    // An existing folder is used as it is; one that cannot be made shows as
    // files that could not be written.
    const QDir folder(QDir::current().absoluteFilePath(dir));
    // Makes the folder itself with any missing parents; a relative path is taken from the current
    // directory.
    folder.mkpath(QStringLiteral("."));

    // Declared after the store and before the windows: locals are destroyed in reverse, so the
    // views go first, then the engine, then the store they point to.
    QQmlEngine engine;
    const qreal ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
    const QVariantMap rootProperties{{QStringLiteral("app"), QVariant::fromValue<QObject *>(&model)},
                                     {QStringLiteral("splash"), false}};
    const QUrl root = AppViews::module(QStringLiteral("RootView"));
    std::unique_ptr<OffscreenWindow> window;
    // Without a root view there is no window, and every picture but the splash is left out.
    if (!root.isEmpty())
        window = std::make_unique<OffscreenWindow>(engine, root, rootProperties, kWindow, ratio);
    turn(waits.start);

    for (const Shot &shot : pages()) {
        if (!window || AppViews::module(shot.view).isEmpty())
            continue;
        model.setPage(shot.page);
        if (shot.stem == QLatin1String("reports"))
            openNewestReport(*window, model);
        turn(shot.stem == QLatin1String("monitor") ? waits.monitor : waits.page);
        if (shot.stem == QLatin1String("uninstaller")) {
            pickLargestApp(model);
            // The selection starts from the list loaded during the first wait, so what the
            // application left needs a second one.
            turn(waits.page);
        }
        capture(*window, folder, shot.stem + QStringLiteral(".png"));
    }

    const bool askPanel = window && !AppViews::module(QStringLiteral("AskZorPanel")).isEmpty();
    model.setPage(Page(Page::monitor));
    model.setZorOpen(true);
    if (askPanel) {
        turn(waits.ask);
        capture(*window, folder, QStringLiteral("ask-zor.png"));
    }
    model.zor()->setShowSettings(true);
    if (askPanel) {
        turn(waits.askSettings);
        capture(*window, folder, QStringLiteral("ask-zor-settings.png"));
    }

    // Read before the theme changes, because this value is put back afterwards; "dark" stands in
    // when none is stored.
    const QString theme = AppSettings::text(QStringLiteral("theme"), QStringLiteral("dark"));
    model.setTheme(QStringLiteral("extreme"));
    std::unique_ptr<OffscreenWindow> orange;
    if (window) {
        // A second window, built once the new theme is set, so its views start out with it.
        orange = std::make_unique<OffscreenWindow>(engine, root, rootProperties, kWindow, ratio);
        model.setPage(Page(Page::monitor));
        turn(waits.extreme);
        capture(*orange, folder, QStringLiteral("extreme.png"));
    }
    // Put back before the splash is built, so that picture is drawn under the earlier theme.
    model.setTheme(theme);

    // Built right before its wait, so the picture shows the splash about that long after its
    // start.
    OffscreenWindow splash(engine, AppViews::module(QStringLiteral("SplashView")), {}, kWindow, ratio);
    turn(waits.splash);
    capture(splash, folder, QStringLiteral("splash.png"));
}

} // namespace Snapshot
