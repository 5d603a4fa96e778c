// The Boost page's texts: the live session's lines and the card rows' tags.
#include "GameListModel.h"
#include "BoostModel.h"
#include "SessionTexts.h"

#include <gtest/gtest.h>

namespace {

// Builds a session without any real process. Pids are numbered from 100 by the list's size before
// each append, so three names get 100, 101 and 102 and equal names still stand for different
// processes.
BoostSession::State session(const QStringList &names, std::optional<qint32> caffeinate)
{
    BoostSession::State s;
    s.game = QStringLiteral("Star Courier");
    for (const QString &n : names)
        s.throttled.append({qint32(100 + s.throttled.size()), n});
    s.caffeinatePid = caffeinate;
    return s;
}

} // namespace

TEST(BoostTexts, StatusNamesAndPanelLinesOfTheLiveSession)
{
    // The counts include duplicates, while the names line drops them and sorts by case: "b", "a",
    // "b", "B" counts as 4 and reads "B, a, b". A caffeinate pid, whatever its value, adds the
    // "Mac kept awake" part to the status line but not to the panel text.
    const struct {
        QStringList names;
        std::optional<qint32> caffeinate;
        const char *elapsed;
        const char *status;
        const char *namesLine;
        const char *panel;
    } cases[] = {
        {{"Slack", "Firefox", "Slack"}, 42, "0:12:05", "3 background apps slowed down · Mac kept awake · 0:12:05",
         "Firefox, Slack", "3 apps slowed · 0:12:05"},
        {{"Slack"}, std::nullopt, "0:00:07", "1 background app slowed down · 0:00:07", "Slack",
         "1 apps slowed · 0:00:07"},
        {{}, 7, "1:00:00", "0 background apps slowed down · Mac kept awake · 1:00:00", "", "0 apps slowed · 1:00:00"},
        {{"b", "a", "b", "B"}, std::nullopt, "0:00:01", "4 background apps slowed down · 0:00:01", "B, a, b",
         "4 apps slowed · 0:00:01"},
    };
    for (const auto &c : cases) {
        const BoostSession::State s = session(c.names, c.caffeinate);
        // The expected texts contain a middle dot outside ASCII, so they are decoded as UTF-8.
        EXPECT_EQ(SessionTexts::statusLine(s, QString::fromUtf8(c.elapsed)), QString::fromUtf8(c.status));
        EXPECT_EQ(SessionTexts::namesLine(s.throttled), QString::fromUtf8(c.namesLine));
        EXPECT_EQ(SessionTexts::panelText(s, QString::fromUtf8(c.elapsed)), QString::fromUtf8(c.panel));
    }
}

TEST(BoostTexts, TheNotePromisesThePutBackOnlyWhereTheSystemAllowsIt)
{
    EXPECT_TRUE(SessionTexts::noteText(true).endsWith(
        QStringLiteral("and are put back when the game quits, even if Zorvek was closed.")));
    // Without the system's permission the note must drop the promise and say instead that the apps
    // stay slowed.
    const QString refused = SessionTexts::noteText(false);
    EXPECT_FALSE(refused.contains(QStringLiteral("put back when")));
    EXPECT_TRUE(refused.contains(QStringLiteral("stay slowed until they quit")));
    // The first flag wins when both are set, so a boosted game that is running reads "Boosting".
    // With neither set the text is empty.
    EXPECT_EQ(GameListModel::status(true, true), QStringLiteral("Boosting"));
    EXPECT_EQ(GameListModel::status(false, true), QStringLiteral("Running"));
    EXPECT_EQ(GameListModel::status(false, false), QString());
    EXPECT_EQ(GameListModel::headingText(0), QStringLiteral("Your games (0)"));
}
