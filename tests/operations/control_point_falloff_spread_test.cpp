// The falloff spread visits only the moved points near each vertex: its
// result must equal the plain sum over every moved point to the last bit, for
// every pair of profiles, with points crowding the region's borders.

#include "figures/core/QxInfluenceFunction.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "operations/QxControlPointFalloff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

// points holds the whole set after the move. offsets and indices run in parallel and list only the
// vertices that moved.
struct SpreadResult {
    std::vector<Qx3DPoint> points;
    std::vector<Qx3DPoint> offsets;
    std::vector<int> indices;
};

// The plain sum over every moved point, as the spread was first written.
SpreadResult spreadPlainly(std::vector<Qx3DPoint> points, const std::vector<Qx3DPoint>& targets,
                           const std::vector<Qx3DPoint>& origins,
                           const QxControlPointFalloff& falloff) {
    SpreadResult out;
    const Qx3DPoint zero(0.0, 0.0, 0.0);
    // Floating-point sums depend on their order, so adding by ascending k is part of the expected
    // result. Each vertex is changed only after its own sum is complete, so all displacements are
    // taken from the original positions.
    for (std::size_t h = 0; h < points.size(); ++h) {
        Qx3DPoint total(0.0, 0.0, 0.0);
        for (std::size_t k = 0; k < targets.size(); ++k)
            total += falloff.displacement(points[h], targets[k], origins[k]);
        // A vertex whose contributions cancel to exactly zero is left out of both lists, just like
        // one that no move reaches.
        if (total == zero)
            continue;
        points[h] += total;
        out.offsets.push_back(total);
        out.indices.push_back(static_cast<int>(h));
    }
    out.points = std::move(points);
    return out;
}

// points and targets are taken by value because the spread overwrites both; the caller's data
// stays usable for the next comparison.
SpreadResult spreadQuickly(std::vector<Qx3DPoint> points, std::vector<Qx3DPoint> targets,
                           const std::vector<Qx3DPoint>& origins,
                           const QxControlPointFalloff& falloff) {
    SpreadResult out;
    std::vector<int> indices;
    // targets is passed twice, first as the moves to spread and then as the list that receives the
    // offsets. The accessor returns a reference, so the vertices are moved in place, and points
    // may be moved out only after the call.
    spreadInfluence(
        static_cast<int>(points.size()), [&points](int h) -> Qx3DPoint& { return points[h]; },
        targets, origins, falloff, targets, indices);
    out.points = std::move(points);
    out.offsets = std::move(targets);
    out.indices = std::move(indices);
    return out;
}

Qx3DPoint spreadRandomUnit(std::mt19937& random) {
    std::normal_distribution<double> normal;
    // Three independent normal values give a direction with no preferred axis, which scaled box
    // coordinates would not. The fallback avoids a division by zero length.
    Qx3DPoint v(normal(random), normal(random), normal(random));
    const double length = v.length();
    return length > 0.0 ? v * (1.0 / length) : Qx3DPoint(1.0, 0.0, 0.0);
}

// Moved points in a box, some with no move, and vertices spread over the box
// with many placed just inside and just outside each moved point's region:
// on its axis near the axial end, beside it near the radius, near the far
// corner, and on the moved point itself.
void makeSpreadData(std::mt19937& random, double radius, double axisLength,
                    std::vector<Qx3DPoint>& points, std::vector<Qx3DPoint>& origins,
                    std::vector<Qx3DPoint>& targets) {
    std::uniform_real_distribution<double> box(-20.0, 20.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // This factor lies within 1e-9 of 1, so a distance multiplied by it lands closely on either
    // side of a border.
    std::uniform_real_distribution<double> near(1.0 - 1e-9, 1.0 + 1e-9);
    for (int k = 0; k < 120; ++k) {
        origins.emplace_back(box(random), box(random), box(random));
        // Every seventh move is zero, 18 of the 120. The others are between 0.1 and 3.1 long.
        targets.push_back(k % 7 == 0 ? Qx3DPoint(0.0, 0.0, 0.0)
                                     : spreadRandomUnit(random) * (0.1 + 3.0 * unit(random)));
    }
    while (points.size() < 9000)
        points.emplace_back(box(random), box(random), box(random));
    // The border points are aimed 5e-5 beyond the nominal radius and axis length, so with an axis
    // length of 0 there is still a thin region to crowd.
    const double r = radius + 5e-5;
    const double l = axisLength + 5e-5;
    for (std::size_t k = 0; k < origins.size(); ++k) {
        const Qx3DPoint& o = origins[k];
        // A zero move has no direction, and dividing by its length would give an axis that is not
        // a number.
        if (targets[k] == Qx3DPoint(0.0, 0.0, 0.0))
            continue;
        const Qx3DPoint axis = targets[k] * (1.0 / targets[k].length());
        // The cross product with a random direction is perpendicular to the axis, so adding it
        // changes the radial distance without changing the axial one.
        Qx3DPoint side = Qx3DPoint::cross(axis, spreadRandomUnit(random));
        side = side * (1.0 / side.length());
        points.push_back(o);
        // Each non-zero move adds 17 vertices: its origin and four rounds of four. With 102 such
        // moves and the 9000 spread over the box, the set has 10734 vertices. The sign alternates
        // to reach both axial ends.
        for (int s = 0; s < 4; ++s) {
            const double sign = s % 2 == 0 ? 1.0 : -1.0;
            points.push_back(o + axis * (sign * l * near(random)));
            points.push_back(o + side * (r * near(random)));
            points.push_back(o + axis * (sign * l * near(random)) + side * (r * near(random)));
            points.push_back(o +
                             spreadRandomUnit(random) * (std::sqrt(r * r + l * l) * near(random)));
        }
    }
}

void expectSameSpread(const SpreadResult& plain, const SpreadResult& quick) {
    // The indices are compared first, since offsets at the same place belong together only if the
    // lists name the same vertices. Equality is exact, without tolerance. A failed ASSERT leaves
    // only this function, so the caller goes on to the next profile pair.
    ASSERT_EQ(plain.indices, quick.indices);
    ASSERT_EQ(plain.offsets.size(), quick.offsets.size());
    for (std::size_t i = 0; i < plain.offsets.size(); ++i)
        ASSERT_EQ(plain.offsets[i], quick.offsets[i]) << "offset " << i;
    ASSERT_EQ(plain.points.size(), quick.points.size());
    for (std::size_t i = 0; i < plain.points.size(); ++i)
        ASSERT_EQ(plain.points[i], quick.points[i]) << "point " << i;
}

TEST(ControlPointFalloffSpreadTest, EqualsThePlainSumForEveryProfilePair) {
    struct Extent {
        double radius;
        double axisLength;
    };
    // A round region, a long thin one, a flat one, and one whose axis is
    // shorter than the epsilon that still counts it.
    const Extent extents[] = {{3.0, 3.0}, {0.5, 12.0}, {9.0, 0.25}, {2.0, 0.0}};
    const int profiles[] = {QxControlPointFalloff::spline, QxControlPointFalloff::quadratic,
                            QxControlPointFalloff::linear, QxControlPointFalloff::constant};
    // The fixed seed makes a failure repeatable with the same standard library. The generator runs
    // on across the extents, so each gets different data, while the 16 profile pairs of one extent
    // share theirs.
    std::mt19937 random(20261216);
    std::size_t movedEver = 0;
    for (const Extent& extent : extents) {
        std::vector<Qx3DPoint> points, origins, targets;
        makeSpreadData(random, extent.radius, extent.axisLength, points, origins, targets);
        for (const int radial : profiles)
            for (const int axial : profiles) {
                SCOPED_TRACE(::testing::Message()
                             << "radius " << extent.radius << " axis " << extent.axisLength
                             << " profiles " << radial << "/" << axial);
                const QxControlPointFalloff falloff(extent.radius, extent.axisLength, radial,
                                                    axial);
                const SpreadResult plain = spreadPlainly(points, targets, origins, falloff);
                // Two spreads that move nothing would also agree; the total checked at the end
                // rules out such an empty success.
                movedEver += plain.indices.size();
                expectSameSpread(plain, spreadQuickly(points, targets, origins, falloff));
            }
    }
    EXPECT_GT(movedEver, 10000u) << "the data must move many points";
}

TEST(ControlPointFalloffSpreadTest, PointsBeyondTheGridStillGetThePlainSum) {
    // A vertex that is not finite or lies too far out for a cell, and a move
    // too large to square, take the plain sum however odd it is.
    const QxControlPointFalloff falloff(2.0, 2.0, QxControlPointFalloff::constant,
                                        QxControlPointFalloff::constant);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Qx3DPoint> origins, targets;
    // Twelve origins stand one unit apart along x, so the vertex at (3, 0.5, 0) is near several of
    // them, while the one at y = 100 is finite but far from all.
    for (int k = 0; k < 12; ++k) {
        origins.emplace_back(k * 1.0, 0.0, 0.0);
        targets.emplace_back(0.0, 0.0, 0.5);
    }
    const std::vector<Qx3DPoint> points = {
        {nan, 0.0, 0.0}, {1e200, 0.0, 0.0}, {3.0, 0.5, 0.0}, {0.0, 100.0, 0.0}};
    const SpreadResult plain = spreadPlainly(points, targets, origins, falloff);
    const SpreadResult quick = spreadQuickly(points, targets, origins, falloff);
    ASSERT_EQ(plain.indices, quick.indices);
    ASSERT_EQ(plain.offsets.size(), quick.offsets.size());
    for (std::size_t i = 0; i < plain.offsets.size(); ++i)
        EXPECT_EQ(plain.offsets[i], quick.offsets[i]);
    // Vertex 0 is left out because its x is not a number and would compare unequal even to itself.
    // Its index and offset, if any, were covered above.
    for (std::size_t h = 1; h < points.size(); ++h)
        EXPECT_EQ(plain.points[h], quick.points[h]);

    // Moves whose squares overflow or underflow.
    for (const double size : {1e300, 1e-170}) {
        // 1e300 squared overflows to infinity and 1e-170 squared underflows to zero, so a length
        // found through squares is useless for this move. The other eleven moves stay ordinary.
        targets[3] = Qx3DPoint(size, 0.0, 0.0);
        const SpreadResult oddPlain = spreadPlainly(points, targets, origins, falloff);
        const SpreadResult oddQuick = spreadQuickly(points, targets, origins, falloff);
        EXPECT_EQ(oddPlain.indices, oddQuick.indices) << size;
        ASSERT_EQ(oddPlain.offsets.size(), oddQuick.offsets.size());
        for (std::size_t i = 0; i < oddPlain.offsets.size(); ++i)
            EXPECT_EQ(oddPlain.offsets[i], oddQuick.offsets[i]) << size;
    }
}

TEST(ControlPointFalloffSpreadTest, MeshDragStepMatchesThePlainSum) {
    // The figure's own spread on a grid mesh, as one drag step moves it.
    constexpr int side = 100;
    std::vector<Qx3DPoint> grid;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            grid.emplace_back(i * 0.1, j * 0.1, 0.01 * ((i * 7 + j * 3) % 5));
    std::vector<std::int32_t> c0, c1, c2;
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i) {
            // Each grid cell is split along the diagonal from v to v + side + 1, and both
            // triangles run round the cell in the same direction.
            const std::int32_t v = j * side + i;
            c0.insert(c0.end(), {v, v});
            c1.insert(c1.end(), {v + 1, v + side + 1});
            c2.insert(c2.end(), {v + side + 1, v + side});
        }
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, grid, c0, c1, c2);
    QxTriangleMeshFigure figure;
    figure.setShape(shape);
    // The later checks pair mesh vertex h with grid point h, which needs a mesh that has neither
    // merged nor dropped vertices.
    ASSERT_EQ(figure.getMesh()->getVertices().size(), grid.size());

    const QxControlPointFalloff falloff(0.7, 1.5, QxControlPointFalloff::spline,
                                        QxControlPointFalloff::quadratic);
    std::vector<int> indices;
    std::vector<Qx3DPoint> offsets, origins;
    for (int k = 0; k < 40; ++k) {
        // 2477 shares no factor with 10000, so the 40 steps pick 40 different vertices scattered
        // over the mesh.
        const int v = (k * 2477) % (side * side);
        indices.push_back(v);
        offsets.emplace_back(0.1 * (k % 3), 0.2, 0.5 - 0.02 * k);
        origins.push_back(grid[static_cast<std::size_t>(v)]);
    }
    // The expected result must be taken first: moveControlPoints replaces offsets and indices,
    // which go in as the 40 dragged points and come out as the full list of moved vertices.
    const SpreadResult plain = spreadPlainly(grid, offsets, origins, falloff);
    figure.moveControlPoints(offsets, indices, falloff);
    EXPECT_EQ(indices, plain.indices);
    ASSERT_EQ(offsets.size(), plain.offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i)
        ASSERT_EQ(offsets[i], plain.offsets[i]);
    const auto& vertices = figure.getMesh()->getVertices();
    for (std::size_t h = 0; h < grid.size(); ++h)
        ASSERT_EQ(Qx3DPoint(vertices[h]->x, vertices[h]->y, vertices[h]->z), plain.points[h]);
}

} // namespace
