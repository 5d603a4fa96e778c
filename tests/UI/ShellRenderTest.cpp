// The main window rendered under Xvfb on the default simulated Mac,
// page by page, into ZORVEK_SHELL_OUT; a few pixels are checked, the pictures are
// for the eye.
#include "ShellScene.h"
#include "Theme.h"
#include "ZorFont.h"

#include "System/SerialQueue.h"

#include <QDir>
#include <QImage>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

namespace {

int distance(QRgb a, QColor b)
{
    return std::max({std::abs(qRed(a) - b.red()), std::abs(qGreen(a) - b.green()), std::abs(qBlue(a) - b.blue())});
}

class Shots
{
public:
    explicit Shots(ShellScene &s)
        : m_scene(s)
        , m_out(qEnvironmentVariable("ZORVEK_SHELL_OUT"))
    {
        if (!m_out.isEmpty())
            QDir().mkpath(m_out);
    }

    QImage take(const QString &name, int settleMs = 700)
    {
        QTest::qWait(settleMs);
        const QImage image = m_scene.scene().window().grabWindow().convertToFormat(QImage::Format_RGB32);
        if (!m_out.isEmpty())
            image.save(m_out + QLatin1Char('/') + name + QStringLiteral(".png"));
        return image;
    }

    QPointF at(const QString &path, qreal fx = 0.5, qreal fy = 0.5) const
    {
        QQuickItem *i = m_scene.item(path);
        return i ? i->mapToScene(QPointF(i->width() * fx, i->height() * fy)) : QPointF(-1, -1);
    }

private:
    ShellScene &m_scene;
    QString m_out;
};

} // namespace

TEST(ShellRender, EveryPageOfTheWindow)
{
    ShellScene s(QByteArray(), false, [](SimMac &mac) {
        ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "animations", "off"}).status, 0);
    });
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run, as the window runs";
    ZorFont::registerFrom(QStringLiteral(ZORVEK_SOURCE_DIR "/Resources/Fonts"));
    Shots shots(s);
    const QColor accent = Theme::role(Palette::accent);

    ASSERT_TRUE(s.open("history"));
    shots.take("history-empty");

    ASSERT_TRUE(s.click("nav-tweaks-All"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("page-tweaks-All") != nullptr; }));
    QImage all = shots.take("tweaks-all");
    // The selected entry's marker glows in the accent.
    EXPECT_LE(distance(all.pixel(shots.at("nav-tweaks-All", 0, 0.5).toPoint()), accent), 40);

    ASSERT_TRUE(s.click("nav-tweaks-Power"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("page-tweaks-Power") != nullptr; }));
    shots.take("tweaks-power");
    // The end of the list: a tweak that does not fit this Mac, faded, its switch off.
    QQuickItem *list = s.item("tweakList");
    ASSERT_NE(list, nullptr);
    list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("card-auto-power-off-off/unfit") != nullptr; }));
    shots.take("tweaks-power-unfit");

    // A tweak applied by the switch: the toast; then changed back behind the
    // program's back: the drift banner.
    ASSERT_TRUE(s.click("nav-tweaks-Interface"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("card-dock-autohide/switch") != nullptr; }));
    ASSERT_TRUE(s.click("card-dock-autohide/switch"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("toastText") != nullptr; }));
    s.world.settle();
    shots.take("toast");

    ASSERT_EQ(s.world.mac.tool("defaults", {"write", "com.apple.dock", "autohide", "-bool", "false"}).status, 0);
    s.app().setToast(std::nullopt);
    s.app().refresh();
    s.world.settle();
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("drift") != nullptr; }));
    // A batch held behind other work on the engine queue: its card shows busy.
    QSemaphore release;
    s.app().queue().async([&] { release.acquire(); });
    ASSERT_TRUE(s.click("card-dock-recents-off/switch"));
    shots.take("tweaks-drift-busy");
    release.release();
    s.world.settle();

    ASSERT_TRUE(s.click("card-dock-recents-off/switch"));
    s.world.settle();
    ASSERT_TRUE(s.open("history"));
    s.app().setToast(std::nullopt);
    // The pointer over the mascot: raised, larger, a stronger glow, and its tooltip.
    QTest::mouseMove(&s.scene().window(), shots.at("mascotButton").toPoint());
    shots.take("history", 1200);

    ASSERT_TRUE(s.open("tweaks", "Network"));
    ASSERT_TRUE(s.click("card-bonjour-ads-off/switch"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("alert") != nullptr; }));
    const QImage alert = shots.take("alert");
    EXPECT_LE(distance(alert.pixel(shots.at("alert/alertApply", 0.1, 0.5).toPoint()), Theme::high()), 30);
    ASSERT_TRUE(s.click("alert/alertCancel"));

    // The alerts page models raise, plain and warning.
    ASSERT_TRUE(s.open("history"));
    s.app().alert()->ask({"Uninstall Steam?",
                          "The app and 3 leftover item(s) go to the Trash. You can put them back from the Trash "
                          "until you empty it.",
                          "Move to Trash", "Cancel", false},
                         [](bool) {});
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("appAlert") != nullptr; }));
    const QImage plain = shots.take("app-alert");
    EXPECT_LE(distance(plain.pixel(shots.at("appAlert/appAlertFirst", 0.1, 0.5).toPoint()), accent), 30);

    s.app().alert()->ask({"Turn off com.example.vpn.helper?",
                          "This is a system helper that runs for every account. Some belong to drivers, VPNs, "
                          "security, backup or boot tools, and those can stop working. You can turn it back on here "
                          "at any time.",
                          "Turn off", "Cancel", true},
                         [](bool) {});
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("appAlert/appAlertWarning") != nullptr; }));
    const QImage warning = shots.take("app-alert-warning");
    EXPECT_LE(distance(warning.pixel(shots.at("appAlert/appAlertWarning", 0.5, 0.6).toPoint()), Theme::medium()), 40);
}
