#include "MacSim.h"
#include "Machines.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "Platform/SystemRoot.h"

#include <cstdio>

namespace {

int usage()
{
    MacSim::err(QStringLiteral(
        "usage: macsim init <dir> [--machine <name>]\n"
        "       macsim machines\n"
        "       macsim <tool> [args...]   (run a tool against $ZORVEK_SYSTEM_ROOT)\n"));
    return 64;
}

// The simulated Mac a tool acts on: $ZORVEK_SYSTEM_ROOT, or the root the tool was
// started from (<root>/usr/bin/defaults).
QString rootFor(const MacSim::Tool &tool, const QString &argv0)
{
    if (qEnvironmentVariableIsSet("ZORVEK_SYSTEM_ROOT"))
        return QFileInfo(qEnvironmentVariable("ZORVEK_SYSTEM_ROOT")).absoluteFilePath();
    for (const QString &p : tool.paths)
        if (argv0.endsWith(p) && argv0.size() > p.size())
            return argv0.left(argv0.size() - p.size());
    return {};
}

int runTool(const MacSim::Tool &tool, const QString &argv0, const QStringList &args)
{
    MacSim::Context ctx;
    ctx.tool = tool.name;
    ctx.root = rootFor(tool, argv0);
    if (ctx.root.isEmpty()) {
        MacSim::err(tool.name + QStringLiteral(": no simulated Mac (set ZORVEK_SYSTEM_ROOT)\n"));
        return 70;
    }
    ctx.argv0 = argv0.startsWith(ctx.root + QLatin1Char('/')) ? argv0.mid(ctx.root.size()) : argv0;
    ctx.args = args;
    ctx.asRoot = qEnvironmentVariable("MACSIM_UID") == QLatin1String("0");
    ctx.machine = MacSim::loadState(ctx.root, QStringLiteral("machine"));
    SystemRoot::setRoot(ctx.root);
    MacSim::logRun(ctx);
    return tool.run(ctx);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromUtf8(argv[i]);
    const QString argv0 = QString::fromUtf8(argv[0]);
    const QString name = QFileInfo(argv0).fileName();

    if (name != QLatin1String("macsim")) {
        const MacSim::Tool *tool = MacSim::findTool(name);
        if (!tool) {
            MacSim::err(name + QStringLiteral(": not a simulated tool\n"));
            return 127;
        }
        return runTool(*tool, argv0, args);
    }

    if (args.isEmpty())
        return usage();
    const QString cmd = args.takeFirst();
    if (cmd == QLatin1String("init")) {
        if (args.isEmpty())
            return usage();
        const QString dir = args.takeFirst();
        QString machine = Machines::defaultName();
        while (!args.isEmpty()) {
            const QString a = args.takeFirst();
            if (a == QLatin1String("--machine") && !args.isEmpty())
                machine = args.takeFirst();
            else
                return usage();
        }
        QString error;
        if (!MacSim::init(dir, machine, &error)) {
            MacSim::err(QStringLiteral("macsim: ") + error + QLatin1Char('\n'));
            return 1;
        }
        return 0;
    }
    if (cmd == QLatin1String("machines")) {
        for (const QString &m : Machines::names())
            MacSim::out(m + QStringLiteral("\t") + Machines::facts(m).value("description").toString() + "\n");
        return 0;
    }
    if (const MacSim::Tool *tool = MacSim::findTool(cmd)) {
        const QString path = tool->paths.value(0, cmd);
        return runTool(*tool, path, args);
    }
    return usage();
}
