#pragma once
// The marching-cubes polygon table of the metaball polygonizer, generated at
// first use from the cube's corner signs.
//
// Corner c has the offsets (c & 1, (c >> 1) & 1, c >> 2). Faces: 0 x low,
// 1 x high, 2 y low, 3 y high, 4 z low, 5 z high. The case index has bit c
// set when corner c's sample is negative (outside).
//
// Every edge with corners of both signs carries one vertex. On a face with all
// four edges crossed, the fixed diagonal (corners 2-4 and 3-5 on the x faces,
// 0-5 and 2-7 on the y faces, 1-2 and 5-6 on the z faces) stays joined, which
// is the split of the cube into six tetrahedra around the diagonal 2-5; so two
// cells always agree on their shared face. Each polygon is one loop of face
// segments, wound so that its right-hand normal points to the negative
// corners. Cases 36 and 219 (only corners 2 and 5 on one side) are a tube of
// six triangles around that diagonal.

#include <array>
#include <cstdint>

struct QxMetaPolygonCase {
    // Crossed edges as corner pairs (smaller first), in vertex order.
    std::array<std::array<std::uint8_t, 2>, 12> edges{};
    std::uint8_t vertexCount = 0;
    std::uint8_t polygonCount = 0;
    std::array<std::uint8_t, 6> polygonSizes{};
    // The polygons one after the other, as positions in the vertex list.
    std::array<std::uint8_t, 18> polygonVertices{};
    // Face f is crossed when its four corners are not all of one sign.
    std::array<bool, 6> faceCrossed{};
};

class QxMetaPolygonTable {
public:
    static const QxMetaPolygonTable& get();

    const QxMetaPolygonCase& entry(int caseIndex) const {
        return cases_[static_cast<std::size_t>(caseIndex)];
    }

    // Cube constants shared by the polygonizer and the table.
    static constexpr std::array<std::array<int, 4>, 6> faceCorners{
        {{0, 2, 4, 6}, {1, 3, 5, 7}, {0, 1, 4, 5}, {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}}};
    static constexpr std::array<std::array<int, 3>, 6> faceOffsets{
        {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}}};
    static constexpr int cornerBit(int corner, int axis) { return (corner >> axis) & 1; }
    static constexpr int oppositeFace(int face) { return face ^ 1; }
    // The axis (0 x, 1 y, 2 z) along which the edge a-b runs.
    static constexpr int edgeAxis(int a, int b) {
        return (a ^ b) == 1 ? 0 : ((a ^ b) == 2 ? 1 : 2);
    }

private:
    QxMetaPolygonTable();

    std::array<QxMetaPolygonCase, 256> cases_{};
};
