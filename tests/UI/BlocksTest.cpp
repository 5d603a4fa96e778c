/*
 * Loads small QML snippets of the shared controls into a scene and checks what they show and how
 * they react to clicks and keys. Each test makes a simulated Mac, then the application, then the
 * scene, and looks for load errors before touching any item. Values are read by object name, or
 * through properties that the snippet declares on its root for parts without a name. Those
 * properties reach parts by their position among the children, so reordering a control's children
 * breaks the tests even if it looks the same. Expected colours come mostly from the current theme,
 * and from literals where the exact shade matters.
 */
#include "QmlScene.h"
#include "Theme.h"

#include "support/SimMac.h"

#include <QColor>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Colours come out of QML wrapped in a QVariant. A property that does not exist gives an invalid
// colour, which does not match a theme colour.
QColor colour(const QVariant &v)
{
    return v.value<QColor>();
}

} // namespace

TEST(Blocks, TagsShowCapitalsInTheirKindsInk)
{
    // Locals are destroyed in reverse order, so the scene goes before the application and the
    // application before the simulated Mac. The other tests keep the same order.
    SimMac mac;
    GuiApp app;
    QmlScene scene(R"(
        Row {
            Tag { objectName: "outline"; text: "low risk"; kind: TagKind.Outline; tint: Theme.medium }
            Tag { objectName: "filled"; text: "Applied"; kind: TagKind.Filled; tint: Theme.high }
            Tag { objectName: "plain"; text: "admin" }
            SectionLabel { objectName: "section"; text: "Power tools" }
        })");
    // Has to stop the test on a load error, because the lookups below use the found items without
    // checking for null.
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    const QObject *outline = scene.find("outline");
    EXPECT_EQ(outline->findChild<QObject *>("label")->property("text").toString(), "LOW RISK");
    EXPECT_EQ(scene.find("section")->findChild<QObject *>("label")->property("text").toString(), "POWER TOOLS");
    // The tint colours the text only on the outlined tag. A filled tag writes in the colour meant
    // for accent surfaces, and a tag without kind or tint is muted.
    EXPECT_EQ(colour(scene.get("outline", "ink")), Theme::medium());
    EXPECT_EQ(colour(scene.get("filled", "ink")), Theme::role(Palette::onAccent));
    EXPECT_EQ(colour(scene.get("plain", "ink")), Theme::role(Palette::textMuted));
}

TEST(Blocks, ButtonLooksByKindHoverAndEnabled)
{
    SimMac mac;
    GuiApp app;
    // look() gathers what the test compares: lit, opacity, fill, border and whether the shadow
    // shows. It relies on the button's background holding the shadow as child 0 and the face as
    // child 1.
    QmlScene scene(R"(
        Column {
            property int clicks: 0
            property var buttons: [off, sec, lit]
            function look(b) { var face = b.background.children[1]; return [b.lit, b.opacity, face.color, face.border.color, b.background.children[0].visible] }
            ZorButtonStyle { id: off; objectName: "off"; text: "Apply"; enabled: false; pointed: true; onClicked: clicks++ }
            ZorButtonStyle { id: sec; text: "Undo"; kind: ZorButtonStyle.Secondary; pointed: true }
            ZorButtonStyle { id: lit; text: "Apply"; pointed: true }
        })");
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    // All three buttons count as pointed at, so the differences come from kind and enabled alone.
    // The disabled one stays unlit at 0.4 opacity with its resting accent fill, and only the lit
    // primary button casts a shadow.
    const struct {
        int index;
        bool lit;
        qreal opacity;
        QColor fill;
        QColor border;
        bool shadow;
    } cases[] = {
        {0, false, 0.4, Theme::role(Palette::accent), Theme::role(Palette::border), false},
        {1, true, 1.0, Theme::role(Palette::fieldHover), Theme::role(Palette::borderHover), false},
        {2, true, 1.0, Theme::role(Palette::accentLight), Theme::role(Palette::borderHover), true},
    };
    const QVariantList buttons = scene.root()->property("buttons").toList();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        QVariant look;
        // Functions written in QML take and return QVariant when called from C++, so both the
        // argument and the result are declared as such.
        QMetaObject::invokeMethod(scene.root(), "look", Q_RETURN_ARG(QVariant, look),
                                  Q_ARG(QVariant, buttons[c.index]));
        const QVariantList l = look.toList();
        EXPECT_EQ(l[0].toBool(), c.lit);
        EXPECT_DOUBLE_EQ(l[1].toReal(), c.opacity);
        EXPECT_EQ(colour(l[2]), c.fill);
        // The border is compared for the secondary button only.
        if (c.index == 1) {
            EXPECT_EQ(colour(l[3]), c.border);
        }
        EXPECT_EQ(l[4].toBool(), c.shadow);
    }
    // The first button is disabled, so a click on it must not reach the handler that counts.
    scene.click("off");
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 0);
}

TEST(Blocks, ToggleTakesClicksOnlyWhenIdleAndEnabled)
{
    SimMac mac;
    GuiApp app;
    QmlScene scene(R"(
        Row {
            property int clicks: 0
            ZorToggle { objectName: "idle"; onClicked: clicks++ }
            ZorToggle { objectName: "busy"; busy: true; isOn: true; onClicked: clicks++ }
            ZorToggle { objectName: "disabled"; disabled: true; onClicked: clicks++ }
        })");
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    // Both blocked switches are clicked before the count is read, so a single zero covers the two
    // of them.
    scene.click("busy");
    scene.click("disabled");
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 0);
    scene.click("idle");
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 1);
    EXPECT_FALSE(scene.get("idle", "isOn").toBool()) << "the owner flips it, not the switch";

    // A busy switch keeps its full strength and shows a spinner, while a disabled one fades. That
    // is how the two refusals look different.
    EXPECT_DOUBLE_EQ(scene.get("busy", "opacity").toReal(), 1.0);
    EXPECT_DOUBLE_EQ(scene.get("disabled", "opacity").toReal(), 0.35);
    auto *busy = scene.find("busy");
    bool spinner = false;
    // The spinner has no name to search by, so it is recognised by the class behind Qt Quick's
    // BusyIndicator. It has to be both visible and running, since a hidden one may also exist.
    for (QObject *o : busy->findChildren<QObject *>())
        if (o->inherits("QQuickBusyIndicator"))
            spinner = o->property("visible").toBool() && o->property("running").toBool();
    EXPECT_TRUE(spinner);
}

TEST(Blocks, OffSwitchOutlineIsTheSameInBothThemes)
{
    SimMac mac;
    GuiApp app;
    for (const char *theme : {"dark", "extreme"}) {
        // The theme is set before the scene is built, and each round makes a new scene, so no
        // colour carries over from the theme before.
        Theme::apply(QString::fromLatin1(theme));
        QmlScene scene(R"(
            Row {
                property color outline: off.children[1].border.color
                property color lit: hovered.children[1].border.color
                ZorToggle { id: off }
                ZorToggle { id: hovered; hovered: true }
            })");
        ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
        // The empty name reads the property from the root of the snippet. The resting outline is
        // one fixed shade for both themes, while the hovered one follows the theme's role.
        EXPECT_EQ(colour(scene.get("", "outline")), QColor("#3A4630")) << theme;
        EXPECT_EQ(colour(scene.get("", "lit")), Theme::role(Palette::borderHover)) << theme;
    }
}

TEST(Blocks, CardBorderFollowsTheThemeAndThePointer)
{
    SimMac mac;
    GuiApp app;
    Theme::apply(QStringLiteral("extreme"));
    QmlScene scene(R"(
        Row {
            property color rest: a.children[0].children[0].border.color
            property color pointed: b.children[0].children[0].border.color
            property real radius: a.children[0].children[0].radius
            Card { id: a; width: 100; height: 60 }
            Card { id: b; width: 100; height: 60; hovered: true }
        })");
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    // The resting border can be read at once, since nothing about this card changes.
    EXPECT_EQ(colour(scene.get("", "rest")), QColor("#2C241E"));
    // The border of the pointed card gets 250 ms to reach its final shade before it is compared.
    scene.wait(250);
    EXPECT_EQ(colour(scene.get("", "pointed")), QColor("#5A3C1C"));
    EXPECT_DOUBLE_EQ(scene.get("", "radius").toReal(), 14);
}

TEST(Blocks, SearchFieldClearButtonEmptiesTheText)
{
    SimMac mac;
    GuiApp app;
    // The clear button is the third child of the field's first child. Exposing it as a property
    // lets the test read its visibility and find its position.
    QmlScene scene(R"(
        SearchField {
            objectName: "field"
            prompt: "Search tweaks"
            property bool clearShown: children[0].children[2].visible
            property var clearButton: children[0].children[2]
        })");
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    EXPECT_FALSE(scene.get("field", "clearShown").toBool());
    EXPECT_DOUBLE_EQ(scene.get("field", "width").toReal(), 340);

    // The click gives the field the keyboard focus. Without it the key event sent to the window
    // would not end up in the text.
    scene.click("field");
    QTest::keyClick(&scene.window(), Qt::Key_D);
    EXPECT_EQ(scene.get("field", "text").toString(), "d");
    EXPECT_TRUE(scene.get("field", "clearShown").toBool());
    EXPECT_TRUE(scene.get("field", "focused").toBool());

    auto *clear = scene.get("field", "clearButton").value<QQuickItem *>();
    ASSERT_TRUE(clear);
    // The button's centre is mapped to scene coordinates, because the mouse event is sent to the
    // window and not to the item.
    const QPoint at = clear->mapToScene(QPointF(clear->width() / 2, clear->height() / 2)).toPoint();
    QTest::mouseClick(&scene.window(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(scene.get("field", "text").toString(), "");
    EXPECT_FALSE(scene.get("field", "clearShown").toBool());
}

TEST(Blocks, PageHeaderKeepsTheTitleAtTheLeadingEdge)
{
    SimMac mac;
    GuiApp app;
    QmlScene scene(R"(
        Column {
            width: 600
            PageHeader { objectName: "bare"; width: parent.width; title: "Tweaks"; subtitle: "Every tweak" }
            PageHeader {
                objectName: "full"; width: parent.width; title: "Boost"; subtitle: "While a game runs"
                accessory: [ Tag { text: "live" } ]
                trailing: [ SmallButtonStyle { objectName: "action"; text: "Start" } ]
            }
        })");
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    // The bare header has neither accessory nor trailing controls. Comparing both shows that
    // adding them does not push the title away from x = 0.
    for (const char *name : {"bare", "full"}) {
        auto *title = scene.find(name)->findChild<QQuickItem *>("title");
        ASSERT_TRUE(title);
        EXPECT_DOUBLE_EQ(title->mapToScene(QPointF(0, 0)).x(), 0) << name;
    }
    auto *action = qobject_cast<QQuickItem *>(scene.find("action"));
    // The right edge of the trailing button meets the header's width of 600. One point of
    // tolerance allows for rounding in the layout.
    EXPECT_NEAR(action->mapToScene(QPointF(action->width(), 0)).x(), 600, 1.0);
}

TEST(Blocks, PageHeaderOnANarrowPageWrapsAndThenStacksItsControls)
{
    SimMac mac;
    GuiApp app;
    // The alias lets the test resize the header from the root. The window stays 700 wide, so it is
    // the header's own width that decides between the two layouts.
    QmlScene scene(R"(
        Item {
            property alias narrow: header.width
            PageHeader {
                id: header
                objectName: "header"
                width: 600
                title: "Game boost"
                subtitle: "While a game runs: background apps slowed down, the Mac kept awake, all undone when it quits"
                trailing: [
                    ZorButtonStyle { text: "Rescan"; kind: ZorButtonStyle.Secondary },
                    ZorButtonStyle { objectName: "last"; text: "Add game" }
                ]
            }
        })", QSize(700, 400));
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    auto *header = qobject_cast<QQuickItem *>(scene.find("header"));
    auto *subtitle = header->findChild<QQuickItem *>("subtitle");
    auto *title = header->findChild<QQuickItem *>("title");
    auto *last = qobject_cast<QQuickItem *>(scene.find("last"));
    const auto right = [](QQuickItem *i) { return i->mapToScene(QPointF(i->width(), 0)).x(); };
    // Title and width changes take effect in the layout a little later, so geometry is read only
    // after this pause.
    const auto settle = [] { QmlScene::wait(50); };

    // Beside the controls, the subtitle wraps within what they leave; the title
    // is whole, whatever its width in fractions of a point.
    for (const char *name : {"Crash fixer", "Game boost", "All tweaks", "Startup items"}) {
        // The header keeps the last of these titles, "Startup items", for all the checks that
        // follow.
        header->setProperty("title", QString::fromLatin1(name));
        settle();
        EXPECT_FALSE(title->property("truncated").toBool()) << name;
    }
    EXPECT_FALSE(header->property("stacked").toBool());
    // More than one line proves that the subtitle wrapped, and the next check that it ends before
    // the last button begins instead of running under it.
    EXPECT_GT(subtitle->property("lineCount").toInt(), 1);
    EXPECT_LE(right(subtitle), last->mapToScene(QPointF(0, 0)).x());
    EXPECT_NEAR(right(last), 600, 1.0);

    // Too narrow for both: the controls go under the title block, at its left.
    scene.root()->setProperty("narrow", 300);
    // The same header is narrowed from 600 to 300, so it has to change its layout while it is
    // live, not only when it is created.
    settle();
    EXPECT_TRUE(header->property("stacked").toBool());
    EXPECT_DOUBLE_EQ(title->mapToScene(QPointF(0, 0)).x(), 0);
    // The top of the button is compared with the bottom of the subtitle, which puts the controls
    // below the entire title block.
    EXPECT_GE(last->mapToScene(QPointF(0, 0)).y(), subtitle->mapToScene(QPointF(0, subtitle->height())).y());
    // Stacking alone is not enough: the button, the subtitle and the title must each end within
    // the 300 points.
    EXPECT_LE(right(last), 300);
    EXPECT_LE(right(subtitle), 300);
    EXPECT_LE(right(title), 300);
}
