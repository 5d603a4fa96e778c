#include "PageRoute.h"

namespace PageRoute {

QString identity(const Page &page)
{
    switch (page.kind()) {
    case Page::tweaks:
        return QStringLiteral("tweaks-") + page.category();
    case Page::windowsGames:
        return QStringLiteral("windows");
    default:
        return page.name();
    }
}

} // namespace PageRoute
