/*
 * Checks the logo's outlines from text to drawn path. PathData turns outline text into subpaths of
 * points, LogoGeometry supplies the bars and letters as such subpaths, and VectorShape scales them
 * into a frame as a painter path. The geometry tests pin counts, extents and a few points, so an
 * outline that was cut short or misread shows up without rendering anything.
 */
#include "Brand/LogoGeometry.h"
#include "Brand/PathData.h"
#include "Brand/VectorShape.h"

#include <gtest/gtest.h>

namespace {

// One outline text and the subpaths it must give, in order.
struct OutlineCase
{
    const char *text;
    Subpaths expected;
};

} // namespace

TEST(PathData, ReadsOutlineTexts)
{
    // M starts a new subpath, and pairs without a letter continue the current one; a subpath left
    // without points is dropped. Z is ignored even inside a pair, so "4Z,5" reads as 4,5.
    // Malformed pairs and lower-case commands are skipped without ending the subpath. Only a space
    // separates pairs: the tab joins "1,2" and "3,4" into one bad pair, leaving just 5,6.
    const OutlineCase cases[] = {
        {"M1,2 L3,4 5,6 Z M7,8 9,10", {{{1, 2}, {3, 4}, {5, 6}}, {{7, 8}, {9, 10}}}},
        {"F0 M1,2 L3,4", {{{1, 2}, {3, 4}}}},
        {"F1 M1,2 F2 3,4", {{{1, 2}, {3, 4}}}},
        {"M1,2 M3,4", {{{1, 2}}, {{3, 4}}}},
        {"M 1,2", {{{1, 2}}}},
        {"M M M1,2 M", {{{1, 2}}}},
        {"1,2 3,4 M5,6", {{{1, 2}, {3, 4}}, {{5, 6}}}},
        {"M0,0 1,2,3 a,b 1;2 m1,2 l3,4 1,,2", {{{0, 0}, {1, 2}}}},
        {"  M1,2   L3,4  ", {{{1, 2}, {3, 4}}}},
        {"M-1.5,+2e1 L.5,3. 4Z,5 Z6,7Z", {{{-1.5, 20}, {0.5, 3}, {4, 5}, {6, 7}}}},
        {"M1,2\t3,4 5,6", {{{5, 6}}}},
        {"M1e,2 L0x10,1 inf,1 nan,2", {}},
        {"", {}},
        {"Z F0 M", {}},
    };
    for (const OutlineCase &c : cases)
        EXPECT_EQ(PathData::subpaths(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(LogoGeometry, BarsAreOneSubpathEachInsideTheMarkSpace)
{
    const QRectF space(QPointF(0, 0), LogoGeometry::markSpace);
    for (const Subpaths *bar : {&LogoGeometry::barLeft(), &LogoGeometry::barCenter(), &LogoGeometry::barRight()}) {
        ASSERT_EQ(bar->size(), 1);
        // A lower bound on the points, so a bar that lost most of its curve fails.
        EXPECT_GE(bar->first().size(), 20);
        for (const QPointF &p : bar->first())
            EXPECT_TRUE(space.contains(p));
    }
    EXPECT_EQ(LogoGeometry::barLeft().first().first(), QPointF(173.5, 94.9));
    EXPECT_EQ(LogoGeometry::barRight().first().last(), QPointF(543.9, 143.5));
}

TEST(LogoGeometry, GlyphsSpellTheWordAcrossTheSpace)
{
    const auto &glyphs = LogoGeometry::glyphs();
    ASSERT_EQ(glyphs.size(), 6);
    const bool accents[] = {false, false, true, true, true, true};
    // Letters with counters ("o", "e") carry their holes as extra subpaths.
    const int minSubpaths[] = {1, 2, 1, 1, 2, 1};
    // The extremes start far outside the word's space, so the first glyph replaces them.
    double previousLeft = -1, left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(glyphs[i].accent, accents[i]) << i;
        EXPECT_GE(glyphs[i].subpaths.size(), minSubpaths[i]) << i;
        // The frame has the size of the source space, so the scale is 1 with no offset and the box
        // stays in the word's own coordinates.
        const QRectF box = VectorShape::fitted(glyphs[i].subpaths, LogoGeometry::wordSpace,
                                               QRectF(QPointF(0, 0), LogoGeometry::wordSpace)).boundingRect();
        // Left edges must strictly increase, which fixes the reading order while letting
        // neighbouring boxes overlap.
        EXPECT_GT(box.left(), previousLeft) << i;
        previousLeft = box.left();
        left = std::min(left, box.left());
        right = std::max(right, box.right());
        top = std::min(top, box.top());
        bottom = std::max(bottom, box.bottom());
    }
    EXPECT_NEAR(left, 0, 1);
    EXPECT_NEAR(right, 740, 1);
    EXPECT_NEAR(top, 0, 1);
    EXPECT_NEAR(bottom, 164, 1);
}

TEST(VectorShape, FitsOutlinesKeepingTheirProportions)
{
    // A rectangle that fills the mark space exactly, so the bounding box of the result shows where
    // that whole space lands.
    const Subpaths corners = {{{0, 0}, {552, 0}, {552, 349}, {0, 349}}};
    struct FitCase
    {
        QRectF frame;
        QRectF expected;
    };
    const FitCase cases[] = {
        // Half the mark's width: scale 0.5, centred vertically with 87.25 above and below.
        {{0, 0, 276, 349}, {0, 87.25, 276, 174.5}},
        {{10, 20, 552, 349}, {10, 20, 552, 349}},
        // A wide frame: scale by the height, centred horizontally.
        {{0, 0, 1104, 349}, {276, 0, 552, 349}},
    };
    for (const FitCase &c : cases) {
        const QPainterPath path = VectorShape::fitted(corners, LogoGeometry::markSpace, c.frame);
        EXPECT_EQ(path.boundingRect(), c.expected);
    }
    // An empty subpath adds nothing.
    EXPECT_EQ(VectorShape::fitted({{}, corners[0], {}}, LogoGeometry::markSpace, {0, 0, 276, 349}),
              VectorShape::fitted(corners, LogoGeometry::markSpace, {0, 0, 276, 349}));
    // A default QSizeF has negative sides and gives no usable scale, so the result must be an
    // empty path.
    EXPECT_TRUE(VectorShape::fitted(corners, QSizeF(), {0, 0, 10, 10}).isEmpty());
}
