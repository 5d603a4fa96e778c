// The window's own parts: the alert's message, the sidebar's figures and the
// router's page identities.
#include "ConfirmAlert.h"
#include "PageRoute.h"
#include "SidebarFigures.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Keeps null and empty apart: a null pointer becomes an absent value, while "" becomes a present
// but empty string.
std::optional<QString> text(const char *s)
{
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

} // namespace

TEST(ShellAlert, ConfirmationWinsOverCautionThenTheGenericLine)
{
    struct Case { const char *confirm; const char *caution; const char *message; };
    // The last row shows that presence decides, not content: an empty confirmation still wins over
    // the caution and gives an empty message.
    const Case cases[] = {
        {"Other devices will not see this Mac.", "Bonjour stops.", "Other devices will not see this Mac."},
        {nullptr, "Bonjour stops.", "Bonjour stops."},
        {nullptr, nullptr, "This is a high-risk tweak."},
        {"", "Bonjour stops.", ""},
    };
    for (const Case &c : cases) {
        TweakDefinition def;
        def.confirm = text(c.confirm);
        def.caution = text(c.caution);
        EXPECT_EQ(ConfirmAlert::messageOf(def), QString::fromUtf8(c.message)) << (c.caution ? c.caution : "-");
    }
}

TEST(ShellSidebar, AppliedLineAndShare)
{
    // The share is applied divided by total, as in 3 / 120 = 0.025. With a total of 0 it must be
    // 0, where a plain division would give NaN.
    struct Case { int applied; int total; const char *line; double share; };
    const Case cases[] = {
        {3, 120, "3 of 120 tweaks applied", 0.025},
        {0, 0, "0 of 0 tweaks applied", 0},
        {58, 58, "58 of 58 tweaks applied", 1},
        {0, 12, "0 of 12 tweaks applied", 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SidebarFigures::lineOf(c.applied, c.total), QString::fromUtf8(c.line));
        EXPECT_DOUBLE_EQ(SidebarFigures::shareOf(c.applied, c.total), c.share) << c.line;
    }
}

TEST(ShellRouter, OneIdentityPerPage)
{
    struct Case { Page page; const char *identity; };
    // The identity can differ from the page's own name, as with windowsGames and "windows". A
    // tweaks page adds its category with its case kept, so "Power" and "power" are two identities.
    const Case cases[] = {
        {Page(Page::monitor), "monitor"},
        {Page(Page::windowsGames), "windows"},
        {Page(Page::uninstaller), "uninstaller"},
        {Page(Page::settings), "settings"},
        {Page(Page::history), "history"},
        {Page::tweaksPage("All"), "tweaks-All"},
        {Page::tweaksPage("Power"), "tweaks-Power"},
        {Page::tweaksPage("power"), "tweaks-power"},
    };
    for (const Case &c : cases) {
        const QString identity = QString::fromUtf8(c.identity);
        EXPECT_EQ(PageRoute::identityOf(c.page), identity);
        // The store's page and the sidebar's name for it route alike.
        PageRoute given, named;
        // One router receives the page as a value, the other its name and category as separate
        // strings; both must reach the same identity.
        given.setPage(QVariant::fromValue(c.page));
        named.setName(c.page.name());
        named.setCategory(c.page.category());
        EXPECT_EQ(given.identity(), identity);
        EXPECT_EQ(named.identity(), identity);
    }
    // "windows" is an identity and not a page name, so it gives no route. An invalid QVariant must
    // likewise leave the identity empty.
    PageRoute none;
    none.setName("windows");
    EXPECT_EQ(none.identity(), "");
    none.setPage(QVariant());
    EXPECT_EQ(none.identity(), "");
}
