#include "MacSim.h"
#include "Machines.h"

#include <QCoreApplication>
#include <QFileInfo>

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
        return MacSim::runTool(*tool, argv0, args);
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
        return MacSim::runTool(*tool, path, args);
    }
    return usage();
}
