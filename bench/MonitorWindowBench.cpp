// The window showing the System Monitor page on the one store, as the application
// shows it: after its entrance, the share of one core the whole process takes
// (the sampler included, its child processes not) and the frames drawn per second
// while only the live values change. Run it under Xvfb:
//   QSG_RENDER_LOOP=basic xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/bench_monitor_window
// ZORVEK_BENCH_SECONDS sets the measured span (60 by default).
#include "AppModel.h"
#include "SceneRenderer.h"
#include "ZorFont.h"

#include "Monitor/SystemSampler.h"
#include "Platform/SystemRoot.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(ZorvekPlugin)

namespace {

void run(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuMicros()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto micros = [](const timeval &t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

int benchSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("ZORVEK_BENCH_SECONDS");
    return seconds > 0 ? seconds : 60;
}

// Measures a shown window for the bench's span: CPU share, frames per second, and
// of those the frames drawn more than 0.7 s after the last change of
// `ticker` (none should be: the values change once a tick).
template <typename Ticker, typename Tick>
void measure(benchmark::State &state, QQuickWindow &window, Ticker *ticker, Tick tick)
{
    int frames = 0;
    int idle = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QObject::connect(ticker, tick, &window, [&] { sinceTick.restart(); });
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
        ++frames;
        if (sinceTick.elapsed() > 700)
            ++idle;
    });
    const double cpuBefore = cpuMicros();
    QElapsedTimer wall;
    wall.start();
    run(benchSeconds() * 1000);
    const double cpu = cpuMicros() - cpuBefore;
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    state.SetIterationTime(elapsed);
    state.counters["cpu_share_percent"] = cpu / (elapsed * 1e6) * 100;
    state.counters["frames_per_second"] = frames / elapsed;
    state.counters["idle_frames_per_second"] = idle / elapsed;
}

} // namespace

// The floor: a window of the same size whose only change is one number a second.
static void BM_WindowFloor(benchmark::State &state)
{
    for (auto _ : state) {
        QQuickView view;
        view.setColor(Qt::black);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nRectangle { color: 'black'; property int n: 0\n"
                          "Text { anchors.centerIn: parent; text: parent.n; color: 'white'; font.pixelSize: 28 }\n"
                          "}",
                          QUrl());
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        if (!root) {
            state.SkipWithError("the floor scene did not load");
            return;
        }
        root->setParentItem(view.contentItem());
        root->setSize(QSizeF(1440, 900));
        view.resize(1440, 900);
        view.show();
        run(2000);
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, root.get(),
                         [&] { root->setProperty("n", root->property("n").toInt() + 1); });
        ticker.start(1000);
        measure(state, view, &ticker, &QTimer::timeout);
    }
}
BENCHMARK(BM_WindowFloor)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

static void BM_MonitorWindow(benchmark::State &state)
{
    for (auto _ : state) {
        AppModel model;
        QQuickView view;
        view.setColor(Qt::black);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&model)},
                                   {QStringLiteral("splash"), false}});
        view.setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Zorvek/Shell/RootView.qml")));
        if (view.status() != QQuickView::Ready) {
            state.SkipWithError("the root view did not load");
            return;
        }
        view.resize(1440, 900);
        view.show();
        // The page's entrance and the start-up reads settle first.
        run(5000);

        const int ticksBefore = model.sampler()->sampleCount();
        measure(state, view, model.sampler(), &SystemSampler::changed);
        state.counters["ticks"] = model.sampler()->sampleCount() - ticksBefore;
    }
}
BENCHMARK(BM_MonitorWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    SceneRenderer::choose();
    QGuiApplication app(argc, argv);
    // The default simulated Mac (or ZORVEK_SYSTEM_ROOT), shared with its tools.
    SystemRoot::exportToEnvironment();
    ZorFont::registerFonts();
    // A data folder of its own: nothing of the run stays behind.
    QTemporaryDir data;
    qputenv("ZORVEK_DATA_DIR", data.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
