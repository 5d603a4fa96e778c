// The Uninstaller page's texts, model and rows over a fresh simulated laptop with
// its sample applications and the files they left in the Library.
#include "AppRows.h"
#include "LeftoverRows.h"
#include "StoreWorld.h"
#include "UninstallModel.h"
#include "UninstallTexts.h"

#include "Maintenance/Cleaner.h"
#include "Platform/Plist.h"
#include "System/ByteCount.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Creates the missing parent folders first, since QFile does not. An existing file is overwritten.
// A failed open marks the test as failed but returns from this helper only, so the caller carries
// on.
void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds the least that the tests need of an application: an Info.plist with its identifier and
// name, and a 30000-byte executable. The plist adds to that, so the measured size is above 30000.
void bundle(const QString &path, const QString &id, const QString &name)
{
    QDir().mkpath(path + "/Contents/MacOS");
    Plist::writeFile(path + "/Contents/Info.plist", QVariantMap{{"CFBundleIdentifier", id}, {"CFBundleName", name}});
    writeFile(path + "/Contents/MacOS/" + name, QByteArray(30000, 'b'));
}

// Loading has two stages, the list and then the sizes, so a finished list is not enough: this
// waits until the list is filled and no application lacks a size. It returns false when waitFor
// gives up.
bool loaded(UninstallModel &model)
{
    model.load();
    return StoreWorld::waitFor([&] {
        if (model.loading() || model.empty())
            return false;
        for (const InstalledApp &a : model.apps())
            if (!a.size)
                return false;
        return true;
    });
}

// The pointer leads into the model's own list and is good only while that list stands, so tests
// that go on to uninstall copy the application out of it. Null means that no name matched exactly.
const InstalledApp *named(const UninstallModel &model, const QString &name)
{
    for (const InstalledApp &a : model.apps())
        if (a.name == name)
            return &a;
    return nullptr;
}

// select clears the previous leftovers at once, so a filled list belongs to this pick. An
// application without leftovers would run into the timeout and give false, so use this only where
// some are expected.
bool pickedWithLeftovers(UninstallModel &model, const InstalledApp &app)
{
    model.select(app);
    return StoreWorld::waitFor([&] { return !model.leftovers().isEmpty(); });
}

// Keeps just the last part of the path, because items land directly in the Trash folder:
// /Applications/X/Y.app becomes .Trash/Y.app.
QString trash(const StoreWorld &world, const QString &path)
{
    return world.mac.home() + "/.Trash/" + QFileInfo(path).fileName();
}

// Answers the window's alert with "Move to Trash" and waits for the move.
bool confirmed(AppModel &app, UninstallModel &model)
{
    // The alert opens within this call, so it can be checked right away without running the event
    // loop.
    model.uninstall();
    if (!app.alert()->isOpen())
        return false;
    app.alert()->answer(true);
    // working is already true when answer returns, so this cannot end before the move has begun.
    return StoreWorld::waitFor([&] { return !model.working(); });
}

// A store on a fresh laptop, its applications listed and measured.
class UninstallListed : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the bodies can rely on a filled
    // list with sizes.
    void SetUp() override { ASSERT_TRUE(loaded(model)); }

    // These three are initialised in the order they are declared, and each later one is taken from
    // the one before, so the order must stay. "[]" is a catalog without tweaks; an empty byte
    // array would bring in the shipped one.
    StoreWorld world{"[]"};
    AppModel &app = world.store();
    UninstallModel &model = *app.uninstall();
};

} // namespace

TEST(UninstallTexts, RelativeDatesTakeTheLargestWholeUnit)
{
    // A fixed moment in UTC keeps the results independent of the day the test runs and of local
    // clock changes.
    const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
    struct Case { qint64 secondsAgo; const char *text; };
    const qint64 day = 86400;
    // Units are cut, not rounded: 3599 seconds are 59 minutes, and 800 days are 2 years. A count
    // of one turns into words such as "yesterday" or "last week" from days upwards, while seconds,
    // minutes and hours keep the number. Negative values lie in the future.
    const Case cases[] = {
        {0, "now"},
        {1, "1 second ago"},
        {59, "59 seconds ago"},
        {60, "1 minute ago"},
        {3599, "59 minutes ago"},
        {3600, "1 hour ago"},
        {23 * 3600, "23 hours ago"},
        {day, "yesterday"},
        {2 * day, "2 days ago"},
        {6 * day, "6 days ago"},
        {7 * day, "last week"},
        {21 * day, "3 weeks ago"},
        {31 * day, "last month"},
        {95 * day, "3 months ago"},
        {366 * day, "last year"},
        {800 * day, "2 years ago"},
        {-2 * day, "in 2 days"},
        {-day, "tomorrow"},
        {-7200, "in 2 hours"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UninstallTexts::relative(now.addSecs(-c.secondsAgo), now), c.text) << c.secondsAgo;
    EXPECT_EQ(UninstallTexts::used(now.addSecs(-day), now), "Used yesterday");
    // A missing date gets its own wording instead of a relative one.
    EXPECT_EQ(UninstallTexts::used(std::nullopt, now), "Never opened (or unknown)");
}

TEST(UninstallTexts, SizesDetailsPathsAndTheAlert)
{
    // No size yet and a size of zero are different states: the first shows an ellipsis, the second
    // "Zero KB".
    EXPECT_EQ(UninstallTexts::size(std::nullopt), "\u2026");
    EXPECT_EQ(UninstallTexts::size(0), "Zero KB");
    // Sizes count in thousands, not in 1024s: 1500000 bytes are 1.5 MB, and the 2000 in the toast
    // below are 2 KB.
    EXPECT_EQ(UninstallTexts::size(1500000), "1.5 MB");
    EXPECT_EQ(UninstallTexts::details(QString("1.2"), QString("com.example.app")), "Version 1.2 \u00B7 com.example.app");
    // The dot separates two parts, so it must go when either the version or the identifier is
    // missing.
    EXPECT_EQ(UninstallTexts::details(std::nullopt, QString("com.example.app")), "com.example.app");
    EXPECT_EQ(UninstallTexts::details(QString("3"), std::nullopt), "Version 3");
    EXPECT_EQ(UninstallTexts::details(std::nullopt, std::nullopt), "");
    EXPECT_EQ(UninstallTexts::leftoversHeading(0), "Leftovers in your Library (0)");
    EXPECT_EQ(UninstallTexts::displayPath("/Users/sam/Library/Caches/x", "/Users/sam"), "~/Library/Caches/x");
    // The home folder has to match as a whole folder name. A bare prefix test would accept
    // /Users/sam here and shorten another user's path.
    EXPECT_EQ(UninstallTexts::displayPath("/Users/samantha/Library/x", "/Users/sam"), "/Users/samantha/Library/x");
    EXPECT_EQ(UninstallTexts::alertMessage("Orbit Chat"), "Uninstall Orbit Chat?");
    EXPECT_EQ(UninstallTexts::alertInformative(0), "The app and 0 leftover item(s) go to the Trash. You can put them "
                                                   "back from the Trash until you empty it.");
    EXPECT_EQ(UninstallTexts::doneToast("Orbit Chat", 2000), "Orbit Chat and its leftovers (2 KB) moved to the Trash.");
}

TEST(UninstallModel, ListsTheApplicationsThenTheirSizesOneByOne)
{
    StoreWorld world("[]");
    UninstallModel &model = *world.store().uninstall();
    // Building the store does not list applications; that waits for load.
    EXPECT_TRUE(model.empty());
    ASSERT_TRUE(loaded(model));
    const InstalledApp *forge = named(model, "Pixel Forge");
    ASSERT_TRUE(forge);
    EXPECT_EQ(*forge->size, Cleaner::size(forge->url));
    EXPECT_FALSE(model.iconOf(forge->url).isEmpty());
    // An application without an icon gives an empty result and is still listed.
    EXPECT_TRUE(model.iconOf(named(model, "Steam")->url).isEmpty());
    EXPECT_FALSE(named(model, "System Information"));

    AppRows rows;
    rows.setModel(&world.store());
    ASSERT_EQ(rows.rowCount(), model.apps().size());
    // The distance from the start of the list is the row number, which works because named points
    // into that same list and the rows keep its order.
    const int at = int(forge - model.apps().constData());
    const QModelIndex row = rows.index(at);
    EXPECT_EQ(rows.data(row, KeyedRows::KeyRole).toString(), forge->url);
    EXPECT_EQ(rows.data(row, AppRows::SizeRole).toString(), ByteCount::fileText(*forge->size));
    EXPECT_EQ(rows.data(row, AppRows::UsedRole).toString(), "Used 2 days ago");
    EXPECT_EQ(rows.data(row, AppRows::IconRole).toString(), model.iconOf(forge->url));
    EXPECT_FALSE(rows.data(row, AppRows::PickedRole).toBool());
}

TEST(UninstallModel, SearchMatchesNameOrIdentifierIgnoringCase)
{
    // The first has no identifier, so it can match by name only; the second can match "example"
    // only through its identifier.
    InstalledApp tool{"Example Tool", "/a", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    InstalledApp other{"Other", "/b", QString("com.example.tool"), std::nullopt, std::nullopt, std::nullopt};
    InstalledApp spaced{"Big Game", "/c", QString("com.big.game"), std::nullopt, std::nullopt, std::nullopt};
    const QList<InstalledApp> apps{tool, other, spaced};
    const auto names = [&](const QString &q) {
        QStringList n;
        for (const InstalledApp &a : UninstallModel::filtered(apps, q))
            n << a.name;
        return n;
    };
    EXPECT_EQ(names(""), QStringList({"Example Tool", "Other", "Big Game"}));
    EXPECT_EQ(names("EXAMPLE"), QStringList({"Example Tool", "Other"}));
    // The query is not trimmed. " tool" is found in "Example Tool", but not in "com.example.tool",
    // where a dot stands before the word.
    EXPECT_EQ(names(" tool"), QStringList({"Example Tool"}));
    EXPECT_EQ(names(" game"), QStringList({"Big Game"}));
    EXPECT_EQ(names("zzz"), QStringList());
}

TEST_F(UninstallListed, APickedApplicationsLeftoversAllStartChosenAndALateResultIsDropped)
{
    const InstalledApp forge = *named(model, "Pixel Forge");
    const InstalledApp chat = *named(model, "Orbit Chat");
    // No event loop runs between the two picks, so the first search has had no chance to deliver
    // its result when the second pick replaces it.
    model.select(forge);
    model.select(chat);
    EXPECT_EQ(model.selectedName(), "Orbit Chat");
    EXPECT_TRUE(model.leftovers().isEmpty());
    EXPECT_EQ(model.leftoversHeading(), "Leftovers in your Library (0)");
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !model.leftovers().isEmpty(); }));
    // Leaves time for the result of the first pick to arrive. If it were not dropped, its paths
    // would fail the check below.
    QTest::qWait(200);
    for (const Leftover &l : model.leftovers())
        EXPECT_TRUE(l.url.contains("orbit", Qt::CaseInsensitive)) << l.url.toStdString();
    // Equal counts stand for all of them being chosen.
    EXPECT_EQ(model.chosen().size(), model.leftovers().size());
    EXPECT_EQ(model.selectedDetails(), "Version 5.14.2 \u00B7 io.orbitlabs.chat");

    LeftoverRows rows;
    rows.setModel(&world.store());
    ASSERT_EQ(rows.rowCount(), model.leftovers().size());
    const QString first = model.leftovers().first().url;
    EXPECT_TRUE(rows.data(rows.index(0), LeftoverRows::ShownPathRole).toString().startsWith("~/Library/"));
    EXPECT_TRUE(rows.data(rows.index(0), LeftoverRows::ChosenRole).toBool());
    // The rows object is not reset in between, so the change has to reach it through the model.
    model.toggleLeftover(first);
    EXPECT_FALSE(rows.data(rows.index(0), LeftoverRows::ChosenRole).toBool());
    EXPECT_FALSE(model.chosen().contains(first));
}

TEST_F(UninstallListed, CancelChangesNothing)
{
    const InstalledApp forge = *named(model, "Pixel Forge");
    ASSERT_TRUE(pickedWithLeftovers(model, forge));
    model.uninstall();
    ASSERT_TRUE(app.alert()->isOpen());
    EXPECT_EQ(app.alert()->message(), "Uninstall Pixel Forge?");
    // Nothing was toggled, so the number in the alert is that of all leftovers.
    EXPECT_EQ(app.alert()->informative(), UninstallTexts::alertInformative(model.leftovers().size()));
    EXPECT_EQ(app.alert()->firstButton(), "Move to Trash");
    EXPECT_EQ(app.alert()->secondButton(), "Cancel");
    app.alert()->answer(false);
    // Gives a move that had started by mistake time to show before the checks.
    QTest::qWait(100);
    EXPECT_FALSE(model.working());
    EXPECT_TRUE(QFileInfo(forge.url).isDir());
    EXPECT_TRUE(app.history().isEmpty());
    EXPECT_TRUE(model.hasSelection());
}

TEST_F(UninstallListed, ConfirmingMovesTheAppAndTheChosenLeftoversAndRecordsEach)
{
    const InstalledApp chat = *named(model, "Orbit Chat");
    ASSERT_TRUE(pickedWithLeftovers(model, chat));
    // Copied, because the model empties its own list after a successful move and the checks below
    // still need it.
    const QList<Leftover> leftovers = model.leftovers();
    // One stays behind.
    model.toggleLeftover(leftovers.last().url);

    model.uninstall();
    // The alert counts the chosen leftovers, not the found ones, hence one less.
    EXPECT_EQ(app.alert()->informative(), UninstallTexts::alertInformative(leftovers.size() - 1));
    app.alert()->answer(true);
    EXPECT_TRUE(model.working());
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !model.working(); }));

    EXPECT_TRUE(QFileInfo(trash(world, chat.url)).isDir());
    EXPECT_FALSE(QFileInfo::exists(chat.url));
    EXPECT_TRUE(QFileInfo::exists(leftovers.last().url));
    qint64 total = *chat.size;
    // Stops before the last leftover, which was unticked and so must not count towards the freed
    // size.
    for (qsizetype i = 0; i + 1 < leftovers.size(); ++i)
        total += leftovers[i].size;
    EXPECT_EQ(world.toastText(), "Orbit Chat and its leftovers (" + ByteCount::fileText(total) + ") moved to the Trash.");
    ASSERT_EQ(app.history().size(), 1);
    const ChangeEntry &entry = app.history().first();
    EXPECT_EQ(entry.kind, "Uninstalled");
    EXPECT_EQ(entry.title, "Orbit Chat");
    EXPECT_FALSE(entry.error);
    // One line for the application and one for each leftover but the last: with four leftovers
    // that is 1 + 3 = 4, the number of leftovers again.
    ASSERT_EQ(entry.lines.size(), leftovers.size());
    EXPECT_EQ(entry.lines[0], (ChangeLine{"/Applications/Orbit Labs/Orbit Chat.app", ByteCount::fileText(*chat.size),
                                          "in Trash"}));
    for (const ChangeLine &l : entry.lines)
        EXPECT_EQ(l.after, "in Trash");
    // Back to the hint, and listed again without it.
    EXPECT_FALSE(model.hasSelection());
    EXPECT_TRUE(model.leftovers().isEmpty());
    // The list is read again after the move, so working being false does not yet mean that the
    // application has left it.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !model.loading() && !named(model, "Orbit Chat"); }));
}

// The list is not loaded here, so there is no measured size to fall back on and confirming has to
// supply it.
TEST(UninstallModel, AnAppPickedBeforeItsSizeIsMeasuredAtConfirmation)
{
    StoreWorld world("[]");
    AppModel &app = world.store();
    UninstallModel &model = *app.uninstall();
    const QString big = world.mac.path("/Applications/Big.app");
    bundle(big, "com.example.bigone", "Big");
    writeFile(world.mac.home() + "/Library/Preferences/com.example.bigone.plist");
    InstalledApp picked;
    picked.name = "Big";
    picked.url = big;
    picked.bundleID = "com.example.bigone";
    // Picked as listed, before any size: the copy has none.
    model.select(picked);
    ASSERT_TRUE(StoreWorld::waitFor([&] { return model.leftovers().size() == 1; }));
    // Measured while the bundle is still in place, since the path no longer exists after the move.
    // The leftover's size is kept for the same reason.
    const qint64 size = Cleaner::size(big);
    ASSERT_GT(size, 30000);
    const qint64 leftover = model.leftovers().first().size;

    ASSERT_TRUE(confirmed(app, model));
    const ChangeEntry &entry = app.history().first();
    // The history line shows the size measured on confirmation, although the picked copy had none.
    EXPECT_EQ(entry.lines[0].before, ByteCount::fileText(size));
    EXPECT_EQ(world.toastText(), "Big and its leftovers (" + ByteCount::fileText(size + leftover)
                                     + ") moved to the Trash.");
}

TEST(UninstallModel, FifteenLeftoversMoveButTheHistoryKeepsTwelveOfThem)
{
    StoreWorld world("[]");
    AppModel &app = world.store();
    UninstallModel &model = *app.uninstall();
    const QString many = world.mac.path("/Applications/Many.app");
    bundle(many, "com.example.many", "Many");
    const QString prefs = world.mac.home() + "/Library/Preferences/";
    // Written before loading and picking, so the search finds them. The number is padded to two
    // digits, giving 00 to 14.
    for (int i = 0; i < 15; ++i)
        writeFile(prefs + QStringLiteral("com.example.many.%1.plist").arg(i, 2, 10, QLatin1Char('0')));
    ASSERT_TRUE(loaded(model));
    const InstalledApp found = *named(model, "Many");
    ASSERT_TRUE(pickedWithLeftovers(model, found));
    ASSERT_EQ(model.leftovers().size(), 15);
    qint64 total = *found.size;
    for (const Leftover &l : model.leftovers())
        total += l.size;

    ASSERT_TRUE(confirmed(app, model));
    // One line for the application plus the twelve leftovers that are kept. The limit applies to
    // the record alone: the folder is empty of all fifteen and the toast's total includes them.
    EXPECT_EQ(app.history().first().lines.size(), 13);
    EXPECT_EQ(QDir(prefs).entryList({"com.example.many.*"}).size(), 0);
    EXPECT_EQ(world.toastText(), "Many and its leftovers (" + ByteCount::fileText(total) + ") moved to the Trash.");
}

TEST_F(UninstallListed, APartialFailureNamesTheFailedItemsAndShowsWhatIsLeft)
{
    const InstalledApp forge = *named(model, "Pixel Forge");
    ASSERT_TRUE(pickedWithLeftovers(model, forge));
    const QList<Leftover> leftovers = model.leftovers();
    // With at least three, the one at index 1 has others after it, which shows that a failure does
    // not stop the remaining moves.
    ASSERT_GE(leftovers.size(), 3);
    // One went away behind the page's back; it cannot be moved.
    const Leftover gone = leftovers[1];
    // A leftover can be a folder or a single file, and each needs its own way of removal. The
    // model still lists it as chosen.
    QFileInfo(gone.url).isDir() ? QDir(gone.url).removeRecursively() : QFile::remove(gone.url);

    ASSERT_TRUE(confirmed(app, model));
    ASSERT_TRUE(app.toast());
    EXPECT_TRUE(app.toast()->isError);
    EXPECT_EQ(app.toast()->text, "\u201C" + QFileInfo(gone.url).fileName()
                                     + "\u201D (No such file or directory) couldn\u2019t be moved to the Trash.");
    const ChangeEntry &entry = app.history().first();
    EXPECT_EQ(entry.error, app.toast()->text);
    ASSERT_EQ(entry.lines.size(), leftovers.size() + 1);
    for (int i = 0; i < entry.lines.size(); ++i)
        EXPECT_EQ(entry.lines[i].after, i == 2 ? "unchanged" : "in Trash") << i;

    // The page still shows the app, with the leftovers that are left (none but the
    // one that went), and lists the applications again without it.
    EXPECT_TRUE(model.hasSelection());
    // The leftovers and the application list are refreshed separately, so both are waited for.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return model.leftovers().isEmpty() && !named(model, "Pixel Forge"); }));
    // Trying again moves what is left and reports the bundle as already gone.
    writeFile(world.mac.home() + "/Library/Preferences/net.brightpixel.forge.plist");
    // Picking the application again is what starts a new search for the file just written. It is
    // repeated while the list is empty, and the wait ends once the file is found.
    ASSERT_TRUE(StoreWorld::waitFor([&] {
        if (model.leftovers().isEmpty())
            model.select(*model.selected());
        return !model.leftovers().isEmpty();
    }));
    ASSERT_TRUE(confirmed(app, model));
    ASSERT_EQ(app.history().size(), 2);
    EXPECT_FALSE(app.history().first().error);
    // A bundle that is already in the Trash is noted as such and is no error, unlike the vanished
    // leftover of the first attempt. The newest entry comes first in the history.
    EXPECT_EQ(app.history().first().lines[0].after, "already gone");
    // A run without errors clears the selection, whereas the partial failure before kept it so
    // that the user could try again.
    EXPECT_FALSE(model.hasSelection());
}
