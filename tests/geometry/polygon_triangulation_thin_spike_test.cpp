// Simple outlines with thin spikes, outward and inward, whose base corners lie
// closer to each other than any snapping distance would allow: every corner
// keeps its segments and the fill is the polygon itself (n - 2 triangles of
// its area), with and without the far frame.

#include "geometry/QxPolygonTriangulation.h"

#include "planar_mesh_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace planar_mesh;

struct SpikeCase {
    double width;   // of each spike's base, as a fraction of the outline's extent
    bool inward;    // notches into the square instead of spikes out of it
    bool diagonal;  // the outline turned by 30 degrees, so that no side is axis-parallel
};

void PrintTo(const SpikeCase& c, std::ostream* out) {
    *out << c.width << (c.inward ? " inward" : " outward") << (c.diagonal ? " turned" : "");
}

// A 100 x 100 square with spikes 25 ... 115 long (or notches 25 ... 85 deep)
// standing on its bottom and top sides, on bases `base` wide.
std::vector<Qx2DVector> spikedSquare(double base, bool inward) {
    const double lengths[] = {25.0, 115.0, 60.0};
    const double places[] = {20.0, 50.0, 80.0};
    std::vector<Qx2DVector> loop = {{0.0, 0.0}};
    for (int k = 0; k < 3; ++k) {
        const double depth = inward ? std::min(lengths[k], 85.0) : -lengths[k];
        loop.emplace_back(places[k] - 0.5 * base, 0.0);
        loop.emplace_back(places[k], depth);
        loop.emplace_back(places[k] + 0.5 * base, 0.0);
    }
    loop.emplace_back(100.0, 0.0);
    loop.emplace_back(100.0, 100.0);
    for (int k = 2; k >= 0; --k) {
        const double x = places[k] + 7.0;
        const double depth = inward ? 100.0 - std::min(lengths[k], 85.0) : 100.0 + lengths[k];
        loop.emplace_back(x + 0.5 * base, 100.0);
        loop.emplace_back(x, depth);
        loop.emplace_back(x - 0.5 * base, 100.0);
    }
    loop.emplace_back(0.0, 100.0);
    return loop;
}

class ThinSpikes : public ::testing::TestWithParam<SpikeCase> {};

TEST_P(ThinSpikes, FillTheWholeOutlineWithNMinusTwoTriangles) {
    const SpikeCase& c = GetParam();
    // Outward spikes make the extent 330, notches leave it at 100.
    const double extent = c.inward ? 100.0 : 330.0;
    std::vector<Qx2DVector> loop = spikedSquare(c.width * extent, c.inward);
    if (c.diagonal) {
        const double ca = std::cos(0.5235987755982988);
        const double sa = std::sin(0.5235987755982988);
        for (Qx2DVector& p : loop) {
            p = Qx2DVector(ca * p.x - sa * p.y + 3.0, sa * p.x + ca * p.y - 7.0);
        }
    }
    PolygonInput in;
    in.addLoop(loop);
    const int n = static_cast<int>(loop.size());
    const double area = std::fabs(polygonArea(loop));
    for (bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "with frame" : "without frame");
        QxMeshTopology2D t;
        ASSERT_TRUE(in.run(t, true, frame));
        EXPECT_TRUE(isConsistent(t));
        EXPECT_EQ(t.faceCount, n - 2);
        EXPECT_NEAR(totalArea(t), area, 1e-9 * area);
        int segmentHalfEdges = 0;
        for (const QxMeshEdge* e = t.firstEdge; e != nullptr; e = e->listNext) {
            segmentHalfEdges += e->mark >= 0 ? 1 : 0;
        }
        EXPECT_EQ(segmentHalfEdges, n); // the outline's sides, each once on the boundary
    }
}

std::vector<SpikeCase> spikeCases() {
    std::vector<SpikeCase> cases;
    for (double width : {1e-9, 1e-8, 1e-7, 1e-6, 6e-6, 1e-5, 1e-4, 1e-3}) {
        for (bool inward : {false, true}) {
            for (bool diagonal : {false, true}) {
                cases.push_back({width, inward, diagonal});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Widths, ThinSpikes, ::testing::ValuesIn(spikeCases()),
                         [](const ::testing::TestParamInfo<SpikeCase>& info) {
                             std::string name = std::to_string(info.index) + "_";
                             name += info.param.inward ? "Inward" : "Outward";
                             name += info.param.diagonal ? "Turned" : "Straight";
                             return name;
                         });

// The outline of the report: a 100 x 100 square with six spikes 25 ... 115
// long on bases 0.002 wide (22 corners).
TEST(ThinSpikeOutline, TheReportedSquareGivesTwentyTriangles) {
    std::vector<Qx2DVector> loop = {{0, 0}};
    const double lengths[] = {25.0, 70.0, 115.0};
    for (int k = 0; k < 3; ++k) {
        const double x = 20.0 + 30.0 * k;
        loop.insert(loop.end(), {{x - 0.001, 0.0}, {x, -lengths[k]}, {x + 0.001, 0.0}});
    }
    loop.push_back({100, 0});
    loop.push_back({100, 100});
    for (int k = 0; k < 3; ++k) {
        const double x = 85.0 - 30.0 * k;
        loop.insert(loop.end(), {{x + 0.001, 100.0}, {x, 100.0 + lengths[k]}, {x - 0.001, 100.0}});
    }
    loop.push_back({0, 100});
    ASSERT_EQ(loop.size(), 22u);
    PolygonInput in;
    in.addLoop(loop);
    QxMeshTopology2D t;
    ASSERT_TRUE(in.run(t, true, false));
    EXPECT_EQ(t.faceCount, 20);
    EXPECT_NEAR(totalArea(t), std::fabs(polygonArea(loop)), 1e-9 * 10000.0);
}

} // namespace
