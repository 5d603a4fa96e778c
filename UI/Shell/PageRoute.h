#pragma once

#include "Page.h"

#include <QString>

// The page router's identities: one text per page, so that a change of page
// (also from one tweak category to another) builds the new page from scratch.
namespace PageRoute {

// "monitor", "windows", "tweaks-" followed by the category, ...
QString identity(const Page &page);

} // namespace PageRoute
