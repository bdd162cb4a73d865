// The regular polyhedron generator: fitting, resting orientation and both
// roads for every kind.

#include "commands/solids/QxRegularPolyhedronGeometry.h"
#include "solid_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace solid_test;

// The sizes describe the box the solid is fitted into, not the span it ends up with, as the cases
// below show.
QxRegularPolyhedronValues polyhedronValues(QxPolyhedronKind kind, float sx = 20, float sy = 20, float sz = 20)
{
    QxRegularPolyhedronValues v;
    v.kind = kind;
    v.sizeX = sx;
    v.sizeY = sy;
    v.sizeZ = sz;
    return v;
}

// Gives the extent along each axis. The limits start far outside the range of the data so that the
// first point replaces them; an empty list would leave a meaningless negative span.
Qx3DPoint polyhedronSpan(const std::vector<Qx3DPoint>& points)
{
    Qx3DPoint low(1e300, 1e300, 1e300), high(-1e300, -1e300, -1e300);
    for (const Qx3DPoint& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    return high - low;
}

// The first two corners of the first face are neighbours, so their distance is an edge. One is
// enough, since all edges of a regular solid are equal.
double polyhedronFirstEdge(const QxIndexedFaces& f)
{
    return (f.vertices[f.indices[1]] - f.vertices[f.indices[0]]).length();
}

TEST(RegularPolyhedronGeometryTest, EdgesAndSpansOfTwentyCubedBox)
{
    // One scale is used for all axes, so each solid touches the box on at least one axis and
    // exceeds it on none. The tetrahedron is held by y: edge 20 gives 20 * 0.866025 = 17.320508 in
    // x and 20 * 0.816497 = 16.329932 in z. The dodecahedron's z span is the distance between two
    // opposite faces, as it rests on a face.
    const struct {
        QxPolyhedronKind kind;
        double edge;
        Qx3DPoint span;
    } cases[] = {
        {QxPolyhedronKind::tetrahedron, 20.0, {17.320508, 20, 16.329932}},
        {QxPolyhedronKind::cube, 20.0, {20, 20, 20}},
        {QxPolyhedronKind::octahedron, 14.142136, {14.142136, 14.142136, 20}},
        {QxPolyhedronKind::dodecahedron, 7.265425, {20, 19.02113, 16.18034}},
        {QxPolyhedronKind::icosahedron, 12.36068, {20, 20, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const QxIndexedFaces f = makeRegularPolyhedronFaces(polyhedronValues(c.kind), identity());
        EXPECT_NEAR(polyhedronFirstEdge(f), c.edge, 1e-4);
        expectNear(polyhedronSpan(f.vertices), c.span, 1e-4);
    }
}

TEST(RegularPolyhedronGeometryTest, TetrahedronCentredByItsBox)
{
    const QxIndexedFaces f = makeRegularPolyhedronFaces(polyhedronValues(QxPolyhedronKind::tetrahedron), identity());
    // The box is centred, not the centroid: x runs from -8.660254 to 8.660254 and z from -8.164966
    // to 8.164966. The top vertex therefore stands over x = -2.886751, the mean of the three base
    // vertices. Centring by the centroid would put it over x = 0 and the base at z = -4.082483.
    const Qx3DPoint expected[] = {{8.660254, 0, -8.164966}, {-8.660254, -10, -8.164966},
                                  {-8.660254, 10, -8.164966}, {-2.886751, 0, 8.164966}};
    for (int k = 0; k < 4; ++k) {
        expectNear(f.vertices[k], expected[k]);
    }
}

TEST(RegularPolyhedronGeometryTest, UnequalSizesKeepTheShape)
{
    const QxIndexedFaces a = makeRegularPolyhedronFaces(polyhedronValues(QxPolyhedronKind::cube), identity());
    // The tightest side sets the scale, so the extra room in x neither stretches the cube nor
    // moves it.
    const QxIndexedFaces b = makeRegularPolyhedronFaces(polyhedronValues(QxPolyhedronKind::cube, 40, 20, 20), identity());
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t k = 0; k < a.vertices.size(); ++k) {
        expectNear(a.vertices[k], b.vertices[k], 1e-12);
    }
}

TEST(RegularPolyhedronGeometryTest, DodecahedronOnBothRoads)
{
    const auto v = polyhedronValues(QxPolyhedronKind::dodecahedron);
    const QxIndexedFaces f = makeRegularPolyhedronFaces(v, identity());
    EXPECT_EQ(countFaces(f, 5), 12);
    EXPECT_EQ(f.counts.size(), 12u);
    const MeshCounts mesh = realMeshCounts(makeRegularPolyhedronTriangles(v, identity()));
    // Each pentagon gives 3 triangles, 12 * 3 = 36. The vertex count stays at 20, which shows that
    // no centre point is added to a face.
    EXPECT_EQ(mesh.faces, 36);
    EXPECT_EQ(mesh.vertices, 20);
    const MeshCounts cube = realMeshCounts(makeRegularPolyhedronTriangles(polyhedronValues(QxPolyhedronKind::cube), identity()));
    EXPECT_EQ(cube.faces, 12);
    EXPECT_EQ(cube.vertices, 8);
}

TEST(RegularPolyhedronGeometryTest, EveryKindAndRoadFacesOutwards)
{
    const Qx3DTMatrix m = placement({2, -4, 6}, 20, 40, 60);
    // The loop relies on the kinds having the values 0 to 4 without gaps.
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        const auto v = polyhedronValues(static_cast<QxPolyhedronKind>(kind), 10, 12, 14);
        const QxIndexedFaces f = makeRegularPolyhedronFaces(v, m);
        Qx3DPoint centroid;
        for (const Qx3DPoint& p : f.vertices) {
            // The mean of the vertices lies strictly inside a convex solid, wherever the matrix
            // puts it. The sum needs a default Qx3DPoint to be the origin.
            centroid += p * (1.0 / static_cast<double>(f.vertices.size()));
        }
        expectClosedOutwards(f);
        expectFacesAwayFrom(f, centroid);
        const QxIndexedFaces mesh = mergeTriangles(makeRegularPolyhedronTriangles(v, m));
        expectClosedOutwards(mesh);
        expectFacesAwayFrom(mesh, centroid);
    }
}

TEST(RegularPolyhedronGeometryTest, UndoNamesByKind)
{
    // Listed in the order of the enum values, by face count 4, 6, 8, 12, 20. Reordering
    // QxPolyhedronKind would pair kinds with the wrong names.
    const std::u16string names[] = {u"正4面体の追加", u"正6面体の追加", u"正8面体の追加", u"正12面体の追加",
                                    u"正20面体の追加"};
    for (int kind = 0; kind < 5; ++kind) {
        EXPECT_EQ(regularPolyhedronUndoName(static_cast<QxPolyhedronKind>(kind)), names[kind]);
    }
}

}  // namespace
