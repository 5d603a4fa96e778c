// The window's decisions: the alert's message, history colours and tags, the
// sidebar's figures, page identities and the tweak page's texts.
#include "ConfirmAlert.h"
#include "HistoryLook.h"
#include "PageRoute.h"
#include "SidebarFigures.h"
#include "TweakCardLook.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A null pointer becomes an absent value and "" a present, empty one; the message rules treat the
// two differently.
std::optional<QString> text(const char *s)
{
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

} // namespace

TEST(ShellAlert, ConfirmationWinsOverCautionThenTheGenericLine)
{
    struct Case { const char *confirm; const char *caution; const char *message; };
    // The rows go down the order of choice: confirmation, caution, generic line. The last row has
    // an empty confirmation, which still counts as given and hides the caution.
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
        EXPECT_EQ(ConfirmAlert::message(def), QString::fromUtf8(c.message)) << (c.caution ? c.caution : "-");
    }
}

TEST(ShellHistory, ErrorDecidesFirstThenTheExactKind)
{
    using HistoryLook::Tint;
    // One history entry's kind and outcome, with the tint, tag text and tag shape they must
    // produce.
    struct Case { const char *kind; bool failed; Tint tint; const char *tag; TagKind::Kind look; };
    // A failure sets the tint to high and the shape to outline whatever the kind, and adds a
    // suffix to the text. Without one, only the exact word "Applied" gets the accent and the
    // filled shape; lower-case "applied" is treated like any unknown kind, with the info tint and
    // an outline.
    const Case cases[] = {
        {"Applied", false, Tint::accent, "Applied", TagKind::Filled},
        {"Applied", true, Tint::high, "Applied \u00B7 failed", TagKind::Outline},
        {"Reverted", false, Tint::info, "Reverted", TagKind::Outline},
        {"Reverted", true, Tint::high, "Reverted \u00B7 failed", TagKind::Outline},
        {"applied", false, Tint::info, "applied", TagKind::Outline},
        {"Boost started", false, Tint::info, "Boost started", TagKind::Outline},
    };
    for (const Case &c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        EXPECT_EQ(HistoryLook::tint(kind, c.failed), c.tint) << c.kind << c.failed;
        EXPECT_EQ(HistoryLook::tagText(kind, c.failed), QString::fromUtf8(c.tag));
        EXPECT_EQ(HistoryLook::tagKind(kind, c.failed), c.look) << c.kind << c.failed;
    }
}

TEST(ShellHistory, TimeIsTheMediumDateAndShortTime)
{
    // The 40 seconds must not appear in any of the texts. Each call names its locale, so the
    // result does not depend on the machine's language.
    const QDateTime time(QDate(2026, 12, 27), QTime(17, 16, 40));
    EXPECT_EQ(HistoryLook::timeText(time, QLocale(QLocale::English, QLocale::UnitedStates)), "Dec 27, 2026, 5:16 PM");
    EXPECT_EQ(HistoryLook::timeText(time, QLocale(QLocale::German, QLocale::Germany)), "27. Dez. 2026, 17:16");
    EXPECT_EQ(HistoryLook::timeText(time, QLocale::c()), "27 Dec 2026, 17:16");
}

TEST(ShellSidebar, AppliedLineAndShare)
{
    // The line states both numbers as given, and the share is their quotient: 58 of 58 is 1, and 0
    // of 0 is defined as 0 so that no NaN reaches the view.
    struct Case { int applied; int total; const char *line; double share; };
    const Case cases[] = {
        {3, 120, "3 of 120 tweaks applied", 0.025},
        {0, 0, "0 of 0 tweaks applied", 0},
        {58, 58, "58 of 58 tweaks applied", 1},
        {0, 12, "0 of 12 tweaks applied", 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SidebarFigures::appliedLine(c.applied, c.total), QString::fromUtf8(c.line));
        EXPECT_DOUBLE_EQ(SidebarFigures::share(c.applied, c.total), c.share) << c.line;
    }
}

TEST(ShellRouter, OneIdentityPerPage)
{
    struct Case { Page page; const char *identity; };
    // Fixed pages map to one word, and tweaks pages to "tweaks-" plus the category, whose case is
    // kept.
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
    for (const Case &c : cases)
        EXPECT_EQ(PageRoute::identity(c.page), QString::fromUtf8(c.identity));
}

TEST(ShellTweaksPage, DriftLineAndListIdentity)
{
    // Both the noun and the verb change with the number, so the singular has a wording of its own.
    EXPECT_EQ(TweakCardLook::driftLine(1), "1 tweak was changed back");
    EXPECT_EQ(TweakCardLook::driftLine(2), "2 tweaks were changed back");
    // An empty risk filter is written as "all", and the two flags follow in argument order. A
    // change in any of the three therefore gives the list another identity.
    EXPECT_EQ(TweakCardLook::listIdentity("", false, false), "all-false-false");
    EXPECT_EQ(TweakCardLook::listIdentity("high", true, false), "high-true-false");
    EXPECT_EQ(TweakCardLook::listIdentity("low", false, true), "low-false-true");
}

TEST(ShellTweaksPage, RunOnTextIsEscaped)
{
    // The text's own b tags and ampersand must come out as visible characters, while its newline
    // becomes a real line break tag. That needs the escaping to come before the newline is
    // replaced, or the break itself would be escaped. The colour is written in lower case.
    const QString html = TweakCardLook::runOn("Why: ", QColor("#A6FF00"), "Faster <b>frames</b> & less lag\nreally");
    EXPECT_TRUE(html.startsWith("<span style=\"font-weight:600; color:#a6ff00\">Why: </span>")) << html.toStdString();
    EXPECT_TRUE(html.endsWith("Faster &lt;b&gt;frames&lt;/b&gt; &amp; less lag<br>really")) << html.toStdString();
}
