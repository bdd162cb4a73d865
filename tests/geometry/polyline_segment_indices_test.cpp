// Segment end numbers of a point list, as the polyline writers need them.

#include "geometry/QxPolylineSegmentIndices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Vertex b is shared, so four segment ends give only three vertex records, and an end number is a
// position among these records, not among the ends.
TEST(PolylineSegmentIndices, NumbersTheEndsByVertexPositionAndKeepsTheScratchValues) {
    QxPointList list;
    const Qx3DPoint a(0, 0, 0), b(1, 0, 0), c(1, 1, 0);
    list.addSegment(Qx3DSegment(a, b), nullptr);
    list.addSegment(Qx3DSegment(b, c), nullptr);
    auto& vertices = list.getVertexRecords();
    ASSERT_EQ(vertices.size(), 3u);
    std::vector<std::uintptr_t> scratchBefore;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Distinct non-zero marks, 100, 101 and 102, reveal a scratch field that comes back
        // cleared, renumbered or swapped with another vertex's.
        vertices[i]->scratch = 100 + i;
        scratchBefore.push_back(vertices[i]->scratch);
    }
    // The numbers follow the vertex list, whatever order it keeps.
    const auto numberOf = [&](const Qx3DPoint& p) -> std::uint32_t {
        for (std::size_t i = 0; i < vertices.size(); ++i)
            if ((static_cast<const Qx3DPoint&>(*vertices[i]) - p).length() < 1e-12)
                return static_cast<std::uint32_t>(i);
        ADD_FAILURE() << "no vertex at (" << p.x << ", " << p.y << ", " << p.z << ")";
        return 0;
    };

    // One output starts longer than the two segments and the other shorter, both with stale
    // numbers, so the call has to replace the contents instead of appending or overwriting in
    // place.
    std::vector<std::uint32_t> starts{7, 7, 7}, ends{9};
    getPolylineSegmentIndices(list, starts, ends);
    EXPECT_EQ(starts, (std::vector<std::uint32_t>{numberOf(a), numberOf(b)}));
    EXPECT_EQ(ends, (std::vector<std::uint32_t>{numberOf(b), numberOf(c)}));
    for (std::size_t i = 0; i < vertices.size(); ++i)
        EXPECT_EQ(vertices[i]->scratch, scratchBefore[i]) << i;
}

} // namespace
