/*
 * Holds the two colour sets as constant tables and picks one by theme name. A position in either
 * table, in kNames and in the Role enum means the same role, so all four must change together. A
 * table left one entry short still compiles, with a zero word or a null name at its end.
 */
#include "Palette.h"

namespace {

// Entry 12, for instance, is accent: 0x8EF012 here and 0xFF7A00 in kOrange.
constexpr std::array<quint32, Palette::count> kGreen = {
    0x050605, 0x0E110C, 0x141A10, 0x3C5A1C, 0x242C1E, 0x1A2115, 0x0B0E09, 0x111609, 0x0A0C08,
    0xF2F5EE, 0xC9D1C2, 0x8A9483, 0x8EF012, 0x050605, 0xC8FF6A, 0x0F1A0A, 0x070906, 0x040504,
    0x0E1909, 0x060806, 0x030403, 0x10140D, 0x0A0C08, 0x4C9A0C, 0x070906,
};

constexpr std::array<quint32, Palette::count> kOrange = {
    0x060505, 0x110E0C, 0x1A1410, 0x5A3C1C, 0x2C241E, 0x211A15, 0x0E0B09, 0x161109, 0x0C0A08,
    0xF5F2EE, 0xD1C9C2, 0x948A83, 0xFF7A00, 0x060505, 0xFFB45C, 0x1A0F0A, 0x090706, 0x050404,
    0x190E09, 0x080606, 0x040303, 0x14100D, 0x0C0A08, 0x9A4C0C, 0x090706,
};

constexpr const char *kNames[Palette::count] = {
    "base", "reserved1", "fieldHover", "borderHover", "border", "track", "inset", "insetHover",
    "field", "text", "textSecondary", "textMuted", "accent", "onAccent", "accentLight",
    "backdropCenter", "backdropMid", "backdropEdge", "dialogCenter", "dialogMid", "dialogEdge",
    "cardTop", "cardBottom", "accentDeep", "sidebar",
};

} // namespace

Palette Palette::green()
{
    return Palette{kGreen};
}

Palette Palette::orange()
{
    return Palette{kOrange};
}

Palette Palette::forTheme(const QString &name)
{
    // Case matters: "Extreme" gives green.
    return name == QLatin1String("extreme") ? orange() : green();
}

const char *Palette::roleName(int role)
{
    return role >= 0 && role < count ? kNames[role] : "";
}
