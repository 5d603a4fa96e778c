// Every page of the window at both window sizes: the page area runs to the window's
// bottom, each page scrolled to its end leaves nothing under the mascot button, and
// opening the Ask panel lays out again the page that is shown.
#include "ItemPath.h"
#include "ShellScene.h"

#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

namespace {

struct PageCase {
    const char *page;
    const char *category;
};

const PageCase kPages[] = {
    {"monitor", ""},     {"health", ""},       {"network", ""},      {"crashes", ""},  {"boost", ""},
    {"reports", ""},     {"windowsGames", ""}, {"tweaks", "All"},    {"tweaks", "Power"},
    {"cleaner", ""},     {"uninstaller", ""},  {"startup", ""},      {"history", ""},  {"settings", ""},
};

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// What the user sees of an item: its rectangle cut by every clipping item above it
// (the scroll areas, the page area); empty when it is hidden or scrolled away.
QRectF seenRect(const QQuickItem *item)
{
    QRectF seen = sceneRect(item);
    for (const QQuickItem *p = item->parentItem(); p && !seen.isEmpty(); p = p->parentItem())
        if (p->clip())
            seen &= sceneRect(p);
    return seen;
}

bool shownOnScreen(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (!p->isVisible() || p->opacity() <= 0.01)
            return false;
    return true;
}

// Items a user reads or uses: texts, fields, pictures, buttons and pointer areas.
bool isContent(const QQuickItem *item)
{
    if (item->inherits("QQuickScrollBar"))
        return false;
    for (const char *type : {"QQuickText", "QQuickTextInput", "QQuickTextEdit", "QQuickImage",
                             "QQuickAbstractButton", "QQuickMouseArea", "SymbolIcon"})
        if (item->inherits(type))
            return true;
    return false;
}

void collect(QQuickItem *from, QList<QQuickItem *> &into, const char *type = nullptr)
{
    for (QQuickItem *child : from->childItems()) {
        if (!child->isVisible())
            continue;
        if (type ? child->inherits(type) : isContent(child))
            into << child;
        collect(child, into, type);
    }
}

// Content of the shown page that the user can see, with what is seen of it.
QList<std::pair<QQuickItem *, QRectF>> seenContent(QQuickItem *page)
{
    QList<QQuickItem *> items;
    collect(page, items);
    QList<std::pair<QQuickItem *, QRectF>> seen;
    for (QQuickItem *i : items) {
        const QRectF r = seenRect(i);
        if (!r.isEmpty() && shownOnScreen(i))
            seen.append({i, r});
    }
    return seen;
}

// The page's scroll areas: those as wide as a page's column.
QList<QQuickItem *> scrollAreas(QQuickItem *page)
{
    QList<QQuickItem *> flicks, scrolling;
    collect(page, flicks, "QQuickFlickable");
    for (QQuickItem *f : flicks)
        if (shownOnScreen(f) && f->width() > 200)
            scrolling << f;
    return scrolling;
}

void scrollToEnd(QQuickItem *flick)
{
    const qreal end = flick->property("originY").toReal() + flick->property("contentHeight").toReal()
                      + flick->property("bottomMargin").toReal() - flick->height();
    flick->setProperty("contentY", qMax(end, flick->property("originY").toReal() - flick->property("topMargin").toReal()));
}

// The page's header, the block that holds its title.
QQuickItem *headerOf(QQuickItem *page)
{
    QQuickItem *title = ItemPath::find(page, QStringLiteral("title"));
    return title ? title->parentItem()->parentItem()->parentItem() : nullptr;
}

std::string describe(const QQuickItem *item)
{
    QString name = item->objectName();
    for (const QQuickItem *p = item->parentItem(); p && name.isEmpty(); p = p->parentItem())
        name = p->objectName().isEmpty() ? QString() : QStringLiteral("in ") + p->objectName();
    QString text = item->property("text").toString().left(40);
    return (QString::fromLatin1(item->metaObject()->className()) + " " + name + " \"" + text + "\"").toStdString();
}

class PageLayout : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s = new ShellScene(QByteArray(), false, [](SimMac &mac) {
            ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "animations", "off"}).status, 0);
        });
        // A history long enough to scroll.
        for (int i = 0; i < 3; ++i)
            for (bool apply : {true, false})
                s->world.run({"metal-hud", "app-nap-off", "hot-corners-off"}, apply);
    }
    static void TearDownTestSuite()
    {
        delete s;
        s = nullptr;
    }

    // Opens a page and gives it the time to load and lay out what it shows.
    static QQuickItem *show(const PageCase &c)
    {
        EXPECT_TRUE(s->open(c.page, c.category)) << c.page;
        if (QString::fromLatin1(c.page) == "uninstaller") {
            // With an application picked its card and leftovers show on the right.
            EXPECT_TRUE(s->click("app-Orbit Chat"));
            EXPECT_TRUE(ShellScene::waitFor([] { return s->item("leftover-0") != nullptr; }));
        }
        QTest::qWait(400);
        QQuickTest::qWaitForPolish(&s->scene().window());
        return s->page();
    }

    static ShellScene *s;
};

ShellScene *PageLayout::s = nullptr;

TEST_F(PageLayout, EveryPageRunsToTheWindowsBottomAndEndsClearOfTheMascot)
{
    for (const QSize size : {QSize(1440, 900), QSize(1200, 780)}) {
        s->scene().window().resize(size);
        ASSERT_TRUE(ShellScene::waitFor([&] { return s->item("sidebar")->height() == size.height(); }));
        for (const PageCase &c : kPages) {
            const std::string where = std::to_string(size.height()) + " " + c.page + " " + c.category;
            QQuickItem *page = show(c);
            ASSERT_NE(page, nullptr) << where;
            EXPECT_EQ(sceneRect(page).bottom(), size.height()) << where;
            // The page's own controls stand beside its title, at its right margin.
            QQuickItem *header = headerOf(page);
            ASSERT_NE(header, nullptr) << where;
            EXPECT_NEAR(sceneRect(header).right(), sceneRect(page).right() - 36, 0.5) << where;
            for (QQuickItem *part : header->childItems()) {
                if (part->inherits("QQuickRow") && part->implicitWidth() > 0) {
                    EXPECT_EQ(sceneRect(part).top(), sceneRect(header).top()) << where;
                    EXPECT_NEAR(sceneRect(part).right(), sceneRect(header).right(), 0.5) << where;
                }
            }

            const QList<QQuickItem *> areas = scrollAreas(page);
            ASSERT_FALSE(areas.isEmpty()) << where;
            QQuickItem *footer = s->item("tweaksFooter");
            for (QQuickItem *area : areas) {
                // A scroll area stops only at the window's edge, or on the footer line
                // of the Tweaks page, which ends its own padding above the edge.
                const qreal bottom = sceneRect(area).bottom();
                if (footer && QString::fromLatin1(c.page) == "tweaks" && area->objectName() == "tweakList") {
                    EXPECT_NEAR(bottom, sceneRect(footer).top(), 0.5) << where;
                    EXPECT_NEAR(sceneRect(footer).bottom() + 16, size.height(), 0.5) << where;
                } else {
                    EXPECT_NEAR(bottom, size.height(), 0.5) << where << " " << describe(area);
                }
                scrollToEnd(area);
            }
            QTest::qWait(50);
            QQuickTest::qWaitForPolish(&s->scene().window());

            // The button grown and raised on hover.
            const QRectF button = sceneRect(s->item("mascot")).adjusted(-4, -8, 4, 0);
            for (const auto &[item, seen] : seenContent(page))
                EXPECT_FALSE(seen.intersects(button)) << where << ": " << describe(item);
        }
    }
}

TEST_F(PageLayout, OpeningTheAskPanelLaysTheShownPageOutAgain)
{
    QQuickItem *pageArea = s->item("pageArea");
    for (const QSize size : {QSize(1440, 900), QSize(1200, 780)}) {
    s->scene().window().resize(size);
    ASSERT_TRUE(ShellScene::waitFor([&] { return s->item("sidebar")->height() == size.height(); }));
    for (const PageCase &c : kPages) {
        const std::string where = std::to_string(size.width()) + " " + c.page + " " + c.category;
        QQuickItem *page = show(c);
        ASSERT_NE(page, nullptr) << where;
        const qreal fullWidth = pageArea->width();

        s->app().setZorOpen(true);
        QQuickItem *place = s->item("askPlace", false);
        ASSERT_NE(place, nullptr);
        ASSERT_TRUE(ShellScene::waitFor([&] { return place->width() == 390; })) << where;
        QTest::qWait(100);
        QQuickTest::qWaitForPolish(&s->scene().window());
        const qreal edge = sceneRect(place).left();
        EXPECT_EQ(sceneRect(s->page()).right(), edge) << where;
        for (const auto &[item, seen] : seenContent(s->page()))
            EXPECT_LE(sceneRect(item).right(), edge + 0.5) << where << ": " << describe(item);

        s->app().setZorOpen(false);
        ASSERT_TRUE(ShellScene::waitFor([&] { return !place->isVisible(); })) << where;
        QTest::qWait(100);
        QQuickTest::qWaitForPolish(&s->scene().window());
        EXPECT_EQ(pageArea->width(), fullWidth) << where;
        // The header's controls are back at the page's right margin.
        QQuickItem *header = headerOf(s->page());
        ASSERT_NE(header, nullptr) << where;
        EXPECT_NEAR(sceneRect(header).right(), sceneRect(s->page()).right() - 36, 0.5) << where;
    }
    }
}

} // namespace
