// macsim-archive: the tools that need libarchive (ditto), apart so that no other
// tool loads it. The macsim entry hands them over under their own name.
#include "MacSim.h"

#include <QCoreApplication>
#include <QFileInfo>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromUtf8(argv[i]);
    const QString argv0 = QString::fromUtf8(argv[0]);
    QString name = QFileInfo(argv0).fileName();
    QString calledAs = argv0;
    if (name == QLatin1String("macsim") && !args.isEmpty()) {
        name = args.takeFirst();
        calledAs.clear();
    }
    const MacSim::Tool *tool = MacSim::findTool(name);
    if (!tool) {
        MacSim::err(name + QStringLiteral(": not a simulated tool\n"));
        return 127;
    }
    return MacSim::runTool(*tool, calledAs.isEmpty() ? tool->paths.value(0, name) : calledAs, args);
}
