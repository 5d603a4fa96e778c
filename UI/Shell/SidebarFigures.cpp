#include "SidebarFigures.h"

#include <algorithm>

namespace SidebarFigures {

QString appliedLine(int applied, int total)
{
    return QStringLiteral("%1 of %2 tweaks applied").arg(applied).arg(total);
}

double share(int applied, int total)
{
    if (total <= 0)
        return 0;
    return std::clamp(double(applied) / double(total), 0.0, 1.0);
}

} // namespace SidebarFigures
