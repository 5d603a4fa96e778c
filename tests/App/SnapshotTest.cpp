// The page snapshots, run in this process with short waits, drawn on the same
// offscreen set-up as the program's (a private X display).
#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include "AppSettings.h"
#include "AppViews.h"
#include "OffscreenSession.h"
#include "Snapshot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace {

// What the code under test prints on standard output while it lives.
class CapturedOutput
{
public:
    CapturedOutput()
    {
        m_file.open();
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~CapturedOutput() { restore(); }

    QStringList lines()
    {
        restore();
        m_file.seek(0);
        QString text = QString::fromUtf8(m_file.readAll());
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

// Short waits: the pictures need the pages drawn, not settled.
const Snapshot::Waits kQuick{400, 200, 100, 100, 100, 200, 300};

// The pictures a run writes, in order, with the views built so far.
QStringList expectedFiles()
{
    QStringList files;
    const bool root = !AppViews::module(QStringLiteral("RootView")).isEmpty();
    for (const Snapshot::Shot &shot : Snapshot::pages())
        if (root && !AppViews::module(shot.view).isEmpty())
            files << shot.stem + QStringLiteral(".png");
    if (root && !AppViews::module(QStringLiteral("AskZorPanel")).isEmpty())
        files << QStringLiteral("ask-zor.png") << QStringLiteral("ask-zor-settings.png");
    if (root)
        files << QStringLiteral("extreme.png");
    return files << QStringLiteral("splash.png");
}

class Snapshots : public ::testing::Test
{
protected:
    SimMac mac;
    int argc = 1;
    char name[10] = "snapshot";
    char *argv[1] = {name};
    OffscreenSession session{argc, argv};
};

} // namespace

TEST_F(Snapshots, WritesEveryBuiltPageAndRestoresTheTheme)
{
    struct Case { std::optional<QString> before; QString after; };
    for (const Case &c : {Case{std::nullopt, "dark"}, Case{"extreme", "extreme"}}) {
        SCOPED_TRACE(c.before.value_or("absent").toStdString());
        if (c.before)
            ASSERT_TRUE(AppSettings::setValue("theme", *c.before));
        else
            AppSettings::remove("theme");
        // An existing folder is used as it is; an old picture is overwritten.
        const QDir dir(mac.tempDir() + "/shots");
        QDir().mkpath(dir.path());
        QFile old(dir.filePath("splash.png"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        CapturedOutput out;
        Snapshot::run(dir.path(), kQuick);
        QStringList expected;
        for (const QString &file : expectedFiles())
            expected << dir.absoluteFilePath(file);
        EXPECT_EQ(out.lines(), expected);
        for (const QString &path : expected) {
            const QImage image(path);
            EXPECT_EQ(image.size(), QSize(1440, 900)) << path.toStdString();
        }
        // The page title, white on the dark backdrop, has no colour fringes.
        if (!c.before && expected.contains(dir.absoluteFilePath("history.png"))) {
            const QImage page(dir.absoluteFilePath("history.png"));
            int fringed = 0;
            for (int y = 40; y < 85; ++y)
                for (int x = 272; x < 480; ++x) {
                    const QColor px = page.pixelColor(x, y);
                    fringed += std::abs(px.red() - px.blue()) > 40;
                }
            EXPECT_EQ(fringed, 0);
        }
        EXPECT_EQ(AppSettings::value("theme"), QVariant(c.after));
    }
}

TEST_F(Snapshots, APathIsTakenFromTheCurrentFolder)
{
    ASSERT_TRUE(QDir::setCurrent(mac.tempDir()));
    CapturedOutput out;
    Snapshot::run("relative/shots", kQuick);
    const QStringList lines = out.lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), mac.tempDir() + "/relative/shots/splash.png");
    EXPECT_TRUE(QFile::exists(lines.last()));
}

TEST_F(Snapshots, PicturesThatCannotBeWrittenAreReportedSo)
{
    // A folder inside a file cannot be made.
    QFile blocker(mac.tempDir() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString dir = mac.tempDir() + "/file/shots";
    CapturedOutput out;
    Snapshot::run(dir, kQuick);
    QStringList expected;
    for (const QString &file : expectedFiles())
        expected << "Could not write " + dir + "/" + file;
    EXPECT_EQ(out.lines(), expected);
}
