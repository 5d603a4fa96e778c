#include "System/PrivilegedHelper.h"

namespace PrivilegedHelper {

Result run(const QList<Command> &)
{
    return {};
}

QString statusText()
{
    return QStringLiteral("Not installed: admin changes ask for your password.");
}

void install()
{
}

void uninstall()
{
}

} // namespace PrivilegedHelper
