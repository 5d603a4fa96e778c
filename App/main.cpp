#include "Platform/SystemRoot.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Child processes act on the same (simulated) Mac as the program.
    SystemRoot::exportToEnvironment();
    return 0;
}
