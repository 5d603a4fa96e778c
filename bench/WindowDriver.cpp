/*
 * Runs the application in this process and steers its window with single-shot timers, while a
 * socket notifier reads orders from standard input. start() notes the sidebar entries, then next()
 * re-arms itself after each step until the pages and the Ask panel have been shown and the monitor
 * page is open, when it reports the visit. Orders and reports are single lines, so a parent
 * process can hold both ends through pipes.
 */
#include "WindowDriver.h"

#include "MainWindowScene.h"
#include "Store/AppModel.h"
#include "ZorvekApp.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace {

// The splash and the store's start-up, then the time each page has to enter and settle.
constexpr int kStartMs = 6000;
constexpr int kPageMs = 2500;
constexpr int kAskMs = 3000;
constexpr int kLandMs = 5000;
const QString kEntryPrefix = QStringLiteral("nav-");

// Walks the item tree depth first, a parent before its children, so entries come out in tree order
// whether or not they are visible.
void collect(QQuickItem *item, QList<QQuickItem *> &found)
{
    if (item->objectName().startsWith(kEntryPrefix))
        found << item;
    for (QQuickItem *child : item->childItems())
        collect(child, found);
}

} // namespace

int WindowDriver::run(int &argc, char **argv)
{
    QApplication qapp(argc, argv);
    // Otherwise closing the window could end the event loop, and the process has to live on after
    // a "close" order.
    qapp.setQuitOnLastWindowClosed(false);
    ZorvekApp app;
    app.launch();
    WindowDriver driver(app);
    QTimer::singleShot(kStartMs, &driver, &WindowDriver::start);
    const int status = qapp.exec();
    // The loop has ended but app still exists here; both waits must come before it is destroyed on
    // return.
    app.model()->waitForEngine();
    app.model()->waitForBackground();
    return status;
}

WindowDriver::WindowDriver(ZorvekApp &app)
    : m_app(app)
    , m_input(std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read))
{
    connect(m_input.get(), &QSocketNotifier::activated, this, &WindowDriver::command);
    connect(&m_app.mainWindow(), &MainWindowScene::closed, this, [this] {
        // Once the window's deferred deletion has gone through.
        QTimer::singleShot(1000, this, [this] { say("closed"); });
    });
}

QList<QQuickItem *> WindowDriver::entries() const
{
    QList<QQuickItem *> found;
    if (QQuickWindow *window = m_app.mainWindow().window())
        collect(window->contentItem(), found);
    return found;
}

void WindowDriver::start()
{
    // Names are kept rather than pointers, because items may be gone by the time their turn comes;
    // next() looks each one up afresh.
    for (QQuickItem *entry : entries())
        m_pending << entry->objectName();
    next();
}

void WindowDriver::next()
{
    AppModel *model = m_app.model();
    if (!m_pending.isEmpty()) {
        const QString name = m_pending.takeFirst();
        for (QQuickItem *entry : entries()) {
            if (entry->objectName() == name) {
                QMetaObject::invokeMethod(entry, "clicked");
                m_visited << name.mid(kEntryPrefix.size());
                break;
            }
        }
        // The wait is taken even if no entry bore the name; such a page is then left out of
        // m_visited and so out of the report.
        QTimer::singleShot(kPageMs, this, &WindowDriver::next);
        return;
    }
    // With the panel closed and "ask" not yet noted, this call opens it, the next one closes it
    // and goes to the monitor, and the one after that falls through to the report.
    if (!model->zorOpen() && !m_visited.contains(QStringLiteral("ask"))) {
        model->setZorOpen(true);
        m_visited << QStringLiteral("ask");
        QTimer::singleShot(kAskMs, this, &WindowDriver::next);
        return;
    }
    if (model->zorOpen()) {
        model->setZorOpen(false);
        model->open(QStringLiteral("monitor"));
        QTimer::singleShot(kLandMs, this, &WindowDriver::next);
        return;
    }
    say("visited " + m_visited.join(QLatin1Char(' ')).toUtf8());
}

void WindowDriver::command()
{
    char chunk[256];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    // End of input or a read error. An ended input stays readable, so the notifier is switched off
    // to keep it from firing again before the loop quits.
    if (n <= 0) {
        m_input->setEnabled(false);
        QCoreApplication::quit();
        return;
    }
    m_buffer.append(chunk, n);
    qsizetype end;
    // One read may bring part of a line or several: "clo" waits in m_buffer until "se" and a
    // newline arrive, and "close\nquit\n" is carried out as two orders.
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end).trimmed();
        m_buffer.remove(0, end + 1);
        if (line == "close") {
            if (QQuickWindow *window = m_app.mainWindow().window())
                window->close();
        } else if (line == "quit") {
            QCoreApplication::quit();
        }
    }
}

void WindowDriver::say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    // Standard output is fully buffered on a pipe, so without the flush a waiting reader would not
    // see the line.
    std::fflush(stdout);
}
