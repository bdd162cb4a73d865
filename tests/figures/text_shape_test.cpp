// The text shape: lines, font records, measuring, box and size rules, and the
// glyph outlines and glyph texture.
#include "figures/basic/QxFontFace.h"
#include "figures/basic/QxFontRecord.h"
#include "figures/basic/QxGlyphTexture.h"
#include "figures/basic/QxTextShape.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxNurbsCurve.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

QxTextShape shapeWithText(const std::u16string& text) {
    QxTextShape s;
    s.text = text;
    s.updateSize();
    return s;
}

} // namespace

TEST(TextShapeLines, CutAtLineFeedsDroppingOnlyAPrecedingCarriageReturn) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"", {u""}},
        {u"abc", {u"abc"}},
        {u"a\r\nb", {u"a", u"b"}},
        {u"a\nb", {u"a", u"b"}},       // a bare LF keeps the last character
        {u"a\r\n", {u"a", u""}},       // an empty last line
        {u"x\ry\nz", {u"x\ry", u"z"}}, // a CR elsewhere stays in its line
        {u"\r\n\r\n", {u"", u"", u""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitTextLines(c.text), c.lines);
}

TEST(TextShapeFontRecord, SanitizeTerminatesTheFaceNameAndClampsTheSize) {
    QxFontRecord a = makeDefaultFontRecord();
    QxFontRecord b = a;
    // Garbage after the NUL, as a file may carry it.
    b.faceName[20] = u'Z';
    EXPECT_FALSE(isSameFontRecord(a, b));
    sanitizeFontRecord(b);
    EXPECT_TRUE(isSameFontRecord(a, b));

    QxFontRecord full;
    for (char16_t& c : full.faceName)
        c = u'A';
    full.height = 100000;
    full.width = -100000;
    sanitizeFontRecord(full);
    EXPECT_EQ(getFontFaceName(full).size(), 31u);
    EXPECT_EQ(full.height, kMaxTextBitmapSide);
    EXPECT_EQ(full.width, -kMaxTextBitmapSide);

    EXPECT_EQ(getFontFaceName(makeDefaultFontRecord()), u"Noto Sans CJK JP");
    EXPECT_EQ(makeDefaultFontRecord().height, 3 * kUiTextHeight);
}

TEST(TextShapeFontRecord, DefaultFontIsFoundThroughFontconfig) {
    std::string path;
    int index = -1;
    ASSERT_TRUE(findFontFile(makeDefaultFontRecord(), path, index));
    EXPECT_NE(path.find("NotoSansCJK"), std::string::npos) << path;
    QxFontFace face(makeDefaultFontRecord());
    ASSERT_TRUE(face.isValid());
    // A positive height is the cell height.
    // (rounded outwards to whole pixels)
    EXPECT_NEAR(face.getAscender() - face.getDescender(), 3.0 * kUiTextHeight, 2.0);
    QxFontRecord em = makeDefaultFontRecord();
    em.height = -40;
    QxFontFace emFace(em);
    QxGlyphMetrics m;
    ASSERT_TRUE(emFace.getGlyphMetrics(U'日', m));
    EXPECT_NEAR(m.advance, 40.0, 0.5); // a CJK character is one em wide
}

TEST(TextShapeMeasure, EmptyLinesMeasureAsLAndLinesStack) {
    double lw, lh, ew, eh, tw, th, one, oneH;
    shapeWithText(u"l").measureText(lw, lh);
    shapeWithText(u"").measureText(ew, eh);
    EXPECT_GT(lw, 0.0);
    EXPECT_EQ(ew, lw);
    EXPECT_EQ(eh, lh);

    shapeWithText(u"ab").measureText(one, oneH);
    shapeWithText(u"ab\r\n").measureText(tw, th);
    EXPECT_EQ(tw, one);
    EXPECT_EQ(th, 2.0 * oneH);
    EXPECT_EQ(oneH, lh); // a text without line feeds is one line

    // Whole pixels, like the platform's extents.
    EXPECT_EQ(tw, std::floor(tw));
    EXPECT_EQ(th, std::floor(th));

    // Another font measures in its own size.
    QxTextShape s = shapeWithText(u"abc");
    QxFontRecord half = s.font;
    half.height /= 2;
    double fw, fh, hw, hh;
    s.measureText(fw, fh);
    s.measureText(hw, hh, &half);
    EXPECT_LT(hw, fw);
    EXPECT_LT(hh, fh);
}

TEST(TextShapeSize, SettersKeepTheProportionsOfTheText) {
    QxTextShape s = shapeWithText(u"Text");
    double mw, mh;
    s.measureText(mw, mh);
    ASSERT_GT(mw, 1.0);
    EXPECT_DOUBLE_EQ(s.width, mw);
    EXPECT_DOUBLE_EQ(s.height, mh);

    s.setWidth(10.0);
    EXPECT_DOUBLE_EQ(s.scale, 10.0 / mw);
    EXPECT_DOUBLE_EQ(s.height, mh * 10.0 / mw);

    s.setHeight(3.0);
    EXPECT_DOUBLE_EQ(s.scale, 3.0 / mh);
    EXPECT_DOUBLE_EQ(s.width, mw * 3.0 / mh);

    // Wider than the proportions: as wide as asked, taller than asked.
    const double requestW = 100.0, requestH = 1.0;
    s.setSize(requestW, requestH);
    EXPECT_DOUBLE_EQ(s.width, requestW);
    EXPECT_GT(s.height, requestH);
}

TEST(TextShapeBox, AlignmentsPlaceTheOriginAndCornersKeepTheirOrder) {
    QxTextShape s;
    s.width = 4.0;
    s.height = 2.0;
    s.setOrigin(Qx3DPoint(10.0, 0.0, 0.0));
    struct Case {
        int h, v;
        double x0, y0;
    };
    const Case cases[] = {{0, 0, 10.0, 0.0}, {1, 1, 8.0, -1.0}, {2, 2, 6.0, -2.0}};
    for (const Case& c : cases) {
        s.horizontalAlign = static_cast<std::uint8_t>(c.h);
        s.verticalAlign = static_cast<std::uint8_t>(c.v);
        double x[4], y[4], z[4];
        s.getCorners(x, y, z);
        EXPECT_DOUBLE_EQ(x[0], c.x0);
        EXPECT_DOUBLE_EQ(y[0], c.y0);
        EXPECT_DOUBLE_EQ(x[1], c.x0 + 4.0);
        EXPECT_DOUBLE_EQ(y[1], c.y0);
        EXPECT_DOUBLE_EQ(x[2], c.x0);
        EXPECT_DOUBLE_EQ(y[2], c.y0 + 2.0);
        EXPECT_DOUBLE_EQ(x[3], c.x0 + 4.0);
        EXPECT_DOUBLE_EQ(y[3], c.y0 + 2.0);
        double maxX, maxY, maxZ, minX, minY, minZ;
        s.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
        EXPECT_DOUBLE_EQ(minX, c.x0);
        EXPECT_DOUBLE_EQ(maxY, c.y0 + 2.0);
        EXPECT_DOUBLE_EQ(maxZ, 0.0);
    }
}

TEST(TextShapeTransform, ScalesWidthAndHeightButNotScale) {
    QxTextShape s = shapeWithText(u"ab");
    s.setWidth(4.0);
    const double h = s.height, scale = s.scale;
    Qx3DTMatrix m;
    makeScaleMatrix(m, 2.0, 1.0, 1.0);
    ASSERT_TRUE(s.transform(m));
    EXPECT_DOUBLE_EQ(s.width, 8.0);
    EXPECT_DOUBLE_EQ(s.height, h);
    EXPECT_DOUBLE_EQ(s.scale, scale);

    // A rotation about z by 90 degrees turns the angles and moves the origin.
    s.setOrigin(Qx3DPoint(1.0, 0.0, 0.0));
    Qx3DTMatrix r;
    makeRotationMatrix(r, 0.0, 0.0, 1.5707963267948966);
    s.transform(r);
    EXPECT_NEAR(s.origin.x, 0.0, 1e-12);
    EXPECT_NEAR(s.origin.y, 1.0, 1e-12);
    EXPECT_NEAR(s.placement[1][0], 1.0, 1e-12); // x axis now along +y
    EXPECT_NEAR(s.angles[2], 1.5707963267948966, 1e-12);

    // A degenerate image keeps the angles.
    Qx3DTMatrix flat;
    makeScaleMatrix(flat, 0.0, 1.0, 1.0);
    const double before[3] = {s.angles[0], s.angles[1], s.angles[2]};
    s.transform(flat);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(s.angles[i], before[i]);
}

TEST(TextShapeLineRectangles, OneRectanglePerLineFromTheTop) {
    QxTextShape s = shapeWithText(u"abc\r\n\r\nx");
    s.setHeight(3.0);
    std::vector<std::u16string> lines;
    std::vector<std::array<double, 4>> xs, ys, zs;
    s.getLineRectangles(lines, xs, ys, zs);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], u"");
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_NEAR(ys[0][2], 3.0, 1e-12); // line 0 starts at the top
    EXPECT_NEAR(ys[2][0], 0.0, 1e-12); // the last line ends at the bottom
    EXPECT_NEAR(ys[1][2], ys[0][0], 1e-12);
    EXPECT_NEAR(xs[0][0], 0.0, 1e-12);
    EXPECT_GT(xs[0][1], xs[2][1]); // "abc" is wider than "x"
    EXPECT_GT(xs[1][1], 0.0);      // the empty line measures as "l"
}

TEST(TextShapeOutlines, StraightContoursGiveThreeControlPointsPerEdgePlusOne) {
    QxTextShape s = shapeWithText(u"I");
    QxFontFace face(s.font);
    std::vector<QxGlyphContour> contours;
    ASSERT_TRUE(face.getGlyphOutline(U'I', 0.0, 0.0, contours));
    ASSERT_EQ(contours.size(), 1u);
    for (const QxGlyphEdge& e : contours[0].edges)
        EXPECT_FALSE(e.cubic);
    const std::size_t k = contours[0].edges.size();
    // The contour comes back to its start once.
    EXPECT_DOUBLE_EQ(contours[0].edges.back().x, contours[0].startX);
    EXPECT_DOUBLE_EQ(contours[0].edges.back().y, contours[0].startY);

    auto curves = s.makeOutlineCurves();
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0].size(), 1u);
    const QxNurbsCurve& c = *curves[0][0];
    EXPECT_EQ(c.getControlPointCount(), 3 * k + 1);
    EXPECT_EQ(c.getKnotCount(), 3 * k + 5);
    // Inner points of an edge lie at its thirds.
    const auto& p = c.getControlPoints();
    EXPECT_NEAR(p[1].x, p[0].x + (p[3].x - p[0].x) / 3.0, 1e-9);
    EXPECT_NEAR(p[1].y, p[0].y + (p[3].y - p[0].y) / 3.0, 1e-9);
    EXPECT_NEAR(p[2].y, p[0].y + 2.0 * (p[3].y - p[0].y) / 3.0, 1e-9);
}

TEST(TextShapeOutlines, CurvedGlyphsAreRaisedToCubicAndPlacedInTheBox) {
    QxTextShape s = shapeWithText(u"o\r\nあ");
    s.setHeight(2.0);
    s.setOrigin(Qx3DPoint(5.0, 0.0, 0.0));
    const auto curves = s.makeOutlineCurves();
    ASSERT_EQ(curves.size(), 2u);
    // The last line comes first; "o" has two contours.
    EXPECT_EQ(curves[1].size(), 2u);
    EXPECT_GE(curves[0].size(), 2u);
    for (const auto& line : curves)
        for (const auto& curve : line) {
            EXPECT_EQ((curve->getControlPointCount() - 1) % 3, 0u);
            for (const Qx4DPoint& q : curve->getControlPoints()) {
                EXPECT_GE(q.x, 5.0 - 0.2);
                EXPECT_LE(q.x, 5.0 + s.width + 0.2);
                EXPECT_GE(q.y, -0.2);
                EXPECT_LE(q.y, 2.2);
                EXPECT_DOUBLE_EQ(q.z, 0.0);
            }
        }
    // The "o" lies above the "あ".
    for (const Qx4DPoint& q : curves[1][0]->getControlPoints())
        EXPECT_GT(q.y, 0.9);
}

TEST(TextShapeOutlines, PolylinesGroupContoursByCharacter) {
    QxTextShape s = shapeWithText(u"II");
    const auto lists = s.makeOutlinePolylines();
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].size(), 2u);
    for (const auto& list : lists[0]) {
        EXPECT_EQ(list->getSegmentCount(), 4);
        EXPECT_EQ(list->getVertexCount(), 4); // closed: ends merged
    }
    // Curves are flattened; a blank line yields no list.
    QxTextShape round = shapeWithText(u"o\r\n");
    const auto flat = round.makeOutlinePolylines();
    ASSERT_EQ(flat.size(), 1u);
    ASSERT_EQ(flat[0].size(), 1u);
    EXPECT_GT(flat[0][0]->getSegmentCount(), 16);
}

TEST(TextShapeGlyphTexture, SidesMustBePowersOfTwo) {
    EXPECT_NO_THROW(QxGlyphTexture(256, 64, std::vector<std::uint8_t>(256 * 64)));
    EXPECT_NO_THROW(QxGlyphTexture(1, 1, {}));
    EXPECT_THROW(QxGlyphTexture(100, 64, std::vector<std::uint8_t>(6400)), std::invalid_argument);
    EXPECT_THROW(QxGlyphTexture(0, 64, {}), std::invalid_argument);
    EXPECT_THROW(QxGlyphTexture(64, 64, std::vector<std::uint8_t>(3)), std::invalid_argument);
}

TEST(TextShapeGlyphTexture, OpacityWrapsAndInterpolates) {
    std::vector<std::uint8_t> bytes(8 * 4, 0);
    bytes[2 + 8 * 3] = 255; // texel (2, 3)
    QxGlyphTexture t(8, 4, bytes);
    // (1.25, -0.25) wraps onto (0.25, 0.75), texel (2, 3).
    EXPECT_TRUE(t.isOpaqueAt(0.25, 0.75));
    EXPECT_TRUE(t.isOpaqueAt(1.25, -0.25));
    EXPECT_FALSE(t.isOpaqueAt(0.5, 0.75));
    EXPECT_FALSE(t.isOpaqueAt(0.25, 0.5));

    // Bilinear: the texel centre is opaque, half-way to the empty neighbour
    // (value 127.5) is not.
    t.interpolate = true;
    EXPECT_TRUE(t.isOpaqueAt((2.5) / 8.0, (3.5) / 4.0));
    EXPECT_FALSE(t.isOpaqueAt((2.999) / 8.0, (3.5) / 4.0));
    EXPECT_TRUE(t.isOpaqueAt((2.7) / 8.0, (3.5) / 4.0));
}
