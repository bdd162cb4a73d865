/*
 * Checks the sampling of a surface into a float grid, and the evaluations that share basis values,
 * against simpler routes to the same points. The factories build surfaces with awkward traits,
 * such as a repeated knot, a closed direction, a very narrow span or collapsed rows. The grid
 * tests fill buffers with a sentinel, call sampleSurfaceSpanGrid and look at the samples block by
 * block, so a write where none belongs shows up. Two of the evaluation tests first compute basis
 * values per direction, then combine them for pairs of parameters, and want identical values from
 * the different routes.
 */
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSurfaceGrid.h"
#include "nurbs/QxSamplePlanes.h"

#include "tessellation_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// A whole number of this size is exact in float, so an untouched element can be recognised with
// ==. It lies far outside the coordinates and unit normals sampled here.
constexpr float sentinel = -12345.0f;

// Bicubic over the unit square with a double knot at v = 0.5, which makes
// the middle one of its three v spans zero-length; two u spans.
QxNurbsSurface creasedSurface() {
    const std::vector<double> u{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    const std::vector<double> v{0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1};
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 6; ++j) {
        for (int i = 0; i < 5; ++i) {
            const double w = 1.0 + 0.1 * ((i + j) % 3);
            const double x = i / 4.0;
            const double y = j / 5.0;
            // The 0.4 lifts one control row, so that the surface bends along v around the repeated
            // knot.
            const double z = std::sin(2 * x) + (j == 3 ? 0.4 : 0.0);
            grid.emplace_back(x * w, y * w, z * w, w);
        }
    }
    return QxNurbsSurface(u, v, 5, 6, grid, 3, 3, false, false);
}

// Samples are stored as x, y, z triples, so sample 4 starts at element 12. The caller must keep
// the whole triple within the array. The floats widen to double without loss.
Qx3DPoint read(const std::vector<float>& a, std::size_t sample) {
    return {a[3 * sample], a[3 * sample + 1], a[3 * sample + 2]};
}

TEST(SurfaceGridTest, FillsEveryNonEmptySpanBlockWithPositionsAndInsideNormals) {
    const QxNurbsSurface surface = creasedSurface();
    ASSERT_FALSE(surface.isEmpty());
    const int d = 4;
    const int pU = 2;
    const int pV = 3;
    const int side = d + 1;
    // Neighbouring spans do not share samples: both store the border between them. Two u spans of
    // 5 samples make rows of 10, and with 15 rows and three floats per sample each buffer holds
    // 450 floats.
    const int rowLength = pU * side;
    std::vector<float> positions(static_cast<std::size_t>(rowLength) * pV * side * 3, sentinel);
    std::vector<float> normals(positions.size(), sentinel);
    // The v count comes before the u count, and likewise the v degree before the u degree.
    ASSERT_TRUE(sampleSurfaceSpanGrid(rowLength, pV, pU, 3, 3, surface, d, positions, normals));

    const double uKnots[] = {0.0, 0.5, 1.0};
    const double vKnots[] = {0.0, 0.5, 0.5, 1.0};
    for (int sv = 0; sv < pV; ++sv) {
        for (int su = 0; su < pU; ++su) {
            for (int j = 0; j <= d; ++j) {
                for (int k = 0; k <= d; ++k) {
                    SCOPED_TRACE(testing::Message() << sv << ' ' << su << ' ' << j << ' ' << k);
                    // The blocks form one wide grid and do not follow each other in memory, so
                    // stepping one row down skips rowLength samples. For sv = 2, su = 1, j = 0, k
                    // = 0 the index is (10 + 0) * 10 + 5 = 105.
                    const std::size_t sample =
                        static_cast<std::size_t>(sv * side + j) * rowLength + su * side + k;
                    if (sv == 1) {
                        // The zero-length span's block keeps what it held.
                        EXPECT_EQ(positions[3 * sample], sentinel);
                        EXPECT_EQ(normals[3 * sample + 2], sentinel);
                        continue;
                    }
                    const double uA = uKnots[su], uB = uKnots[su + 1];
                    const double vA = vKnots[sv], vB = vKnots[sv + 1];
                    const double u = uA + k * (uB - uA) / d;
                    const double v = vA + j * (vB - vA) / d;
                    Qx3DPoint expected;
                    ASSERT_TRUE(surface.getPosition3D(u, v, expected));
                    EXPECT_LT((read(positions, sample) - expected).length(), 1e-5);
                    // Border normals come from 0.00025 inside the span.
                    const double ui = k == 0 ? u + 0.00025 : (k == d ? u - 0.00025 : u);
                    // The directions are inset independently: a corner moves in both, another
                    // border sample only across its own border. At su = 0, sv = 0, j = 0, k = 2
                    // the normal is taken at (0.25, 0.00025), while the position stays at (0.25,
                    // 0).
                    const double vi = j == 0 ? v + 0.00025 : (j == d ? v - 0.00025 : v);
                    Qx3DPoint p, n;
                    ASSERT_TRUE(surface.getPositionAndNormal(ui, vi, p, n));
                    EXPECT_LT((read(normals, sample) - n).length(), 1e-6);
                    EXPECT_NEAR(read(normals, sample).length(), 1.0, 1e-6);
                }
            }
        }
    }
    // The crease at v = 0.5: the two copies of a border point carry the
    // normals of their own spans.
    const std::size_t below = static_cast<std::size_t>(0 * side + d) * rowLength + 2;
    // Row 4 ends the first v block and row 10 starts the last; rows 5 to 9 belong to the
    // zero-length span between them. Column 2 is u = 0.25 in both, so the two samples are 42 and
    // 102.
    const std::size_t above = static_cast<std::size_t>(2 * side + 0) * rowLength + 2;
    EXPECT_LT((read(positions, below) - read(positions, above)).length(), 1e-5);
    // A double knot still leaves a cubic's first derivative continuous, so the normals differ
    // through being taken 0.00025 below and above it, 0.0005 apart in v. The difference asked for
    // is small for that reason.
    EXPECT_GT((read(normals, below) - read(normals, above)).length(), 1e-3);
}

// A refusal has to come before the first write, so both buffers are scanned from end to end after
// each call.
TEST(SurfaceGridTest, RefusedCallsWriteNothing) {
    const QxNurbsSurface surface = creasedSurface();
    const std::size_t full = 2 * 5 * 3 * 5 * 3; // pU (d + 1) pV (d + 1) 3 for d = 4
    struct Case {
        const char* name;
        int rowLength, pV, pU, d;
        std::size_t positionSize, normalSize;
        bool emptySurface;
    };
    // Each row breaks one condition and meets the others, so the refusal can be put down to that
    // condition. Six u spans, for example, need rows of 30 samples and 30 * 15 * 3 = 1350 floats,
    // which is just what 3 * full provides, but the surface has only two u spans. With d = 0 the
    // row length is 2, enough for one sample per span.
    const Case cases[] = {
        {"d = 0", 2, 3, 2, 0, full, full, false},
        {"d < 0", 10, 3, 2, -1, full, full, false},
        {"positions one float short", 10, 3, 2, 4, full - 1, full, false},
        {"normals one float short", 10, 3, 2, 4, full, full - 1, false},
        {"rows shorter than the spans", 9, 3, 2, 4, full, full, false},
        {"more u spans than knots", 30, 3, 6, 4, 3 * full, 3 * full, false},
        {"more v spans than knots", 10, 7, 2, 4, 3 * full, 3 * full, false},
        {"empty surface", 10, 3, 2, 4, full, full, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> positions(c.positionSize, sentinel);
        std::vector<float> normals(c.normalSize, sentinel);
        EXPECT_FALSE(sampleSurfaceSpanGrid(c.rowLength, c.pV, c.pU, 3, 3,
                                           c.emptySurface ? QxNurbsSurface() : surface, c.d,
                                           positions, normals));
        for (float f : positions) {
            ASSERT_EQ(f, sentinel);
        }
        for (float f : normals) {
            ASSERT_EQ(f, sentinel);
        }
    }
}

TEST(SurfaceGridTest, AnInnerZeroNormalStaysZero) {
    // A patch collapsed to one point has no tangent plane anywhere.
    const std::vector<double> k{0, 0, 1, 1};
    // Four equal control points make both partial derivatives of the bilinear patch zero, so their
    // cross product has no direction.
    std::vector<Qx4DPoint> grid(4, Qx4DPoint(1, 1, 1, 1));
    const QxNurbsSurface point(k, k, 2, 2, grid, 1, 1, false, false);
    ASSERT_FALSE(point.isEmpty());
    const int d = 2;
    std::vector<float> positions(3 * 3 * 3, sentinel);
    std::vector<float> normals(positions.size(), sentinel);
    ASSERT_TRUE(sampleSurfaceSpanGrid(3, 1, 1, 1, 1, point, d, positions, normals));
    // Sample 4 is row 1, column 1 of the 3 by 3 block, the only sample that is not on a border.
    const Qx3DPoint centre = read(normals, 4);
    // Dividing the zero vector by its length would give NaN, which fails this comparison, so the
    // zero has to come through unscaled.
    EXPECT_EQ(centre.length(), 0.0);
    EXPECT_LT((read(positions, 4) - Qx3DPoint(1, 1, 1)).length(), 1e-6);
}

} // namespace

namespace {

// A rational surface closed in u (degree 3 around, 2 along) with uneven knots.
QxNurbsSurface closedRationalSurface() {
    const int around = 7;
    std::vector<double> u;
    // The remainder of a negative odd number is -1 in C++, so i = -3 gives -2.7 while i = 3 gives
    // 3.3. The 14 knots still increase, in steps from 0.1 to 1.9, and go with the 10 control
    // columns of degree 3.
    for (int i = -3; i <= around + 3; ++i)
        u.push_back(i * (1.0 + 0.1 * (i % 2)));
    const std::vector<double> v{0, 0, 0, 0.3, 1, 1, 1};
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j) {
        // The last three columns repeat the first three, as many as the degree, to close the
        // surface. Angle and weight both use i % around, so a repeated column agrees with its
        // first copy in the weight too; if it did not, the seam would not match.
        for (int i = 0; i < around + 3; ++i) {
            const double a = 2.0 * 3.14159 * (i % around) / around;
            const double w = 1.0 + 0.2 * ((i % around + j) % 3);
            grid.emplace_back(std::cos(a) * (1 + 0.1 * j) * w, std::sin(a) * w, j * 0.5 * w, w);
        }
    }
    return QxNurbsSurface(u, v, around + 3, 4, grid, 3, 2, true, false);
}

// A bicubic patch whose first u span (0.0002) is narrower than the border
// inset, so that its inset border lines leave it.
QxNurbsSurface narrowSpanSurface() {
    // With an inset of 0.00025 the first span's left border takes its normal 0.00005 beyond the
    // knot at 0.0002, in the next span. Its right border takes it at 0.0002 - 0.00025 = -0.00005,
    // before the first knot.
    const std::vector<double> u{0, 0, 0, 0, 0.0002, 1, 1, 1, 1};
    const std::vector<double> v{0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i)
            grid.emplace_back(i * 0.25, j / 3.0, std::cos(i + 2.0 * j), 1.0);
    return QxNurbsSurface(u, v, 5, 4, grid, 3, 3, false, false);
}

// A rational bicubic with the same uneven knots in u and v (a repeated
// interior knot among them) over an uneven grid.
QxNurbsSurface sameKnotsSurface() {
    // Eleven knots of degree 3 go with seven points per direction. The double knot at 1 puts a
    // zero-length span between [0.3, 1] and [1, 1.8], so each direction has four spans, three of
    // them with a length.
    const std::vector<double> k{0, 0, 0, 0, 0.3, 1, 1, 1.8, 1.8, 1.8, 1.8};
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 7; ++i) {
            const double w = 1.0 + 0.15 * ((2 * i + j) % 4);
            grid.emplace_back(i * 0.4 * w, (j + 0.1 * i) * 0.3 * w, std::sin(i - 0.5 * j) * w, w);
        }
    return QxNurbsSurface(k, k, 7, 7, grid, 3, 3, false, false);
}

// A rational bicubic whose control rows are each one point: every sample's
// u derivative is zero, so its normal is the zero vector.
QxNurbsSurface collapsedRowsSurface() {
    const std::vector<double> u{0, 0, 0, 0, 0.4, 1, 1, 1, 1};
    const std::vector<double> v{0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<Qx4DPoint> grid;
    // Nothing in a row's points depends on i, the weight 1 + j included, so moving along u does
    // not change the evaluated point.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i)
            grid.emplace_back(0.5 * j * (1.0 + j), -1.0 * j, 0.25 * j * (1.0 + j), 1.0 + j);
    return QxNurbsSurface(u, v, 5, 4, grid, 3, 3, false, false);
}

// Comparing bytes is stricter than == for zeros, as it tells -0.0 from 0.0. It is looser for NaN,
// which equals itself here if the bits agree.
bool sameBits(const Qx3DPoint& a, const Qx3DPoint& b) {
    return std::memcmp(&a.x, &b.x, sizeof(double)) == 0 &&
           std::memcmp(&a.y, &b.y, sizeof(double)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(double)) == 0;
}

} // namespace

// The block evaluation gives getPositionAndNormal's results bit for bit, and
// refuses parameters that leave the first one's span.
TEST(SurfaceGridTest, SpanBlocksMatchSingleEvaluationsExactly) {
    const QxNurbsSurface surfaces[] = {creasedSurface(), closedRationalSurface(),
                                       collapsedRowsSurface()};
    {
        Qx3DPoint p, n;
        // Makes sure that the third surface really yields zero normals; otherwise the comparisons
        // below would not cover that case.
        ASSERT_TRUE(surfaces[2].getPositionAndNormal(0.3, 0.6, p, n));
        EXPECT_TRUE(n.x == 0.0 && n.y == 0.0 && n.z == 0.0);
    }
    for (const QxNurbsSurface& surface : surfaces) {
        ASSERT_FALSE(surface.isEmpty());
        const std::vector<double>& ku = surface.getKnotVector(1);
        const std::vector<double>& kv = surface.getKnotVector(2);
        const int pu = surface.getDegree(1);
        const int pv = surface.getDegree(2);
        // Samples along u and v: lines four at a time, a single column, and
        // columns four lines at a time; lines and columns of more than four
        // groups of four.
        for (const auto& [nu, nv] :
             {std::pair{5, 5}, std::pair{1, 9}, std::pair{7, 3}, std::pair{2, 4},
              std::pair{14, 14}, std::pair{17, 20}, std::pair{22, 3}}) {
            // Only spans inside the domain are visited. Nine knots of degree 3 give su = 3 and 4,
            // the spans from knot 3 to knot 5; the outer knots bound no part of the surface.
            for (std::size_t su = pu; su + 1 < ku.size() - pu; ++su) {
                for (std::size_t sv = pv; sv + 1 < kv.size() - pv; ++sv) {
                    if (ku[su + 1] - ku[su] < 1e-9 || kv[sv + 1] - kv[sv] < 1e-9)
                        continue;
                    // Counting from 1 leaves out the span's start and takes in its end. For nu = 5
                    // the samples lie at 0.2, 0.4, 0.6, 0.8 and 1.0 of the span, and for nu = 1 at
                    // the end alone. A sample at the start would belong to another span, and the
                    // block call would refuse the mix.
                    std::vector<double> us, vs;
                    for (int k = 1; k <= nu; ++k)
                        us.push_back(ku[su] + k * (ku[su + 1] - ku[su]) / nu);
                    for (int k = 1; k <= nv; ++k)
                        vs.push_back(kv[sv] + k * (kv[sv + 1] - kv[sv]) / nv);
                    std::vector<Qx3DPoint> points(nu * nv), normals(nu * nv);
                    ASSERT_TRUE(surface.getSpanPositionsAndNormals(us.data(), nu, vs.data(), nv,
                                                                   points.data(), normals.data()))
                        << su << ' ' << sv;
                    for (int j = 0; j < nv; ++j) {
                        for (int k = 0; k < nu; ++k) {
                            Qx3DPoint p, n;
                            ASSERT_TRUE(surface.getPositionAndNormal(us[k], vs[j], p, n));
                            // The block results run along u first, so the line for vs[j] starts at
                            // j * nu.
                            const Qx3DPoint& bp = points[static_cast<std::size_t>(j * nu + k)];
                            const Qx3DPoint& bn = normals[static_cast<std::size_t>(j * nu + k)];
                            // The first two checks reject NaN, which compares unequal to itself,
                            // and the third also rejects a zero of the other sign.
                            EXPECT_TRUE(bp.x == p.x && bp.y == p.y && bp.z == p.z) << su << ' ' << sv;
                            EXPECT_TRUE(bn.x == n.x && bn.y == n.y && bn.z == n.z) << su << ' ' << sv;
                            EXPECT_TRUE(sameBits(bp, p) && sameBits(bn, n)) << su << ' ' << sv;
                        }
                    }
                    // The span's start belongs to the span before: with a second
                    // u parameter inside the span, refused, nothing written.
                    std::vector<double> across = us;
                    across.front() = ku[su];
                    const Qx3DPoint marker(7, 7, 7);
                    std::fill(points.begin(), points.end(), marker);
                    // The first span has no span before it, so its start does not leave it. With a
                    // single parameter there is nothing to disagree with: the start knot would
                    // just select the earlier span. It takes a second parameter, still inside this
                    // span, to force the refusal.
                    if (su > static_cast<std::size_t>(pu) && nu > 1) {
                        EXPECT_FALSE(surface.getSpanPositionsAndNormals(
                            across.data(), nu, vs.data(), nv, points.data(), normals.data()))
                            << su << ' ' << sv;
                        EXPECT_TRUE(points[0].x == 7.0);
                    }
                }
            }
        }
    }
}

// The sampled grid equals, float for float, the samples evaluated one by
// one with the border normals taken inside the span: for a closed rational
// surface, a zero-length span, a span narrower than the inset, one
// division (no inner rows), more divisions than a span's lines are
// evaluated together, zero normals inside the spans, and the same knots
// in u and v.
TEST(SurfaceGridTest, GridEqualsOneByOneEvaluation) {
    struct Case {
        // Held by value, because the factories return temporaries that would be gone before the
        // loop reads them.
        QxNurbsSurface surface;
        int d;
    };
    const Case cases[] = {{closedRationalSurface(), 6}, {creasedSurface(), 4},
                          {narrowSpanSurface(), 5},     {closedRationalSurface(), 1},
                          {creasedSurface(), 64},       {collapsedRowsSurface(), 5},
                          {sameKnotsSurface(), 7},      {sameKnotsSurface(), 12},
                          {closedRationalSurface(), 15}};
    for (const Case& c : cases) {
        const QxNurbsSurface& surface = c.surface;
        const int d = c.d;
        SCOPED_TRACE(testing::Message() << "divisions " << d);
        const std::vector<double>& ku = surface.getKnotVector(1);
        const std::vector<double>& kv = surface.getKnotVector(2);
        const int pu = surface.getDegree(1);
        const int pv = surface.getDegree(2);
        // Zero-length spans are counted too, as they keep their block in the grid: the 10 v knots
        // of creasedSurface give 10 - 6 - 1 = 3, the middle one empty.
        const int spansU = static_cast<int>(ku.size()) - 2 * pu - 1;
        const int spansV = static_cast<int>(kv.size()) - 2 * pv - 1;
        const int side = d + 1;
        const int rowLength = spansU * side;
        std::vector<float> positions(static_cast<std::size_t>(rowLength) * spansV * side * 3,
                                     sentinel);
        std::vector<float> normals(positions.size(), sentinel);
        ASSERT_TRUE(sampleSurfaceSpanGrid(rowLength, spansV, spansU, pv, pu, surface, d,
                                          positions, normals));
        for (int sv = 0; sv < spansV; ++sv) {
            for (int su = 0; su < spansU; ++su) {
                const double uA = ku[pu + su], uB = ku[pu + su + 1];
                const double vA = kv[pv + sv], vB = kv[pv + sv + 1];
                // The 0.0002 span of narrowSpanSurface is above this limit and is compared;
                // zero-length spans fall below it.
                if (uB - uA < 0.00005 || vB - vA < 0.00005)
                    continue; // not evaluated
                for (int j = 0; j <= d; ++j) {
                    for (int k = 0; k <= d; ++k) {
                        const double u = uA + k * (uB - uA) / d;
                        const double v = vA + j * (vB - vA) / d;
                        Qx3DPoint p, n;
                        surface.getPositionAndNormal(u, v, p, n);
                        // On a border only the normal is replaced. The position p stays the one on
                        // the border itself, which is why the second evaluation writes its point
                        // into a variable that is not read. For d = 1 the four samples of a block
                        // are all border samples.
                        if (k == 0 || k == d || j == 0 || j == d) {
                            const double ui = k == 0 ? u + 0.00025 : (k == d ? u - 0.00025 : u);
                            const double vi = j == 0 ? v + 0.00025 : (j == d ? v - 0.00025 : v);
                            Qx3DPoint ignored;
                            surface.getPositionAndNormal(ui, vi, ignored, n);
                        }
                        const std::size_t sample =
                            static_cast<std::size_t>(sv * side + j) * rowLength + su * side + k;
                        SCOPED_TRACE(testing::Message() << sv << ' ' << su << ' ' << j << ' ' << k);
                        // The grid must hold the double result rounded once to float, so the same
                        // cast has to give the same value without a tolerance. ASSERT stops at the
                        // first difference; with 64 divisions one block alone has 65 * 65 = 4225
                        // samples.
                        ASSERT_EQ(positions[3 * sample], static_cast<float>(p.x));
                        ASSERT_EQ(positions[3 * sample + 1], static_cast<float>(p.y));
                        ASSERT_EQ(positions[3 * sample + 2], static_cast<float>(p.z));
                        ASSERT_EQ(normals[3 * sample], static_cast<float>(n.x));
                        ASSERT_EQ(normals[3 * sample + 1], static_cast<float>(n.y));
                        ASSERT_EQ(normals[3 * sample + 2], static_cast<float>(n.z));
                    }
                }
            }
        }
    }
}

// Positions summed from shared basis values equal getPosition3D bit for bit,
// and fail where it fails: parameters inside spans, on interior and repeated
// knots, at and beyond the ends (wrapped around a closed direction, clamped
// on an open one), and on a surface that cannot be evaluated.
TEST(SurfaceGridTest, PositionsFromSharedBasesMatchSingleEvaluationsExactly) {
    const QxNurbsSurface surfaces[] = {creasedSurface(), closedRationalSurface(),
                                       narrowSpanSurface()};
    for (const QxNurbsSurface& surface : surfaces) {
        std::vector<double> params[2];
        for (int direction = 1; direction <= 2; ++direction) {
            const std::vector<double>& knots = surface.getKnotVector(direction);
            std::vector<double>& t = params[direction - 1];
            // Each knot gap adds its start and a point 0.37 of the way through it. In a
            // zero-length gap both are the same knot, which puts repeated knots into the list
            // twice.
            for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
                t.push_back(knots[i]);
                t.push_back(knots[i] + 0.37 * (knots[i + 1] - knots[i]));
            }
            t.push_back(knots.back());
            t.push_back(knots.front() - 1.3);
            t.push_back(knots.back() + 0.6);
            // NaN must not make getPositionBases fail for the whole list, as the call is asserted
            // to succeed below. Whatever the single evaluation answers for this parameter, the
            // shared route has to answer too.
            t.push_back(std::nan(""));
        }
        const int p = surface.getDegree(1);
        const int q = surface.getDegree(2);
        const auto countU = static_cast<int>(params[0].size());
        const auto countV = static_cast<int>(params[1].size());
        std::vector<int> spansU(params[0].size()), spansV(params[1].size());
        // Each parameter takes degree + 1 values, so in degree 3 the values of parameter k = 2
        // start at element 8. The span array has one entry per parameter.
        std::vector<double> basesU(params[0].size() * (p + 1)), basesV(params[1].size() * (q + 1));
        ASSERT_TRUE(surface.getPositionBases(1, params[0].data(), countU, spansU.data(),
                                             basesU.data()));
        ASSERT_TRUE(surface.getPositionBases(2, params[1].data(), countV, spansV.data(),
                                             basesV.data()));
        int evaluated = 0;
        for (int k = 0; k < countU; ++k) {
            for (int j = 0; j < countV; ++j) {
                // Both points start with the same marker and are compared even when the
                // evaluations fail, so a failing call that writes to just one of them is noticed.
                Qx3DPoint expected(9, 9, 9), shared(9, 9, 9);
                const bool one = surface.getPosition3D(params[0][k], params[1][j], expected);
                const bool many = surface.getPosition3D(spansU[k], basesU.data() + k * (p + 1),
                                                        spansV[j], basesV.data() + j * (q + 1),
                                                        shared);
                ASSERT_EQ(one, many) << k << ' ' << j;
                evaluated += one ? 1 : 0;
                EXPECT_TRUE(shared.x == expected.x && shared.y == expected.y &&
                            shared.z == expected.z)
                    << k << ' ' << j;
            }
        }
        // Two routes that fail everywhere would agree as well. More than half of the pairs without
        // the NaN entries must therefore give a point: for creasedSurface, with 20 by 22
        // parameters, more than 19 * 21 / 2 = 199.
        EXPECT_GT(evaluated, (countU - 1) * (countV - 1) / 2);
    }
    const QxNurbsSurface empty;
    const double t = 0.5;
    int span = 7;
    double basis = 7;
    // An empty surface has no knots to search, so the call must refuse and leave span at its 7.
    EXPECT_FALSE(empty.getPositionBases(1, &t, 1, &span, &basis));
    EXPECT_EQ(span, 7);
    Qx3DPoint out;
    EXPECT_FALSE(empty.getPosition3D(0, &basis, 0, &basis, out));
}

// The planes and the positions alone hold the points' and normals' very
// values: lines four at a time, columns, two or three lines left over, and
// single samples, on rational, closed and collapsed surfaces.
TEST(SurfaceGridTest, SpanPlanesAndPositionsMatchPointsExactly) {
    const QxNurbsSurface surfaces[] = {creasedSurface(), closedRationalSurface(),
                                       collapsedRowsSurface(), sameKnotsSurface()};
    for (const QxNurbsSurface& surface : surfaces) {
        const std::vector<double>& ku = surface.getKnotVector(1);
        const std::vector<double>& kv = surface.getKnotVector(2);
        const int pu = surface.getDegree(1);
        const int pv = surface.getDegree(2);
        for (const auto& [nu, nv] : {std::pair{1, 1}, std::pair{14, 14}, std::pair{12, 1},
                                     std::pair{1, 12}, std::pair{3, 7}, std::pair{9, 6},
                                     std::pair{22, 3}, std::pair{5, 18}}) {
            for (std::size_t su = pu; su + 1 < ku.size() - pu; ++su) {
                for (std::size_t sv = pv; sv + 1 < kv.size() - pv; ++sv) {
                    if (ku[su + 1] - ku[su] < 1e-9 || kv[sv + 1] - kv[sv] < 1e-9)
                        continue;
                    SCOPED_TRACE(testing::Message() << nu << 'x' << nv << " span " << su << ' '
                                                    << sv);
                    // The start of the span is left out again, so that the parameters share one
                    // span and a single span index can stand for the whole line or column.
                    std::vector<double> us, vs;
                    for (int k = 1; k <= nu; ++k)
                        us.push_back(ku[su] + k * (ku[su + 1] - ku[su]) / nu);
                    for (int k = 1; k <= nv; ++k)
                        vs.push_back(kv[sv] + k * (kv[sv + 1] - kv[sv]) / nv);
                    // The length of a basis row is asked from the surface and not worked out from
                    // the degree as for the position bases. The arrays must hold that many doubles
                    // per parameter.
                    const std::size_t rowU = surface.spanBasisSize(1);
                    const std::size_t rowV = surface.spanBasisSize(2);
                    std::vector<double> basesU(rowU * us.size()), basesV(rowV * vs.size());
                    std::vector<int> spansU(us.size()), spansV(vs.size());
                    ASSERT_TRUE(surface.getSpanBases(1, us.data(), nu, spansU.data(), basesU.data()));
                    ASSERT_TRUE(surface.getSpanBases(2, vs.data(), nv, spansV.data(), basesV.data()));
                    // These rows point into basesU and basesV, so those vectors must not be
                    // resized while the evaluations below use them.
                    std::vector<const double*> rowsU, rowsV;
                    for (int k = 0; k < nu; ++k)
                        rowsU.push_back(basesU.data() + rowU * k);
                    for (int j = 0; j < nv; ++j)
                        rowsV.push_back(basesV.data() + rowV * j);
                    const auto n = static_cast<std::size_t>(nu * nv);
                    std::vector<Qx3DPoint> points(n), normals(n), positions(n, Qx3DPoint(7, 7, 7));
                    // Only the first span index of each direction is passed. It fits the other
                    // rows because their parameters were chosen from the same span.
                    surface.getSpanPositionsAndNormals(spansU[0], rowsU.data(), nu, spansV[0],
                                                       rowsV.data(), nv, points.data(),
                                                       normals.data());
                    // Six planes of n doubles lie back to back, with one more double as a guard
                    // behind them. For 3 by 7 samples n is 21, the normals start at element 63 and
                    // the guard is element 126.
                    std::vector<double> values(6 * n + 1, -7.0);
                    const QxSamplePlanes planes{values.data(),         values.data() + n,
                                                values.data() + 2 * n, values.data() + 3 * n,
                                                values.data() + 4 * n, values.data() + 5 * n};
                    surface.getSpanPositionsAndNormals(spansU[0], rowsU.data(), nu, spansV[0],
                                                       rowsV.data(), nv, planes);
                    surface.getSpanPositions(spansU[0], rowsU.data(), nu, spansV[0], rowsV.data(),
                                             nv, positions.data());
                    // A write past the end of the last plane would change the guard. An overrun
                    // from one plane into the next shows up in the comparisons below if it leaves
                    // a wrong value there.
                    EXPECT_EQ(values.back(), -7.0);
                    for (std::size_t i = 0; i < n; ++i) {
                        const Qx3DPoint planePoint(planes.x[i], planes.y[i], planes.z[i]);
                        const Qx3DPoint planeNormal(planes.nx[i], planes.ny[i], planes.nz[i]);
                        ASSERT_TRUE(sameBits(planePoint, points[i])) << i;
                        ASSERT_TRUE(sameBits(planeNormal, normals[i])) << i;
                        ASSERT_TRUE(sameBits(positions[i], points[i])) << i;
                    }
                }
            }
        }
    }
}
