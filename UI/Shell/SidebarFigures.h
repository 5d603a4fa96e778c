#pragma once

#include <QString>

// The sidebar footer's figures: how much of the catalog is applied.
namespace SidebarFigures {

// "<applied> of <total> tweaks applied".
QString appliedLine(int applied, int total);

// applied / total between 0 and 1; 0 without any tweak.
double share(int applied, int total);

} // namespace SidebarFigures
