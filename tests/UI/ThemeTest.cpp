/*
 * Pins the two colour sets and the rule that picks one by theme name, first on Palette values
 * alone and then through Theme, whose current palette is shared by the whole process. Tests that
 * depend on the stored theme build a simulated Mac before they first touch Theme, since that first
 * read settles the starting palette. Later changes go through Theme::apply and are seen both in
 * the instance's colours and in its change signal.
 */
#include "AppSettings.h"
#include "Palette.h"
#include "Theme.h"

#include "support/SimMac.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QString hex(const QColor &c)
{
    // QColor::name gives lower-case digits, so "#8ef012" is raised to "#8EF012" to compare with
    // the literals.
    return c.name(QColor::HexRgb).toUpper();
}

} // namespace

TEST(Palette, OrangeSwapsRedAndGreenExceptTheAccents)
{
    const Palette g = Palette::green();
    const Palette o = Palette::orange();
    for (int r = 0; r < Palette::count; ++r) {
        SCOPED_TRACE(Palette::roleName(r));
        if (r == Palette::accent || r == Palette::accentLight)
            continue;
        // A word is 0xRRGGBB: green moves up to bits 16-23, red down to bits 8-15 and blue stays,
        // so 0x3C5A1C would become 0x5A3C1C.
        const quint32 swapped = ((g[r] >> 8) & 0xFF) << 16 | ((g[r] >> 16) & 0xFF) << 8 | (g[r] & 0xFF);
        EXPECT_EQ(o[r], swapped);
    }
    // The accents are pinned as literals because the swap does not hold for them: 0x8EF012 swapped
    // would be 0xF08E12, not 0xFF7A00.
    EXPECT_EQ(g[Palette::accent], 0x8EF012u);
    EXPECT_EQ(o[Palette::accent], 0xFF7A00u);
    EXPECT_EQ(g[Palette::accentLight], 0xC8FF6Au);
    EXPECT_EQ(o[Palette::accentLight], 0xFFB45Cu);
}

TEST(Palette, ThemeNameRule)
{
    // The match is exact, so a capital letter or a trailing space is enough to fall back to the
    // green set.
    const struct {
        const char *name;
        quint32 accent;
    } cases[] = {
        {"extreme", 0xFF7A00}, {"Extreme", 0x8EF012}, {"", 0x8EF012}, {"dark", 0x8EF012}, {"extreme ", 0x8EF012},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Palette::forTheme(QString::fromLatin1(c.name))[Palette::accent], c.accent) << c.name;
}

TEST(Theme, ColourOfAWord)
{
    const QColor c = Theme::color(0x3C5A1C, 0.85);
    EXPECT_EQ(c.red(), 0x3C);
    EXPECT_EQ(c.green(), 0x5A);
    EXPECT_EQ(c.blue(), 0x1C);
    EXPECT_NEAR(c.alphaF(), 0.85, 0.005);
}

// The first read of the palette takes the stored "theme"; each case runs in its own process.
struct StoredTheme {
    const char *name;
    const char *type;  // defaults write type, or nullptr for absent
    const char *value;
    const char *accent;
};

// GoogleTest finds this overload through the parameter's type and prints the case name instead of
// raw bytes.
void PrintTo(const StoredTheme &t, std::ostream *os)
{
    *os << t.name;
}

class FirstRead : public ::testing::TestWithParam<StoredTheme> {};

TEST_P(FirstRead, PicksTheSetFromTheStoredTheme)
{
    SimMac mac;
    const StoredTheme p = GetParam();
    // The write must come before the first Theme::role call, which would otherwise settle on the
    // palette of an absent value.
    if (p.type) {
        ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "theme", p.type, p.value}).status, 0);
    }
    EXPECT_EQ(hex(Theme::role(Palette::accent)), QString::fromLatin1(p.accent));
}

INSTANTIATE_TEST_SUITE_P(Theme, FirstRead,
                         ::testing::Values(StoredTheme{"Absent", nullptr, "", "#8EF012"},
                                           StoredTheme{"Extreme", "-string", "extreme", "#FF7A00"},
                                           StoredTheme{"CapitalExtreme", "-string", "Extreme", "#8EF012"},
                                           StoredTheme{"EmptyText", "-string", "", "#8EF012"},
                                           StoredTheme{"NotText", "-bool", "true", "#8EF012"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Theme, ThemeChangeRewritesThePaletteOnly)
{
    SimMac mac;
    Theme *theme = Theme::instance();
    QSignalSpy changed(theme, &Theme::paletteChanged);
    ASSERT_EQ(hex(theme->accent()), "#8EF012");

    Theme::apply(QStringLiteral("extreme"));
    EXPECT_EQ(hex(theme->accentDeep()), "#9A4C0C");
    EXPECT_EQ(hex(theme->accent()), "#FF7A00");
    EXPECT_EQ(hex(theme->border()), "#2C241E");
    EXPECT_EQ(hex(Theme::high()), "#FF5C6C");
    EXPECT_EQ(hex(Theme::medium()), "#F5B83D");
    EXPECT_EQ(hex(Theme::info()), "#3EA6FF");
    EXPECT_TRUE(Theme::extreme());

    const Palette before = Theme::current();
    // Applying the current theme again is not a change: the signal count stays at 1.
    Theme::apply(QStringLiteral("extreme"));
    EXPECT_EQ(Theme::current(), before);
    EXPECT_EQ(changed.count(), 1);

    Theme::apply(QStringLiteral("dark"));
    EXPECT_EQ(hex(theme->accent()), "#8EF012");
    EXPECT_EQ(theme->paletteColors().size(), 25);
}
