/*
 * Runs the called tool if there is one, and otherwise handles two commands of its own, init and
 * machines. The tool check comes first, and any status it returns, 0 included, ends the program.
 * Whatever matches neither gets the usage text and status 64.
 */
#include "MacSim.h"
#include "Machines.h"

#include <QCoreApplication>

#include <optional>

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
    if (const std::optional<int> status = MacSim::runCalledTool(argc, argv))
        return *status;

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString cmd = args.takeFirst();
    if (cmd == QLatin1String("init")) {
        if (args.isEmpty())
            return usage();
        const QString dir = args.takeFirst();
        QString machine = Machines::defaultName();
        // A --machine with no name after it ends in the usage text; given twice, the last name
        // wins. Nothing is set up until all options have been read.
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
    return usage();
}
