// The subdivision-surface figure: defaults, cache rebuilds and their guard,
// control points, mirror plane, selection, materials, textures, copies and
// the records of the figure.

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxControlPoint.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxInfluenceFunction.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"
#include "subdivision/QxSDivSurfaceAttributeUndoRecord.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceCompoundUndoRecord.h"
#include "subdivision/QxSDivSurfaceDrawer.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/figures/shown_texture_kind.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

using namespace sdivfig;

namespace {

// Control points handed out by the figure, deleted with the list.
struct PointList {
    // The figure hands its control points out as raw pointers that the receiver must delete. Tests
    // declare the list after the figure, so the points go before the figure whose positions they
    // refer to.
    ~PointList() {
        for (QxControlPoint* p : points)
            delete p;
    }
    std::vector<QxControlPoint*> points;
};

// Maps texture kind `kind` of control face `face` with the texture.
void mapTexture(QxSDivSurfaceFigure& figure, int face, int kind, const QxTexture* texture) {
    // Neither the face number nor the kind is checked here, so callers must pass a valid face and
    // a kind from 0 to 6.
    QxSDivFace* f = figure.controlMesh()->faces[static_cast<std::size_t>(face)];
    if (!f->texCoords)
        f->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
    // The coordinates are sized to the corners of this face and name the texture by its
    // identifier, not by a pointer. The coordinate values do not matter to the tests; they look at
    // which texture a face carries.
    auto t = std::make_unique<QxTexCoords>(f->cornerCount);
    t->identifier = idOf(texture);
    f->texCoords[static_cast<std::size_t>(kind)] = std::move(t);
}

// Gives one bit per half-edge in list order. A creased edge between two faces therefore shows up
// twice, once for each of its halves.
std::vector<bool> creaseBits(const QxSDivMesh& mesh) {
    std::vector<bool> bits;
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext)
        bits.push_back(QxSDivMesh::sdivEdge(e)->crease);
    return bits;
}

// The bits follow the vertex numbers, so the bit at 6 belongs to vertex 6.
std::vector<bool> cuspBits(const QxSDivMesh& mesh) {
    std::vector<bool> bits;
    mesh.collectCuspFlags(bits);
    return bits;
}

// A cube with two creased edges and a cusp at vertex 6.
std::unique_ptr<QxSDivSurfaceFigure> makeCreasedCube() {
    auto mesh = makeControlMesh(sdivtest::cubePositions(), sdivtest::cubeFaces());
    sdivtest::setCrease(*mesh, 0, 1);
    sdivtest::setCrease(*mesh, 5, 6);
    sdivtest::vertexAt(*mesh, 6)->cusp = true;
    return makeFigure(std::move(mesh));
}

// Overrides the one answer that makes a material displace. The plain base class says no, which the
// displacement test relies on for its counter-example.
class DisplacingEffect : public QxFunctionalMaterial {
public:
    bool isDisplacement() const override { return true; }
};

// Drags only the dragged point itself.
class PointOnly : public QxInfluenceFunction {
public:
    Qx3DPoint displacement(const Qx3DPoint& position, const Qx3DPoint& offset,
                           const Qx3DPoint& origin) const override {
        // The comparison is exact: a point moves only if its position equals the origin of the
        // drag to the last bit. Neighbouring points get a zero offset.
        return position == origin ? offset : Qx3DPoint(0, 0, 0);
    }
};

} // namespace

TEST(SDivFigure, DefaultsAndTypeWithoutShapeOrCache) {
    // This figure has no mesh at all, so the calls below also show that asking for an update or a
    // triangle count without a shape is answered with false and 0.
    QxSDivSurfaceFigure figure;
    EXPECT_EQ(figure.level, 2);
    EXPECT_EQ(figure.drawType, 0);
    EXPECT_TRUE(figure.showsSurface());
    EXPECT_TRUE(figure.smoothDrawing);
    EXPECT_FALSE(figure.mirror);
    EXPECT_EQ(figure.mirrorPoint, Qx3DPoint(0, 0, 0));
    EXPECT_EQ(figure.mirrorTarget, Qx3DPoint(1, 0, 0));
    EXPECT_TRUE(figure.connectRim);
    EXPECT_FALSE(figure.updateDeferred);
    EXPECT_FALSE(figure.interactiveEdit);
    EXPECT_EQ(figure.renderBox, nullptr);
    EXPECT_EQ(figure.getShape(), nullptr);
    EXPECT_EQ(figure.subdivisionCache, nullptr);
    EXPECT_EQ(figure.getType(), 15);
    EXPECT_TRUE(figure.hasParts());
    EXPECT_TRUE(figure.isVisible());
    EXPECT_FALSE(figure.isSelected());
    EXPECT_FALSE(figure.updateSubdivision());
    EXPECT_EQ(figure.getSubdividedTriangleCount(), 0);
    // Indexed by draw type: types 1, 2 and 4 hide the surface and the other four show it.
    const bool shows[7] = {true, false, false, true, false, true, true};
    for (int t = 0; t < 7; ++t) {
        figure.drawType = t;
        EXPECT_EQ(figure.showsSurface(), shows[t]) << t;
    }
}

TEST(SDivFigure, SetShapeBuildsTheCacheAtTheFigureLevel) {
    // The six quads of the cube split into four each, giving 24 cache faces. At level 2 each of
    // them holds 2 x 2 cells of two triangles, so 24 * 4 * 2 = 192 triangles.
    auto figure = makeCubeFigure();
    ASSERT_NE(figure->subdivisionCache, nullptr);
    // Level 2: 24 first-step quads, 3 points a side, 4 cells each.
    EXPECT_EQ(figure->subdivisionCache->faceCount(), 24);
    EXPECT_EQ(figure->subdivisionCache->pointsPerSide(), 3);
    EXPECT_EQ(figure->getSubdividedTriangleCount(), 24 * 4 * 2);
    // Setting the field alone changes nothing in the cache; updateSubdivision has to follow. At
    // level 0 a cache face is a single cell, which gives 24 * 2 = 48 triangles.
    figure->level = 0;
    EXPECT_TRUE(figure->updateSubdivision());
    // Level 0: each n-gon splits into n flat quads.
    EXPECT_EQ(figure->subdivisionCache->faceCount(), 24);
    EXPECT_EQ(figure->getSubdividedTriangleCount(), 24 * 2);
    // The mirror plane is x = 5 and lies clear of the cube. A closed cube has no rim to connect,
    // so the mirror only doubles the 24 faces to 48.
    figure->mirror = true;
    figure->mirrorPoint = Qx3DPoint(5, 0, 0);
    figure->mirrorTarget = Qx3DPoint(6, 0, 0);
    EXPECT_TRUE(figure->updateSubdivision());
    EXPECT_EQ(figure->subdivisionCache->faceCount(), 48);
}

// A shape taken for the first draw gets its arrays and box at once and the
// same surface, bit for bit, from the drawer's first request.
TEST(SDivFigure, ShapeForFirstDrawBuildsTheSameSurfaceWhenFirstDrawn) {
    for (const int level : {0, 2}) {
        // This figure is the reference: its level is set before setShape, so the cache that
        // setShape builds already has the right level.
        auto built = std::make_unique<QxSDivSurfaceFigure>();
        built->level = level;
        built->setShape(makeControlMesh(sdivtest::cubePositions(), sdivtest::cubeFaces()).release());
        // The mesh is built by hand here and handed over as it is; the size checks on faces and
        // vertices further down show that setShapeForFirstDraw fills the arrays itself.
        auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
        ASSERT_TRUE(sdivtest::buildMesh(*mesh, sdivtest::cubePositions(), sdivtest::cubeFaces()));
        auto waiting = std::make_unique<QxSDivSurfaceFigure>();
        waiting->level = level;
        waiting->setShapeForFirstDraw(std::move(mesh));
        // No cache exists yet. The checks up to getDrawer must therefore be met from the control
        // mesh alone, and they have to stay ahead of that call because it builds the cache.
        EXPECT_EQ(waiting->subdivisionCache, nullptr) << level;
        EXPECT_EQ(waiting->controlMesh()->faces.size(), 6u);
        EXPECT_EQ(waiting->controlMesh()->vertices.size(), 8u);
        double max[3], min[3], builtMax[3], builtMin[3];
        ASSERT_TRUE(waiting->computeBoundingBox(max, min));
        ASSERT_TRUE(built->computeBoundingBox(builtMax, builtMin));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(max[k], builtMax[k]);
            EXPECT_EQ(min[k], builtMin[k]);
        }
        // Asking for the drawer is the first request that needs the surface, and it builds the
        // missing cache.
        ASSERT_NE(waiting->getDrawer(), nullptr);
        ASSERT_NE(waiting->subdivisionCache, nullptr);
        const std::int64_t count = built->getSubdividedTriangleCount();
        ASSERT_GT(count, 0);
        ASSERT_EQ(waiting->getSubdividedTriangleCount(), count);
        for (std::int64_t t = 0; t < count; ++t) {
            QxSDivSubdividedTriangle a, b;
            ASSERT_TRUE(built->getSubdividedTriangle(t, a));
            ASSERT_TRUE(waiting->getSubdividedTriangle(t, b));
            // Comparing memory is stricter than comparing numbers: 0.0 and -0.0 would count as
            // different. The delayed build must therefore follow the same arithmetic as the
            // immediate one.
            EXPECT_EQ(std::memcmp(a.positions, b.positions, sizeof a.positions), 0) << t;
            EXPECT_EQ(std::memcmp(a.normals, b.normals, sizeof a.normals), 0) << t;
            EXPECT_EQ(std::memcmp(a.parameters, b.parameters, sizeof a.parameters), 0) << t;
        }
    }
}

// At level 1 the quad becomes four cache faces of 2 x 2 points. Each is one cell with two
// triangles, so the valid triangle numbers are 0 to 7 and the first two belong to cache face 0.
TEST(SDivFigure, SubdividedTrianglesAtLevelOneFollowTheCornerOrder) {
    auto figure = makeQuadFigure();
    figure->level = 1;
    figure->subdivisionCache.reset(); // the accessor builds a missing cache itself
    QxSDivSubdividedTriangle t0, t1;
    ASSERT_TRUE(figure->getSubdividedTriangle(0, t0));
    ASSERT_TRUE(figure->getSubdividedTriangle(1, t1));
    ASSERT_NE(figure->subdivisionCache, nullptr);
    ASSERT_EQ(figure->subdivisionCache->pointsPerSide(), 2);
    EXPECT_EQ(figure->getSubdividedTriangleCount(), 4 * 2);
    const QxSDivCacheFaceGrids g = figure->subdivisionCache->getFaceGrids(0);
    auto corner = [&g](int r, int c) {
        return Qx3DPoint(g.at(QxSDivCacheFaceGrids::X, r, c), g.at(QxSDivCacheFaceGrids::Y, r, c),
                         g.at(QxSDivCacheFaceGrids::Z, r, c));
    };
    // The names run once around the cell: row 0 from column 0 to 1, then row 1 back from column 1
    // to 0.
    const Qx3DPoint c0 = corner(0, 0), c1 = corner(0, 1), c2 = corner(1, 1), c3 = corner(1, 0);
    // The cell is cut along the diagonal from c1 to c3. The triangles c0 c1 c3 and c2 c3 c1 run
    // round the cell in the same sense, so both face the same way.
    EXPECT_EQ(t0.positions[0], c0);
    EXPECT_EQ(t0.positions[1], c1);
    EXPECT_EQ(t0.positions[2], c3);
    EXPECT_EQ(t1.positions[0], c2);
    EXPECT_EQ(t1.positions[1], c3);
    EXPECT_EQ(t1.positions[2], c1);
    QxSDivSubdividedTriangle beyond;
    // Number 8 is the first one past the end. The accessors answer with false and with a default
    // face material instead of reading beyond the cache.
    EXPECT_FALSE(figure->getSubdividedTriangle(8, beyond));
    EXPECT_EQ(figure->getSubdividedTriangleMaterial(8), QxSDivFaceMaterial{});
}

TEST(SDivFigure, TooLargeACacheLeavesItEmptyAndReportsFalse) {
    // The grid builds normally at the default level first, so the empty cache seen later comes
    // from the raised level and not from the mesh.
    auto figure = makeGridFigure(100, 100);
    ASSERT_GT(figure->getSubdividedTriangleCount(), 0);
    figure->level = 10; // 40,000 quads of 513 x 513 points: hundreds of gigabytes
    EXPECT_FALSE(figure->updateSubdivision());
    // After a failed build the cache object still exists but has no faces. Code that uses it must
    // look at the counts, since a pointer that is not null does not promise a surface.
    ASSERT_NE(figure->subdivisionCache, nullptr);
    EXPECT_EQ(figure->subdivisionCache->faceCount(), 0);
    EXPECT_EQ(figure->getSubdividedTriangleCount(), 0);
    QxSDivSubdividedTriangle t;
    EXPECT_FALSE(figure->getSubdividedTriangle(0, t));
    EXPECT_EQ(figure->getTexture(0), nullptr);
    // The control mesh is untouched and a sane level builds again.
    EXPECT_EQ(figure->controlMesh()->faceCount, 10000);
    // From level 1 on a cache face has 2^(level - 1) + 1 points a side: 2 at level 1, 3 at level 2
    // and 513 at level 10. Level 1 is thus small enough for 40,000 faces.
    figure->level = 1;
    EXPECT_TRUE(figure->updateSubdivision());
    EXPECT_EQ(figure->subdivisionCache->faceCount(), 40000);
}

namespace {

// Fails the n-th large cache allocation (counted from the arming) as an
// exhausted heap would.
int allocationsLeft = -1;
// A negative counter means unarmed and is not decremented, because the first test fails before the
// second is evaluated. Armed with 2, the probe lets two allocations pass (2 to 1, 1 to 0) and
// throws on the third, which leaves the counter at -1. The probe thus disarms itself after one
// failure.
void failCountedAllocation(std::size_t) {
    if (allocationsLeft >= 0 && allocationsLeft-- == 0)
        throw std::bad_alloc();
}

} // namespace

TEST(SDivFigure, FailedAllocationLeavesAnEmptyCacheAndReportsFalse) {
    auto figure = makeCubeFigure();
    // Level 3 refines twice after the first build. One allocation for the build and two for each
    // refinement make 1 + 2 * 2 = 5 places to fail, which the loop tries as 0 to 4.
    figure->level = 3;
    ASSERT_TRUE(figure->updateSubdivision());
    const std::int64_t triangles = figure->getSubdividedTriangleCount();
    ASSERT_GT(triangles, 0);
    QxSDivSurfaceCache::setAllocationProbe(failCountedAllocation);
    // The build's grids, then the work lists and the grids of each refinement.
    for (int failing = 0; failing < 5; ++failing) {
        SCOPED_TRACE(failing);
        // The counter is set again in each round because the probe switches itself off once it has
        // thrown.
        allocationsLeft = failing;
        EXPECT_FALSE(figure->updateSubdivision());
        ASSERT_NE(figure->subdivisionCache, nullptr);
        EXPECT_EQ(figure->subdivisionCache->faceCount(), 0);
        // The points a side must be reset together with the face count. A leftover grid size would
        // describe grids that the cache no longer has.
        EXPECT_EQ(figure->subdivisionCache->pointsPerSide(), 0);
        EXPECT_EQ(figure->getSubdividedTriangleCount(), 0);
        QxSDivSubdividedTriangle t;
        EXPECT_FALSE(figure->subdivisionCache->getSubdividedTriangle(0, t));
    }
    // The probe is shared by all caches and not tied to this figure, so it must be taken out here
    // or it would stay installed for the tests that follow.
    allocationsLeft = -1;
    QxSDivSurfaceCache::setAllocationProbe(nullptr);
    EXPECT_TRUE(figure->updateSubdivision());
    // The same count as before the failures shows that none of the five broken builds left
    // something behind that spoils a later one.
    EXPECT_EQ(figure->getSubdividedTriangleCount(), triangles);
}

TEST(SDivFigure, MirrorNormalAndZeroDirection) {
    QxSDivSurfaceFigure figure;
    // The normal is target minus point and keeps its length, here (0, 0, 2). The plane is z = 3,
    // so a point at z = 4 lands at 2 * 3 - 4 = 2.
    figure.mirrorPoint = Qx3DPoint(1, 2, 3);
    figure.mirrorTarget = Qx3DPoint(1, 2, 5);
    EXPECT_EQ(Qx3DPoint(figure.getMirrorNormal().x, figure.getMirrorNormal().y,
                        figure.getMirrorNormal().z),
              Qx3DPoint(0, 0, 2));
    EXPECT_EQ(figure.mirrorImage(Qx3DPoint(4, 4, 4)), Qx3DPoint(4, 4, 2));
    // A zero direction mirrors across the plane with normal (1, 0, 0).
    figure.mirrorTarget = figure.mirrorPoint;
    // With point and target equal there is no direction to normalise, so the unit normal falls
    // back to the x axis. The plane is then x = 1, and x = 4 maps to 2 * 1 - 4 = -2.
    const Qx3DVector n = figure.getMirrorUnitNormal();
    EXPECT_EQ(Qx3DPoint(n.x, n.y, n.z), Qx3DPoint(1, 0, 0));
    EXPECT_EQ(figure.mirrorImage(Qx3DPoint(4, 4, 4)), Qx3DPoint(-2, 4, 4));
}

TEST(SDivFigure, BoundingBoxesIncludeTheMirrorImage) {
    auto figure = makeQuadFigure(); // [0,1] x [0,1] x 0
    double max[3], min[3];
    ASSERT_TRUE(figure->computeBoundingBox(max, min));
    EXPECT_EQ(max[0], 1.0);
    EXPECT_EQ(min[0], 0.0);
    figure->mirror = true;
    figure->mirrorPoint = Qx3DPoint(2, 0, 0);
    figure->mirrorTarget = Qx3DPoint(2, 0, 0); // zero direction: plane x = 2
    // Across x = 2 the quad's range 0 to 1 is mirrored to 3 to 4, so the box of both halves
    // reaches from 0 to 4.
    ASSERT_TRUE(figure->computeBoundingBox(max, min));
    EXPECT_DOUBLE_EQ(max[0], 4.0);
    EXPECT_DOUBLE_EQ(min[0], 0.0);
    // With neither the figure nor a face selected there is no selected box, and the call says so
    // by returning false. Selecting the figure gives the full box, mirror image included.
    EXPECT_FALSE(figure->getSelectedBoundingBox(max, min));
    figure->select(true);
    EXPECT_TRUE(figure->getSelectedBoundingBox(max, min));
    EXPECT_DOUBLE_EQ(max[0], 4.0);
}

TEST(SDivFigure, WorldBoxWithoutRenderBoxIsComputedAsTheRenderBox) {
    auto figure = makeCubeFigure();
    figure->mirror = true;
    figure->mirrorPoint = Qx3DPoint(3, 0, 0);
    figure->mirrorTarget = Qx3DPoint(4, 0, 0);
    // The cube spans -1 to 1 and the plane is x = 3, so the image spans 5 to 7 and the joint box
    // runs from -1 to 7 in x.
    float max[3] = {0, 0, 0}, min[3] = {0, 0, 0};
    figure->getWorldBoundingBox(max, min); // no render box: computed
    EXPECT_FLOAT_EQ(max[0], 7.0f);
    EXPECT_FLOAT_EQ(min[0], -1.0f);
    EXPECT_FLOAT_EQ(max[2], 1.0f);
    EXPECT_FLOAT_EQ(min[2], -1.0f);

    // From here on the box is stored with the figure, and getWorldBoundingBox returns the stored
    // values instead of computing them.
    figure->updateWorldRenderBox();
    ASSERT_NE(figure->renderBox, nullptr);
    float rmax[3], rmin[3];
    // Moving the figure does not touch the render's stored box.
    figure->move(Qx3DPoint(0, 0, 10));
    figure->getWorldBoundingBox(rmax, rmin);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(rmax[k], max[k]) << k;
        EXPECT_FLOAT_EQ(rmin[k], min[k]) << k;
    }
    // Releasing the cache drops the stored box as well. The next request is computed from the
    // moved cube, whose z range has gone from -1 to 1 up to 9 to 11.
    figure->releaseCache();
    EXPECT_EQ(figure->renderBox, nullptr);
    figure->getWorldBoundingBox(rmax, rmin);
    EXPECT_FLOAT_EQ(rmax[2], 11.0f);
    EXPECT_FLOAT_EQ(rmin[2], 9.0f);
}

TEST(SDivFigure, MirrorPointMovesTheTargetAlongUnlessBothMove) {
    // The quad has four vertices, numbers 0 to 3. With the mirror on, V = 4 is the mirror point
    // and V + 1 = 5 the mirror target.
    auto figure = makeQuadFigure();
    figure->mirror = true;
    PointList list;
    figure->collectControlPoints(list.points, false);
    ASSERT_EQ(list.points.size(), 6u);
    // These two control points refer to the figure's own fields rather than to copies of them.
    EXPECT_EQ(list.points[4]->getPositionSource(), &figure->mirrorPoint);
    EXPECT_EQ(list.points[5]->getPositionSource(), &figure->mirrorTarget);

    // Point V alone: the target follows.
    figure->offsetControlPoints({{0, 1, 0}}, {4}, false);
    // Taking the target along keeps the direction from point to target at (1, 0, 0), so the plane
    // shifts without turning.
    EXPECT_EQ(figure->mirrorPoint, Qx3DPoint(0, 1, 0));
    EXPECT_EQ(figure->mirrorTarget, Qx3DPoint(1, 1, 0));
    // V and V + 1: each its own offset.
    figure->offsetControlPoints({{0, 0, 1}, {0, 0, 2}}, {4, 5}, false);
    // The target ends at z = 2, its own offset. Had it also followed the mirror point, it would
    // stand at 3.
    EXPECT_EQ(figure->mirrorPoint, Qx3DPoint(0, 1, 1));
    EXPECT_EQ(figure->mirrorTarget, Qx3DPoint(1, 1, 2));
    // Unmoving takes both back; a vertex and a bad number are handled too.
    figure->unmoveControlPoints({{0, 0, 1}, {0, 0, 2}}, {4, 5});
    // Unmoving number 4 alone takes the target back too, from (1, 1, 0) to (1, 0, 0). Both
    // directions need the same rule, or a move followed by its reverse would not return to the
    // start.
    figure->unmoveControlPoints({{0, 1, 0}}, {4});
    EXPECT_EQ(figure->mirrorPoint, Qx3DPoint(0, 0, 0));
    EXPECT_EQ(figure->mirrorTarget, Qx3DPoint(1, 0, 0));
    // Number 99 is skipped, while vertex 2 still gets its own offset and moves from (1, 1, 0) to
    // (1, 1, 3).
    figure->offsetControlPoints({{0, 0, 3}, {9, 9, 9}}, {2, 99}, false);
    EXPECT_EQ(figure->controlMesh()->vertices[2]->position, Qx3DPoint(1, 1, 3));
    // Without the mirror, V and V + 1 name nothing.
    figure->mirror = false;
    figure->offsetControlPoints({{5, 5, 5}}, {4}, false);
    EXPECT_EQ(figure->mirrorPoint, Qx3DPoint(0, 0, 0));
}

TEST(SDivFigure, TransformWithUndoMovesVerticesAndMirrorPointsAndUndoes) {
    // The mirror is switched on before the transform because the mirror points take part only
    // then. The record must bring back the vertices and both mirror points together.
    auto figure = makeQuadFigure();
    figure->mirror = true;
    std::unique_ptr<QxUndoRecord> record(figure->transformWithUndo(translationMatrix({2, 0, 0})));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(figure->controlMesh()->vertices[0]->position, Qx3DPoint(2, 0, 0));
    EXPECT_EQ(figure->mirrorPoint, Qx3DPoint(2, 0, 0));
    EXPECT_EQ(figure->mirrorTarget, Qx3DPoint(3, 0, 0));
    double max[3], min[3];
    // Asks the mesh itself for its box, which must have followed the vertices; a box kept from
    // before the transform would still start at 0.
    figure->controlMesh()->getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
    EXPECT_EQ(min[0], 2.0);
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure->controlMesh()->vertices[0]->position, Qx3DPoint(0, 0, 0));
    EXPECT_EQ(figure->mirrorPoint, Qx3DPoint(0, 0, 0));
    EXPECT_EQ(figure->mirrorTarget, Qx3DPoint(1, 0, 0));
    // Redo must apply the translation again after the undo, so the target returns to x = 3.
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(figure->mirrorTarget, Qx3DPoint(3, 0, 0));
}

TEST(SDivFigure, TransformsMoveMirrorPointsOnlyWithTheMirrorOn) {
    auto figure = makeQuadFigure();
    // The mirror is off, so this move shifts the vertices and leaves the mirror point where it
    // was.
    figure->move({0, 0, 1});
    EXPECT_EQ(figure->mirrorPoint, Qx3DPoint(0, 0, 0));
    EXPECT_EQ(figure->controlMesh()->vertices[0]->position, Qx3DPoint(0, 0, 1));
    figure->mirror = true;
    // The inverse move subtracts the offset. The mirror point did not take part in the first move,
    // so it goes to z = -1 while the vertices return to 0.
    figure->moveInverse({0, 0, 1});
    EXPECT_EQ(figure->mirrorPoint, Qx3DPoint(0, 0, -1));
    // A rotation followed by its inverse is exact only up to rounding, hence the comparison with a
    // tolerance.
    figure->rotate(0, 0, 1.0, Qx3DPoint(0, 0, 0));
    figure->rotateInverse(0, 0, 1.0, Qx3DPoint(0, 0, 0));
    const Qx3DPoint back = figure->mirrorTarget;
    EXPECT_NEAR(back.x, 1.0, 1e-12);
    EXPECT_NEAR(back.y, 0.0, 1e-12);
}

TEST(SDivFigure, MoveControlPointsReportsWhatMoved) {
    auto figure = makeQuadFigure();
    // Both lists are input and output. They go in with the dragged points and their offsets and
    // come back with the points that really moved. With PointOnly nothing but the dragged vertex
    // moves, so they come back unchanged.
    std::vector<Qx3DPoint> offsets = {{0, 0, 1}};
    std::vector<int> indices = {2};
    figure->moveControlPoints(offsets, indices, PointOnly());
    EXPECT_EQ(indices, std::vector<int>{2});
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_EQ(offsets[0], Qx3DPoint(0, 0, 1));
    EXPECT_EQ(figure->controlMesh()->vertices[2]->position, Qx3DPoint(1, 1, 1));
}

TEST(SDivFigure, ControlPointsOfSelectedFaces) {
    // The lower row holds vertices 0 to 2 and the upper row 3 to 5, so face 1 has the corners 1,
    // 2, 5 and 4.
    auto figure = makeGridFigure(2, 1); // vertices 0..5, faces 0 and 1
    ASSERT_TRUE(figure->selectFace(1, true));
    PointList all;
    figure->getControlPoints(all.points);
    ASSERT_EQ(all.points.size(), 6u);
    std::vector<bool> selected;
    for (auto* p : all.points)
        selected.push_back(p->isSelected());
    // A vertex counts as selected as soon as one selected face uses it. Vertices 1 and 4 are
    // therefore in, although face 0 beside them is not selected.
    EXPECT_EQ(selected, (std::vector<bool>{false, true, true, false, true, true}));
    PointList chosen;
    EXPECT_TRUE(figure->getSelectedControlPoints(chosen.points, false));
    std::vector<int> numbers;
    for (auto* p : chosen.points)
        numbers.push_back(p->getIndex());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 4, 5}));
    // The face bits are removed first, so that the selection of the figure as a whole decides
    // which points are handed out.
    figure->faceSelection.clear();
    figure->mirror = true;
    figure->select(true);
    PointList every;
    EXPECT_TRUE(figure->getSelectedControlPoints(every.points, false));
    EXPECT_EQ(every.points.size(), 8u); // six vertices and the two mirror points
}

TEST(SDivFigure, SelectFaceChecksTheNumberAndTheGroupLock) {
    auto figure = makeGridFigure(2, 2);
    // The four faces have numbers 0 to 3, so 4 is the first bad one. A refused call must not even
    // create the selection bits, which the empty list below shows.
    EXPECT_FALSE(figure->selectFace(4, true)); // face count
    EXPECT_FALSE(figure->selectFace(-1, true));
    EXPECT_TRUE(figure->faceSelection.empty());
    EXPECT_FALSE(figure->arePartsSelected());
    // The first accepted call sizes the list to the face count, with cleared bits for the other
    // faces. Reading a bit past the end, as with 7 below, answers false.
    EXPECT_TRUE(figure->selectFace(2, true));
    EXPECT_EQ(figure->faceSelection, (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(figure->isPartSelected(2));
    EXPECT_FALSE(figure->isPartSelected(7));
    EXPECT_TRUE(figure->arePartsSelected());
    EXPECT_EQ(figure->selectedFaceIndices(true), std::vector<std::int32_t>{2});

    QxGroupNode node;
    figure->setGroup(&node);
    // The lock of the group refuses both directions: a face can be neither added to the selection
    // nor taken out of it.
    node.lockSelection(true);
    EXPECT_FALSE(figure->selectFace(1, true));
    EXPECT_FALSE(figure->selectFace(2, false));
    EXPECT_TRUE(figure->isPartSelected(2));
    // The node was declared after the figure and is destroyed before it, so the figure must let go
    // of it here.
    figure->setGroup(nullptr);

    // The fallback to every face needs the figure itself selected.
    figure->faceSelection.clear();
    // The argument allows the fallback to every face, but it takes effect only when the figure is
    // selected. Passing false gives an empty list even then.
    EXPECT_TRUE(figure->selectedFaceIndices(true).empty());
    figure->select(true);
    EXPECT_EQ(figure->selectedFaceIndices(true), (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(figure->selectedFaceIndices(false).empty());
    EXPECT_FALSE(figure->canSelectParts());
    Qx3DPoint centre;
    // Selecting the whole figure is not enough for a centre of parts; with no face bit set the
    // call returns false.
    EXPECT_FALSE(figure->getSelectedPartsCentre(centre));
}

TEST(SDivFigure, SelectedPartsCentreIsTheSelectionBorderCentre) {
    auto figure = makeGridFigure(3, 3);
    // One selected face is bordered by its own four edges, so the centre is that of its corners:
    // (1 + 2) / 2 = 1.5 in x and y.
    ASSERT_TRUE(figure->selectFace(4, true)); // the middle quad, corners (1..2, 1..2)
    Qx3DPoint centre;
    ASSERT_TRUE(figure->getSelectedPartsCentre(centre));
    EXPECT_EQ(centre, Qx3DPoint(1.5, 1.5, 0));
}

TEST(SDivFigure, ReplaceMaterialLeavesFacesWithoutAPartialMaterial) {
    // The materials are held by plain pointers in the figure and its faces, and are declared first
    // so that they outlive both.
    QxMaterial oldMaterial, newMaterial, other;
    auto figure = makeGridFigure(3, 1);
    figure->setMaterial(&oldMaterial);
    auto& faces = figure->controlMesh()->faces;
    faces[0]->material = &oldMaterial;
    faces[1]->material = &other;
    faces[2]->material = &oldMaterial;
    EXPECT_TRUE(figure->usesMaterial(&other));
    // The return value is the material the figure had before the call.
    EXPECT_EQ(figure->replaceMaterial(&oldMaterial, &newMaterial), &oldMaterial);
    EXPECT_EQ(figure->getMaterial(), &newMaterial);
    // A face that carried the old material is reset to none instead of receiving the new one. It
    // then shows the material of the figure, which is the new one here.
    EXPECT_EQ(faces[0]->material, nullptr);
    EXPECT_EQ(faces[1]->material, &other);
    EXPECT_EQ(faces[2]->material, nullptr);
    EXPECT_FALSE(figure->usesMaterial(&oldMaterial));
    EXPECT_TRUE(figure->usesMaterial(&newMaterial));
    // A figure with another material keeps it; its faces still lose the old one.
    faces[0]->material = &oldMaterial;
    // The figure's own material is not the one being replaced, so it stays and is returned. Face 0
    // still loses its entry and falls back to the figure's material, not to the one passed in.
    EXPECT_EQ(figure->replaceMaterial(&oldMaterial, &other), &newMaterial);
    EXPECT_EQ(figure->getMaterial(), &newMaterial);
    EXPECT_EQ(faces[0]->material, nullptr);
}

TEST(SDivFigure, CloneAndBackupsKeepCreasesAndCusps) {
    auto figure = makeCreasedCube();
    const std::vector<bool> creases = creaseBits(*figure->controlMesh());
    const std::vector<bool> cusps = cuspBits(*figure->controlMesh());
    // Two edges are creased, but each has two half-edges in the list, so four bits are set.
    ASSERT_EQ(std::count(creases.begin(), creases.end(), true), 4);
    ASSERT_TRUE(cusps[6]);

    std::unique_ptr<QxModelFigure> copy(figure->clone());
    auto* clone = dynamic_cast<QxSDivSurfaceFigure*>(copy.get());
    ASSERT_NE(clone, nullptr);
    // The clone takes over the mesh with its flags but not the cache.
    EXPECT_EQ(clone->subdivisionCache, nullptr);
    EXPECT_EQ(creaseBits(*clone->controlMesh()), creases);
    EXPECT_EQ(cuspBits(*clone->controlMesh()), cusps);

    // A shape backup, then a change that drops the flags, then undo.
    std::unique_ptr<QxShapeBackupRecord> shapeRecord(new QxShapeBackupRecord(figure.get()));
    // The backup above takes its copy when it is constructed, so it has to exist before this call.
    // The new mesh has the same shape without flags, which means the creases can only return
    // through undo.
    figure->setShape(makeControlMesh(sdivtest::cubePositions(), sdivtest::cubeFaces()).release());
    const std::vector<bool> cleared = creaseBits(*figure->controlMesh());
    EXPECT_EQ(std::count(cleared.begin(), cleared.end(), true), 0);
    ASSERT_TRUE(shapeRecord->undo());
    EXPECT_EQ(creaseBits(*figure->controlMesh()), creases);
    EXPECT_EQ(cuspBits(*figure->controlMesh()), cusps);

    // A whole-figure backup around a reversal.
    std::unique_ptr<QxFigureBackupRecord> figureRecord(new QxFigureBackupRecord(figure.get()));
    // The reversal and the cleared cusp change the mesh in two ways, one through the figure and
    // one directly. The whole-figure record must restore both and leave the figure with a cache.
    figure->reverse();
    sdivtest::vertexAt(*figure->controlMesh(), 6)->cusp = false;
    ASSERT_TRUE(figureRecord->undo());
    EXPECT_EQ(creaseBits(*figure->controlMesh()), creases);
    EXPECT_EQ(cuspBits(*figure->controlMesh()), cusps);
    EXPECT_NE(figure->subdivisionCache, nullptr);
}

TEST(SDivFigure, AssignCopiesFieldsAndRebuildsCopyAttributesDoesNot) {
    auto source = makeGridFigure(2, 1);
    // These values all differ from the defaults, so a field that is not copied shows up in the
    // checks below.
    source->level = 1;
    source->drawType = 4;
    source->smoothDrawing = false;
    source->mirror = true;
    source->mirrorPoint = Qx3DPoint(5, 0, 0);
    source->mirrorTarget = Qx3DPoint(5, 1, 0);
    source->connectRim = false;
    ASSERT_TRUE(source->selectFace(1, true));

    QxSDivSurfaceFigure attributesOnly;
    // Copies the settings only. The selection stays empty because its bits belong to the faces of
    // a mesh that is not copied, and no cache is built.
    attributesOnly.copyAttributes(*source);
    EXPECT_EQ(attributesOnly.level, 1);
    EXPECT_EQ(attributesOnly.drawType, 4);
    EXPECT_FALSE(attributesOnly.smoothDrawing);
    EXPECT_TRUE(attributesOnly.mirror);
    EXPECT_EQ(attributesOnly.mirrorTarget, Qx3DPoint(5, 1, 0));
    EXPECT_FALSE(attributesOnly.connectRim);
    EXPECT_TRUE(attributesOnly.faceSelection.empty());
    EXPECT_EQ(attributesOnly.subdivisionCache, nullptr);

    auto target = makeCubeFigure();
    // A deferral pending on the target would hold back the rebuild, so assign has to clear it
    // before the new mesh can be shown.
    target->updateDeferred = true;
    target->assign(*source);
    EXPECT_FALSE(target->updateDeferred);
    EXPECT_EQ(target->faceSelection, source->faceSelection);
    EXPECT_EQ(target->controlMesh()->faceCount, 2);
    ASSERT_NE(target->subdivisionCache, nullptr);
    // Level 1, mirrored: 2 quads x 4 first-step quads, twice, plus rim bridges.
    EXPECT_GE(target->subdivisionCache->faceCount(), 16);
    EXPECT_EQ(target->subdivisionCache->pointsPerSide(), 2);
}

TEST(SDivFigure, BatchModeDefersRebuildsToEndChange) {
    auto figure = makeQuadFigure();
    const std::int64_t before = figure->getSubdividedTriangleCount();
    figure->beginChange(); // outside batch mode: nothing deferred
    EXPECT_FALSE(figure->updateDeferred);
    figure->endChange();

    // The option is read when beginChange runs, and the figure then remembers the deferral itself.
    // The global option can therefore be reset at once, before the changes are made.
    getApplicationOptions().batchMode = true;
    figure->beginChange();
    getApplicationOptions().batchMode = false;
    EXPECT_TRUE(figure->updateDeferred);
    figure->level = 3;
    figure->updateShape();
    figure->move({1, 0, 0});
    figure->setShape(
        makeControlMesh(sdivfig::gridPositions(2, 1), sdivfig::gridFaces(2, 1)).release());
    // The level, the position and the mesh have all changed, yet the count is still that of the
    // old cache: one quad at level 2, 4 * 4 * 2 = 32 triangles.
    EXPECT_EQ(figure->getSubdividedTriangleCount(), before);
    // Ending the change makes up for the held-back rebuilds with the current level and mesh, and
    // the count becomes 8 * 16 * 2 = 256.
    figure->endChange();
    EXPECT_FALSE(figure->updateDeferred);
    // Two quads, 8 first-step quads of 5 x 5 points.
    EXPECT_EQ(figure->getSubdividedTriangleCount(), 8 * 16 * 2);
}

TEST(SDivFigure, TexturesThroughTheDisplayedKind) {
    auto figure = makeGridFigure(2, 1);
    QxTexture standard, bump;
    mapTexture(*figure, 0, 0, &standard);
    mapTexture(*figure, 1, 1, &bump);
    mapTexture(*figure, 1, 4, &standard);
    // The textures were put straight onto the control faces, so the cache is brought up to date
    // before it is asked for them.
    ASSERT_TRUE(figure->updateSubdivision());

    // The mask has one bit for each texture kind that uses the texture. A null texture stands for
    // any texture and gives all kinds in use, here 1 + 2 + 16 = 19.
    EXPECT_EQ(figure->getTextureUseMask(&standard), (1 << 0) | (1 << 4));
    EXPECT_EQ(figure->getTextureUseMask(&bump), 1 << 1);
    EXPECT_EQ(figure->getTextureUseMask(nullptr), (1 << 0) | (1 << 1) | (1 << 4));
    EXPECT_TRUE(figure->usesTexture(&bump));

    // Each control face gives four cache faces; count them per texture.
    auto countFaces = [&figure](const QxTexture* t) {
        int n = 0;
        for (int i = 0; i < figure->subdivisionCache->faceCount(); ++i)
            n += figure->getTexture(i) == t;
        return n;
    };
    ASSERT_EQ(figure->subdivisionCache->faceCount(), 8);
    // Kind 0 is the one displayed here, and only face 0 has it, so its four cache faces answer.
    // The texture of kind 1 on face 1 is not seen until that kind is displayed.
    EXPECT_EQ(countFaces(&standard), 4);
    EXPECT_EQ(countFaces(&bump), 0);
    {
        ShownTextureKind shown(1);
        EXPECT_EQ(countFaces(&standard), 0);
        EXPECT_EQ(countFaces(&bump), 4);
        shown.kind = 4;
        EXPECT_EQ(countFaces(&standard), 4);
    }
    // Cache faces run from 0 to 7, and numbers on either side of that range give no texture.
    EXPECT_EQ(figure->getTexture(-1), nullptr);
    EXPECT_EQ(figure->getTexture(8), nullptr);

    // The texture goes from every kind that uses it, here 0 and 4, which leaves the bit of kind 1.
    // Removing null below takes away whatever is left.
    figure->removeTexture(&standard);
    EXPECT_EQ(figure->getTextureUseMask(nullptr), 1 << 1);
    EXPECT_EQ(countFaces(&standard), 0);
    figure->removeTexture(nullptr);
    EXPECT_FALSE(figure->usesTexture(nullptr));
}

TEST(SDivFigure, GroupsFacesByEffectiveMaterialAndStandardTexture) {
    auto figure = makeGridFigure(5, 1);
    QxMaterial own, partial;
    QxTexture texture;
    figure->setMaterial(&own);
    // Faces are grouped by the pair of effective material and standard texture. A face without a
    // material counts with the figure's, so faces 0 and 2 belong together although only face 2
    // names it.
    auto& faces = figure->controlMesh()->faces;
    faces[1]->material = &partial;
    faces[2]->material = &own; // the same pair as a face without one
    mapTexture(*figure, 3, 0, &texture);
    faces[4]->material = &partial;
    mapTexture(*figure, 4, 2, &texture); // not the standard kind
    std::vector<QxSDivMaterialGroup> groups;
    figure->groupFacesByMaterial(groups);
    // The groups come in the order of their first face: 0 and 2, then 1 and 4, then 3. Face 4
    // joins face 1 because its texture of kind 2 plays no part in the pair.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].material, &own);
    EXPECT_EQ(groups[0].texture, nullptr);
    EXPECT_EQ(groups[0].faces, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(groups[1].material, &partial);
    EXPECT_EQ(groups[1].faces, (std::vector<std::int32_t>{1, 4}));
    EXPECT_EQ(groups[2].material, &own);
    EXPECT_EQ(groups[2].texture, &texture);
    EXPECT_EQ(groups[2].faces, std::vector<std::int32_t>{3});
}

TEST(SDivFigure, DisplacementFromMaterialsAndBumpTextures) {
    auto figure = makeGridFigure(2, 1);
    EXPECT_FALSE(figure->hasDisplacement());
    QxMaterial plain, displacing;
    displacing.addEffect(std::make_unique<QxFunctionalMaterial>());
    EXPECT_FALSE(figure->hasDisplacement());
    displacing.addEffect(std::make_unique<DisplacingEffect>());
    // Adding effects to a material changes nothing for a figure that does not use it. Both the
    // figure and face 1 now get a material without effects, which must not displace either.
    figure->setMaterial(&plain);
    figure->controlMesh()->faces[1]->material = &plain;
    EXPECT_FALSE(figure->hasDisplacement());
    // One displacing face is enough. After that the face is cleared and the figure's own material
    // displaces, so both sources are tried separately.
    figure->controlMesh()->faces[1]->material = &displacing;
    EXPECT_TRUE(figure->hasDisplacement());
    figure->controlMesh()->faces[1]->material = nullptr;
    figure->setMaterial(&displacing);
    EXPECT_TRUE(figure->hasDisplacement());
    // The figure goes back to a plain material so that the texture is the only possible source of
    // displacement from here on.
    figure->setMaterial(&plain);

    QxTexture bump;
    mapTexture(*figure, 0, 1, &bump);
    EXPECT_FALSE(figure->hasDisplacement());
    // A bump texture displaces only with this flag set; the check before it shows that the map
    // alone does not.
    bump.bumpDisplacement = true;
    EXPECT_TRUE(figure->hasDisplacement());
    // Only the bump kind displaces.
    figure->controlMesh()->faces[0]->texCoords[1].reset();
    mapTexture(*figure, 0, 0, &bump);
    EXPECT_FALSE(figure->hasDisplacement());
}

TEST(SDivFigure, ApplyFaceToolRunsOnTheSelectionAndLengthensIt) {
    auto figure = makeGridFigure(2, 2);
    ASSERT_TRUE(figure->selectFace(1, true));
    std::vector<std::int32_t> seen;
    std::vector<std::int32_t> parents;
    std::unique_ptr<QxFigureBackupRecord> record(
        figure->applyFaceTool([&](QxSDivSurfaceMesh& mesh, const std::vector<std::int32_t>& f) {
            // Copies the list out of the call so that it can be checked after the tool has
            // finished.
            seen = f;
            mesh.splitFaces(parents); // 4 quads -> 16
            // The split changes the faces, so the tool brings the mesh's arrays up to date before
            // it returns the mesh to the figure.
            mesh.rebuildArrays();
        }));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(seen, std::vector<std::int32_t>{1});
    EXPECT_EQ(figure->controlMesh()->faceCount, 16);
    // The list grows from 4 to 16 bits. The old bits keep their numbers, so bit 1 stays set and
    // now stands for face 1 of the split mesh, and undo shortens the list again.
    EXPECT_EQ(figure->faceSelection.size(), 16u);
    EXPECT_TRUE(figure->isPartSelected(1));
    // Each of the 16 quads gives four cache faces, which shows that applyFaceTool rebuilt the
    // surface after the tool ran.
    EXPECT_EQ(figure->subdivisionCache->faceCount(), 64);
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure->controlMesh()->faceCount, 4);
    EXPECT_EQ(figure->faceSelection.size(), 4u);
}

TEST(SDivFigure, AttributeRecordSwapsAndTheCompoundRebuilds) {
    auto figure = makeQuadFigure();
    QxMaterial material;
    auto compound = std::make_unique<QxSDivSurfaceCompoundUndoRecord>(figure.get());
    // The record takes the attributes when it is made, so it must be created before the changes
    // below. It passes into the ownership of the compound with addRecord.
    auto* attributes = new QxSDivSurfaceAttributeUndoRecord(figure.get());
    std::u16string name;
    attributes->getName(name);
    EXPECT_EQ(name, u"細分割曲面の属性の変更");
    compound->addRecord(attributes);
    figure->level = 1;
    figure->drawType = 5;
    figure->smoothDrawing = false;
    figure->setMaterial(&material);
    figure->mirror = true;
    figure->mirrorPoint = Qx3DPoint(3, 0, 0);
    figure->connectRim = false;
    figure->faceSelection = {true};
    figure->select(true);
    figure->updateSubdivision();
    const std::int64_t changed = figure->getSubdividedTriangleCount();

    // Undo exchanges the stored values with the current ones. The record then holds the changed
    // values, which is what lets redo work by another exchange.
    ASSERT_TRUE(compound->undo());
    EXPECT_EQ(figure->level, 2);
    EXPECT_EQ(figure->drawType, 0);
    EXPECT_TRUE(figure->smoothDrawing);
    EXPECT_EQ(figure->getMaterial(), nullptr);
    EXPECT_FALSE(figure->mirror);
    EXPECT_EQ(figure->mirrorPoint, Qx3DPoint(0, 0, 0));
    EXPECT_TRUE(figure->connectRim);
    EXPECT_TRUE(figure->faceSelection.empty());
    EXPECT_FALSE(figure->isSelected());
    EXPECT_EQ(figure->getSubdividedTriangleCount(), 4 * 4 * 2); // rebuilt at level 2
    // Redo brings back level 1 and the mirror, and the count shows that the cache was rebuilt for
    // them too.
    ASSERT_TRUE(compound->redo());
    EXPECT_EQ(figure->level, 1);
    EXPECT_TRUE(figure->isSelected());
    EXPECT_EQ(figure->getMaterial(), &material);
    EXPECT_EQ(figure->getSubdividedTriangleCount(), changed);
}

TEST(SDivFigure, RealizeMirrorMakesTheHalfRealAndUndoes) {
    auto figure = makeQuadFigure();
    // Without a mirror there is nothing to make real, so no record is returned.
    EXPECT_EQ(figure->realizeMirror(), nullptr); // mirror off
    figure->mirror = true;
    figure->mirrorPoint = Qx3DPoint(-1, 0, 0);
    figure->mirrorTarget = Qx3DPoint(-1, 0, 0); // zero direction: plane x = -1
    ASSERT_TRUE(figure->selectFace(0, true));
    ASSERT_TRUE(figure->updateSubdivision());
    // Taken from the mirrored surface, so that the real mesh can be held against it afterwards:
    // making the mirror real must not change the number of triangles.
    const std::int64_t mirroredCount = figure->getSubdividedTriangleCount();

    std::unique_ptr<QxCompoundUndoRecord> record(figure->realizeMirror());
    ASSERT_NE(record, nullptr);
    EXPECT_NE(dynamic_cast<QxSDivSurfaceCompoundUndoRecord*>(record.get()), nullptr);
    // The attributes come first and the shape second. Both are needed, because the call switches
    // the mirror off and also replaces the mesh.
    ASSERT_EQ(record->getRecordCount(), 2u);
    EXPECT_NE(dynamic_cast<QxSDivSurfaceAttributeUndoRecord*>(record->getRecord(0)), nullptr);
    EXPECT_NE(dynamic_cast<QxShapeBackupRecord*>(record->getRecord(1)), nullptr);
    EXPECT_FALSE(figure->mirror);
    const QxSDivSurfaceMesh* mesh = figure->controlMesh();
    // The quad, its image across x = -1 and the band of four bridge quads.
    EXPECT_EQ(mesh->faceCount, 6);
    // The quad and its image bring four vertices each; the bridge quads use these and add none.
    EXPECT_EQ(mesh->vertexCount, 8);
    // The list is sized to the six new faces and cleared, so the bit that was set on face 0 does
    // not carry over.
    EXPECT_EQ(figure->faceSelection, std::vector<bool>(6, false));
    double max[3], min[3];
    ASSERT_TRUE(figure->computeBoundingBox(max, min));
    // Across x = -1 the quad's range 0 to 1 is mirrored to -3 to -2, which puts the lower end of
    // the box at -3.
    EXPECT_DOUBLE_EQ(min[0], -3.0);
    // Level 2 of six quads, as the mirrored cache had.
    EXPECT_EQ(figure->getSubdividedTriangleCount(), 6 * 4 * 4 * 2);
    EXPECT_EQ(figure->getSubdividedTriangleCount(), mirroredCount);

    ASSERT_TRUE(record->undo());
    EXPECT_TRUE(figure->mirror);
    EXPECT_EQ(figure->controlMesh()->faceCount, 1);
    EXPECT_EQ(figure->faceSelection, std::vector<bool>{true});
    EXPECT_EQ(figure->getSubdividedTriangleCount(), mirroredCount);
    ASSERT_TRUE(record->redo());
    EXPECT_FALSE(figure->mirror);
    EXPECT_EQ(figure->controlMesh()->faceCount, 6);
}

TEST(SDivFigure, NewPieceTakesAttributesMaterialMeshAndGroup) {
    auto figure = makeQuadFigure();
    QxMaterial material;
    QxGroupNode node;
    figure->setMaterial(&material);
    figure->level = 1;
    figure->drawType = 2;
    // Membership is entered on both sides: the node lists the figure, and the figure knows its
    // node. The new piece is expected to join the same node.
    node.addMember(figure.get(), false);
    figure->setGroup(&node);
    QxSDivSurfaceFigure piece;
    figure->initNewPieceFigure(piece,
                               makeControlMesh(sdivtest::cubePositions(), sdivtest::cubeFaces()));
    EXPECT_EQ(piece.level, 1);
    EXPECT_EQ(piece.drawType, 2);
    EXPECT_EQ(piece.getMaterial(), &material);
    ASSERT_NE(piece.controlMesh(), nullptr);
    EXPECT_EQ(piece.controlMesh()->faceCount, 6);
    // The piece's cache is built at the copied level 1, where each of the 24 cache faces is one
    // cell of two triangles.
    EXPECT_EQ(piece.getSubdividedTriangleCount(), 24 * 2);
    EXPECT_TRUE(node.isMember(&piece));
    // The piece is destroyed before the node, so it has to leave the member list while it still
    // exists.
    node.removeMember(&piece);
    node.removeMember(figure.get());
}

TEST(SDivFigure, DrawerIsMadeOnceAndBuildsAMissingCache) {
    auto figure = makeQuadFigure();
    // Dropping the cache leaves the figure with a mesh but no surface, so the drawer request has
    // to build it.
    figure->subdivisionCache.reset();
    QxDrawer* drawer = figure->getDrawer();
    ASSERT_NE(drawer, nullptr);
    EXPECT_NE(figure->subdivisionCache, nullptr);
    // The same pointer comes back for another mode. The figure keeps the drawer, so the caller
    // must not delete it.
    EXPECT_EQ(figure->getDrawerForMode(3, 1), drawer);
    EXPECT_TRUE(static_cast<QxSDivSurfaceDrawer*>(drawer)->isTextured());
}

TEST(SDivFigure, VerticesAndShapeCopy) {
    auto figure = makeQuadFigure();
    std::vector<Qx3DPoint> vertices;
    figure->getVertices(vertices);
    EXPECT_EQ(vertices, (std::vector<Qx3DPoint>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    // The copy is a new mesh that belongs to the caller, and it keeps the seven texture kinds of
    // the control mesh.
    std::unique_ptr<Qx3DFigure> copy(figure->newShapeCopy());
    auto* mesh = dynamic_cast<QxSDivSurfaceMesh*>(copy.get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->textureKindCount, 7);
    EXPECT_EQ(mesh->faces.size(), 1u);
    // A plain subdivision mesh handed to setShape becomes a control mesh.
    auto plain = std::make_unique<QxSDivMesh>(7);
    ASSERT_TRUE(sdivtest::buildMesh(*plain, sdivtest::cubePositions(), sdivtest::cubeFaces()));
    // setShape takes ownership, and the figure may end up with a different object than the one
    // passed in, so the test goes on with getShape and not with the old pointer.
    figure->setShape(plain.release());
    ASSERT_NE(dynamic_cast<QxSDivSurfaceMesh*>(figure->getShape()), nullptr);
    EXPECT_EQ(figure->controlMesh()->faces.size(), 6u);
}
