// Surfaces with trim curves in the hidden-line run: their lines are the trim
// outline and the silhouettes of their tessellation (never a knot line), and
// only the part that the trim keeps hides other lines or cuts other figures.
// The view is parallel, 1000 × 1000 pixels, world (x, y) at view (x, −y),
// the viewer at z = 500 looking down −z.

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "view/QxHiddenLineFigures.h"
#include "view/QxHiddenLineRun.h"
#include "tests/view/hidden_line_test_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Clamped uniform knots of `count` control points of degree p on [0, 1].
std::vector<double> hlTrimKnots(int count, int p) {
    std::vector<double> knots(static_cast<std::size_t>(p) + 1, 0.0);
    const int spans = count - p;
    for (int i = 1; i < spans; ++i)
        knots.push_back(static_cast<double>(i) / spans);
    knots.insert(knots.end(), static_cast<std::size_t>(p) + 1, 1.0);
    return knots;
}

// The closed parameter rectangle [u0, u1] × [v0, v1], counter-clockwise.
QxBSplineCurve* hlTrimRectangle(double u0, double v0, double u1, double v1) {
    std::vector<Qx3DVector> corners;
    for (const auto& [u, v] : {std::pair{u0, v0}, std::pair{u1, v0}, std::pair{u1, v1},
                               std::pair{u0, v1}, std::pair{u0, v0}})
        corners.emplace_back(u, v, 1.0);
    return new QxBSplineCurve({0, 0, 1, 2, 3, 4, 4}, corners, 1, false);
}

// A bicubic surface with nu × nv control points at point(i, j), trimmed to
// the parameter rectangle when `trim` is set.
std::unique_ptr<QxNurbsSurfaceFigure>
hlTrimSurface(int nu, int nv, const std::function<Qx3DPoint(int, int)>& point, bool trim,
              double u0 = 0.2, double v0 = 0.2, double u1 = 0.8, double v1 = 0.8) {
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const Qx3DPoint p = point(i, j);
            grid.emplace_back(p.x, p.y, p.z, 1.0);
        }
    auto figure = std::make_unique<QxNurbsSurfaceFigure>();
    figure->drawPrecision = 8;
    if (trim)
        figure->addTrimCurve(nullptr, hlTrimRectangle(u0, v0, u1, v1));
    figure->setShape(new QxNurbsSurface(hlTrimKnots(nu, 3), hlTrimKnots(nv, 3), nu, nv, grid, 3,
                                        3, false, false));
    return figure;
}

// Flat at depth z over world x 100…700, y −100…−700; knot lines at a third
// and two thirds of each direction.
std::unique_ptr<QxNurbsSurfaceFigure> hlTrimFlat(bool trim, double z = 0) {
    return hlTrimSurface(
        6, 6, [z](int i, int j) { return Qx3DPoint(100 + 120.0 * i, -100 - 120.0 * j, z); },
        trim);
}

// A curtain bent round towards the viewer along u and straight along v
// (world y): its two far sides turn away from the viewer inside the surface,
// where it has silhouettes that run along v.
std::unique_ptr<QxNurbsSurfaceFigure> hlTrimCurtain() {
    return hlTrimSurface(
        7, 4,
        [](int i, int j) {
            const double a = (240.0 - 50.0 * i) * std::numbers::pi / 180.0;
            return Qx3DPoint(500 + 200 * std::cos(a), -300 - 100.0 * j, 200 * std::sin(a));
        },
        true, 0.005, 0.2, 0.995, 0.8);
}

struct HlTrimBox {
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300, minZ = 1e300;
};

// The box of the figure's tessellation: for these surfaces the trim outline
// reaches its sides. Tessellation points are single precision: positions
// compare within hlTrimClose.
constexpr double hlTrimClose = 1e-3;

HlTrimBox hlTrimTessellationBox(const QxNurbsSurfaceFigure& figure) {
    HlTrimBox box;
    for (int k = 0; k < figure.getTriangleCount(); ++k) {
        Qx3DPoint corners[3];
        Qx3DPoint normals[3];
        if (!figure.getTriangle(k, corners, normals))
            continue;
        for (const Qx3DPoint& p : corners) {
            box.minX = std::min(box.minX, p.x);
            box.maxX = std::max(box.maxX, p.x);
            box.minY = std::min(box.minY, p.y);
            box.maxY = std::max(box.maxY, p.y);
            box.minZ = std::min(box.minZ, p.z);
        }
    }
    return box;
}

TEST(HiddenLineTrimmedSurfaceTest, FlatTrimmedSurfaceGivesItsOutlineOnly) {
    auto surface = hlTrimFlat(true);
    ASSERT_TRUE(surface->isTrimmed());
    const int triangles = surface->getTriangleCount();
    ASSERT_GE(triangles, 2);
    const HlTrimBox box = hlTrimTessellationBox(*surface);
    // The trim keeps the middle: its outline lies inside the untrimmed
    // surface, across the inner knot lines at x 340 and 460.
    ASSERT_GT(box.minX, 150);
    ASSERT_LT(box.maxX, 650);
    ASSERT_LT(box.minX, 340);
    ASSERT_GT(box.maxX, 460);

    QxHiddenLineRun run;
    setUpHiddenLineTestView(run);
    addHiddenLineFigure(*surface, 4, run);
    ASSERT_GT(run.lineCount(), 0u);
    double length = 0;
    for (std::size_t i = 0; i < run.lineCount(); ++i) {
        const Qx3DPoint a = run.line(i).getStart();
        const Qx3DPoint b = run.line(i).getEnd();
        const auto close = [](double p, double q) { return std::fabs(p - q) < hlTrimClose; };
        const bool alongX = close(a.y, b.y) && (close(a.y, box.minY) || close(a.y, box.maxY));
        const bool alongY = close(a.x, b.x) && (close(a.x, box.minX) || close(a.x, box.maxX));
        EXPECT_TRUE(alongX || alongY) << "line " << i << " from (" << a.x << ", " << a.y
                                      << ") to (" << b.x << ", " << b.y << ") is inside";
        length += (b - a).length();
    }
    // The outline once: no piece twice, none missing.
    const double perimeter = 2 * (box.maxX - box.minX) + 2 * (box.maxY - box.minY);
    EXPECT_NEAR(length, perimeter, 1e-5 * perimeter);
    // Every tessellation triangle hides, under the figure's index.
    ASSERT_EQ(run.occluderCount(), static_cast<std::size_t>(triangles));
    for (std::size_t k = 0; k < run.occluderCount(); ++k)
        EXPECT_EQ(run.occluderFigure(k), 4);
}

TEST(HiddenLineTrimmedSurfaceTest, BentTrimmedSurfaceAddsItsSilhouettesButNoKnotLines) {
    auto surface = hlTrimCurtain();
    ASSERT_TRUE(surface->isTrimmed());
    const HlTrimBox box = hlTrimTessellationBox(*surface);
    const double height = box.maxY - box.minY;
    ASSERT_GT(height, 100);

    QxHiddenLineRun run;
    setUpHiddenLineTestView(run);
    addHiddenLineFigure(*surface, 0, run);
    // Lines not on the outline: the silhouettes along the far left and far
    // right of the curtain. An inner knot line would run along v in front.
    double leftLength = 0;
    double rightLength = 0;
    const double near = 0.03 * (box.maxX - box.minX);
    for (std::size_t i = 0; i < run.lineCount(); ++i) {
        const Qx3DPoint a = run.line(i).getStart();
        const Qx3DPoint b = run.line(i).getEnd();
        const auto onTrimSide = [](double p, double q, double side) {
            return std::fabs(p - side) < hlTrimClose && std::fabs(q - side) < hlTrimClose;
        };
        // The trim's sides at v = 0.2 and 0.8 (y constant) and at the ends
        // of u, the curtain's two lowest edges (z the same at both ends).
        const bool outline = onTrimSide(a.y, b.y, box.minY) || onTrimSide(a.y, b.y, box.maxY) ||
                             onTrimSide(a.z, b.z, box.minZ);
        if (outline)
            continue;
        const bool left = a.x < box.minX + near && b.x < box.minX + near;
        const bool right = a.x > box.maxX - near && b.x > box.maxX - near;
        EXPECT_TRUE(left || right) << "line " << i << " at x " << a.x << " … " << b.x
                                   << " is neither outline nor silhouette";
        (left ? leftLength : rightLength) += std::fabs(b.y - a.y);
    }
    // Each silhouette runs the whole trimmed height once (it may step
    // sideways between cells of the tessellation).
    for (const double length : {leftLength, rightLength}) {
        EXPECT_GT(length, height * (1 - 1e-5));
        EXPECT_LT(length, height * 1.5);
    }
    EXPECT_EQ(run.occluderCount(), static_cast<std::size_t>(surface->getTriangleCount()));
}

// Records whether each line's pieces were visible, in order.
struct HlTrimPieces : QxHiddenLineRun::PieceSink {
    void beginLine(int, double, double) override { lines.emplace_back(); }
    void piece(const QxHiddenLineRun::Piece& piece) override {
        lines.back().push_back(piece);
    }
    void endLine(int) override {}
    std::vector<std::vector<QxHiddenLineRun::Piece>> lines;
};

void hlTrimAllPhases(QxHiddenLineRun& run, const std::vector<QxModelFigure*>& figures,
                     HlTrimPieces& pieces) {
    QxHiddenLineProgress progress(nullptr);
    setUpHiddenLineTestView(run);
    run.collect(figures, progress);
    run.cutFiguresAgainstEachOther(progress);
    run.splitAtCrossings(progress);
    run.resolveVisibility(pieces, progress);
}

TEST(HiddenLineTrimmedSurfaceTest, OnlyTheKeptPartHides) {
    // The flat trimmed surface at z = 0 keeps about x 196…604 (y likewise
    // negated); behind it, at z = −10, one short line under the kept part
    // and one under the trimmed-away margin; one on the surface itself.
    auto surface = hlTrimFlat(true);
    const HlTrimBox box = hlTrimTessellationBox(*surface);
    // Off the tessellation's rows.
    const double midY = (box.minY + box.maxY) / 2 + 7;
    struct Case {
        const char* name;
        Qx3DPoint a, b;
        bool visible;
    };
    const Case cases[] = {
        {"behind the kept part", {box.minX + 40, midY, -10}, {box.minX + 90, midY, -10}, false},
        {"behind the trimmed-away margin", {120, midY, -10}, {box.minX - 20, midY, -10}, true},
        {"on the kept part", {box.minX + 40, midY, 0}, {box.minX + 90, midY, 0}, true},
        {"in front of the kept part", {box.minX + 40, midY, 10}, {box.minX + 90, midY, 10},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxLineSegmentFigure line(Qx3DSegment(c.a, c.b), nullptr);
        QxHiddenLineRun run;
        HlTrimPieces pieces;
        hlTrimAllPhases(run, {surface.get(), &line}, pieces);
        // The outline comes first, the segment last; nothing crosses it.
        ASSERT_EQ(pieces.lines.size(), run.lineCount());
        ASSERT_EQ(pieces.lines.back().size(), 1u);
        EXPECT_EQ(pieces.lines.back()[0].visible, c.visible);
    }
}

TEST(HiddenLineTrimmedSurfaceTest, FigureThroughItIsCutOnlyWhereTheTrimKeepsIt) {
    // A mesh of one tall triangle standing in the plane y = −413 (off the
    // tessellation's rows) from x 0 to 800 goes
    // through the whole untrimmed surface; the cut line covers the kept
    // part only.
    auto surface = hlTrimFlat(true);
    const HlTrimBox box = hlTrimTessellationBox(*surface);
    auto* wallMesh = new QxTriangleMesh;
    wallMesh->addTriangle(Qx3DTriangle(Qx3DPoint(0, -413, -300), Qx3DPoint(800, -413, -300),
                                       Qx3DPoint(400, -413, 900)),
                          1e-6);
    wallMesh->buildTopology();
    QxTriangleMeshFigure wall;
    wall.setShape(wallMesh);
    QxHiddenLineRun run;
    setUpHiddenLineTestView(run);
    QxHiddenLineProgress progress(nullptr);
    run.collect({surface.get(), &wall}, progress);
    const std::size_t collected = run.lineCount();
    run.cutFiguresAgainstEachOther(progress);
    ASSERT_GT(run.lineCount(), collected);
    double from = 1e300;
    double to = -1e300;
    double length = 0;
    for (std::size_t i = collected; i < run.lineCount(); ++i) {
        const Qx3DSegment& cut = run.line(i);
        for (const Qx3DPoint& p : {cut.getStart(), cut.getEnd()}) {
            EXPECT_NEAR(p.y, -413, hlTrimClose);
            EXPECT_NEAR(p.z, 0, hlTrimClose);
            from = std::min(from, p.x);
            to = std::max(to, p.x);
        }
        length += cut.getDirection().length();
    }
    EXPECT_NEAR(from, box.minX, hlTrimClose);
    EXPECT_NEAR(to, box.maxX, hlTrimClose);
    // One cut per crossed tessellation triangle: together the kept width.
    EXPECT_NEAR(length, box.maxX - box.minX, 1e-4 * (box.maxX - box.minX));
}

} // namespace
