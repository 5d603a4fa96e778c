// Runs boost work in a process of its own, for tests that kill it midway.
//   boost_host session   starts a session that slows the background apps, then waits
//   boost_host threads   runs three threads, then waits
#include "Boost/BoostSession.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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
    } else {
        return 64;
    }
    for (;;)
        ::pause();
}
