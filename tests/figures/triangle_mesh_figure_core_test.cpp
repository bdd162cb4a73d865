/*
 * Exercises the triangle mesh figure: texture coordinates, materials and selection kept per
 * triangle, moves of control points, and data derived from the mesh such as normals, drawer and
 * boxes. A figure gets its mesh through setShape; the tests then edit it and read the results
 * back. The per-triangle lists are indexed by triangle number, so they have to follow the triangle
 * count. Groups and the program-wide update setting affect a figure from outside, so the tests
 * that use them detach the figure or turn the setting off at the end.
 */
#include "figures/core/QxControlPoint.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxTransforms.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Outward tetrahedron: volume 1/6.
QxTriangleMeshShape* makeTetrahedron() {
    // One corner at the origin and one on each axis. The faces are wound so that their normals
    // point out: {0, 2, 1} gives (0, 1, 0) x (1, 0, 0) = (0, 0, -1), which is down and away from
    // the body.
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                    {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
}

// Each corner gets its own numbers: entry(1) has u = 1, 2, 3 and v = 11, 12, 13. Swapped corners,
// or u taken for v, then show in the values.
std::unique_ptr<QxTriangleTexCoords> entry(float base, QxTexture* texture = nullptr) {
    auto e = std::make_unique<QxTriangleTexCoords>();
    for (int k = 0; k < 3; ++k) {
        e->u[k] = base + static_cast<float>(k);
        e->v[k] = base + 10.0f + static_cast<float>(k);
    }
    e->texture = texture;
    return e;
}

// Adds up the signed volumes of the tetrahedra between the origin and each face, which is the
// enclosed volume only for a closed mesh. In makeTetrahedron the three faces that start at the
// origin add 0 and {1, 2, 3} adds 1/6. Turning the faces round flips the sign.
double triangleMeshFigureCoreSignedVolume(const QxTriangleMesh& mesh) {
    double v = 0.0;
    for (int i = 0; i < mesh.getFaceCount(); ++i) {
        Qx3DTriangle t;
        mesh.getTriangle(i, t);
        v += Qx3DPoint::dot(
                 Qx3DPoint::cross(t.getVertex1() - t.getVertex0(), t.getVertex2() - t.getVertex0()),
                 t.getVertex0()) /
             6.0;
    }
    return v;
}

// Returns a separate list, so positions taken before an edit can still be compared after it.
std::vector<Qx3DPoint> triangleMeshFigureCorePositions(const QxTriangleMeshFigure& figure) {
    std::vector<Qx3DPoint> out;
    figure.getVertices(out);
    return out;
}

// The sizes are checked first because the loop indexes both lists by the length of a. A failed
// ASSERT leaves only this helper, and the calling test goes on. A tolerance of 0 demands equal
// coordinates.
void expectSamePositions(const std::vector<Qx3DPoint>& a, const std::vector<Qx3DPoint>& b,
                         double tolerance) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, tolerance) << i;
        EXPECT_NEAR(a[i].y, b[i].y, tolerance) << i;
        EXPECT_NEAR(a[i].z, b[i].z, tolerance) << i;
    }
}

} // namespace

TEST(TriangleMeshFigure, NewFigureDefaultsAndFirstSetShape) {
    QxTriangleMeshFigure figure;
    EXPECT_EQ(figure.getType(), 3);
    EXPECT_FLOAT_EQ(figure.smoothingAngle, 60.0f);
    EXPECT_TRUE(figure.smoothShading);
    EXPECT_EQ(figure.drawType, 0);
    EXPECT_FALSE(figure.autoDivisionForRendering);
    EXPECT_FALSE(figure.roundInward);
    EXPECT_TRUE(figure.partSelection.empty());
    EXPECT_FALSE(figure.hasTextureCoords());
    EXPECT_EQ(figure.getPartialMaterials(), nullptr);
    EXPECT_EQ(figure.peekDrawer(), nullptr);
    EXPECT_EQ(figure.getNormalCount(), 0u);

    figure.setShape(makeTetrahedron());
    // setShape itself prepares the drawer and the normals; no separate call is needed before they
    // can be read.
    EXPECT_NE(figure.peekDrawer(), nullptr);
    EXPECT_EQ(figure.getDrawer(), figure.getDrawerForMode(4, 0));
    EXPECT_EQ(figure.peekDrawer()->getMode(), 4);
    EXPECT_FALSE(figure.isTexturedDrawing());
    // Nine numbers per triangle: x, y and z for each of its three corners.
    EXPECT_EQ(figure.getNormalCount(), 9u * 4u);
    ASSERT_NE(figure.getNormals(), nullptr);
}

TEST(TriangleMeshFigure, OutOfRangeTextureAndSelectionRequestsStoreNothing) {
    QxTriangleMeshFigure figure;
    // Three triangles make 0 to 2 the valid indices, so 3 is the first one refused. Kinds run from
    // 0 to 6.
    figure.setShape(makeStrip(3));
    // Kind 7, a negative kind, triangle = count: the entry is dropped.
    const std::array<std::pair<int, int>, 3> refused = {{{7, 0}, {-1, 0}, {0, 3}}};
    for (const auto& [kind, triangle] : refused) {
        figure.setTriangleTextureCoords(entry(1.0f), triangle, kind);
        EXPECT_FALSE(figure.hasTextureCoords()) << kind << " " << triangle;
        EXPECT_EQ(figure.getTriangleTextureCoords(kind, triangle), nullptr);
    }
    EXPECT_FALSE(figure.selectTriangle(3, true));
    EXPECT_FALSE(figure.selectTriangle(-1, true));
    EXPECT_TRUE(figure.partSelection.empty());
    EXPECT_FALSE(figure.setPartialMaterial(3, nullptr));
    EXPECT_EQ(figure.getPartialMaterials(), nullptr);

    // A null entry on a kind without a list makes no list.
    figure.setTriangleTextureCoords(nullptr, 1, 2);
    EXPECT_EQ(figure.getTextureCoordsOfKind(2), nullptr);
    // The first real entry makes a list for the whole mesh at once, with null in the slots not yet
    // set. u[2] is 1 + 2 = 3.
    figure.setTriangleTextureCoords(entry(1.0f), 1, 2);
    ASSERT_NE(figure.getTextureCoordsOfKind(2), nullptr);
    EXPECT_EQ(figure.getTextureCoordsOfKind(2)->size(), 3u);
    EXPECT_EQ(figure.getTriangleTextureCoords(2, 0), nullptr);
    EXPECT_FLOAT_EQ(figure.getTriangleTextureCoords(2, 1)->u[2], 3.0f);
}

TEST(TriangleMeshFigure, SelectionGrowsFirstAndShortSelectionMeansNoParts) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeStrip(4));
    // The selection starts empty, and selecting one triangle first extends it to one bit per
    // triangle.
    EXPECT_TRUE(figure.selectTriangle(2, true));
    ASSERT_EQ(figure.partSelection.size(), 4u);
    EXPECT_EQ(figure.partSelection, (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(figure.arePartsSelected());
    EXPECT_TRUE(figure.isPartSelected(2));

    figure.partSelection = {true, true}; // fewer bits than triangles
    // A selection shorter than the mesh counts as none at all: even triangle 0, whose bit is set,
    // is reported as not selected.
    EXPECT_FALSE(figure.arePartsSelected());
    EXPECT_FALSE(figure.isPartSelected(0));
    double max[3], min[3];
    EXPECT_FALSE(figure.getSelectedBoundingBox(max, min));
    EXPECT_TRUE(figure.selectTriangle(3, true)); // grows to the count again
    // Growing keeps the two old bits and adds false ones; only then is bit 3 set.
    EXPECT_EQ(figure.partSelection, (std::vector<bool>{true, true, false, true}));

    QxGroupNode group;
    group.selectionLocked = true;
    figure.setGroup(&group);
    // The group's lock makes the call return false and leaves the bit as it was, also when the
    // request is to deselect.
    EXPECT_FALSE(figure.selectTriangle(0, false));
    EXPECT_TRUE(figure.partSelection[0]);
    // The group is declared after the figure and destroyed before it, so the figure must let go of
    // it here.
    figure.setGroup(nullptr);
}

TEST(TriangleMeshFigure, SelectedTrianglesBoxAndControlPoints) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeStrip(4));  // vertices (i, 0|1, 0), i = 0..3
    figure.selectTriangle(2, true); // corners 2, 4, 3: x 1..2
    double max[3], min[3];
    ASSERT_TRUE(figure.getSelectedBoundingBox(max, min));
    EXPECT_DOUBLE_EQ(max[0], 2.0);
    EXPECT_DOUBLE_EQ(min[0], 1.0);
    EXPECT_DOUBLE_EQ(max[1], 1.0);
    EXPECT_DOUBLE_EQ(min[1], 0.0);

    std::vector<QxControlPoint*> points;
    // The control points are handed over to the caller, who has to delete them. Corners 2, 3 and 4
    // are expected once each and in rising order.
    ASSERT_TRUE(figure.getSelectedControlPoints(points, false));
    std::vector<int> indices;
    for (QxControlPoint* p : points)
        indices.push_back(p->getIndex());
    EXPECT_EQ(indices.size(), 3u);
    EXPECT_TRUE(std::is_sorted(indices.begin(), indices.end()));
    for (QxControlPoint* p : points)
        delete p;

    points.clear();
    // This call gives a point for each mesh vertex and marks those that belong to selected
    // triangles, so three of them count as selected.
    figure.getControlPoints(points);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(figure.getMesh()->getVertexCount()));
    int selectedCount = 0;
    for (QxControlPoint* p : points) {
        selectedCount += p->isSelected() ? 1 : 0;
        delete p;
    }
    EXPECT_EQ(selectedCount, 3);
}

TEST(TriangleMeshFigure, RemoveTextureKeepsOrReleasesTheList) {
    // Declared before the figure, so the textures outlive the bare pointers that its entries hold.
    QxTexture texA, texB;
    QxTriangleMeshFigure figure;
    figure.setShape(makeStrip(3));
    // Kind 0: an empty slot; kind 1: every slot filled.
    figure.setTriangleTextureCoords(entry(0.0f, &texA), 0, 0);
    figure.setTriangleTextureCoords(entry(0.0f, &texB), 1, 0);
    for (int t = 0; t < 3; ++t)
        figure.setTriangleTextureCoords(entry(0.0f, &texA), t, 1);
    // Bit k of the mask stands for kind k: texA is used in kinds 0 and 1, texB in kind 0 only.
    EXPECT_EQ(figure.getTextureUseMask(&texA), 0b11);
    EXPECT_EQ(figure.getTextureUseMask(&texB), 0b01);
    // Null asks about any texture here, and in removeTexture below it removes the entries of all
    // textures.
    EXPECT_TRUE(figure.usesTexture(nullptr));

    figure.removeTexture(&texB); // kind 0 keeps its texA entry
    ASSERT_NE(figure.getTextureCoordsOfKind(0), nullptr);
    EXPECT_NE(figure.getTriangleTextureCoords(0, 0), nullptr);
    EXPECT_EQ(figure.getTriangleTextureCoords(0, 1), nullptr);

    // A list is released only when this very call empties every slot. Kind 1 had three texA
    // entries and goes. In kind 0 slots 1 and 2 were already empty, so the list stays, holding
    // only nulls.
    figure.removeTexture(nullptr);
    EXPECT_NE(figure.getTextureCoordsOfKind(0), nullptr); // had an empty slot: kept, emptied
    EXPECT_EQ(figure.getTriangleTextureCoords(0, 0), nullptr);
    EXPECT_EQ(figure.getTextureCoordsOfKind(1), nullptr); // every slot removed: released
    EXPECT_FALSE(figure.usesTexture(nullptr));
}

TEST(TriangleMeshFigure, ReplaceMaterialClearsOnlyTheOldSlots) {
    QxMaterial oldMaterial, other, replacement;
    QxTriangleMeshFigure figure;
    figure.setShape(makeStrip(3));
    figure.setMaterial(&oldMaterial);
    figure.setPartialMaterial(0, &oldMaterial);
    figure.setPartialMaterial(1, &other);
    figure.setPartialMaterial(2, &oldMaterial);
    EXPECT_TRUE(figure.usesMaterial(&other));

    // Only the figure's main material takes the replacement. Partial slots that held the old
    // material become null, and the slot with another material is left alone.
    EXPECT_EQ(figure.replaceMaterial(&oldMaterial, &replacement), &oldMaterial);
    EXPECT_EQ(figure.getMaterial(), &replacement);
    ASSERT_NE(figure.getPartialMaterials(), nullptr);
    EXPECT_EQ(*figure.getPartialMaterials(), (std::vector<QxMaterial*>{nullptr, &other, nullptr}));
    EXPECT_FALSE(figure.usesMaterial(&oldMaterial));

    // Slots that were already empty never held it: the list stays.
    figure.replaceMaterial(&other, &replacement);
    ASSERT_NE(figure.getPartialMaterials(), nullptr);

    QxTriangleMeshFigure uniform;
    uniform.setShape(makeStrip(2));
    uniform.setPartialMaterial(0, &other);
    uniform.setPartialMaterial(1, &other);
    // The partial slots are searched even though this material is not the figure's main one.
    uniform.replaceMaterial(&other, &replacement);
    EXPECT_EQ(uniform.getPartialMaterials(), nullptr); // every slot held the old one
}

TEST(TriangleMeshFigure, ReverseOnceNegatesVolumeTwiceRestores) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeTetrahedron());
    // Entries of the first and the last kind, on different triangles, so a list that reverse
    // leaves out shows up.
    figure.setTriangleTextureCoords(entry(1.0f), 3, 0);
    figure.setTriangleTextureCoords(entry(5.0f), 0, 6);
    QxTriangleMesh& mesh = *figure.getMesh();

    std::vector<std::int32_t> c0, c1, c2;
    mesh.getFaceCorners(c0, c1, c2);
    const double volume = triangleMeshFigureCoreSignedVolume(mesh);
    const int vertices = mesh.getVertexCount(), edges = mesh.getEdgeCount();

    // Reversing swaps the first two corners of each face, which turns the normal round and negates
    // the volume. Vertices and edges keep their number.
    figure.reverse();
    EXPECT_NEAR(triangleMeshFigureCoreSignedVolume(mesh), -volume, 1e-12);
    EXPECT_EQ(mesh.getVertexCount(), vertices);
    EXPECT_EQ(mesh.getEdgeCount(), edges);
    EXPECT_EQ(mesh.getFaceCount(), 4);
    std::vector<std::int32_t> r0, r1, r2;
    mesh.getFaceCorners(r0, r1, r2);
    EXPECT_EQ(r0, c1); // (a, b, c) becomes (b, a, c)
    EXPECT_EQ(r1, c0);
    EXPECT_EQ(r2, c2);
    // The texture corners must be swapped along with the face corners. u was 1, 2, 3 and v was 11,
    // 12, 13, so u[0] is now 2 and v[1] is 11, and each corner keeps its place in the texture.
    EXPECT_FLOAT_EQ(figure.getTriangleTextureCoords(0, 3)->u[0], 2.0f);
    EXPECT_FLOAT_EQ(figure.getTriangleTextureCoords(0, 3)->v[1], 11.0f);
    EXPECT_EQ(figure.getNormalCount(), 36u);

    // The swap is its own inverse, so a second call brings back the corner order, the volume and
    // the texture values.
    figure.reverse();
    mesh.getFaceCorners(r0, r1, r2);
    EXPECT_EQ(r0, c0);
    EXPECT_EQ(r1, c1);
    EXPECT_EQ(r2, c2);
    EXPECT_NEAR(triangleMeshFigureCoreSignedVolume(mesh), volume, 1e-12);
    const QxTriangleTexCoords* e = figure.getTriangleTextureCoords(6, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(e->u[k], 5.0f + k);
        EXPECT_FLOAT_EQ(e->v[k], 15.0f + k);
    }
}

TEST(TriangleMeshFigure, TransformWithUndoRecordsAnExactMove) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeTetrahedron());
    const std::vector<Qx3DPoint> before = triangleMeshFigureCorePositions(figure);
    Qx3DTMatrix r, t;
    makeRotationMatrix(r, 0.3, -0.7, 1.1);
    makeTranslationMatrix(t, 2.0, -1.0, 0.5);
    // t * r rotates first and translates afterwards, so the rotation leaves the corner at the
    // origin alone and it lands on (2, -1, 0.5). The caller owns the returned record.
    std::unique_ptr<QxUndoRecord> record(figure.transformWithUndo(t * r));
    ASSERT_NE(record, nullptr);
    std::u16string name;
    record->getName(name);
    EXPECT_EQ(name, u"制御点の移動");
    const std::vector<Qx3DPoint> after = triangleMeshFigureCorePositions(figure);
    EXPECT_NEAR(after[0].x, 2.0, 1e-12); // the origin goes to the translation

    ASSERT_TRUE(record->undo());
    expectSamePositions(triangleMeshFigureCorePositions(figure), before, 1e-12);
    ASSERT_TRUE(record->redo());
    expectSamePositions(triangleMeshFigureCorePositions(figure), after, 1e-12);
}

namespace {

// Linear falloff: full offset at the origin, nothing beyond the radius.
class LinearFalloff : public QxInfluenceFunction {
public:
    explicit LinearFalloff(double r) : radius(r) {}
    Qx3DPoint displacement(const Qx3DPoint& position, const Qx3DPoint& offset,
                           const Qx3DPoint& origin) const override {
        const double d = (position - origin).length();
        // With radius 2.5 a point at distance 1 gets weight 0.6 and one at distance 2 gets 0.2.
        // Taking the zero branch at d >= radius also keeps a radius of 0 out of the division.
        const double w = d >= radius ? 0.0 : 1.0 - d / radius;
        return Qx3DPoint(offset.x * w, offset.y * w, offset.z * w);
    }
    double radius;
};

} // namespace

TEST(TriangleMeshFigure, MoveWithFalloffRewritesTheListsForAnExactUnmove) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeStrip(6)); // vertices along x = 0..4
    const std::vector<Qx3DPoint> before = triangleMeshFigureCorePositions(figure);
    std::vector<Qx3DPoint> offsets = {{0, 0, 1}};
    std::vector<int> indices = {0};
    // The lists go in with one vertex and come back rewritten, with the vertices that moved and
    // the offset each really got. unmoveControlPoints needs these lists: the original ones would
    // put back vertex 0 alone.
    figure.moveControlPoints(offsets, indices, LinearFalloff(2.5));

    ASSERT_EQ(offsets.size(), indices.size());
    EXPECT_GT(indices.size(), 1u);            // the falloff reached neighbours
    EXPECT_LT(indices.size(), before.size()); // but not the far end
    const std::vector<Qx3DPoint> after = triangleMeshFigureCorePositions(figure);
    // Vertex 0 is the centre of the falloff and gets the full offset. The strip lies in z = 0, so
    // a new z equals the listed offset.
    EXPECT_DOUBLE_EQ(after[0].z, 1.0);
    for (std::size_t i = 0; i < indices.size(); ++i)
        EXPECT_DOUBLE_EQ(after[static_cast<std::size_t>(indices[i])].z, offsets[i].z);

    figure.unmoveControlPoints(offsets, indices);
    expectSamePositions(triangleMeshFigureCorePositions(figure), before, 1e-15);
}

TEST(TriangleMeshFigure, ControlPointMovesWithBadListsMoveNothing) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeTetrahedron());
    const std::vector<Qx3DPoint> before = triangleMeshFigureCorePositions(figure);
    const Qx3DPoint d(1, 1, 1);
    const std::vector<std::pair<std::vector<Qx3DPoint>, std::vector<int>>> cases = {
        {{d, d}, {0}},    // lengths differ
        {{d, d}, {0, 4}}, // index = vertex count
        {{d}, {-1}},      // negative index
    };
    for (const auto& [offsets, indices] : cases) {
        // A list has to be checked as a whole before the first point moves. In {0, 4} index 0 is
        // valid, and moving it before 4 is found out of range would leave half a move, which the
        // tolerance of 0 catches.
        figure.offsetControlPoints(offsets, indices, true);
        figure.unmoveControlPoints(offsets, indices);
        expectSamePositions(triangleMeshFigureCorePositions(figure), before, 0.0);
    }
    // Index 3 is the last vertex, so a good list at the edge of the range still moves its point.
    figure.offsetControlPoints({d}, {3}, true);
    EXPECT_DOUBLE_EQ(triangleMeshFigureCorePositions(figure)[3].z, before[3].z + 1.0);
}

TEST(TriangleMeshFigure, ChangeBracketFollowsTheSetting) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeTetrahedron());
    // With the normals gone, their return shows that a refresh has taken place.
    figure.freeNormals();

    // Setting off: beginChange does nothing and every edit refreshes at once.
    setDrawFigureUpdateAfterMoving(false);
    figure.beginChange();
    EXPECT_FALSE(figure.isInChange());
    figure.offsetControlPoints({{0, 0, 1}}, {3}, true);
    EXPECT_EQ(figure.getNormalCount(), 36u);

    setDrawFigureUpdateAfterMoving(true);
    figure.beginChange();
    EXPECT_TRUE(figure.isInChange());
    figure.freeNormals();
    // Inside the bracket an edit moves the points but leaves the normals missing; endChange then
    // does the refresh once.
    figure.offsetControlPoints({{0, 0, 1}}, {3}, true);
    EXPECT_EQ(figure.getNormalCount(), 0u);
    figure.endChange();
    EXPECT_FALSE(figure.isInChange());
    EXPECT_EQ(figure.getNormalCount(), 36u);
    double max[3], min[3];
    figure.getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
    // The top corner started at z = 1 and was raised by 1 twice, so the move made inside the
    // bracket is in the box too.
    EXPECT_DOUBLE_EQ(max[2], 3.0);
    // The setting also applies to figures in other tests, so it must not stay on.
    setDrawFigureUpdateAfterMoving(false);
}

TEST(TriangleMeshFigure, CopiesAreDeepAndResizeKeepsListsAligned) {
    QxMaterial m;
    QxTriangleMeshFigure figure;
    figure.setShape(makeStrip(3));
    figure.smoothingAngle = 30.0f;
    figure.roundInward = true;
    figure.drawType = 3;
    figure.selectTriangle(1, true);
    figure.setTriangleTextureCoords(entry(2.0f), 2, 4);
    figure.setPartialMaterial(0, &m);

    std::unique_ptr<QxModelFigure> copy(figure.clone());
    // A cast to a reference throws if clone returns another type, so the test stops instead of
    // going on with a null pointer.
    auto& c = dynamic_cast<QxTriangleMeshFigure&>(*copy);
    EXPECT_FLOAT_EQ(c.smoothingAngle, 30.0f);
    EXPECT_TRUE(c.roundInward);
    EXPECT_EQ(c.drawType, 3);
    EXPECT_EQ(c.partSelection, figure.partSelection);
    ASSERT_NE(c.getTriangleTextureCoords(4, 2), nullptr);
    // The texture entries are copied, hence the different address, while the material is shared:
    // both figures point at the same m.
    EXPECT_NE(c.getTriangleTextureCoords(4, 2), figure.getTriangleTextureCoords(4, 2));
    EXPECT_EQ(c.getTrianglePartialMaterial(0), &m);
    EXPECT_EQ(c.getNormalCount(), 27u);
    EXPECT_NE(c.getMesh(), figure.getMesh());

    // Growing adds empty slots at the end, and shrinking cuts from the end, so the remaining slots
    // keep their triangle. At 0 the lists are released and not kept as empty ones.
    figure.resizeTriangleData(5);
    EXPECT_EQ(figure.getTextureCoordsOfKind(4)->size(), 5u);
    EXPECT_EQ(figure.getPartialMaterials()->size(), 5u);
    EXPECT_EQ(figure.partSelection, (std::vector<bool>{false, true, false, false, false}));
    figure.resizeTriangleData(2);
    EXPECT_EQ(figure.getTextureCoordsOfKind(4)->size(), 2u);
    figure.resizeTriangleData(0);
    EXPECT_EQ(figure.getTextureCoordsOfKind(4), nullptr);
    EXPECT_EQ(figure.getPartialMaterials(), nullptr);
}

TEST(TriangleMeshFigure, WorldBoxCacheOnlyWithAGroupAndAbsentBoxIsEmpty) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeTetrahedron());
    float max[3], min[3];
    // The call returns false without a cache but still fills both arrays with the empty box, so
    // max and min are set in either case.
    EXPECT_FALSE(figure.getCachedWorldBoundingBox(max, min));
    EXPECT_EQ(max[0], static_cast<float>(-emptyBoxValue));
    EXPECT_EQ(min[2], static_cast<float>(emptyBoxValue));
    figure.getWorldBoundingBox(max, min); // no cache: the empty box, no crash
    EXPECT_EQ(max[1], static_cast<float>(-emptyBoxValue));

    figure.updateWorldRenderBox();
    EXPECT_EQ(figure.getWorldBoxCache(), nullptr);

    QxGroupNode group;
    figure.setGroup(&group);
    // With a group the figure keeps a cached box; the tetrahedron spans 0 to 1 on x. releaseCache
    // removes the cache again.
    figure.updateWorldRenderBox();
    ASSERT_NE(figure.getWorldBoxCache(), nullptr);
    ASSERT_TRUE(figure.getCachedWorldBoundingBox(max, min));
    EXPECT_FLOAT_EQ(max[0], 1.0f);
    EXPECT_FLOAT_EQ(min[0], 0.0f);
    figure.releaseCache();
    EXPECT_EQ(figure.getWorldBoxCache(), nullptr);
    figure.setGroup(nullptr);
}

TEST(TriangleMeshFigure, SelectedPartsCentreIsTheRimOfTheSelection) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeStrip(4));
    Qx3DPoint centre(9, 9, 9);
    EXPECT_FALSE(figure.getSelectedPartsCentre(centre)); // nothing selected
    for (int t = 0; t < 4; ++t)
        figure.selectTriangle(t, true);
    EXPECT_FALSE(figure.getSelectedPartsCentre(centre)); // no rim inside the mesh
    // Only an edge between a selected and an unselected triangle belongs to the rim; the strip's
    // open border does not. Dropping triangle 3 leaves one such edge, and the centre is its
    // midpoint: (1 + 2) / 2 = 1.5 and (1 + 0) / 2 = 0.5.
    figure.selectTriangle(3, false);
    // The rim is the edge between triangles 2 and 3: (1, 1, 0) to (2, 0, 0).
    ASSERT_TRUE(figure.getSelectedPartsCentre(centre));
    EXPECT_DOUBLE_EQ(centre.x, 1.5);
    EXPECT_DOUBLE_EQ(centre.y, 0.5);
    EXPECT_DOUBLE_EQ(centre.z, 0.0);
    // Selecting the figure as a whole rules out selecting parts, so the call that has just
    // succeeded now fails.
    figure.select(true);
    EXPECT_FALSE(figure.getSelectedPartsCentre(centre));
    EXPECT_FALSE(figure.canSelectParts());
}

TEST(TriangleMeshFigure, CutByLinesBesideTheMeshRecordsNothing) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeTetrahedron());
    // Two view lines (near, far) well away from the mesh's box.
    const std::vector<Qx3DPoint> lines = {{5, 5, 10}, {5, 5, -10}, {6, 5, 10}, {6, 5, -10}};
    // The lines run at x = 5 and 6 with y = 5, while the mesh reaches from 0 to 1. A cut that
    // changes nothing returns null in place of an undo record and adds no triangle numbers.
    std::vector<int> added;
    EXPECT_EQ(figure.cutByLine(added, 0, lines, false, nullptr, nullptr), nullptr);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(figure.getTriangleCount(), 4);
}
