// The Change-history page's texts: each entry's colour, tag and time, and the rows
// that carry them.
#include "DateTimeText.h"
#include "HistoryListModel.h"
#include "HistoryLook.h"
#include "StoreWorld.h"

#include <gtest/gtest.h>

// A failure overrides the tint and look of any kind tried here and adds a suffix to the tag.
// Without one, the kind is matched case-sensitively: "Applied" gets the accent and a filled tag,
// while "applied" is treated like the unlisted "Boost started", with the info tint, an outline and
// its own text as the tag.
TEST(HistoryPage, ErrorDecidesFirstThenTheExactKind)
{
    using HistoryLook::Tint;
    struct Case { const char *kind; bool failed; Tint tint; const char *tag; TagKind::Kind look; };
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
        // Decoded as UTF-8 because the failed tags contain a middle dot, which takes more than one
        // byte.
        EXPECT_EQ(HistoryLook::tagText(kind, c.failed), QString::fromUtf8(c.tag));
        EXPECT_EQ(HistoryLook::tagKind(kind, c.failed), c.look) << c.kind << c.failed;
    }
}

TEST(HistoryPage, TimeIsTheMediumDateAndShortTime)
{
    // The 40 seconds must not appear in the text. Each locale is passed explicitly, so the results
    // do not depend on the machine's settings: US English gives a 12-hour time, the German and C
    // locales a 24-hour one.
    const QDateTime time(QDate(2026, 12, 27), QTime(17, 16, 40));
    EXPECT_EQ(DateTimeText::medium(time, QLocale(QLocale::English, QLocale::UnitedStates)), "Dec 27, 2026, 5:16 PM");
    EXPECT_EQ(DateTimeText::medium(time, QLocale(QLocale::German, QLocale::Germany)), "27. Dez. 2026, 17:16");
    EXPECT_EQ(DateTimeText::medium(time, QLocale::c()), "27 Dec 2026, 17:16");
}

TEST(HistoryPage, RowsCarryEachCardsColourTagAndTime)
{
    StoreWorld world("[]");
    AppModel &app = world.store();
    ChangeEntry done, failed;
    done.kind = failed.kind = QStringLiteral("Applied");
    done.time = failed.time = QDateTime(QDate(2026, 12, 27), QTime(17, 16, 40));
    // The two entries differ only in that this one has its error set, which is what turns its row
    // into a failed one.
    failed.error = QStringLiteral("");
    app.setHistory({done, failed});

    HistoryListModel rows;
    rows.setModel(&app);
    // An assertion, because the loop below reads both rows by index. They are expected in the
    // order given to setHistory, the successful one first.
    ASSERT_EQ(rows.rowCount(), 2);
    struct Case { bool failed; const char *tint; const char *tag; TagKind::Kind kind; };
    const Case cases[] = {
        {false, "accent", "Applied", TagKind::Filled},
        {true, "high", "Applied \u00B7 failed", TagKind::Outline},
    };
    for (int i = 0; i < 2; ++i) {
        const QModelIndex at = rows.index(i);
        const Case &c = cases[i];
        EXPECT_EQ(rows.data(at, HistoryListModel::FailedRole).toBool(), c.failed) << i;
        EXPECT_EQ(rows.data(at, HistoryListModel::TintRole).toString(), c.tint);
        EXPECT_EQ(rows.data(at, HistoryListModel::TagRole).toString(), QString::fromUtf8(c.tag));
        EXPECT_EQ(rows.data(at, HistoryListModel::TagKindRole).toInt(), c.kind) << i;
        // The expected text comes from the same function with its default locale, so the check
        // holds on any machine; the exact wording is pinned by the test above. Both entries share
        // one time, so done.time serves for either row.
        EXPECT_EQ(rows.data(at, HistoryListModel::TimeRole).toString(), DateTimeText::medium(done.time));
    }
    // Views reach the roles by these names, so renaming one would break its bindings even though
    // the enum-based reads above still pass.
    const QHash<int, QByteArray> names = rows.roleNames();
    for (const char *name : {"row", "key", "failed", "tint", "tag", "tagKind", "time"})
        EXPECT_TRUE(names.values().contains(name)) << name;
}
