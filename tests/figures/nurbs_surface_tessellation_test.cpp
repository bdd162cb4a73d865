// The surface figure's tessellation, wireframe and triangle access.

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxTrimmedNurbsSurface.h"
#include "tests/figures/nurbs_surface_test_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace surface_test;

namespace {

// Reads one point of a grid array laid out row by row, three floats to a point. With gridRowLength
// 39, row 1 column 0 starts at float 3 * 39 = 117. The caller must keep row and column inside the
// grid, since no bound is checked here.
Qx3DPoint gridPoint(const QxNurbsSurfaceFigure& f, const float* a, int row, int column) {
    const std::size_t i = 3 * (static_cast<std::size_t>(row) * f.gridRowLength + column);
    return {a[i], a[i + 1], a[i + 2]};
}

// The default tolerance suits positions read back from float arrays. Comparisons that stay in
// double pass 1e-12 instead.
void nurbsSurfaceTessellationExpectNear(const Qx3DPoint& a, const Qx3DPoint& b, double tolerance = 1e-5) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The first triangle of patch (pu, pv) under the numbering of the grid.
int firstTriangleOfPatch(int pu, int pv, int precision, int spansU) {
    // A row of patches holds spansU * precision * precision cells of two triangles, and within it
    // the cells run along the full row before the next cell row starts. So moving one patch in u
    // skips just precision cells: patch (1, 2) at precision 4 with 2 spans gives 2 * (2 * 16 * 2 +
    // 4) = 136.
    return 2 * (pv * precision * precision * spansU + pu * precision);
}

// Takes ownership of target, or makes a plain figure when it is null. The precision and the trim
// rectangle are set before setShape, because setShape builds the mesh and must already find the
// trim curve. The null first argument means the trim has a parameter curve but no model curve.
std::unique_ptr<QxNurbsSurfaceFigure> trimmedFlat(QxNurbsSurfaceFigure* target = nullptr) {
    std::unique_ptr<QxNurbsSurfaceFigure> f(target ? target : new QxNurbsSurfaceFigure);
    f->drawPrecision = 4;
    f->addTrimCurve(nullptr, new QxBSplineCurve(tess_test::rectangle(0.25, 0.25, 0.75, 0.75)));
    f->setShape(new QxNurbsSurface(flatSurface()));
    return f;
}

// A figure whose kernel tessellation leaves the given lists and then throws.
class FailingTessellationFigure : public QxNurbsSurfaceFigure {
public:
    // Picks the outcome: 0 throws, 1 returns corner lists of unequal length, any other value
    // returns equal lists whose second triangle is out of range. It must be set before setShape,
    // which runs the tessellation.
    int mode = 0;

protected:
    // Stands in for the kernel call. It fills the output lists first and decides on failure
    // afterwards, so the caller is left holding partial data, which it has to discard.
    bool runTrimmedTessellation(const QxTrimmedNurbsSurface&, std::vector<Qx3DPoint>& positions,
                                std::vector<Qx3DPoint>& normals,
                                std::vector<Qx2DVector>& parameters,
                                std::vector<std::int32_t>& corners0,
                                std::vector<std::int32_t>& corners1,
                                std::vector<std::int32_t>& corners2, std::uint32_t,
                                std::uint32_t) const override {
        positions.assign(3, Qx3DPoint(1, 2, 3));
        normals.assign(3, Qx3DPoint(0, 0, 1));
        parameters.assign(3, Qx2DVector(0.5, 0.5));
        // The three lists run in parallel, one entry per triangle. At this point they hold 2, 1
        // and 2 entries, so they don't describe whole triangles.
        corners0 = {0, 0};
        corners1 = {1};
        corners2 = {2, 7};
        if (mode == 0)
            throw std::runtime_error("triangulation failed");
        if (mode == 1)
            return true; // unequal corner lists, no exception
        // The lists now give triangles (0, 1, 2) and (0, 1, 7), while only vertices 0 to 2 were
        // filled in.
        corners1 = {1, 1};
        return true; // the second triangle names vertex 7 of 3
    }
};

} // namespace

TEST(NurbsSurfaceTessellation, PrecisionTwelveThreeByTwoSpans) {
    const QxNurbsSurface s = bentSurface(6, 5); // cubic: 3 x 2 spans
    auto f = makeFigure(s, 12);
    // 3 x 2 patches of 12 x 12 cells with two triangles each make 6 * 144 * 2 = 1728.
    EXPECT_EQ(f->getTriangleCount(), 1728);
    // Each patch stores its own 13 points per direction, so borders are held twice: 3 * 13 = 39
    // points in a row and 2 * 13 = 26 rows.
    EXPECT_EQ(f->gridRowLength, 39);
    EXPECT_EQ(f->meshValueCount, 39 * 26 * 3);

    Qx3DPoint c[3], n[3];
    // A cell splits along the diagonal from (0, 1) to (1, 0). The even triangle is (0,0), (0,1),
    // (1,0) in row and column, and the odd one is (0,1), (1,1), (1,0), so both wind the same way.
    ASSERT_TRUE(f->getTriangle(0, c, n));
    const float* v = f->meshVertices.get();
    const float* nn = f->meshNormals.get();
    nurbsSurfaceTessellationExpectNear(c[0], gridPoint(*f, v, 0, 0));
    nurbsSurfaceTessellationExpectNear(c[1], gridPoint(*f, v, 0, 1));
    nurbsSurfaceTessellationExpectNear(c[2], gridPoint(*f, v, 1, 0));
    nurbsSurfaceTessellationExpectNear(n[1], gridPoint(*f, nn, 0, 1));
    ASSERT_TRUE(f->getTriangle(1, c, n));
    nurbsSurfaceTessellationExpectNear(c[0], gridPoint(*f, v, 0, 1));
    nurbsSurfaceTessellationExpectNear(c[1], gridPoint(*f, v, 1, 1));
    nurbsSurfaceTessellationExpectNear(c[2], gridPoint(*f, v, 1, 0));

    // Grid points are the surface: column 1 of the first patch is u = 1/36.
    Qx3DPoint expected;
    ASSERT_TRUE(s.getPosition3D(1.0 / 36.0, 0.0, expected));
    nurbsSurfaceTessellationExpectNear(gridPoint(*f, v, 0, 1), expected);
    // Row 13 starts the second patch row (v = 0.5) and repeats the border.
    ASSERT_TRUE(s.getPosition3D(0.0, 0.5, expected));
    nurbsSurfaceTessellationExpectNear(gridPoint(*f, v, 12, 0), expected);
    nurbsSurfaceTessellationExpectNear(gridPoint(*f, v, 13, 0), expected);

    // The last triangle ends at the far corner; one past it is refused.
    ASSERT_TRUE(f->getTriangle(1727, c, n));
    // The last index is odd, so its corner 1 is the cell's far corner, here u = v = 1.
    ASSERT_TRUE(s.getPosition3D(1.0, 1.0, expected));
    nurbsSurfaceTessellationExpectNear(c[1], expected);
    EXPECT_FALSE(f->getTriangle(1728, c, n));

    float patch[3 * 13 * 13], patchNormals[3 * 13 * 13];
    // Patch (2, 1) covers columns 26 to 38 and rows 13 to 25 of the grid, copied out as 13 x 13
    // consecutive points. The first and last points are enough to pin down both offsets.
    ASSERT_TRUE(f->getPartGridPoints(2, 1, patch, patchNormals));
    nurbsSurfaceTessellationExpectNear({patch[0], patch[1], patch[2]}, gridPoint(*f, v, 13, 26));
    nurbsSurfaceTessellationExpectNear({patch[3 * 13 * 13 - 3], patch[3 * 13 * 13 - 2], patch[3 * 13 * 13 - 1]},
               gridPoint(*f, v, 25, 38));
    // Patches in u are numbered 0 to 2, so 3 is one past the end.
    EXPECT_FALSE(f->getPartGridPoints(3, 0, patch, patchNormals));
}

TEST(NurbsSurfaceTessellation, TexCoordsAndPatchKeys) {
    auto f = makeFigure(bentSurface(5, 6), 4); // cubic: 2 x 3 spans, 5 open u points
    // This is triangle 136, the even half of the first cell in patch (1, 2).
    const int t = firstTriangleOfPatch(1, 2, 4, 2);
    // Counting the 2 x 3 patches row by row would give 1 + 2 * 2 = 5. The expected 9 equals 1 + 2
    // * 4, a stride of one less than the 5 u points, so a key can't be used as a plain patch
    // count.
    EXPECT_EQ(f->getTrianglePatchKey(t), 9);
    EXPECT_EQ(f->getTrianglePatchKey(t + 1), 9);

    float u[2], v[2];
    bool even = false;
    // The call returns the low and high parameter of the cell in each direction, and even tells
    // which half the triangle is. Patch (1, 2) starts at u = 1/2 and v = 2/3, and a cell is a
    // quarter of a span wide: 0.5 / 4 in u and (1/3) / 4 = 1/12 in v.
    f->getTriangleTexCoords(t + 1, u, v, even);
    EXPECT_FALSE(even);
    EXPECT_FLOAT_EQ(u[0], 0.5f);
    EXPECT_FLOAT_EQ(u[1], 0.5f + 0.5f / 4);
    EXPECT_FLOAT_EQ(v[0], 2.0f / 3);
    EXPECT_FLOAT_EQ(v[1], 2.0f / 3 + 1.0f / 12);
}

TEST(NurbsSurfaceTessellation, ShortSpanPatchesAreDegenerateAndZeroed) {
    // v knots 0,0,0,0,0.5,0.5+1e-6,1,1,1,1: the middle v span is shorter
    // than the tolerance.
    QxNurbsSurface good = bentSurface(4, 6);
    // The control points are taken over unchanged, so the two surfaces differ just in their v
    // knots and both have 1 x 3 spans.
    std::vector<Qx4DPoint> grid = good.getControlPoints();
    QxNurbsSurface shortSpan(tess_test::clampedKnots(4, 3), {0, 0, 0, 0, 0.5, 0.500001, 1, 1, 1, 1},
                             4, 6, grid, 3, 3, false, false);
    ASSERT_FALSE(shortSpan.isEmpty());

    // Same array size as before: the arrays are reused and the skipped
    // block must not keep the old points.
    auto f = makeFigure(good, 3);
    // The address is kept to prove that the second setShape writes into the same array. Without
    // that check, zeros in the skipped block could simply come from a fresh allocation.
    const float* before = f->meshVertices.get();
    f->setShape(new QxNurbsSurface(shortSpan));
    EXPECT_EQ(f->meshVertices.get(), before);

    const int spansU = 1;
    for (int pv = 0; pv < 3; ++pv) {
        // At precision 3 with one span in u, the patches start at triangles 0, 18 and 36.
        const int t = firstTriangleOfPatch(0, pv, 3, spansU);
        EXPECT_EQ(f->isTriangleNonDegenerate(t), pv != 1) << pv;
    }
    // Each patch takes 3 + 1 = 4 rows, so rows 4 to 7 belong to the middle patch, the one that is
    // too short to evaluate.
    for (int row = 4; row < 8; ++row)
        for (int column = 0; column < 4; ++column) {
            const Qx3DPoint p = gridPoint(*f, f->meshVertices.get(), row, column);
            const Qx3DPoint n = gridPoint(*f, f->meshNormals.get(), row, column);
            EXPECT_EQ(p, Qx3DPoint()) << row << "," << column;
            EXPECT_EQ(n, Qx3DPoint());
        }
}

TEST(NurbsSurfaceTessellation, PoleNormalComesFromInsideThePatch) {
    // Row 0 of the net collapses to one point: a pole at v = 0.
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // With j = 0 the radius is 0, so the four points of that row coincide at (0, 0, 1).
            // The u derivative vanishes there, and a cross product of derivatives gives no normal.
            const double r = j / 3.0;
            const double a = i * 0.5;
            grid.emplace_back(r * std::cos(a), r * std::sin(a), 1.0 - r * r, 1.0);
        }
    QxNurbsSurface s(tess_test::clampedKnots(4, 3), tess_test::clampedKnots(4, 3), 4, 4, grid, 3, 3,
                     false, false);
    auto f = makeFigure(s, 4);
    for (int column = 0; column <= 4; ++column) {
        const double u = column / 4.0;
        // The expected normal is sampled slightly inside the patch, 0.00025 being a thousandth of
        // the 1/4 grid step. The two end columns move inward in u as well; the inner columns keep
        // their u and move in v alone.
        const double uInside = column == 0 ? u + 0.00025 : (column == 4 ? u - 0.00025 : u);
        Qx3DPoint p, expected;
        ASSERT_TRUE(s.getPositionAndNormal(uInside, 0.00025, p, expected));
        const Qx3DPoint n = gridPoint(*f, f->meshNormals.get(), 0, column);
        nurbsSurfaceTessellationExpectNear(n, expected);
        EXPECT_NEAR(n.length(), 1.0, 1e-5);
        // Only the normal is sampled off the pole. The position stays exactly at it.
        nurbsSurfaceTessellationExpectNear(gridPoint(*f, f->meshVertices.get(), 0, column), {0, 0, 1});
    }
}

TEST(NurbsSurfaceTessellation, OversizedGridLeavesAnEmptyCache) {
    auto f = makeFigure(bentSurface(6, 5), 2);
    // A filled cache is needed first, so that the empty one checked below is the result of
    // dropping it.
    ASSERT_GT(f->meshValueCount, 0);
    // That is about 16.2 billion floats, far beyond a 32-bit count. Assigning the precision
    // rebuilds nothing by itself, hence the explicit tessellate call.
    f->drawPrecision = 30000; // 6 * 30001^2 * 3 floats: more than the cache can count
    f->tessellate();
    EXPECT_EQ(f->meshValueCount, 0);
    EXPECT_EQ(f->meshVertices, nullptr);
    EXPECT_EQ(f->meshNormals, nullptr);
    Qx3DPoint c[3], n[3];
    EXPECT_FALSE(f->getTriangle(0, c, n));
    float p[3], q[3];
    // The buffers have room for a single point, so the call must refuse before it writes anything.
    EXPECT_FALSE(f->getPartGridPoints(0, 0, p, q));
}

TEST(NurbsSurfaceTessellation, HiddenSurfaceKeepsItsPreviousTessellation) {
    auto f = makeFigure(bentSurface(4, 4), 3);
    // The values are copied, not the pointer, because a rebuild may reuse the array and would then
    // change both sides of the comparison.
    const std::vector<float> before(f->meshVertices.get(),
                                    f->meshVertices.get() + f->meshValueCount);
    f->showSurface = false;
    f->move({1, 1, 1});
    f->update();
    EXPECT_EQ(std::vector<float>(f->meshVertices.get(), f->meshVertices.get() + f->meshValueCount),
              before);
    // The wireframe follows the surface regardless.
    ASSERT_FALSE(f->constantVLines.empty());
    // The line's first point was at x = 0 and has moved by 1, although the mesh still holds the
    // old place.
    EXPECT_NEAR(f->constantVLines[0][0].x, 1.0, 1e-12);
    // The renderer tessellates before use.
    f->tessellate();
    // An explicit tessellate ignores that the surface is hidden and brings the mesh up to the
    // moved surface.
    EXPECT_FLOAT_EQ(f->meshVertices[0], before[0] + 1.0f);
}

TEST(NurbsSurfaceTessellation, KnotLinesRunOverEverySpan) {
    QxNurbsSurface s = bentSurface(5, 4); // 2 x 1 spans: 3 u knot lines, 2 v knot lines
    auto f = makeFigure(s, 4);
    ASSERT_EQ(f->constantVLines.size(), 2u);
    ASSERT_EQ(f->constantULines.size(), 3u);
    // A line of constant v runs along u, over 2 spans of 4 divisions plus the end point, which
    // makes 9 points. The lines of constant u cross a single v span and have 5.
    EXPECT_EQ(f->constantVLines[1].size(), 2u * 4 + 1);
    EXPECT_EQ(f->constantULines[1].size(), 1u * 4 + 1);
    Qx3DPoint expected;
    ASSERT_TRUE(s.getPosition3D(0.5, 0.25, expected));
    nurbsSurfaceTessellationExpectNear(f->constantULines[1][1], expected, 1e-12);
    ASSERT_TRUE(s.getPosition3D(1.0, 1.0, expected));
    nurbsSurfaceTessellationExpectNear(f->constantVLines[1].back(), expected, 1e-12);
    EXPECT_TRUE(f->trimLinePoints.empty());
}

// Every knot line point is getPosition3D's point bit for bit, for surfaces of
// other degrees in u and v, repeated interior knots, a rational closed one,
// one division per span and the same knots in u and v.
TEST(NurbsSurfaceTessellation, KnotLinesEqualSurfacePositionsExactly) {
    // The knot 0.5 appears twice in u, which leaves a span of zero length. The 15 equal points are
    // placeholders that the loop below replaces.
    QxNurbsSurface creased(std::vector<double>{0, 0, 0, 0.5, 0.5, 1, 1, 1},
                           std::vector<double>{0, 0, 0.25, 1, 1}, 5, 3,
                           std::vector<Qx4DPoint>(15, Qx4DPoint(0, 0, 0, 1)), 2, 1, false, false);
    for (unsigned j = 0; j < 3; ++j)
        for (unsigned i = 0; i < 5; ++i)
            creased.setControlPoint(i, j, Qx4DPoint(i * 0.3 * (1 + j), j * 0.5, std::sin(i + j), 1 + 0.1 * i));
    std::vector<double> around;
    // Gives 13 unevenly spaced knots for 9 points of degree 3 (9 + 3 + 1). For odd negative i the
    // remainder is -1, so they run -2.7, -2, -0.9, 0, 1.1, 2, 3.3 and stay increasing.
    for (int i = -3; i <= 9; ++i)
        around.push_back(i * (1.0 + 0.1 * (i % 2)));
    std::vector<Qx4DPoint> ring;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 9; ++i) {
            // Taking i modulo 6 repeats the first three columns as columns 6 to 8, the overlap
            // that closes a cubic. The weight uses the same remainder, so repeated points match in
            // weight too. Coordinates are stored multiplied by the weight.
            const double a = 2.0 * 3.14159 * (i % 6) / 6.0;
            const double w = 1.0 + 0.2 * ((i % 6 + j) % 3);
            ring.emplace_back(std::cos(a) * w, std::sin(a) * w, j * 0.5 * w, w);
        }
    const QxNurbsSurface closed(around, std::vector<double>{0, 0, 0, 0.3, 1, 1, 1}, 9, 4, ring, 3,
                                2, true, false);
    // The same ring closed along v.
    std::vector<Qx4DPoint> turned;
    // The loops are swapped so that the index around the ring becomes the outer one, giving 4
    // points in u and 9 in v.
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 4; ++j)
            turned.push_back(ring[static_cast<std::size_t>(j * 9 + i)]);
    const QxNurbsSurface closedV(std::vector<double>{0, 0, 0, 0.3, 1, 1, 1}, around, 4, 9, turned, 2,
                                 3, false, true);
    struct Case {
        QxNurbsSurface surface;
        int precision;
    };
    const Case cases[] = {{bentSurface(6, 5, 3, 2), 7}, {creased, 4}, {closed, 5}, {closed, 1},
                          {closedV, 3}, {bentSurface(7, 7), 5}};
    for (const Case& c : cases) {
        auto f = makeFigure(c.surface, c.precision);
        const QxNurbsSurface& s = *f->getSurface();
        for (int direction = 1; direction <= 2; ++direction) {
            // Directions are numbered 1 for u and 2 for v, so 3 - direction is the other one.
            const int along = 3 - direction;
            const auto& lines = direction == 1 ? f->constantULines : f->constantVLines;
            const std::vector<double>& knots = s.getKnotVector(direction);
            const std::vector<double>& run = s.getKnotVector(along);
            const int p = s.getDegree(direction);
            const int q = s.getDegree(along);
            // There is one line per knot of the valid range, repeated knots included. The creased
            // surface has 8 u knots of degree 2, so 8 - 4 = 4 lines, at 0, 0.5, 0.5 and 1.
            ASSERT_EQ(lines.size(), knots.size() - 2 * p);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                std::vector<double> ts;
                // Each span contributes its start and its inner divisions, and the range's end is
                // added once afterwards. Zero-length spans count too, with equal parameters. The
                // order of multiplication and division matters: another order may round
                // differently and break the exact comparison.
                for (std::size_t span = q; span + 1 < run.size() - q; ++span)
                    for (int m = 0; m < c.precision; ++m)
                        ts.push_back(run[span] + m * (run[span + 1] - run[span]) / c.precision);
                ts.push_back(run[run.size() - q - 1]);
                ASSERT_EQ(lines[i].size(), ts.size());
                for (std::size_t m = 0; m < ts.size(); ++m) {
                    const double fixed = knots[p + i];
                    Qx3DPoint e;
                    // Where the surface gives no position, the line is expected to hold the
                    // origin, so the point count stays regular.
                    if (!(direction == 1 ? s.getPosition3D(fixed, ts[m], e)
                                         : s.getPosition3D(ts[m], fixed, e)))
                        e = Qx3DPoint();
                    const Qx3DPoint& got = lines[i][m];
                    EXPECT_TRUE(got.x == e.x && got.y == e.y && got.z == e.z)
                        << direction << ' ' << i << ' ' << m;
                }
            }
        }
    }
}

TEST(NurbsSurfaceTessellation, TrimmedTrianglesLieOnTheSurfaceInsideTheTrim) {
    auto f = trimmedFlat();
    const int count = f->getTriangleCount();
    ASSERT_GT(count, 0);
    // The trimmed layout counts 3 per triangle, where the grid counts 3 per grid point. Code that
    // reads meshValueCount has to know which layout is in use.
    EXPECT_EQ(f->meshValueCount, 3 * count);
    for (int t = 0; t < count; ++t) {
        Qx3DPoint c[3], n[3];
        ASSERT_TRUE(f->getTriangle(t, c, n));
        float u[3], v[3];
        f->getTessellatedTriangleTexCoords(t, u, v);
        for (int k = 0; k < 3; ++k) {
            // Flat unit square: the position is the parameter point.
            EXPECT_NEAR(c[k].x, u[k], 1e-5);
            EXPECT_NEAR(c[k].y, v[k], 1e-5);
            EXPECT_GE(u[k], 0.25f - 1e-5f);
            EXPECT_LE(u[k], 0.75f + 1e-5f);
            // The sign is left open, since a flat surface's normal may point either way along z.
            EXPECT_NEAR(std::fabs(n[k].z), 1.0, 1e-5);
        }
        EXPECT_TRUE(f->isTriangleNonDegenerate(t));
        // Trimmed triangles belong to no grid patch, so each one is its own key.
        EXPECT_EQ(f->getTrianglePatchKey(t), t);
    }
    // The index is one past the end and the outputs are null, so the range check must come before
    // any write.
    EXPECT_FALSE(f->getTriangle(count, nullptr, nullptr));

    // One trim line through the rectangle's corners, closing on itself.
    ASSERT_EQ(f->trimLineStarts.size(), 2u);
    EXPECT_EQ(f->trimLineStarts[0], 0);
    const int points = f->trimLineStarts[1];
    // Four corners plus the repeated first one make at least 5 points, each stored as three
    // floats.
    ASSERT_GE(points, 5);
    ASSERT_EQ(f->trimLinePoints.size(), 3u * points);
    EXPECT_NEAR(f->trimLinePoints[0], 0.25f, 1e-6);
    EXPECT_NEAR(f->trimLinePoints[3 * points - 3], 0.25f, 1e-6);
    EXPECT_TRUE(f->constantVLines.empty());
}

// Changing the trim curves without an update left the other layout's cache
// behind, read past its end (a render of an extension's trimmed surface).
TEST(NurbsSurfaceTessellation, TrimChangesEmptyTheCacheUntilTheNextUpdate) {
    auto f = std::make_unique<QxNurbsSurfaceFigure>();
    f->drawPrecision = 4;
    f->setShape(new QxNurbsSurface(flatSurface()));
    ASSERT_GT(f->getTriangleCount(), 0);
    f->addTrimCurve(nullptr, new QxBSplineCurve(tess_test::rectangle(0.25, 0.25, 0.75, 0.75)));
    EXPECT_EQ(f->getTriangleCount(), 0);
    Qx3DPoint c[3], n[3];
    EXPECT_FALSE(f->getTriangle(0, c, n));
    f->update();
    const int trimmed = f->getTriangleCount();
    ASSERT_GT(trimmed, 0);
    // Reading the last triangle shows that count and arrays agree after the update.
    ASSERT_TRUE(f->getTriangle(trimmed - 1, c, n));
    f->clearTrimCurves();
    // The index was valid a moment ago. It must be refused now, because the trimmed arrays no
    // longer match a surface without trims.
    EXPECT_FALSE(f->getTriangle(trimmed - 1, c, n));
    f->update();
    // With the trims gone the grid is back: one span in each direction, 4 x 4 cells, two triangles
    // per cell.
    EXPECT_EQ(f->getTriangleCount(), 2 * 4 * 4);
}

TEST(NurbsSurfaceTessellation, FailedTrimmedTessellationHasNoTriangles) {
    for (int mode = 0; mode < 3; ++mode) {
        auto* raw = new FailingTessellationFigure;
        // The mode has to be set before trimmedFlat, which takes ownership of the figure and
        // tessellates it straight away.
        raw->mode = mode;
        auto f = trimmedFlat(raw);
        SCOPED_TRACE(mode);
        if (mode == 2) {
            // Only the triangle whose corners all exist is kept.
            EXPECT_EQ(f->getTriangleCount(), 1);
            Qx3DPoint c[3], n[3];
            ASSERT_TRUE(f->getTriangle(0, c, n));
            // The three vertices share one position, so this shows that corner 2 was resolved, not
            // which vertex it took.
            nurbsSurfaceTessellationExpectNear(c[2], {1, 2, 3});
            continue;
        }
        EXPECT_EQ(f->getTriangleCount(), 0);
        EXPECT_EQ(f->meshValueCount, 0);
        EXPECT_EQ(f->meshVertices, nullptr);
        EXPECT_EQ(f->meshNormals, nullptr);
        EXPECT_EQ(f->meshTexCoords, nullptr);
        ASSERT_EQ(f->trimLineStarts.size(), 2u);
        EXPECT_GE(f->trimLineStarts[1], 5) << "the trim lines are still built";
    }
}

TEST(NurbsSurfaceTessellation, ReverseFlipsUntrimmedAndLeavesTrimmedAlone) {
    auto f = makeFigure(bentSurface(5, 4), 2);
    // A part is selected so that the reversal has a selection to drop.
    ASSERT_TRUE(f->selectPart(0, true));
    Qx3DPoint first;
    f->getSurface()->getControlPoint3D(0, 0, first);
    f->reverse();
    Qx3DPoint last;
    f->getSurface()->getControlPoint3D(4, 0, last);
    // The first u point has become the last of 5, so the reversal runs along u.
    nurbsSurfaceTessellationExpectNear(last, first, 1e-12);
    EXPECT_TRUE(f->partSelection.empty());
    Qx3DPoint c[3], n[3];
    ASSERT_TRUE(f->getTriangle(0, c, n));
    f->getSurface()->getControlPoint3D(0, 0, first);
    // Triangle 0 starts at the new first control point without a separate update, so reverse has
    // rebuilt the mesh itself.
    nurbsSurfaceTessellationExpectNear(c[0], first);

    auto t = trimmedFlat();
    const std::vector<Qx4DPoint> before = t->getSurface()->getControlPoints();
    const std::vector<float> lines = t->trimLinePoints;
    t->reverse();
    // Reversing a surface under trim curves would move them relative to it, so both the control
    // points and the trim lines stay as they were.
    EXPECT_EQ(t->getSurface()->getControlPoints(), before);
    EXPECT_EQ(t->trimLinePoints, lines);
}

TEST(NurbsSurfaceTessellation, SetShapeOrientsModelCurvesAlongTheirParameterCurves) {
    auto f = std::make_unique<QxNurbsSurfaceFigure>();
    f->drawPrecision = 2;
    // Parameter curve from (0.2, 0.5) to (0.8, 0.5); model curve the other way.
    f->addTrimCurve(new QxNurbsCurve({0, 0, 1, 1}, 1,
                                     {Qx4DPoint(0.8, 0.5, 0, 1), Qx4DPoint(0.2, 0.5, 0, 1)}, false),
                    new QxBSplineCurve(tess_test::polyline({{0.2, 0.5}, {0.8, 0.5}})));
    // The orientation happens here, because the two curves can only be compared once there is a
    // surface to map the parameter curve through. On the flat unit square, parameter (0.2, 0.5) is
    // the model point (0.2, 0.5, 0).
    f->setShape(new QxNurbsSurface(flatSurface()));
    Qx3DPoint start;
    ASSERT_TRUE(f->trimCurves[0]->getPosition3D(0.0, start));
    nurbsSurfaceTessellationExpectNear(start, {0.2, 0.5, 0.0}, 1e-12);
}

TEST(NurbsSurfaceTessellation, VerticesReadZeroWeightPointsAsOrigin) {
    QxNurbsSurface s = bentSurface(4, 4);
    Qx4DPoint p;
    ASSERT_TRUE(s.getControlPoint(1, 2, p));
    // The coordinates are scaled along with the weight, so a plain division would return the old
    // point. Getting the origin instead proves that a weight of 2e-5 is treated as zero.
    ASSERT_TRUE(s.setControlPoint(1, 2, Qx4DPoint(p.x * 2e-5, p.y * 2e-5, p.z * 2e-5, 2e-5)));
    // An ordinary weight divides out: (2, 4, 6) with weight 2 reads as (1, 2, 3).
    ASSERT_TRUE(s.setControlPoint(2, 2, Qx4DPoint(2, 4, 6, 2)));
    auto f = makeFigure(s, 2);
    std::vector<Qx3DPoint> v;
    f->getVertices(v);
    ASSERT_EQ(v.size(), 16u);
    // Vertices are listed with u running fastest, so point (1, 2) of the 4 x 4 net is entry 1 + 2
    // * 4 = 9.
    EXPECT_EQ(v[1 + 2 * 4], Qx3DPoint());
    nurbsSurfaceTessellationExpectNear(v[2 + 2 * 4], {1, 2, 3}, 1e-12);
}
