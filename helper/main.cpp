// zorvek-helper: the privileged helper daemon, started by launchd as root for the
// Mach service dev.zorvek.mac.helper. On a simulated Mac it acts as the simulated
// root user for every program it runs.
#include "HelperDaemon.h"

#include "Platform/HelperSocket.h"
#include "Platform/SystemRoot.h"
#include "System/Res.h"
#include "Tweaks/Catalog.h"
#include "Tweaks/CatalogError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>

// Sets up the options, the tweak catalog and the process-wide state, then hands over to
// HelperDaemon::exec(), whose result becomes the exit status. What is set here stays fixed for the
// life of the daemon.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs the program's administrator commands as root."));
    parser.addHelpOption();
    const QCommandLineOption socket(QStringLiteral("socket"), QStringLiteral("Listen on <path>."), QStringLiteral("path"));
    const QCommandLineOption client(QStringLiteral("client"),
                                    QStringLiteral("Serve <exe> instead of the program beside the helper (tests only)."),
                                    QStringLiteral("exe"));
    const QCommandLineOption idle(QStringLiteral("idle-exit"),
                                  QStringLiteral("Exit after <seconds> without connections; 0 never (default 60)."),
                                  QStringLiteral("seconds"), QStringLiteral("60"));
    const QCommandLineOption limit(QStringLiteral("timeout"),
                                   QStringLiteral("Stop a command after <seconds> (default 120)."),
                                   QStringLiteral("seconds"), QStringLiteral("120"));
    const QCommandLineOption catalog(QStringLiteral("catalog"),
                                     QStringLiteral("Take the tweaks' targets from <file> instead of the shipped catalog (tests only)."),
                                     QStringLiteral("file"));
    parser.addOptions({socket, client, catalog, idle, limit});
    // Ends the process itself for --help or an unknown option, so the code below sees only a
    // well-formed command line.
    parser.process(app);

    // Fractions are kept: "1.5" becomes 1500 ms. Text that is no number becomes 0, which the check
    // below rejects for --timeout, but which means "never exit" for --idle-exit.
    const auto seconds = [&](const QCommandLineOption &o) {
        return std::chrono::milliseconds(qint64(parser.value(o).toDouble() * 1000));
    };
    HelperDaemon::Options options;
    options.service = QStringLiteral("dev.zorvek.mac.helper");
    options.socketPath = parser.isSet(socket) ? parser.value(socket) : HelperSocket::pathFor(options.service);
    const QString exe = parser.isSet(client) ? parser.value(client) : SystemRoot::executableDir() + QStringLiteral("/zorvek");
    // PeerCheck compares this text with the resolved path from /proc, so symbolic links must be
    // gone from it. The result is empty when the file does not exist, which ends the start below.
    options.clientExe = QFileInfo(exe).canonicalFilePath();
    options.idleExit = seconds(idle);
    options.commandLimit = seconds(limit);
    if (options.clientExe.isEmpty() || options.commandLimit.count() <= 0) {
        qCritical("zorvek-helper: no program to serve, or no time limit for commands");
        return 64;
    }

    // The catalog shipped beside the helper, never the one a user's environment names.
    QList<TweakDefinition> tweaks;
    // A catalog that fails to load does not stop the helper: `tweaks` stays empty, and the policy
    // is built without any tweak's targets.
    try {
        tweaks = Catalog::load(parser.isSet(catalog) ? parser.value(catalog) : Res::root() + QStringLiteral("/tweaks.json"));
    } catch (const CatalogError &e) {
        qWarning("zorvek-helper: no tweak is handled: %s", e.what());
    }

    // A client that closes its connection early must not end the daemon: with the signal ignored,
    // writing to that connection fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    // The commands inherit this process's environment, so setting it once reaches each of them. It
    // has to happen before exec() starts its worker threads, since changing the environment while
    // other threads read it is not thread-safe.
    if (SystemRoot::simulated()) {
        SystemRoot::exportToEnvironment();
        qputenv("MACSIM_UID", "0");
    }
    return HelperDaemon(options, CommandPolicy(tweaks)).exec();
}
