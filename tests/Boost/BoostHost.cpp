// Runs boost work in a process of its own, for tests that kill it midway.
//   boost_host session          starts a session that slows the background apps, then waits
//   boost_host threads          runs three threads, then waits
//   boost_host model <bundle>   builds the store, boosts the game at <bundle>, prints
//                               the game's process id, then runs until it is killed
//   boost_host recover          builds the store (which undoes a session left behind) and quits
#include "AppModel.h"
#include "BoostModel.h"

#include "Boost/BoostSession.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString mode = app.arguments().value(1);
    if (mode == QLatin1String("session")) {
        BoostSession::start(QStringLiteral("Game"), QStringLiteral("/Applications/Game.app"), qint32(::getpid()),
                            BoostOptions{true, false, false, false});
    } else if (mode == QLatin1String("threads")) {
        for (int i = 0; i < 3; ++i)
            std::thread([] {
                for (;;)
                    std::this_thread::sleep_for(std::chrono::hours(1));
            }).detach();
    } else if (mode == QLatin1String("model")) {
        AppModel store;
        while (store.boost()->scanning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        store.boost()->boost(app.arguments().value(2));
        if (!store.boost()->session())
            return 1;
        std::printf("%d\n", store.boost()->session()->gamePid);
        std::fflush(stdout);
        return QGuiApplication::exec();
    } else if (mode == QLatin1String("recover")) {
        AppModel store;
        return 0;
    } else {
        return 64;
    }
    for (;;)
        ::pause();
}
