/*
 * Looks up a category's icon and subtitle in one fixed table, whose order is also the order
 * known() returns.
 */
#include "CategoryInfo.h"

#include <array>

namespace {

struct Info
{
    const char *category;
    const char *icon;
    const char *subtitle;
};

const std::array<Info, 5> kInfo = {{
    {"Gaming", "gamecontroller", "Settings that keep games in front and in focus"},
    {"Input", "computermouse", "Mouse and keyboard response"},
    {"Interface", "macwindow", "Animations and desktop clutter"},
    {"Power", "bolt", "Clocks, sleep and power modes"},
    {"Network", "wifi", "Latency and Wi-Fi spikes"},
}};

// Stands in for any name not in the table, "All" included, so a lookup always has an icon and a
// subtitle.
const Info kOther = {"", "slider.horizontal.3", "Every tweak Zorvek can apply on this Mac"};

const Info &find(const QString &category)
{
    // The match is exact, including letter case: "gaming" falls through to kOther.
    for (const Info &i : kInfo)
        if (category == QLatin1String(i.category))
            return i;
    return kOther;
}

} // namespace

namespace CategoryInfo {

const QStringList &known()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList names = [] {
        QStringList list;
        for (const Info &i : kInfo)
            list << QString::fromLatin1(i.category);
        return list;
    }();
    return names;
}

QString icon(const QString &category)
{
    return QString::fromLatin1(find(category).icon);
}

QString subtitle(const QString &category)
{
    return QString::fromLatin1(find(category).subtitle);
}

} // namespace CategoryInfo
