// SPLINE, TEXT, ATTDEF and MTEXT: the text control sequences, alignments and
// angles of the text readers, and the curves of the spline reader.

#include "exchange/dxf/QxDxfTexts.h"

#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/exchange/dxf_test_support.h"

#include <gtest/gtest.h>

namespace {

// With fifteen digits the constant is about 3e-15 short of pi, far below the 1e-12 that the angle
// checks allow.
constexpr double dxfTextTestPi = 3.14159265358979;

// decodeDxfText edits its argument in place, so the text comes in by value and the decoded copy
// goes back. A const table row can be passed and stays as written.
std::u16string decodedDxf(std::u16string text) {
    decodeDxfText(text);
    return text;
}

} // namespace

// The rows pin odd cases as well as plain ones: an unknown %% code stays as written, a final lone
// backslash or \P disappears, and \A loses its backslash and letter but keeps its argument, so
// \A1;text gives 1;text.
TEST(DxfTextDecodeTest, ControlSequencesBecomeTheirCharacters) {
    struct Row {
        std::u16string in;
        std::u16string out;
    };
    for (const Row& row : std::vector<Row>{
             {u"a\\Pb", u"a\nb"},
             {u"30%%d", u"30\uFF9F"},
             {u"%%c5", u"\u03C65"},
             {u"%%p1", u"\u00B11"},
             {u"%%%x", u"%x"},
             {u"%%uab", u"%%uab"},
             {u"x\\\\y", u"x\\y"},
             {u"\\{a\\}b", u"{a}b"},
             {u"a\\~b", u"a b"},
             {u"\\A1;text", u"1;text"},
             {u"ab\\", u"ab"},
             {u"ab\\P", u"ab"},
             {u"%%", u"%%"},
             {u"", u""},
         })
        EXPECT_EQ(decodedDxf(row.in), row.out);
}

using DxfTextTest = DxfImportTest;

// The figures are matched to the rows by position in one drawing. An absent 73 differs from a
// written 0: with no codes the vertical alignment is 0, with 73 = 0 it is 1. A 72 of 4 centres
// both ways, but in the last row 73 = 3 overrides the vertical part and gives 2.
TEST_F(DxfTextTest, TextJustificationsGiveTheAlignments) {
    struct Row {
        std::vector<std::pair<int, int>> codes;
        int horizontal;
        int vertical;
    };
    const std::vector<Row> rows{
        {{}, 0, 0},
        {{{72, 1}}, 1, 1},
        {{{72, 4}}, 1, 1},
        {{{72, 5}}, 0, 1},
        {{{72, 2}, {73, 3}}, 2, 2},
        {{{73, 1}}, 0, 0},
        {{{73, 0}}, 0, 1},
        {{{73, 2}}, 0, 1},
        {{{72, 4}, {73, 3}}, 0, 2},
    };
    DxfText body;
    for (const Row& row : rows) {
        body.pair(0, "TEXT").pair(1, "x").point(10, 0, 0, 0).pair(40, 2.0);
        for (const auto& [code, value] : row.codes)
            body.pair(code, std::to_string(value));
    }
    ASSERT_TRUE(import(dxfEntities(body)));
    const auto texts = figuresOf<QxTextFigure>();
    // Fatal because the loop below reads texts[i] for each row; with a figure missing the index
    // would run past the end.
    ASSERT_EQ(texts.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(texts[i]->getTextShape()->horizontalAlign, rows[i].horizontal) << i;
        EXPECT_EQ(texts[i]->getTextShape()->verticalAlign, rows[i].vertical) << i;
    }
}

TEST_F(DxfTextTest, TextCarriesItsDecodedStringOriginHeightAndRotation) {
    DxfText body;
    // The file holds one backslash before the P. Code 50 is in degrees, so 90 must come back as
    // pi/2 in the third angle.
    body.pair(0, "TEXT").pair(1, "12%%d\\Pnext").point(10, 1, 2, 3).pair(40, 5.0).pair(50, 90.0);
    ASSERT_TRUE(import(dxfEntities(body)));
    const auto texts = figuresOf<QxTextFigure>();
    ASSERT_EQ(texts.size(), 1u);
    const QxTextShape* shape = texts[0]->getTextShape();
    EXPECT_EQ(shape->text, u"12\uFF9F\nnext");
    EXPECT_EQ(shape->origin, Qx3DPoint(1, 2, 3));
    EXPECT_NEAR(shape->height, 5.0, 1e-9);
    EXPECT_NEAR(shape->angles[0], 0.0, 1e-12);
    EXPECT_NEAR(shape->angles[1], 0.0, 1e-12);
    EXPECT_NEAR(shape->angles[2], dxfTextTestPi / 2, 1e-12);
}

TEST_F(DxfTextTest, MirroredTextPlacesItsObjectPointInTheWorld) {
    DxfText body;
    // For the extrusion (0, 0, -1) the DXF arbitrary axis rule gives the object axes x = (-1, 0,
    // 0) and y = (0, 1, 0). The point (1, 2, 3) is then 1 * x + 2 * y + 3 * normal = (-1, 2, -3).
    body.pair(0, "TEXT").pair(1, "m").point(10, 1, 2, 3).point(210, 0, 0, -1);
    ASSERT_TRUE(import(dxfEntities(body)));
    const auto texts = figuresOf<QxTextFigure>();
    ASSERT_EQ(texts.size(), 1u);
    const QxTextShape* shape = texts[0]->getTextShape();
    EXPECT_EQ(shape->origin, Qx3DPoint(-1, 2, -3));
    // Writing runs along −x, the text's normal is −z.
    const Qx3DPoint along = shape->place(1, 0) - shape->place(0, 0);
    EXPECT_LT(along.x, 0.0);
    EXPECT_NEAR(along.y, 0.0, 1e-9);
}

// The second ATTDEF has flags 9 = 8 + 1, so bit 1 is set there too, yet its text must stay
// visible: the flags count as a whole value, not as a mask.
TEST_F(DxfTextTest, AttributeDefinitionsAreInvisibleOnlyForFlagsOne) {
    DxfText body;
    body.pair(0, "ATTDEF").pair(1, "hidden").pair(2, "TAG").pair(70, "1").pair(74, "3");
    body.pair(0, "ATTDEF").pair(1, "shown").pair(2, "TAG").pair(70, "9").pair(73, "3");
    ASSERT_TRUE(import(dxfEntities(body)));
    const auto texts = figuresOf<QxTextFigure>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->getTextShape()->text, u"hidden");
    EXPECT_FALSE(texts[0]->isVisible());
    EXPECT_EQ(texts[0]->getTextShape()->verticalAlign, 2) << "ATTDEF reads 74";
    EXPECT_TRUE(texts[1]->isVisible());
    EXPECT_EQ(texts[1]->getTextShape()->verticalAlign, 0) << "73 is no ATTDEF code";
}

// Attachment codes n from 1 to 9 run in rows of three from the top: horizontal is (n - 1) % 3,
// vertical is 2 - (n - 1) / 3. So 5 gives 1 and 1, 9 gives 2 and 0. The 12 is out of range and
// falls back to 0 and 0.
TEST_F(DxfTextTest, MultilineTextJoinsItsChunksAndAttaches) {
    DxfText body;
    body.pair(0, "MTEXT").pair(3, "one ").pair(3, "two ").pair(1, "three").pair(71, "5");
    body.pair(0, "MTEXT").pair(1, "n").pair(71, "9").point(11, 0, 1, 0);
    body.pair(0, "MTEXT").pair(1, "z").pair(71, "12");
    ASSERT_TRUE(import(dxfEntities(body)));
    const auto texts = figuresOf<QxTextFigure>();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->getTextShape()->text, u"one two three");
    EXPECT_EQ(texts[0]->getTextShape()->horizontalAlign, 1);
    EXPECT_EQ(texts[0]->getTextShape()->verticalAlign, 1);
    for (double a : texts[0]->getTextShape()->angles)
        EXPECT_EQ(a, 0.0);
    EXPECT_EQ(texts[1]->getTextShape()->horizontalAlign, 2);
    EXPECT_EQ(texts[1]->getTextShape()->verticalAlign, 0);
    EXPECT_NEAR(texts[1]->getTextShape()->angles[2], dxfTextTestPi / 2, 1e-12)
        << "the x-axis direction turns the text";
    EXPECT_EQ(texts[2]->getTextShape()->horizontalAlign, 0);
    EXPECT_EQ(texts[2]->getTextShape()->verticalAlign, 0);
}

// A file cut short inside its entities is damaged: nothing of it is kept.
TEST_F(DxfTextTest, TextsCutOffByTheEndOfTheFileMakeNothing) {
    // Built by hand because dxfEntities would add the ENDSEC and EOF whose absence is tested. The
    // first TEXT is complete, since another 0 pair follows it, and must still be dropped.
    DxfText file;
    file.beginSection("ENTITIES").pair(0, "TEXT").pair(1, "whole").pair(0, "TEXT").pair(1, "cut");
    EXPECT_FALSE(import(file.text()));
    EXPECT_TRUE(figuresOf<QxTextFigure>().empty());
    EXPECT_EQ(prompts.messages,
              std::vector<std::u16string>{u"ファイルが壊れているか、正しいフォーマットではありません。"});
}

using DxfSplineTest = DxfImportTest;

namespace {

// Gives a bare SPLINE with no section around it, so several can be joined through raw(). Without
// weights no 41 pair is written at all.
DxfText dxfSpline(int flags, int degree, const std::vector<Qx3DPoint>& controls,
                  const std::vector<double>& knots, const std::vector<double>& weights = {}) {
    DxfText t;
    t.pair(0, "SPLINE").pair(70, std::to_string(flags)).pair(71, std::to_string(degree));
    for (double k : knots)
        t.pair(40, k);
    for (double w : weights)
        t.pair(41, w);
    for (const Qx3DPoint& c : controls)
        t.point(10, c.x, c.y, c.z);
    return t;
}

} // namespace

TEST_F(DxfSplineTest, CubicWithoutWeightsGetsWeightsOne) {
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots. The end knots stand four times,
    // which clamps the curve, so at parameter 1 it must reach the last point (3, 0, 0).
    const std::vector<Qx3DPoint> controls{{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    ASSERT_TRUE(import(dxfEntities(dxfSpline(8, 3, controls, {0, 0, 0, 0, 1, 1, 1, 1}))));
    const auto curves = figuresOf<QxNurbsCurveFigure>();
    ASSERT_EQ(curves.size(), 1u);
    const QxNurbsCurve* curve = curves[0]->getCurve();
    ASSERT_EQ(curve->getControlPointCount(), 4u);
    EXPECT_EQ(curve->getDegree(), 3);
    for (unsigned i = 0; i < 4; ++i) {
        Qx4DPoint p;
        ASSERT_TRUE(curve->getControlPoint(p, i));
        EXPECT_EQ(p.w, 1.0);
    }
    Qx3DPoint end;
    ASSERT_TRUE(curve->getPosition3D(1.0, end));
    EXPECT_NEAR(end.x, 3.0, 1e-9);
}

TEST_F(DxfSplineTest, PeriodicSplineDropsItsRepeatedFirstPoint) {
    // The fifth point repeats the first, and the 9 knots fit five points (5 + 3 + 1). The import
    // must keep four points and report the curve closed.
    const std::vector<Qx3DPoint> controls{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    std::vector<double> knots;
    for (int k = 0; k < 9; ++k)
        knots.push_back(k);
    ASSERT_TRUE(import(dxfEntities(dxfSpline(2, 3, controls, knots))));
    const auto curves = figuresOf<QxNurbsCurveFigure>();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->getCurve()->getControlPointCount(), 4u);
    EXPECT_TRUE(curves[0]->getCurve()->isClosed());
}

TEST_F(DxfSplineTest, UnfitSplinesMakeNothing) {
    const std::vector<Qx3DPoint> four{{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    // The first spline has 6 knots where 8 are needed. The third has the right number, 2 + 3 + 1 =
    // 6, so what makes it unfit is having two points for degree 3.
    DxfText body;
    body.raw(dxfSpline(8, 3, four, {0, 0, 0, 1, 1, 1}).text());          // knots too few
    body.raw(dxfSpline(8, 1000000, four, {0, 0, 0, 0, 1, 1, 1, 1}).text()); // degree 10^6
    body.raw(dxfSpline(2, 3, {{0, 0, 0}, {1, 0, 0}}, {0, 1, 2, 3, 4, 5}).text()); // n < p
    body.raw(dxfSpline(8, -2, four, {0, 0, 0, 0, 1, 1, 1, 1}).text());
    body.pair(0, "POINT").point(10, 9, 9, 9); // something to read
    ASSERT_TRUE(import(dxfEntities(body)));
    EXPECT_TRUE(figuresOf<QxNurbsCurveFigure>().empty());
}

TEST_F(DxfSplineTest, FitPointsGiveACurveThroughThem) {
    DxfText body;
    body.pair(0, "SPLINE").pair(71, "3");
    for (const Qx3DPoint& p : std::vector<Qx3DPoint>{{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}})
        body.point(11, p.x, p.y, p.z);
    ASSERT_TRUE(import(dxfEntities(body)));
    const auto curves = figuresOf<QxNurbsCurveFigure>();
    ASSERT_EQ(curves.size(), 1u);
    double start = 0, end = 0;
    // The parameter range is asked for, not assumed, since the file gives fit points and no knots.
    ASSERT_TRUE(curves[0]->getCurve()->getParameterRange(start, end));
    Qx3DPoint first, last;
    ASSERT_TRUE(curves[0]->getCurve()->getPosition3D(start, first));
    ASSERT_TRUE(curves[0]->getCurve()->getPosition3D(end, last));
    EXPECT_NEAR((first - Qx3DPoint(0, 0, 0)).length(), 0.0, 1e-6);
    EXPECT_NEAR((last - Qx3DPoint(4, 0, 0)).length(), 0.0, 1e-6);
}
