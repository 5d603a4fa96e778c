/*
 * Exercises the files the program keeps for itself: the change history, the saved original
 * settings, the private values, and the folders they and the resources are found in. Tests write
 * through one store object and then read the raw file or open a second store on the same folder,
 * which shows what reached the disk and also stands in for another process. A history or backup
 * file that cannot be decoded is moved to a ".corrupt-" name, reported once by takeSetAside(), and
 * replaced at the next save. The PrivateStore tests must call Paths::setSupport() first, since
 * that store has static functions and takes no folder.
 */
#include "System/BackupStore.h"
#include "System/ChangeHistory.h"
#include "System/Paths.h"
#include "System/PrivateStore.h"
#include "System/Res.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Does not create folders, so callers make them first.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A missing file and an empty one both give an empty result, so tests that care about the
// difference use QFile::exists().
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList corruptCopies(const QString &dir, const QString &name)
{
    return QDir(dir).entryList({name + ".corrupt-*"}, QDir::Files);
}

ChangeEntry entry(const QString &title, const std::optional<QString> &error = std::nullopt)
{
    ChangeEntry e;
    e.kind = "Applied";
    e.title = title;
    e.tweakId = "dock-autohide";
    e.error = error;
    e.lines = {{"com.apple.dock autohide", "<absent>", "1"}};
    return e;
}

// The mask drops the file type bits and leaves the permissions. If stat fails, the zeroed struct
// gives 0, which matches none of the expected modes.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

} // namespace

TEST(Paths, DataFolderFromEnvironmentIsCreated)
{
    QTemporaryDir tmp;
    // Three levels are missing, so the whole path has to be made, not just the last folder.
    const QString dir = tmp.path() + "/not/yet/there";
    qputenv("ZORVEK_DATA_DIR", dir.toLocal8Bit());
    EXPECT_EQ(Paths::support(), dir);
    EXPECT_TRUE(QDir(dir).exists());
}

TEST(Res, WithoutCatalogTheAppFolderIsTheRoot)
{
    QTemporaryDir tmp;
    EXPECT_EQ(Res::rootFor(tmp.path()), tmp.path());
    // Each step adds a folder that is preferred to the one before. The bundle is still there when
    // Resources is added, so the last check shows which of the two wins. The tweaks.json in it is
    // what marks a folder as the root.
    QDir().mkpath(tmp.path() + "/Zorvek_Zorvek.bundle/Resources");
    writeFile(tmp.path() + "/Zorvek_Zorvek.bundle/Resources/tweaks.json", "[]");
    EXPECT_EQ(Res::rootFor(tmp.path()), tmp.path() + "/Zorvek_Zorvek.bundle/Resources");
    QDir().mkpath(tmp.path() + "/Resources");
    writeFile(tmp.path() + "/Resources/tweaks.json", "[]");
    EXPECT_EQ(Res::rootFor(tmp.path()), tmp.path() + "/Resources");
}

TEST(ChangeHistory, FileFormatIsCompactWithUpperCaseIdsAndWholeSecondTimes)
{
    QTemporaryDir tmp;
    ChangeHistory h(tmp.path());
    ChangeEntry ok = entry("Auto-hide the Dock");
    // A fixed time in UTC without milliseconds, so that the exact text can be compared below and
    // the entry reads back equal.
    ok.time = QDateTime(QDate(2026, 12, 21), QTime(4, 55, 0), QTimeZone::utc());
    h.record(ok);
    h.record(entry("Failed one", QString("Cancelled")));

    const QByteArray bytes = readFile(tmp.path() + "/history.json");
    EXPECT_FALSE(bytes.contains('\n'));
    const QJsonArray arr = QJsonDocument::fromJson(bytes).array();
    ASSERT_EQ(arr.size(), 2);
    // The newest entry comes first, so the failed one, recorded second, is at index 0.
    EXPECT_EQ(arr[0]["title"].toString(), "Failed one");
    EXPECT_EQ(arr[0]["error"].toString(), "Cancelled");
    const QJsonObject first = arr[1].toObject();
    // An entry without an error leaves the key out and does not write null.
    EXPECT_FALSE(first.contains("error"));
    EXPECT_EQ(first["time"].toString(), "2026-12-21T04:55:00Z");
    EXPECT_EQ(first["id"].toString(), first["id"].toString().toUpper());
    // 32 hexadecimal digits and 4 hyphens, so the id has no braces around it.
    EXPECT_EQ(first["id"].toString().size(), 36);

    ChangeHistory again(tmp.path());
    ASSERT_EQ(again.entries().size(), 2);
    EXPECT_EQ(again.entries()[1], ok);
    EXPECT_FALSE(again.entries()[1].error.has_value());
}

TEST(ChangeHistory, KeepsTheNewest500)
{
    QTemporaryDir tmp;
    ChangeHistory h(tmp.path());
    // One more than the limit: titles "0" to "500" are recorded, and the oldest, "0", falls off
    // the end.
    for (int i = 0; i < 501; ++i)
        h.record(entry(QString::number(i)));
    const QList<ChangeEntry> list = ChangeHistory(tmp.path()).entries();
    ASSERT_EQ(list.size(), 500);
    EXPECT_EQ(list.first().title, "500");
    EXPECT_EQ(list.last().title, "1");
}

TEST(ChangeHistory, UnreadableFileIsSetAsideNotOverwritten)
{
    // One bad entry condemns the whole file. The later cases each spoil one thing: an id that is
    // no UUID, a time that is no date, a number as kind, a number as error, a line with two of its
    // three parts, and a line that is not an object.
    const QList<QByteArray> broken = {
        "[{\"id\":", // truncated
        "{}",        // wrong type
        R"([{"id":"0C6B5E2A-1D3F-4A5B-8C7D-9E0F1A2B3C4D","time":"2026-12-21T04:55:00Z","kind":"Applied","title":"t","lines":[]}])", // no tweakId
        R"([{"id":"not-a-uuid","time":"2026-12-21T04:55:00Z","kind":"Applied","title":"t","tweakId":"","lines":[]}])",
        R"([{"id":"0C6B5E2A-1D3F-4A5B-8C7D-9E0F1A2B3C4D","time":"yesterday","kind":"Applied","title":"t","tweakId":"","lines":[]}])",
        R"([{"id":"0C6B5E2A-1D3F-4A5B-8C7D-9E0F1A2B3C4D","time":"2026-12-21T04:55:00Z","kind":1,"title":"t","tweakId":"","lines":[]}])",
        R"([{"id":"0C6B5E2A-1D3F-4A5B-8C7D-9E0F1A2B3C4D","time":"2026-12-21T04:55:00Z","kind":"Applied","title":"t","tweakId":"","lines":[],"error":1}])",
        R"([{"id":"0C6B5E2A-1D3F-4A5B-8C7D-9E0F1A2B3C4D","time":"2026-12-21T04:55:00Z","kind":"Applied","title":"t","tweakId":"","lines":[{"target":"x","before":"1"}]}])",
        R"([{"id":"0C6B5E2A-1D3F-4A5B-8C7D-9E0F1A2B3C4D","time":"2026-12-21T04:55:00Z","kind":"Applied","title":"t","tweakId":"","lines":["x"]}])",
    };
    for (const QByteArray &bytes : broken) {
        QTemporaryDir tmp;
        writeFile(tmp.path() + "/history.json", bytes);
        ChangeHistory h(tmp.path());
        EXPECT_TRUE(h.entries().isEmpty()) << bytes.toStdString();
        const QStringList aside = corruptCopies(tmp.path(), "history.json");
        ASSERT_EQ(aside.size(), 1) << bytes.toStdString();
        // The copy must hold the very bytes that could not be read, so nothing is lost for someone
        // who wants to repair it.
        EXPECT_EQ(readFile(tmp.path() + "/" + aside[0]), bytes);
        EXPECT_EQ(h.takeSetAside(), QStringList({"Zorvek's change history (history.json) could not be read, so it "
                                                 "was set aside as " + tmp.path() + "/" + aside[0] + "."}));
        EXPECT_TRUE(h.takeSetAside().isEmpty()) << "told once";
        h.record(entry("fresh"));
        // The new file is readable and holds just the fresh entry.
        EXPECT_EQ(ChangeHistory(tmp.path()).entries().size(), 1);
    }
}

TEST(ChangeHistory, AFileSpoiltWhileInUseIsSetAsideOnceAndItsEntriesKept)
{
    QTemporaryDir tmp;
    ChangeHistory h(tmp.path());
    ASSERT_TRUE(h.record(entry("first")));
    // Spoils the file behind the back of a store that has already loaded it. The next record() has
    // to notice this, because it reads the disk again before writing.
    writeFile(tmp.path() + "/history.json", "[{\"id\":");
    ASSERT_TRUE(h.record(entry("second")));
    const QStringList aside = corruptCopies(tmp.path(), "history.json");
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(h.takeSetAside().size(), 1);
    EXPECT_TRUE(h.takeSetAside().isEmpty());
    EXPECT_EQ(ChangeHistory(tmp.path()).entries().size(), 2) << "what this process held is written anew";
}

TEST(BackupStore, KeptCopyIsTheNewestOneStillThere)
{
    QTemporaryDir tmp;
    BackupStore b(tmp.path());
    EXPECT_EQ(b.keptCopy(), QString());
    writeFile(tmp.path() + "/backup.json.corrupt-2026-01-02T030405Z", "{");
    // The time in the name decides which copy is newest. The history's copy below is later still
    // but must be ignored, as it belongs to another store.
    writeFile(tmp.path() + "/backup.json.corrupt-2026-03-02T030405Z", "{");
    writeFile(tmp.path() + "/history.json.corrupt-2027-03-02T030405Z", "[");
    EXPECT_EQ(b.keptCopy(), tmp.path() + "/backup.json.corrupt-2026-03-02T030405Z");
}

TEST(ChangeHistory, TwoProcessesKeepEachOthersEntries)
{
    QTemporaryDir tmp;
    ChangeHistory window(tmp.path());
    // Both stores are opened while the folder is empty, so neither has the other's entries in
    // memory. Each record() must take in what is on disk first, or the last writer would wipe out
    // the other's entry.
    ChangeHistory commandLine(tmp.path());
    window.record(entry("from the window"));
    commandLine.record(entry("from the command line"));
    window.record(entry("window again"));
    QStringList titles;
    for (const ChangeEntry &e : ChangeHistory(tmp.path()).entries())
        titles << e.title;
    EXPECT_EQ(titles, QStringList({"window again", "from the command line", "from the window"}));
}

TEST(BackupStore, FormatIsPrettySortedWithNulls)
{
    QTemporaryDir tmp;
    BackupStore b(tmp.path());
    // Added before "alpha" so that the order in the file can come only from sorting. The missing
    // second state must be written as null to keep its place in the list.
    ASSERT_TRUE(b.addIfAbsent("zeta", {QString("bool|1"), std::nullopt}));
    ASSERT_TRUE(b.addIfAbsent("alpha", {QString("<absent>")}));
    const QByteArray bytes = readFile(tmp.path() + "/backup.json");
    EXPECT_TRUE(bytes.contains('\n'));
    EXPECT_LT(bytes.indexOf("alpha"), bytes.indexOf("zeta"));
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    EXPECT_TRUE(o["zeta"].toArray()[1].isNull());
    BackupStore again(tmp.path());
    EXPECT_EQ(again.states("zeta")->at(0), QString("bool|1"));
}

TEST(BackupStore, FirstStatesAreKeptAndRemovalSavesOnlyWhenSomethingWent)
{
    QTemporaryDir tmp;
    BackupStore b(tmp.path());
    ASSERT_TRUE(b.addIfAbsent("t", {QString("first")}));
    // Adding a name again succeeds but changes nothing. The first states are the ones from before
    // any change, and a later call must not replace them.
    ASSERT_TRUE(b.addIfAbsent("t", {QString("second")}));
    EXPECT_EQ(b.states("t")->at(0), QString("first"));
    bool removed = false;
    EXPECT_TRUE(b.remove("t", &removed));
    EXPECT_TRUE(removed);
    // With the file gone, a needless save would give itself away by creating it again. The second
    // remove() finds nothing, still returns true, and must write nothing.
    QFile::remove(tmp.path() + "/backup.json");
    EXPECT_TRUE(b.remove("t", &removed));
    EXPECT_FALSE(removed);
    EXPECT_FALSE(QFile::exists(tmp.path() + "/backup.json"));
}

TEST(BackupStore, CorruptFileIsSetAsideAndTheNextSaveWritesAFreshOne)
{
    // Text that is not JSON, an array where an object is needed, a string where a list is needed,
    // and a number as a state.
    const QList<QByteArray> broken = {"{not json", "[]", R"({"t":"text"})", R"({"t":[1]})"};
    for (const QByteArray &bytes : broken) {
        QTemporaryDir tmp;
        writeFile(tmp.path() + "/backup.json", bytes);
        BackupStore b(tmp.path());
        EXPECT_TRUE(b.entries().isEmpty());
        const QStringList aside = corruptCopies(tmp.path(), "backup.json");
        ASSERT_EQ(aside.size(), 1);
        // The time in the name has no colons and ends in Z for UTC.
        EXPECT_TRUE(QRegularExpression(R"(^backup\.json\.corrupt-\d{4}-\d\d-\d\dT\d{6}Z$)").match(aside[0]).hasMatch())
            << aside[0].toStdString();
        EXPECT_EQ(readFile(tmp.path() + "/" + aside[0]), bytes);
        EXPECT_EQ(b.keptCopy(), tmp.path() + "/" + aside[0]);
        EXPECT_EQ(b.takeSetAside(), QStringList({"Zorvek's saved settings (backup.json) could not be read, so it was "
                                                 "set aside as " + tmp.path() + "/" + aside[0] + "."}));
        EXPECT_TRUE(b.takeSetAside().isEmpty()) << "told once";
        ASSERT_TRUE(b.addIfAbsent("t", {QString("x")}));
        // Checks that the new file decodes, not just that it exists.
        EXPECT_TRUE(BackupStore::decode(readFile(tmp.path() + "/backup.json")).has_value());
    }
}

TEST(BackupStore, UnwritableFolderKeepsNothing)
{
    QTemporaryDir tmp;
    // The store does not create this folder, so saving fails. The entry must then not stay in
    // memory either, or the program would believe in a backup that is not on disk.
    BackupStore b(tmp.path() + "/missing/folder");
    EXPECT_FALSE(b.addIfAbsent("t", {QString("x")}));
    EXPECT_FALSE(b.contains("t"));
}

TEST(BackupStore, AnotherProcessesRemovalIsNotUndone)
{
    QTemporaryDir tmp;
    BackupStore window(tmp.path());
    BackupStore commandLine(tmp.path());
    ASSERT_TRUE(window.addIfAbsent("a", {QString("1")}));
    ASSERT_TRUE(commandLine.addIfAbsent("b", {QString("2")}));
    ASSERT_TRUE(commandLine.remove("a"));
    // This store still remembers "a" from its own write. It must start from the disk, where "a" is
    // gone and "b" has been added, so the result is "b" and "c".
    ASSERT_TRUE(window.addIfAbsent("c", {QString("3")}));
    const auto disk = BackupStore(tmp.path()).entries();
    EXPECT_EQ(disk.keys(), QStringList({"b", "c"}));
}

TEST(PrivateStore, RoundTripsBytesAndRemovesOnEmpty)
{
    QTemporaryDir tmp;
    Paths::setSupport(tmp.path());
    // The spaces at both ends and the accented letter must come back unchanged: the value is not
    // trimmed and is stored as UTF-8.
    PrivateStore::set("account-token", QString("  tok\u00e9n  "));
    EXPECT_EQ(PrivateStore::get("account-token"), QString("  tok\u00e9n  "));
    EXPECT_EQ(readFile(tmp.path() + "/private/account-token"), QString("  tok\u00e9n  ").toUtf8());
    EXPECT_EQ(modeOf(tmp.path() + "/private"), 0700u);
    EXPECT_EQ(modeOf(tmp.path() + "/private/account-token"), 0600u);
    // Setting a null string deletes the file, so get() has no value afterwards instead of an empty
    // one.
    PrivateStore::set("account-token", QString());
    EXPECT_FALSE(PrivateStore::get("account-token").has_value());
    EXPECT_FALSE(QFile::exists(tmp.path() + "/private/account-token"));
}

TEST(PrivateStore, WideFolderIsNarrowedAndBadKeysRefused)
{
    QTemporaryDir tmp;
    Paths::setSupport(tmp.path());
    // The folder exists beforehand with wider rights, so the store cannot rely on having created
    // it with the right mode.
    QDir().mkpath(tmp.path() + "/private");
    ::chmod(QFile::encodeName(tmp.path() + "/private").constData(), 0755);
    // Keys become file names, so a separator, a dot name or an empty key is refused. "../escape"
    // would otherwise land beside the private folder.
    for (const QString &key : {QString("../escape"), QString("a/b"), QString("."), QString(".."), QString()}) {
        PrivateStore::set(key, QString("v"));
        EXPECT_FALSE(PrivateStore::get(key).has_value());
    }
    EXPECT_FALSE(QFile::exists(tmp.path() + "/escape"));
    EXPECT_EQ(QDir(tmp.path() + "/private").entryList(QDir::Files).size(), 0);
    // No valid key was used, so the folder is narrowed from 0755 even when the key is refused.
    EXPECT_EQ(modeOf(tmp.path() + "/private"), 0700u);
}
