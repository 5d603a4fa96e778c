// The Windows-games page in the window: its tools and bottles, the Rosetta install
// behind the administrator prompt, and a bottle opened in the Finder.
#include "ShellScene.h"
#include "WindowsGamesModel.h"

#include "Platform/Plist.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A missing item gives a marker with its path instead of a null dereference, so a failed
// comparison names the item and cannot be mistaken for an empty label.
QString text(ShellScene &s, const QString &path)
{
    QQuickItem *i = s.item(path);
    return i ? i->property("text").toString() : QStringLiteral("<missing %1>").arg(path);
}

// The laptop without Rosetta 2, its hardware read for real.
void withoutRosetta(SimMac &mac)
{
    mac.setState(QStringLiteral("arch"), QJsonObject{{"rosetta", false}});
}

// Each call reads the simulated Mac's present state, so a Rosetta installed during a scene is seen
// by the next read.
void realHardware(AppModel::Services &services)
{
    services.readHardware = [] { return HardwareDetails::read(); };
}

// Gives CrossOver an icon: an .icns file holding one PNG image.
void crossOverIcon(SimMac &mac)
{
    const QString bundle = mac.path("/Applications/CrossOver.app");
    QVariantMap info = Plist::readFile(bundle + "/Contents/Info.plist")->toMap();
    info.insert("CFBundleIconFile", "CrossOver.icns");
    Plist::writeFile(bundle + "/Contents/Info.plist", info);
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Lengths in an .icns file are big-endian whatever the byte order of the machine that writes
    // them.
    const auto word = [](quint32 v) {
        QByteArray b(4, 0);
        qToBigEndian(v, b.data());
        return b;
    };
    QDir().mkpath(bundle + "/Contents/Resources");
    QFile icns(bundle + "/Contents/Resources/CrossOver.icns");
    // Closed when the function ends, so the whole file is written before the caller goes on.
    icns.open(QIODevice::WriteOnly);
    // Each length counts its own 8-byte header. For a PNG of 200 bytes the entry says 208 and the
    // file 216, which is the entry plus the file's header.
    icns.write("icns" + word(quint32(16 + png.size())) + "ic07" + word(quint32(8 + png.size())) + png);
}

} // namespace

TEST(WindowsGamesScene, ShowsTheToolsBottlesAndGuide)
{
    ShellScene s("[]", false, crossOverIcon);
    ASSERT_TRUE(s.click("nav-windows"));
    EXPECT_EQ(s.app().page(), Page(Page::windowsGames));
    // The lists arrive some time after the page opens. Once this Whisky bottle has its row, the
    // lookups below can do without a wait.
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("page-windows/bottle-wk-4C1E0B7A-93D2-4F6E-8A51-2D7C9E0F3B16"); }));
    EXPECT_EQ(s.item("page-windows/rosettaCard"), nullptr);
    // The labels show capitals, so the model's "v24.0.5" reads "V24.0.5" here.
    EXPECT_EQ(text(s, "page-windows/tool-crossover/toolTag/label"), "V24.0.5");
    EXPECT_EQ(text(s, "page-windows/tool-sikarugir/toolTag/label"), "NOT INSTALLED");
    // An application's own icon; the toolkit, found as a folder, its symbol.
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.item("page-windows/tool-crossover/toolIcon"); }));
    EXPECT_EQ(s.item("page-windows/tool-crossover/toolSymbol"), nullptr);
    EXPECT_TRUE(s.item("page-windows/tool-gptk/toolSymbol"));
    EXPECT_EQ(s.item("page-windows/tool-gptk/toolIcon"), nullptr);
    EXPECT_EQ(text(s, "page-windows/bottlesLabel/label"), "BOTTLES (2)");
    EXPECT_EQ(s.item("page-windows/noBottles"), nullptr);
    EXPECT_EQ(text(s, "page-windows/bottle-cx-Steam/bottleName"), "Steam");
    EXPECT_EQ(text(s, "page-windows/bottle-wk-4C1E0B7A-93D2-4F6E-8A51-2D7C9E0F3B16/bottleName"), "Epic & Steam");
    QQuickItem *name = s.item("page-windows/bottle-cx-Steam/bottleName");
    ASSERT_TRUE(name);
    // Bottle names come from files on the Mac; as plain text, markup in one is shown and not
    // rendered.
    EXPECT_EQ(name->property("textFormat").toInt(), int(Qt::PlainText));
    // Guide rows count from 0, so this is the last of six.
    EXPECT_EQ(text(s, "page-windows/guide-5/guideTitle"), "Won't run at all");

    ASSERT_TRUE(s.click("page-windows/bottle-cx-Steam/openFolder"));
    const QString bottle = s.world.mac.home() + "/Library/Application Support/CrossOver/Bottles/Steam";
    // The whole array is compared, so one click must lead to exactly one request.
    EXPECT_TRUE(ShellScene::waitFor([&] {
        return s.world.mac.state("opened").value("opened").toArray() == QJsonArray{QJsonObject{{"kind", "file"}, {"target", bottle}}};
    }));
}

TEST(WindowsGamesScene, InstallRosettaOnTheMacStudioAsksForThePasswordAndTheCardGoes)
{
    ShellScene s("[]", false, {}, realHardware, QStringLiteral("silicon-desktop"));
    ASSERT_TRUE(s.click("nav-windows"));
    ASSERT_TRUE(s.click("page-windows/rosettaCard/installRosetta"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.app().toast().has_value(); }));
    EXPECT_EQ(s.app().toast()->text, "Rosetta 2 installed.");
    // The toast may come before the hardware has been read again, so the card's going is waited
    // for separately.
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.item("page-windows/rosettaCard") == nullptr; }));
    EXPECT_EQ(s.world.mac.state("admin").value("prompts").toInt(), 1);
    // Read from the simulated Mac itself, so the card did not go merely because the page hid it.
    EXPECT_TRUE(s.world.mac.state("arch").value("rosetta").toBool());
    ASSERT_TRUE(s.click("nav-history"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.item("page-history/entry-0") != nullptr; }));
}

TEST(WindowsGamesScene, ACancelledPromptLeavesTheCardAndSaysWhy)
{
    // The answer to the prompt is set while the Mac is being prepared, before the click that asks
    // for it.
    ShellScene s("[]", false, [](SimMac &mac) { mac.setState("admin", QJsonObject{{"prompt", "cancel"}}); },
                 realHardware, QStringLiteral("silicon-desktop"));
    ASSERT_TRUE(s.click("nav-windows"));
    ASSERT_TRUE(s.click("page-windows/rosettaCard/installRosetta"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.app().toast().has_value(); }));
    EXPECT_TRUE(s.app().toast()->isError);
    EXPECT_EQ(s.app().toast()->text, "Cancelled: no administrator password was given.");
    // After a cancelled prompt the button must be usable again. The item is looked up anew on each
    // try, and the first half keeps isEnabled() from being called on null.
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.item("page-windows/rosettaCard/installRosetta") && s.item("page-windows/rosettaCard/installRosetta")->isEnabled(); }));
}

TEST(WindowsGamesScene, RefreshFindsABottleMadeSinceAndShowsItsNameAsWritten)
{
    ShellScene s("[]", false, {}, {}, QStringLiteral("silicon-desktop"));
    ASSERT_TRUE(s.open("windowsGames"));
    // The first scan has to be over before the new bottle is made; otherwise it might find the
    // bottle itself, and the refresh would prove nothing.
    ASSERT_TRUE(ShellScene::waitFor([&] { return text(s, "page-windows/bottlesLabel/label") == "BOTTLES (2)"; }));
    // A Whisky bottle whose name is markup.
    const QString bottle = s.world.mac.home() + "/Library/Containers/com.isaacmarovitz.Whisky/Bottles/Fresh";
    ASSERT_TRUE(QDir().mkpath(bottle));
    // The metadata holds a name and nothing else, which is why the row ends up with the "no
    // settings" item and without a programs line.
    ASSERT_TRUE(Plist::writeFile(bottle + "/Metadata.plist",
                                 QVariantMap{{"info", QVariantMap{{"name", "<b>Fresh</b>"}}}}));
    ASSERT_TRUE(s.click("page-windows/refresh"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("page-windows/bottle-wk-Fresh/bottleName"); }));
    EXPECT_EQ(text(s, "page-windows/bottlesLabel/label"), "BOTTLES (3)");
    QQuickItem *name = s.item("page-windows/bottle-wk-Fresh/bottleName");
    // The tags are still part of the text, and the plain format below keeps them visible as
    // characters.
    EXPECT_EQ(name->property("text").toString(), "<b>Fresh</b>");
    EXPECT_EQ(name->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_TRUE(s.item("page-windows/bottle-wk-Fresh/noSettings"));
    EXPECT_EQ(s.item("page-windows/bottle-wk-Fresh/bottlePrograms"), nullptr);
}

TEST(WindowsGamesScene, TheInstallButtonWaitsWhileTheInstallRuns)
{
    ShellScene s("[]", false, withoutRosetta, realHardware);
    ASSERT_TRUE(s.open("windowsGames"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("page-windows/rosettaCard/installRosetta"); }));
    QQuickItem *button = s.item("page-windows/rosettaCard/installRosetta");
    EXPECT_EQ(s.item("page-windows/rosettaCard/rosettaSpinner"), nullptr);
    // Called on the model directly, with no wait before the next two checks, so they see the page
    // while the install is still under way. The button is not touched after that, as it goes
    // together with the card.
    s.app().windowsGames()->installRosetta();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(s.item("page-windows/rosettaCard/rosettaSpinner"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.item("page-windows/rosettaCard") == nullptr; }));
}

// A bottle's settings sit on chips that can be told from their card in both themes.
TEST(WindowsGamesScene, TheBottleSettingsChipsStandOutFromTheirCard)
{
    ShellScene s("[]");
    ASSERT_TRUE(s.open("windowsGames"));
    for (const char *theme : {"dark", "extreme"}) {
        s.app().setTheme(QString::fromLatin1(theme));
        QQuickItem *chip = nullptr;
        // The lookup also fills the pointer, afresh for each theme, so that an item from before
        // the switch is not used.
        ASSERT_TRUE(ShellScene::waitFor([&] { return (chip = s.item("page-windows/bottle-cx-Steam/settingChip")); }));
        QTest::qWait(400); // the page's entrance
        const QImage image = s.scene().window().grabWindow();
        // The middle of the chip's left edge, in scene coordinates. They are used as pixel
        // positions below, which takes one image pixel for one scene unit.
        const QPointF left = chip->mapToScene(QPointF(0, chip->height() / 2));
        const QColor edge = image.pixelColor(int(left.x()), int(left.y()));
        // Three pixels further left lies outside the chip, on the card around it.
        const QColor card = image.pixelColor(int(left.x()) - 3, int(left.y()));
        // The sum of the three channel differences, from 0 to 765. Greys of 32 and 40 differ by 8
        // in each channel, which makes 24 and just passes.
        const int difference = std::abs(edge.red() - card.red()) + std::abs(edge.green() - card.green())
                               + std::abs(edge.blue() - card.blue());
        EXPECT_GE(difference, 24) << theme << " " << edge.name().toStdString() << " on " << card.name().toStdString();
    }
}
