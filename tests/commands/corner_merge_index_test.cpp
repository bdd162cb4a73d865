// The subdivision road's hash-grid merge gives, corner by corner, the vertex
// addBuilderVertex gives through QxMeshBuilder: on flat sides, near-ties
// inside the tolerance, corners exactly at its bounds and non-finite or far
// coordinates.

#include "commands/QxAddFigureRoads.h"
#include "commands/QxCornerMergeIndex.h"
#include "geometry/QxMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Both merges over the same corners: the index lists and vertex lists agree.
void expectSameMerge(const std::vector<Qx3DPoint>& corners) {
    std::vector<Qx3DPoint> builderVertices;
    QxMeshBuilder builder;
    std::vector<Qx3DPoint> gridVertices;
    QxCornerMergeIndex grid(subdivisionMergeTolerance);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const int expected = addBuilderVertex(builderVertices, corners[i], builder);
        const int got = grid.addVertex(gridVertices, corners[i]);
        ASSERT_EQ(got, expected) << "corner " << i;
    }
    EXPECT_EQ(gridVertices.size(), builderVertices.size());
}

TEST(CornerMergeIndexTest, AgreesWithTheBuilderOnFlatSidesAndClusters) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> jitter(-6e-05, 6e-05);
    std::vector<Qx3DPoint> corners;
    // A flat grid (one key shared by a whole side) with every node met
    // several times, slightly off.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j)
                corners.emplace_back(i * 0.1 + (round ? jitter(random) : 0.0),
                                     j * 0.1 + (round ? jitter(random) : 0.0), 2.0);
    // Clusters whose members lie within the tolerance of several others.
    for (int k = 0; k < 200; ++k) {
        const Qx3DPoint centre(unit(random), unit(random), unit(random));
        for (int m = 0; m < 4; ++m)
            corners.emplace_back(centre.x + jitter(random), centre.y + jitter(random),
                                 centre.z + jitter(random));
    }
    // Exactly at the tolerance's bounds, ties on the walked axis, signed zeros.
    corners.emplace_back(5.0, 5.0, 5.0);
    corners.emplace_back(5.0 + subdivisionMergeTolerance, 5.0, 5.0);
    corners.emplace_back(5.0 - subdivisionMergeTolerance, 5.0, 5.0);
    corners.emplace_back(5.0, 5.0 + 4e-05, 5.0);
    corners.emplace_back(5.0, 5.0 - 4e-05, 5.0 + 4e-05);
    corners.emplace_back(0.0, 0.0, -0.0);
    corners.emplace_back(-0.0, 0.0, 0.0);
    // Far out and not finite: never joined by anything but an equal point.
    corners.emplace_back(1e13, 1e13, 1e13);
    corners.emplace_back(1e13, 1e13, 1e13);
    corners.emplace_back(std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0);
    corners.emplace_back(std::numeric_limits<double>::infinity(), 0.0, 0.0);
    corners.emplace_back(std::numeric_limits<double>::infinity(), 0.0, 0.0);
    expectSameMerge(corners);
}

TEST(CornerMergeIndexTest, AgreesWithTheBuilderWhileTheLongestAxisChanges) {
    // The walked axis follows the extents as they grow: x, then y, then z.
    std::vector<Qx3DPoint> corners = {{0, 0, 0}, {3, 0, 0}, {3, 5, 0}, {3, 5, 9}};
    for (const double step : {0.0, 2e-05, 4e-05, 5e-05, 6e-05}) {
        corners.emplace_back(step, 3e-05, -3e-05);
        corners.emplace_back(-step, -3e-05, 3e-05);
        corners.emplace_back(3 + step, 5 - step, 9);
    }
    expectSameMerge(corners);
}

} // namespace
