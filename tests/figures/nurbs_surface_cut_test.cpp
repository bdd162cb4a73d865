// Knot insertion along a cutting stroke, under the default orthographic
// camera (looking along world -x: screen x follows world y, screen y world -z).
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxActiveViewCamera.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "geometry/QxCamera.h"
#include "nurbs/QxNurbsSurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Greville abscissae: control points there make the surface map linear.
std::vector<double> greville(const std::vector<double>& knots, int p) {
    // Each abscissa is the mean of the p knots after knot i, so the first and last knots are never
    // used. The knots 0,0,0,0,1,1,1,1 with p = 3 give 0, 1/3, 2/3 and 1.
    std::vector<double> g;
    const int n = static_cast<int>(knots.size()) - p - 1;
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int k = 1; k <= p; ++k)
            sum += knots[static_cast<std::size_t>(i + k)];
        g.push_back(sum / p);
    }
    return g;
}

// The plane x = 0 facing the camera: S(u, v) = (0, u - 0.5, v - 0.5).
Qx3DPoint planePoint(double u, double v) {
    return Qx3DPoint(0.0, u - 0.5, v - 0.5);
}

QxNurbsSurface facingPlane(const std::vector<double>& ku, const std::vector<double>& kv) {
    const std::vector<double> gu = greville(ku, 3);
    const std::vector<double> gv = greville(kv, 3);
    std::vector<Qx4DPoint> grid;
    // The u loop is the inner one because the net is stored with u running fastest.
    for (double v : gv)
        for (double u : gu) {
            const Qx3DPoint p = planePoint(u, v);
            grid.emplace_back(p.x, p.y, p.z, 1.0);
        }
    return QxNurbsSurface(ku, kv, static_cast<int>(gu.size()), static_cast<int>(gv.size()), grid, 3,
                          3, false, false);
}

// A single span, so the only knot lines are the two edges.
const std::vector<double> bezierKnots{0, 0, 0, 0, 1, 1, 1, 1};
// Knot lines at 1/3 and 2/3 as well as at the edges, which gives strokes something to cross inside
// the surface.
const std::vector<double> threeSpanKnots{0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1};

struct CutRig {
    QxCamera camera;
    CutRig() {
        // The source is global and captures this rig, so the destructor must clear it before the
        // camera goes away. Two rigs alive at once would replace each other's camera.
        setActiveViewCameraSource([this] { return &camera; });
    }
    ~CutRig() { setActiveViewCameraSource(nullptr); }

    // The view lines under the pixels of the plane points (u, v).
    std::vector<Qx3DPoint> stroke(const std::vector<std::pair<double, double>>& uv) const {
        // Each stroke point yields two entries, the start and end of its view line, so a stroke of
        // three points becomes six.
        std::vector<Qx3DPoint> lines;
        for (const auto& [u, v] : uv) {
            double x = 0.0, y = 0.0;
            camera.worldToScreen(planePoint(u, v), x, y);
            const Qx3DSegment s = camera.getScreenLine(x, y);
            lines.push_back(s.getStart());
            lines.push_back(s.getEnd());
        }
        return lines;
    }
};

// The figure gets its own copy, which leaves the caller's surface unchanged as the reference for
// later comparisons.
std::unique_ptr<QxNurbsSurfaceFigure> figureOf(const QxNurbsSurface& s) {
    auto f = std::make_unique<QxNurbsSurfaceFigure>();
    f->setShape(new QxNurbsSurface(s));
    return f;
}

// The caller owns the returned record, and null means that nothing was cut. The list of added
// figures is not looked at.
std::unique_ptr<QxCompoundUndoRecord> cut(QxNurbsSurfaceFigure& f,
                                          const std::vector<Qx3DPoint>& lines) {
    std::vector<int> added;
    return std::unique_ptr<QxCompoundUndoRecord>(
        f.cutByLine(added, 0, lines, false, nullptr, nullptr));
}

// The size check ends this helper at once, so the loop can't read past the shorter vector. Values
// are compared loosely because the crossings come back through the camera's projection.
void expectKnots(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-6) << k;
}

TEST(NurbsSurfaceCut, StrokesInsertKnotsWhereTheyFirstCrossKnotLines) {
    struct Case {
        const char* name;
        std::vector<double> ku;
        std::vector<std::pair<double, double>> stroke;
        std::vector<double> expectedU;
        std::vector<double> expectedV;
    };
    const double third = 1.0 / 3;
    // Crossing a line of constant u inserts a v knot, and the reverse. In the second case v rises
    // from -0.2 to 0.3 and meets 0 after 0.4 of the segment, at u = 0.3 + 0.2 * 0.4 = 0.38. In the
    // third the knot 0.5 is inserted twice.
    const std::vector<Case> cases = {
        // Crosses u = 1/3 and u = 2/3 (lines of constant u): only the first
        // crossing, at v = 0.4 + 0.2 * (1/3 - 0.1) / 0.8, becomes a v knot.
        {"segment over several knot lines",
         threeSpanKnots,
         {{0.1, 0.4}, {0.9, 0.6}},
         threeSpanKnots,
         {0, 0, 0, 0, 0.4 + 0.2 * (third - 0.1) / 0.8, 1, 1, 1, 1}},
        // Down across v = 0, back up, down again: each segment crosses the
        // boundary line v = v min once, at u = 0.38 and 0.62.
        {"three points crossing v = v min twice",
         bezierKnots,
         {{0.3, -0.2}, {0.5, 0.3}, {0.7, -0.2}},
         {0, 0, 0, 0, 0.38, 0.62, 1, 1, 1, 1},
         bezierKnots},
        // There and back along v = 0.5: both segments cross u = 1/3 there.
        {"two segments at one parameter",
         threeSpanKnots,
         {{0.1, 0.5}, {0.6, 0.5}, {0.1, 0.5}},
         threeSpanKnots,
         {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutRig rig;
        const QxNurbsSurface before = facingPlane(c.ku, bezierKnots);
        auto f = figureOf(before);
        // Selected beforehand so that the check for an empty selection after the cut means
        // something.
        ASSERT_TRUE(f->selectPart(0, true));
        auto record = cut(*f, rig.stroke(c.stroke));
        ASSERT_NE(record, nullptr);
        expectKnots(f->getSurface()->getKnotVector(1), c.expectedU);
        expectKnots(f->getSurface()->getKnotVector(2), c.expectedV);
        // The shape is unchanged; the new knot lines are parts; no selection.
        for (const auto& [u, v] : std::vector<std::pair<double, double>>{{0.2, 0.7}, {0.9, 0.1}}) {
            Qx3DPoint p;
            ASSERT_TRUE(f->getSurface()->getPosition3D(u, v, p));
            EXPECT_LT((p - planePoint(u, v)).length(), 1e-9);
        }
        // Four equal knots at each end count as one line, hence size - 6. A repeated inner knot
        // counts each time: with 0.5 doubled there are 10 knots and 4 parts.
        EXPECT_EQ(f->getPartCountU(), static_cast<int>(c.expectedU.size()) - 6);
        EXPECT_EQ(f->getPartCountV(), static_cast<int>(c.expectedV.size()) - 6);
        EXPECT_FALSE(f->arePartsSelected());

        ASSERT_TRUE(record->undo());
        EXPECT_EQ(f->getSurface()->getKnotVector(1), before.getKnotVector(1));
        EXPECT_EQ(f->getSurface()->getKnotVector(2), before.getKnotVector(2));
        EXPECT_EQ(f->getSurface()->getControlPoints(), before.getControlPoints());
    }
}

TEST(NurbsSurfaceCut, NothingToCutGivesNoRecordAndNoChange) {
    CutRig rig;
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> stroke;
        bool trimmed;
    };
    // The third stroke stays between 1/3 and 2/3 in u and inside the single v span, so it meets no
    // knot line. The last is the stroke that does cut in the test above, so only the trim can stop
    // it.
    const Case cases[] = {
        {"stroke that misses", {{1.5, 0.2}, {1.8, 0.9}}, false},
        {"single point", {{0.5, 0.5}}, false},
        {"inside one patch", {{0.4, 0.4}, {0.6, 0.6}}, false},
        {"trimmed surface", {{0.1, 0.4}, {0.9, 0.6}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QxNurbsSurface before = facingPlane(threeSpanKnots, bezierKnots);
        auto f = figureOf(before);
        if (c.trimmed) {
            QxNurbsCurve* edge =
                new QxNurbsCurve({0, 0, 1, 1}, 1, {{0, -0.4, -0.4, 1}, {0, 0.4, 0.4, 1}}, false);
            f->addTrimCurve(edge, nullptr);
        }
        // The trimmed surface may refuse the selection. Whatever state results is saved next and
        // must survive the attempt.
        ASSERT_TRUE(f->selectPart(1, true) || c.trimmed);
        const std::vector<bool> selection = f->partSelection;
        EXPECT_EQ(cut(*f, rig.stroke(c.stroke)), nullptr);
        EXPECT_EQ(f->getSurface()->getKnotVector(1), before.getKnotVector(1));
        EXPECT_EQ(f->getSurface()->getKnotVector(2), before.getKnotVector(2));
        EXPECT_EQ(f->getSurface()->getControlPoints(), before.getControlPoints());
        EXPECT_EQ(f->partSelection, selection);
    }
    // Without a camera nothing can be seen to cross.
    setActiveViewCameraSource(nullptr);
    // The same surface and stroke give a cut when a camera is set. The rig can still build the
    // stroke, as it uses its own camera directly and not the global source.
    auto f = figureOf(facingPlane(threeSpanKnots, bezierKnots));
    EXPECT_EQ(cut(*f, rig.stroke({{0.1, 0.4}, {0.9, 0.6}})), nullptr);
}

} // namespace
