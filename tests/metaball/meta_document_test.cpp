/*
 * Drives the metaball services of a document through a small stand-alone document whose view
 * manager counts lock depth. Elements are registered and withdrawn through one change call, which
 * builds the field on first use, marks the document modified and, unless changes are deferred,
 * polygonizes at once. The resulting cells feed both the drawer, which holds pointers into the
 * field, and the conversion to a triangle mesh. Later tests push the same path to its limits: cell
 * sizes too fine for the scene, threads drawing during changes, and allocations refused midway.
 * Moving an element means withdrawing it, changing it and adding it again, in that order.
 */
#include "metaball/QxMetaballDocument.h"

#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaSurfaceDrawer.h"
#include "tests/figures/figure_test_support.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// A counted, nesting lock that records how deep it went.
class CountingViewManager : public CoreTestViewManager {
public:
    // The base call comes first so that lockDepth already includes this lock: a lock taken while
    // another is held records a depth of 2, not 1.
    void lockDrawing() override {
        CoreTestViewManager::lockDrawing();
        ++locks;
        deepest = std::max(deepest, lockDepth);
    }

    int deepest = 0;
    int locks = 0;
};

// A document that owns the metaball services the way the scene document will.
class MetaTestDocument : public QxDocumentServices {
public:
    // The conversion gives its figure the first material of this list, so the list must not be
    // empty when a test converts.
    MetaTestDocument() : meta(*this) { materials.push_back(&defaultMaterial); }
    std::vector<QxModelFigure*>& getFigureList() override { return figures; }
    std::vector<QxGroupNode*>& getGroupList() override { return groups; }
    std::vector<QxPart*>& getPartList() override { return parts; }
    std::vector<QxMaterial*>& getMaterialList() override { return materials; }
    // The count lets a test check that each change reports itself once, and the depth check fails
    // any test whose change reaches the document with the lock released.
    void setModified() override {
        ++modified;
        EXPECT_GT(viewManager.lockDepth, 0) << "the document changes inside the drawing lock";
    }
    void setTexturesChanged() override {}
    void setGroupsChanged() override {}
    void setMaterialsChanged() override {}
    void setMaterialToShow(QxMaterial*) override {}
    float getAnimationPosition() const override { return 0.0f; }
    void setAnimationPositionValue(float) override {}
    QxMetaSurface* getMetaSurface() override { return meta.getMetaSurface(); }
    bool hasMetaElements() const override { return meta.hasMetaElements(); }
    void polygonizeMetaSurface() override {}
    QxFigureViewServices* getViewManager() override { return &viewManager; }
    // Mode 1 registers the element and mode 0 withdraws it. The tests keep ownership of their
    // elements; the field works with the address passed here, so an element has to stay in place
    // while it is registered.
    void changeMetaSurface(const QxMetaElement* e, int mode, const double* mx,
                           const double* mn) override {
        meta.changeMetaSurface(e, mode, mx, mn);
    }

    std::vector<QxModelFigure*> figures;
    std::vector<QxGroupNode*> groups;
    std::vector<QxPart*> parts;
    QxMaterial defaultMaterial{u"default"};
    std::vector<QxMaterial*> materials;
    CountingViewManager viewManager;
    int modified = 0;
    // Being last also makes it the first member destroyed, while the lists and the view manager it
    // can reach through the document still exist.
    QxMetaballDocument meta; // declared last: it refers to the rest
};

QxMetaBallElement metaDocumentMakeBall(double radius, const Qx3DPoint& centre) {
    return QxMetaBallElement({centre, radius}, {200, 100, 50}, nullptr);
}

// Restores the global setting whatever a test left behind.
class DrawAfterMovingScope {
public:
    // The old value is read in the initializer, before the body overwrites it. Restoring in the
    // destructor also covers a test that leaves early through a failed ASSERT.
    explicit DrawAfterMovingScope(bool on) : old_(isDrawFigureUpdateAfterMoving()) {
        setDrawFigureUpdateAfterMoving(on);
    }
    ~DrawAfterMovingScope() { setDrawFigureUpdateAfterMoving(old_); }

private:
    bool old_;
};

// Sums the signed volumes of the tetrahedra between the origin and each face, a . (b x c) / 6. The
// face (1,0,0), (0,1,0), (0,0,1) gives 1/6, and swapping two corners gives -1/6. For a closed mesh
// the position of the origin cancels out; for an open one the sum has no such meaning, so the
// tests check isClosed as well.
double signedVolume(const QxTriangleMesh& mesh) {
    double volume = 0.0;
    for (int f = 0; f < mesh.getFaceCount(); ++f) {
        Qx3DTriangle t;
        mesh.getTriangle(f, t);
        const Qx3DPoint& a = t.getVertex0();
        const Qx3DPoint& b = t.getVertex1();
        const Qx3DPoint& c = t.getVertex2();
        volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
                   a.z * (b.x * c.y - b.y * c.x)) /
                  6.0;
    }
    return volume;
}

// Every pair of mesh vertices lies further apart than the merge tolerance on
// some axis.
bool verticesAreMerged(const QxTriangleMesh& mesh) {
    const int n = mesh.getVertexCount();
    std::vector<Qx3DPoint> p(static_cast<std::size_t>(n));
    for (int v = 0; v < n; ++v)
        mesh.getVertex(p[static_cast<std::size_t>(v)], v);
    // The inner loop starts after a, so a vertex is not compared with itself and each pair is seen
    // once. The cost grows with the square of the vertex count, which suits only small test
    // meshes.
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            const Qx3DPoint& u = p[static_cast<std::size_t>(a)];
            const Qx3DPoint& w = p[static_cast<std::size_t>(b)];
            // All three axes must be within the tolerance for a pair to count as unmerged; a
            // distance of exactly the tolerance still counts as the same place.
            if (std::abs(u.x - w.x) <= QxMetaballDocument::meshMergeTolerance &&
                std::abs(u.y - w.y) <= QxMetaballDocument::meshMergeTolerance &&
                std::abs(u.z - w.z) <= QxMetaballDocument::meshMergeTolerance)
                return false;
        }
    return true;
}

TEST(MetaballDocument, FirstRegistrationCreatesTheFieldAroundTheElement) {
    MetaTestDocument doc;
    EXPECT_EQ(doc.meta.getVoxelSize(), 3.0f);
    EXPECT_TRUE(doc.meta.isFieldCurrent());
    EXPECT_EQ(doc.meta.getMetaSurface(), nullptr);
    // This setter only stores the size. No field exists yet, so the size takes effect when the
    // first registration creates one.
    doc.meta.setVoxelSizeValue(2.5f);

    QxMetaBallElement first = metaDocumentMakeBall(8.0, Qx3DPoint(1.0, -2.0, 3.0));
    std::array<double, 6> box{};
    ASSERT_TRUE(first.getFieldBounds(box[0], box[1], box[2], box[3], box[4], box[5]));
    // A caller that already holds the lock (attribute editing) nests it.
    doc.viewManager.lockDrawing();
    // The caller's lock makes depth 1 and the change takes its own on top, which gives the deepest
    // value of 2 checked below. A lock that could not nest would hang here.
    doc.changeMetaSurface(&first, 1, nullptr, nullptr);
    doc.viewManager.unlockDrawing();
    EXPECT_EQ(doc.viewManager.lockDepth, 0);
    EXPECT_EQ(doc.viewManager.deepest, 2);
    EXPECT_EQ(doc.modified, 1);

    QxMetaSurface* field = doc.meta.getMetaSurface();
    ASSERT_NE(field, nullptr);
    const std::array<double, 6>& construction = field->getConstructionBox();
    for (int a = 0; a < 3; ++a) {
        // Entries 0 to 2 are the maxima and 3 to 5 the minima, so the margin is added to the first
        // and subtracted from the second. In x the ball spans -7 to 9, which makes the
        // construction box -1007.2 to 1009.2.
        EXPECT_DOUBLE_EQ(construction[a], box[a] + 1000.2);
        EXPECT_DOUBLE_EQ(construction[a + 3], box[a + 3] - 1000.2);
        EXPECT_DOUBLE_EQ(field->getVoxelSize()[a], 2.5);
    }
    EXPECT_DOUBLE_EQ(field->getThreshold(), 0.5);
    EXPECT_TRUE(doc.meta.hasMetaElements());
    EXPECT_GT(field->getPolygonTotal(), 0) << "a current field polygonizes at once";

    // A later element keeps the field and its construction box.
    QxMetaBallElement second = metaDocumentMakeBall(3.0, Qx3DPoint(40.0, 0.0, 0.0));
    // This ball lies well inside the margin around the first one, so the grid laid out for the
    // first element can hold it without being moved.
    doc.changeMetaSurface(&second, 1, nullptr, nullptr);
    EXPECT_EQ(doc.meta.getMetaSurface(), field);
    EXPECT_EQ(field->getConstructionBox(), construction);
    EXPECT_EQ(field->getElementIndex().getCount(), 2);

    doc.changeMetaSurface(&second, 0, nullptr, nullptr);
    EXPECT_EQ(field->getElementIndex().getCount(), 1);
    // Two registrations and one withdrawal, each reported once.
    EXPECT_EQ(doc.modified, 3);
    EXPECT_EQ(doc.viewManager.lockDepth, 0);
}

TEST(MetaballDocument, MovesDeferPolygonizationOnlyWhileTheSettingIsOn) {
    for (bool setting : {false, true}) {
        SCOPED_TRACE(setting);
        // Declared before the document, so the setting is restored only after the document has
        // been destroyed.
        DrawAfterMovingScope scope(setting);
        MetaTestDocument doc;
        QxMetaBallElement ball = metaDocumentMakeBall(6.0, Qx3DPoint(0.0, 0.0, 0.0));
        doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
        QxMetaSurface& field = *doc.meta.getMetaSurface();
        const std::int32_t before = field.getPolygonTotal();

        // The call marks the field as not current only while the setting is on; otherwise the
        // field stays current and every step of the drag below polygonizes at once.
        doc.meta.invalidateMetaSurface();
        EXPECT_EQ(doc.meta.isFieldCurrent(), !setting);
        // A drag of several steps: withdraw, move, add again.
        for (int step = 1; step <= 5; ++step) {
            // The element leaves the field before its centre changes, so the withdrawal still sees
            // the old place and the later registration the new one. Moving it while registered
            // would leave the old region unmarked.
            doc.changeMetaSurface(&ball, 0, nullptr, nullptr);
            ASSERT_TRUE(ball.setCentre(Qx3DPoint(2.0 * step, 0.0, 0.0)));
            doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
        }
        EXPECT_EQ(field.isDirty(), setting);
        const int modifiedBeforeEnd = doc.modified;
        // The return value says whether there was anything to catch up: true after a deferred
        // drag, false when each step has already been built. Only the first case reports a
        // modification.
        EXPECT_EQ(doc.meta.updateMetaSurface(), setting);
        EXPECT_EQ(doc.modified, modifiedBeforeEnd + (setting ? 1 : 0));
        EXPECT_TRUE(doc.meta.isFieldCurrent());
        EXPECT_FALSE(field.isDirty());
        EXPECT_FALSE(doc.meta.updateMetaSurface()) << "a current field has nothing to catch up";
        EXPECT_GT(field.getPolygonTotal(), 0);
        // The ball ends at x = 10, which is not a whole number of cells of size 3 from its start,
        // so the grid cuts it differently and the polygon count may shift. A quarter of the old
        // count is allowed for that.
        EXPECT_NEAR(field.getPolygonTotal(), before, before / 4);
        EXPECT_EQ(doc.viewManager.lockDepth, 0);
    }
}

TEST(MetaballDocument, ConversionGivesOneClosedOutwardMeshWithTheFirstMaterial) {
    MetaTestDocument doc;
    doc.meta.setVoxelSizeValue(1.5f);
    const double radius = 10.0;
    QxMetaBallElement ball = metaDocumentMakeBall(radius, Qx3DPoint(0.5, 0.25, -0.75));
    doc.changeMetaSurface(&ball, 1, nullptr, nullptr);

    std::unique_ptr<QxTriangleMeshFigure> figure = doc.meta.makeTriangleMeshFromMetaSurface();
    ASSERT_NE(figure, nullptr);
    // The conversion returns ownership to the caller and leaves the document's figure list
    // untouched.
    EXPECT_TRUE(doc.figures.empty()) << "the caller adds the figure";
    EXPECT_EQ(figure->getMaterial(), &doc.defaultMaterial);
    EXPECT_TRUE(figure->smoothShading);
    QxTriangleMesh* mesh = figure->getMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->isClosed());
    EXPECT_TRUE(verticesAreMerged(*mesh));
    // Nine values for each face leave room for a separate normal at each of its three corners, so
    // vertices merged in the mesh do not force shared normals.
    EXPECT_EQ(figure->getNormalCount(), 9u * static_cast<std::uint32_t>(mesh->getFaceCount()));
    // Outward winding gives a positive volume close to the visible sphere's.
    const double visible = 0.454202018947407 * radius;
    // The surface lies where the field value falls to the threshold, well inside the radius of
    // influence: about 4.54 for a radius of 10, which encloses about 392 cubic units. Flat facets
    // at a cell size of 1.5 miss some of that, hence the ten percent.
    const double sphere = 4.0 / 3.0 * M_PI * visible * visible * visible;
    EXPECT_NEAR(signedVolume(*mesh), sphere, 0.1 * sphere);
    for (int v = 0; v < mesh->getVertexCount(); ++v) {
        Qx3DPoint p;
        mesh->getVertex(p, v);
        const double d = std::hypot(p.x - 0.5, p.y - 0.25, p.z + 0.75);
        EXPECT_NEAR(d, visible, 0.1 * visible);
    }
}

TEST(MetaballDocument, ConversionStaysClosedAcrossIncrementalSeams) {
    MetaTestDocument doc;
    doc.meta.setVoxelSizeValue(1.0f);
    // The first ball fixes the grid for the whole test, since later changes keep the construction
    // box. That is what lets the incremental surface and the full pass below be compared count for
    // count.
    QxMetaBallElement a = metaDocumentMakeBall(8.0, Qx3DPoint(0.0, 0.0, 0.0));
    QxMetaBallElement b = metaDocumentMakeBall(8.0, Qx3DPoint(5.0, 0.0, 0.0));
    QxMetaBallElement far = metaDocumentMakeBall(6.0, Qx3DPoint(-30.0, 0.0, 0.0));
    doc.changeMetaSurface(&a, 1, nullptr, nullptr);
    doc.changeMetaSurface(&b, 1, nullptr, nullptr);
    doc.changeMetaSurface(&far, 1, nullptr, nullptr);
    // Moving one ball rebuilds only its region; kept and rebuilt cells meet
    // with coincident but distinct vertices.
    doc.changeMetaSurface(&b, 0, nullptr, nullptr);
    ASSERT_TRUE(b.setCentre(Qx3DPoint(6.3, 0.7, -0.4)));
    doc.changeMetaSurface(&b, 1, nullptr, nullptr);
    QxMetaSurface& field = *doc.meta.getMetaSurface();
    // Without this check the test could pass on a full rebuild, which has no seams between kept
    // and rebuilt cells.
    ASSERT_FALSE(field.lastUpdateWasFull());

    std::unique_ptr<QxTriangleMeshFigure> figure = doc.meta.makeTriangleMeshFromMetaSurface();
    ASSERT_NE(figure, nullptr);
    // The figure owns its mesh, so this reference outlives the full pass below, which replaces the
    // cells the mesh was made from.
    QxTriangleMesh& mesh = *figure->getMesh();
    EXPECT_TRUE(mesh.isClosed());
    EXPECT_TRUE(verticesAreMerged(mesh));
    EXPECT_GT(signedVolume(mesh), 0.0);

    // The same field polygonized in one pass converts to the same surface.
    doc.meta.polygonizeMetaSurface();
    std::unique_ptr<QxTriangleMeshFigure> full = doc.meta.makeTriangleMeshFromMetaSurface();
    ASSERT_NE(full, nullptr);
    // Equal vertex counts show that the duplicates along the seams were merged: one left over
    // would make the incremental mesh larger.
    EXPECT_EQ(full->getMesh()->getVertexCount(), mesh.getVertexCount());
    EXPECT_EQ(full->getMesh()->getFaceCount(), mesh.getFaceCount());
    EXPECT_NEAR(signedVolume(*full->getMesh()), signedVolume(mesh), 1e-6 * signedVolume(mesh));
}

TEST(MetaballDocument, ConversionWithoutFieldOrPolygonIsNull) {
    MetaTestDocument doc;
    EXPECT_EQ(doc.meta.makeTriangleMeshFromMetaSurface(), nullptr);

    // A field whose elements wait for the update has no polygon yet.
    DrawAfterMovingScope scope(true);
    // Invalidating before any field exists still counts: the first registration then creates the
    // field but leaves its polygons to the update.
    doc.meta.invalidateMetaSurface();
    QxMetaBallElement ball = metaDocumentMakeBall(5.0, Qx3DPoint(0.0, 0.0, 0.0));
    doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
    ASSERT_NE(doc.meta.getMetaSurface(), nullptr);
    EXPECT_EQ(doc.meta.makeTriangleMeshFromMetaSurface(), nullptr);
    ASSERT_TRUE(doc.meta.updateMetaSurface());
    EXPECT_NE(doc.meta.makeTriangleMeshFromMetaSurface(), nullptr);

    // Withdrawing the last element empties the surface again.
    doc.changeMetaSurface(&ball, 0, nullptr, nullptr);
    // The update made the field current again, so the withdrawal was polygonized at once although
    // the setting is still on. The field itself remains; it is the missing polygons that make the
    // conversion return null.
    EXPECT_FALSE(doc.meta.hasMetaElements());
    EXPECT_EQ(doc.meta.makeTriangleMeshFromMetaSurface(), nullptr);
}

// A lone ball about as large as a cell, first built by an update, then by a
// full pass: both make the same closed surface. The grid starts
// constructionMargin below the ball's box, so the radius sets where the
// centre and the top of the box fall between the grid planes (a radius of
// 4.8 at cell size 3 puts the centre on a plane, 5 puts it 0.2 above one).
TEST(MetaballDocument, LoneBallNearTheCellSizeGetsTheSameSurfaceFromEitherPass) {
    struct Case {
        float cell;
        double radius;
        Qx3DPoint centre;
    };
    // The centre lies margin plus radius above the grid's start. With the margin of 1000.2, a
    // radius of 3.8 at cell size 2 gives 1004, exactly on a plane, and 4.1 gives 1004.3, which is
    // 0.3 above one. A new case should add a position not yet covered.
    const Case cases[] = {
        {3.0f, 5.0, {0.0, 0.0, 0.0}}, {3.0f, 5.0, {1.3, -0.7, 2.1}}, {3.0f, 4.8, {0.0, 0.0, 0.0}},
        {3.0f, 4.2, {0.0, 0.0, 0.0}}, {3.0f, 5.6, {0.4, 0.4, -1.9}}, {3.0f, 6.2, {0.0, 0.0, 0.0}},
        {3.0f, 6.9, {0.0, 0.0, 0.0}}, {3.0f, 7.8, {-2.0, 0.5, 0.0}}, {3.0f, 9.0, {0.0, 0.0, 0.0}},
        {2.0f, 3.8, {0.0, 0.0, 0.0}}, {2.0f, 4.1, {0.0, 0.0, 0.0}},  {2.0f, 4.5, {0.7, 0.1, 0.3}},
        {2.0f, 5.3, {0.0, 0.0, 0.0}}, {1.0f, 2.0, {0.0, 0.0, 0.0}},  {1.0f, 2.3, {0.2, 0.0, 0.6}},
        {1.0f, 2.8, {0.0, 0.0, 0.0}},
    };
    // Every case runs to its end: a failed assertion leaves only its own.
    const auto check = [](const Case& c) {
        MetaTestDocument doc;
        ASSERT_TRUE(doc.meta.setMetaSurfaceVoxelSize(c.cell));
        DrawAfterMovingScope scope(true);
        // Deferring before the first registration is what makes the first surface come from the
        // update; otherwise the registration would build it at once.
        doc.meta.invalidateMetaSurface();
        QxMetaBallElement ball = metaDocumentMakeBall(c.radius, c.centre);
        doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
        ASSERT_TRUE(doc.meta.updateMetaSurface());
        // Guards the comparison: if the update had fallen back to a full pass, both meshes would
        // come from the same code.
        ASSERT_FALSE(doc.meta.getMetaSurface()->lastUpdateWasFull());
        const std::unique_ptr<QxTriangleMeshFigure> updated =
            doc.meta.makeTriangleMeshFromMetaSurface();
        ASSERT_NE(updated, nullptr);
        EXPECT_TRUE(updated->getMesh()->isClosed());
        // Taken before the full pass and used as its reference. The positive sign also shows that
        // the faces point outward.
        const double volume = signedVolume(*updated->getMesh());
        EXPECT_GT(volume, 0.0);

        // Runs on the same elements and the same grid, so a difference in the counts can only come
        // from the way the cells are found.
        doc.meta.polygonizeMetaSurface();
        const std::unique_ptr<QxTriangleMeshFigure> full =
            doc.meta.makeTriangleMeshFromMetaSurface();
        ASSERT_NE(full, nullptr) << "the full pass made no surface";
        EXPECT_EQ(full->getMesh()->getVertexCount(), updated->getMesh()->getVertexCount());
        EXPECT_EQ(full->getMesh()->getFaceCount(), updated->getMesh()->getFaceCount());
        // The passes place some vertices a float rounding apart.
        EXPECT_NEAR(signedVolume(*full->getMesh()), volume, 1e-5 * volume);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell << " radius " << c.radius << " at "
                                        << c.centre.x << ", " << c.centre.y << ", " << c.centre.z);
        check(c);
    }
}

TEST(MetaballDocument, VoxelSizeRules) {
    // The two result columns are separate because the document's stored size and the field's cell
    // size can differ: the smallest size is stored although the grid keeps its 3.
    struct Case {
        float size;
        bool accepted;
        double fieldCell; // the field's cell size afterwards
        float stored;     // the document's voxel size afterwards
    };
    // The field starts at 3 with one ball of radius 100.
    const Case cases[] = {
        {2.0f, true, 2.0, 2.0f},
        {3.0f, true, 3.0, 3.0f}, // unchanged still rebuilds
        // The grid refuses it; the document still stores it.
        {0.00001f, false, 3.0, 0.00001f},
        // Accepted by the grid but far too many cells for this scene: nothing
        // changes.
        {0.0001f, false, 3.0, 3.0f},
        {0.05f, false, 3.0, 3.0f},
        // Not a size: neither stored nor rebuilt.
        {0.0f, false, 3.0, 3.0f},
        {-2.0f, false, 3.0, 3.0f},
        {INFINITY, false, 3.0, 3.0f},
        {NAN, false, 3.0, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        MetaTestDocument doc;
        QxMetaBallElement ball = metaDocumentMakeBall(100.0, Qx3DPoint(0.0, 0.0, 0.0));
        doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
        QxMetaSurface& field = *doc.meta.getMetaSurface();
        // Taken while the field is current, as the count that a rebuild at cell size 3 must reach
        // again.
        const std::int32_t polygonsAtThree = field.getPolygonTotal();
        // Withdrawn without an update: only a full rebuild clears the surface.
        DrawAfterMovingScope scope(true);
        doc.meta.invalidateMetaSurface();
        // The same ball goes out and back in unchanged, so the scene is as before but the field is
        // dirty. Whether it is still dirty afterwards then tells if the size request rebuilt it.
        doc.changeMetaSurface(&ball, 0, nullptr, nullptr);
        doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
        // A request rebuilds when it is accepted, and also when the grid refuses the size but the
        // document stores it: 0.00001 is not accepted, yet the field is rebuilt at its old size of
        // 3. For 0.05 the size stays 3 and nothing is rebuilt; the box would be about 4000 cells a
        // side, some 96 million over six faces.
        const bool rebuilt = c.accepted || c.stored != 3.0f;

        EXPECT_EQ(doc.meta.setMetaSurfaceVoxelSize(c.size), c.accepted);
        EXPECT_EQ(doc.meta.getVoxelSize(), c.stored);
        for (double cell : field.getVoxelSize())
            EXPECT_DOUBLE_EQ(cell, c.fieldCell);
        EXPECT_EQ(field.isDirty(), !rebuilt);
        // Same ball, same grid and same cell size must give the same polygon count; at size 2 the
        // count has no reference to compare with.
        if (rebuilt && c.fieldCell == 3.0) {
            EXPECT_EQ(field.getPolygonTotal(), polygonsAtThree);
        }
        EXPECT_EQ(doc.viewManager.lockDepth, 0);
    }
}

TEST(MetaballDocument, VoxelSizeWithoutFieldIsStoredForTheFirstRegistration) {
    MetaTestDocument doc;
    // With no field there is no scene to measure the size against, so any usable size is accepted.
    // NaN is still refused and leaves the stored value alone.
    EXPECT_TRUE(doc.meta.setMetaSurfaceVoxelSize(0.75f));
    EXPECT_EQ(doc.meta.getVoxelSize(), 0.75f);
    EXPECT_FALSE(doc.meta.setMetaSurfaceVoxelSize(NAN));
    EXPECT_EQ(doc.meta.getVoxelSize(), 0.75f);
    QxMetaBallElement ball = metaDocumentMakeBall(4.0, Qx3DPoint(0.0, 0.0, 0.0));
    doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(doc.meta.getMetaSurface()->getVoxelSize()[0], 0.75);
}

TEST(MetaballDocument, CrossedCellEstimateBoundsTheBoxFaces) {
    MetaTestDocument doc;
    QxMetaBallElement ball = metaDocumentMakeBall(10.0, Qx3DPoint(0.0, 0.0, 0.0));
    doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
    // The estimate takes each side of the box in cells plus two: 20 / 1 + 2 = 22. Two faces in
    // each of three directions then give 6 * 22 * 22 = 2904.
    const QxMetaSurface& field = *doc.meta.getMetaSurface();
    // A 20-unit box at cell 1: 22 cells a side, six faces.
    EXPECT_DOUBLE_EQ(field.estimateCrossedCells({1.0, 1.0, 1.0}), 2.0 * 3.0 * 22 * 22);
    // An infinite estimate is above any finite limit, so a zero or NaN cell size cannot slip
    // through a comparison, as a NaN result would.
    EXPECT_TRUE(std::isinf(field.estimateCrossedCells({0.0, 1.0, 1.0})));
    EXPECT_TRUE(std::isinf(field.estimateCrossedCells({1.0, NAN, 1.0})));
    // The estimate is an upper bound of what a full pass really builds.
    EXPECT_LT(field.getCellIndex().getCount(), field.estimateCrossedCells(field.getVoxelSize()));
}

// Every way a cell size too fine for the scene reaches the field: the full
// pass is refused (no cell at all), the refusal is reported once, and a
// coarser size or a smaller scene brings the surface back.
TEST(MetaballDocument, TooFineFieldIsLeftUnpolygonizedAndReportedOnce) {
    // The steps are plain function pointers, so their lambdas capture nothing and receive the
    // document and both balls as arguments. An ASSERT inside a step ends only that step.
    struct Case {
        const char* name;
        // Brings the document to a field over its cell limit.
        void (*overLimit)(MetaTestDocument& doc, QxMetaBallElement& ball, QxMetaBallElement& extra);
        // Brings it back within the limit.
        void (*recover)(MetaTestDocument& doc, QxMetaBallElement& ball, QxMetaBallElement& extra);
    };
    const Case cases[] = {
        {"voxel size from the settings or a file before the first ball",
         [](MetaTestDocument& doc, QxMetaBallElement& ball, QxMetaBallElement&) {
             // Storing the size makes no check against a scene. The limit is met at the
             // registration, where a 20-unit box at 0.0001 needs about 200,000 cells a side.
             doc.meta.setVoxelSizeValue(0.0001f);
             doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
         },
         [](MetaTestDocument& doc, QxMetaBallElement&, QxMetaBallElement&) {
             EXPECT_TRUE(doc.meta.setMetaSurfaceVoxelSize(2.0f));
         }},
        {"voxel size set before the first ball",
         [](MetaTestDocument& doc, QxMetaBallElement& ball, QxMetaBallElement&) {
             EXPECT_TRUE(doc.meta.setMetaSurfaceVoxelSize(0.0001f)); // no field yet
             doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
         },
         [](MetaTestDocument& doc, QxMetaBallElement&, QxMetaBallElement&) {
             EXPECT_TRUE(doc.meta.setMetaSurfaceVoxelSize(2.0f));
         }},
        {"a very large element added",
         [](MetaTestDocument& doc, QxMetaBallElement& ball, QxMetaBallElement& extra) {
             doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
             EXPECT_GT(doc.meta.getMetaSurface()->getPolygonTotal(), 0);
             // Here the cell size stays at an ordinary 3 and the scene grows instead: a box
             // 400,000 units wide is over 133,000 cells a side.
             ASSERT_TRUE(extra.setRadius(200000.0));
             doc.changeMetaSurface(&extra, 1, nullptr, nullptr);
         },
         [](MetaTestDocument& doc, QxMetaBallElement&, QxMetaBallElement& extra) {
             doc.changeMetaSurface(&extra, 0, nullptr, nullptr);
         }},
        {"deferred changes caught up at once",
         [](MetaTestDocument& doc, QxMetaBallElement& ball, QxMetaBallElement&) {
             doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
             // The setting is switched back when this step returns. The update below has by then
             // made the field current, so the recovery step rebuilds at once.
             DrawAfterMovingScope scope(true);
             doc.meta.invalidateMetaSurface();
             doc.changeMetaSurface(&ball, 0, nullptr, nullptr);
             ASSERT_TRUE(ball.setRadius(300000.0));
             doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
             // True means only that deferred changes were processed; the pass itself was refused,
             // as the checks after this step show.
             EXPECT_TRUE(doc.meta.updateMetaSurface());
         },
         [](MetaTestDocument& doc, QxMetaBallElement& ball, QxMetaBallElement&) {
             doc.changeMetaSurface(&ball, 0, nullptr, nullptr);
             ASSERT_TRUE(ball.setRadius(10.0));
             doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetaTestDocument doc;
        std::vector<std::u16string> reports;
        // The reporter runs while the document holds the drawing lock, so a real one must not wait
        // for a thread that needs that lock.
        doc.meta.setCellLimitReporter([&](const std::u16string& text) {
            reports.push_back(text);
            EXPECT_GT(doc.viewManager.lockDepth, 0) << "reported inside the drawing lock";
        });
        QxMetaBallElement ball = metaDocumentMakeBall(10.0, Qx3DPoint(0.0, 0.0, 0.0));
        QxMetaBallElement extra = metaDocumentMakeBall(3.0, Qx3DPoint(40.0, 0.0, 0.0));
        c.overLimit(doc, ball, extra);
        QxMetaSurface* field = doc.meta.getMetaSurface();
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->isOverCellLimit());
        // Refusal is all or nothing: no polygons, no cells and an empty drawer, rather than the
        // part of the surface that would have fitted.
        EXPECT_EQ(field->getPolygonTotal(), 0);
        EXPECT_EQ(field->getCellIndex().getCount(), 0);
        EXPECT_TRUE(doc.meta.getMetaSurfaceDrawer()->getPolygons().empty());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports.front(), QxMetaballDocument::cellLimitMessage);

        // Further changes while over the limit: still nothing built (no
        // fragment of a region either), and no second report.
        QxMetaBallElement small = metaDocumentMakeBall(0.5, Qx3DPoint(0.0, 30.0, 0.0));
        // A small ball has a small region that would fit the limit by itself. It must still not be
        // built, because the limit is judged for the whole field.
        doc.changeMetaSurface(&small, 1, nullptr, nullptr);
        EXPECT_EQ(field->getPolygonTotal(), 0);
        EXPECT_EQ(reports.size(), 1u);
        doc.changeMetaSurface(&small, 0, nullptr, nullptr);

        c.recover(doc, ball, extra);
        // Once the field fits again the complete surface returns, including balls registered while
        // it was refused. Leaving the over-limit state is not reported.
        EXPECT_FALSE(field->isOverCellLimit());
        EXPECT_GT(field->getPolygonTotal(), 0);
        EXPECT_EQ(doc.meta.getMetaSurfaceDrawer()->getPolygons(), field->collectPolygons());
        EXPECT_EQ(reports.size(), 1u);
        EXPECT_EQ(doc.viewManager.lockDepth, 0);
    }
}

TEST(MetaballDocument, TooFineVoxelSizeKeepsTheOldSizeAndIsReported) {
    MetaTestDocument doc;
    int reports = 0;
    doc.meta.setCellLimitReporter([&](const std::u16string&) { ++reports; });
    QxMetaBallElement ball = metaDocumentMakeBall(10.0, Qx3DPoint(0.0, 0.0, 0.0));
    doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
    QxMetaSurface& field = *doc.meta.getMetaSurface();
    // These are pointers to the polygons themselves, so the comparison below checks that the very
    // same objects are still in the field, not just an equal shape.
    const std::vector<const QxMetaPolygon*> before = field.collectPolygons();
    ASSERT_FALSE(before.empty());
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_FALSE(doc.meta.setMetaSurfaceVoxelSize(0.0001f));
        // Unlike a field that stays over the limit, which is reported once, each explicit request
        // gets its own report, because each is refused anew and leaves the field within its limit.
        EXPECT_EQ(reports, attempt) << "every refused request is reported";
        EXPECT_EQ(doc.meta.getVoxelSize(), 3.0f);
        EXPECT_DOUBLE_EQ(field.getVoxelSize()[0], 3.0);
        EXPECT_FALSE(field.isOverCellLimit());
        EXPECT_EQ(field.collectPolygons(), before) << "the surface is not rebuilt";
    }
}

TEST(MetaballDocument, DrawerFollowsTheFieldOnlyWhenItChanged) {
    MetaTestDocument doc;
    // The drawer comes with the field, so callers have to expect null until the first element is
    // registered.
    EXPECT_EQ(doc.meta.getMetaSurfaceDrawer(), nullptr);
    QxMetaBallElement ball = metaDocumentMakeBall(6.0, Qx3DPoint(0.0, 0.0, 0.0));
    doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
    QxMetaSurfaceDrawer* drawer = doc.meta.getMetaSurfaceDrawer();
    ASSERT_NE(drawer, nullptr);
    const QxMetaSurface& field = *doc.meta.getMetaSurface();
    EXPECT_EQ(drawer->getPolygons(), field.collectPolygons());

    // Deferred changes leave the cells, and so the drawer, as they were.
    DrawAfterMovingScope scope(true);
    doc.meta.invalidateMetaSurface();
    // A copy, not a reference: a reference would follow the drawer and make the comparison below
    // compare it with itself.
    const std::vector<const QxMetaPolygon*> before = drawer->getPolygons();
    doc.changeMetaSurface(&ball, 0, nullptr, nullptr);
    ASSERT_TRUE(ball.setCentre(Qx3DPoint(3.0, 0.0, 0.0)));
    doc.changeMetaSurface(&ball, 1, nullptr, nullptr);
    EXPECT_EQ(doc.meta.getMetaSurfaceDrawer(), drawer);
    EXPECT_EQ(drawer->getPolygons(), before);
    ASSERT_TRUE(doc.meta.updateMetaSurface());
    // The update freed and rebuilt cells, so the drawer must take the new list; its old pointers
    // could lead to polygons that are gone.
    EXPECT_EQ(drawer->getPolygons(), field.collectPolygons());

    EXPECT_TRUE(doc.meta.setMetaSurfaceVoxelSize(2.0f));
    // A new cell size rebuilds at once even though the setting to defer is still on, and the
    // drawer is refilled in the same call.
    EXPECT_EQ(drawer->getPolygons(), field.collectPolygons());
    doc.changeMetaSurface(&ball, 0, nullptr,
                          nullptr); // current again: rebuilt at once
    EXPECT_TRUE(drawer->getPolygons().empty());
    EXPECT_EQ(doc.meta.getMetaSurfaceDrawer(), drawer) << "the drawer stays with the field";
}

// A drawing lock that really excludes: the views' threads hold it while they
// read the drawer, the document while it changes the field.
class MutexViewManager : public CountingViewManager {
public:
    // The base class is not called, so the plain integer counters stay untouched by the threads.
    // The mutex is recursive because one thread may take the drawing lock again while it holds it.
    void lockDrawing() override { mutex.lock(); }
    void unlockDrawing() override { mutex.unlock(); }
    std::recursive_mutex mutex;
};

class ThreadedDocument : public MetaTestDocument {
public:
    QxFigureViewServices* getViewManager() override { return &lock; }
    // The inherited version requires a lock depth above zero, but this document's lock does not
    // count its depth, so that check would fail on every change.
    void setModified() override {}
    MutexViewManager lock;
};

TEST(MetaballDocument, DrawingThreadsReadTheDrawerWhileBallsMove) {
    ThreadedDocument doc;
    QxMetaBallElement a = metaDocumentMakeBall(6.0, Qx3DPoint(0.0, 0.0, 0.0));
    QxMetaBallElement b = metaDocumentMakeBall(5.0, Qx3DPoint(8.0, 0.0, 0.0));
    // Both balls are registered before the threads start, so the drawer already exists when a view
    // first asks for it and the loop needs no null check.
    doc.changeMetaSurface(&a, 1, nullptr, nullptr);
    doc.changeMetaSurface(&b, 1, nullptr, nullptr);

    std::atomic<bool> stop{false};
    std::atomic<int> draws{0};
    std::vector<std::thread> views;
    for (int t = 0; t < 4; ++t)
        views.emplace_back([&] {
            while (!stop.load()) {
                // The lock covers both fetching the drawer and reading through its pointers.
                // Released earlier, it would let the main thread free the polygons in the middle
                // of the sum.
                QxDrawingLock lock(&doc.lock);
                const QxMetaSurfaceDrawer* drawer = doc.meta.getMetaSurfaceDrawer();
                double sum = 0.0;
                for (const QxMetaPolygon* polygon : drawer->getPolygons())
                    for (int k = 0; k < polygon->getCount(); ++k)
                        sum += polygon->getVertex(k)->x;
                EXPECT_TRUE(std::isfinite(sum));
                draws.fetch_add(1);
            }
        });
    for (int step = 1; step <= 20; ++step) {
        // The lock is free between these calls, so a view may also draw the field without this
        // ball; that state has to be as readable as the others.
        doc.changeMetaSurface(&b, 0, nullptr, nullptr);
        ASSERT_TRUE(b.setCentre(Qx3DPoint(8.0 - 0.3 * step, 0.1 * step, 0.0)));
        doc.changeMetaSurface(&b, 1, nullptr, nullptr);
        // Steps 5 and 15 switch to cell size 2 and steps 10 and 20 back to 3, so full rebuilds are
        // mixed in with the incremental ones.
        if (step % 5 == 0)
            doc.meta.setMetaSurfaceVoxelSize(step % 10 == 0 ? 3.0f : 2.0f);
        // Let the views draw every state the field passes through.
        const int seen = draws.load();
        // Waits for four further draws in total, not one from each thread. The main thread holds
        // no lock here, so the views can get through.
        while (draws.load() < seen + 4)
            std::this_thread::yield();
    }
    // The threads use the document and the counters by reference, so they must be joined before
    // those go out of scope.
    stop = true;
    for (std::thread& view : views)
        view.join();
}

// ---- A field change that runs out of memory ------------------------------------

// The field's surface as its polygon count and its vertex positions rounded
// to a thousandth.
struct SurfaceShape {
    // Polygons are counted singly while positions form a set, so vertices doubled along a seam do
    // not make two equal surfaces differ.
    std::size_t polygons = 0;
    std::set<std::array<long long, 3>> vertices;
    bool operator==(const SurfaceShape&) const = default;
};

// Found by the test framework when a comparison fails; it prints the two sizes instead of every
// vertex.
void PrintTo(const SurfaceShape& shape, std::ostream* out) {
    *out << shape.polygons << " polygons, " << shape.vertices.size() << " vertex positions";
}

SurfaceShape shapeOf(const QxMetaSurface& field) {
    SurfaceShape shape;
    const std::vector<const QxMetaPolygon*> polygons = field.collectPolygons();
    shape.polygons = polygons.size();
    for (const QxMetaPolygon* polygon : polygons)
        for (int n = 0; n < polygon->getCount(); ++n) {
            const QxMetaVertex& v = *polygon->getVertex(n);
            // Rounding hides the small float differences between passes: 2.00004 and 1.99996 both
            // become 2000.
            shape.vertices.insert({std::llround(v.x * 1000.0), std::llround(v.y * 1000.0),
                                   std::llround(v.z * 1000.0)});
        }
    return shape;
}

// Two balls that blend and a third apart; the second is moved from its first
// place to its second.
struct MovedBallScene {
    // The first two balls have influence radii of 6 and 5 with centres 8 apart, so their fields
    // overlap. The third ends at x = -15, away from both, so moving the second leaves its cells to
    // be kept by an incremental update.
    QxMetaBallElement a = metaDocumentMakeBall(6.0, Qx3DPoint(0.0, 0.0, 0.0));
    QxMetaBallElement b = metaDocumentMakeBall(5.0, Qx3DPoint(8.0, 0.0, 0.0));
    QxMetaBallElement far = metaDocumentMakeBall(5.0, Qx3DPoint(-20.0, 0.0, 0.0));
    static constexpr double movedX = 6.5;

    void addTo(MetaTestDocument& doc) {
        // The size must be stored before the first ball, because the field takes it when it is
        // created.
        doc.meta.setVoxelSizeValue(1.0f);
        doc.changeMetaSurface(&a, 1, nullptr, nullptr);
        doc.changeMetaSurface(&b, 1, nullptr, nullptr);
        doc.changeMetaSurface(&far, 1, nullptr, nullptr);
    }
    // The move deferred: the field is left dirty and not current.
    void moveDeferred(MetaTestDocument& doc) {
        // Takes effect only while drawing after moving is switched on, so the caller needs a scope
        // for that setting; the last check here catches a missing one.
        doc.meta.invalidateMetaSurface();
        doc.changeMetaSurface(&b, 0, nullptr, nullptr);
        ASSERT_TRUE(b.setCentre(Qx3DPoint(movedX, 1.0, 0.0)));
        doc.changeMetaSurface(&b, 1, nullptr, nullptr);
        ASSERT_FALSE(doc.meta.isFieldCurrent());
    }
};

struct RefusedFieldChange {
    const char* name;
    // Whether the change is the incremental update (checked), else the full
    // pass.
    bool incremental;
    // Works on the document's services, so the drawer is refreshed along with the field and its
    // pointers can be checked afterwards.
    void (*change)(QxMetaballDocument&);
};

class MetaballFieldChangeRefused : public testing::TestWithParam<RefusedFieldChange> {};

// The refused change may have freed cells the drawer pointed into: the
// drawer then holds only polygons the field still has (reading each one is
// checked by the sanitizer build), and the next update makes the same
// surface as a field polygonized from scratch.
TEST_P(MetaballFieldChangeRefused, LeavesNoFreedPolygonDrawnAndTheNextUpdateRebuilds) {
    DrawAfterMovingScope scope(true);
    const RefusedFieldChange& c = GetParam();

    SurfaceShape expected;
    {
        MetaTestDocument fresh;
        MovedBallScene scene;
        // The reference scene starts with the second ball already in its final place. The first
        // ball is registered first in both scenes, so both grids start at the same point and
        // vertex positions can be compared directly.
        ASSERT_TRUE(scene.b.setCentre(Qx3DPoint(MovedBallScene::movedX, 1.0, 0.0)));
        scene.addTo(fresh);
        fresh.meta.polygonizeMetaSurface();
        expected = shapeOf(*fresh.meta.getMetaSurface());
    }
    ASSERT_GT(expected.polygons, 0u);

    std::uint64_t total = 0;
    {
        MetaTestDocument doc;
        MovedBallScene scene;
        scene.addTo(doc);
        scene.moveDeferred(doc);
        // An ASSERT inside the scene's helper returns only from the helper, so the failure has to
        // be picked up here.
        ASSERT_FALSE(HasFailure());
        // A run without refusals counts the allocations of the change, and the sweep below takes
        // its range from that count. It also proves that the change gives the expected surface
        // when nothing fails.
        total = fault_injection::allocationsOf([&] { c.change(doc.meta); });
        const QxMetaSurface& field = *doc.meta.getMetaSurface();
        if (c.incremental) {
            ASSERT_FALSE(field.lastUpdateWasFull());
        }
        ASSERT_EQ(shapeOf(field), expected) << "the change unrefused gives the surface";
    }
    // A change that hardly allocated would leave the sweep with almost nothing to refuse, and the
    // test would pass without testing much.
    ASSERT_GT(total, 10u);

    int refusals = 0;
    for (const fault_injection::SweepFault& fault : fault_injection::sweepFaults(total)) {
        SCOPED_TRACE(fault.describe(total));
        // Each refusal gets a new document and scene, because the previous one may have stopped
        // halfway and would change the allocations that follow.
        MetaTestDocument doc;
        MovedBallScene scene;
        scene.addTo(doc);
        scene.moveDeferred(doc);
        bool refused = false;
        {
            // The inner block disarms the refusal before the checks, which allocate too and would
            // otherwise be hit themselves.
            fault_injection::AllocationFault armed(fault.plan());
            try {
                c.change(doc.meta);
            } catch (const std::bad_alloc&) {
                refused = true;
            }
        }
        EXPECT_EQ(doc.viewManager.lockDepth, 0);
        const QxMetaSurface& field = *doc.meta.getMetaSurface();
        const QxMetaSurfaceDrawer* drawer = doc.meta.getMetaSurfaceDrawer();
        ASSERT_NE(drawer, nullptr);
        std::vector<const QxMetaPolygon*> held = field.collectPolygons();
        // Sorted by address for the binary search below; the field's own order is compared
        // separately after the update.
        std::sort(held.begin(), held.end());
        // Read as a view draws it, then by identity.
        double sum = 0.0;
        for (const QxMetaPolygon* polygon : drawer->getPolygons())
            for (int n = 0; n < polygon->getCount(); ++n)
                sum += polygon->getVertex(n)->x;
        EXPECT_TRUE(std::isfinite(sum));
        for (const QxMetaPolygon* polygon : drawer->getPolygons())
            ASSERT_TRUE(std::binary_search(held.begin(), held.end(), polygon))
                << "the drawer points at a polygon the field no longer has";
        if (refused) {
            // Counted because a refusal may be absorbed without an exception. In that case the
            // change has succeeded and the field may be current.
            ++refusals;
            EXPECT_FALSE(doc.meta.isFieldCurrent()) << "a refused change leaves it not current";
        }

        // Serves both outcomes: after a refusal it rebuilds, and after a change that went through
        // it has nothing left to do.
        doc.meta.updateMetaSurface();
        EXPECT_TRUE(doc.meta.isFieldCurrent());
        EXPECT_EQ(shapeOf(field), expected);
        EXPECT_EQ(drawer->getPolygons(), field.collectPolygons());
        // Ends the sweep at the first failing refusal, since the later ones would mostly repeat
        // the same messages.
        if (HasFailure())
            return;
    }
    // Shows that the armed refusals really reached the change; otherwise each round would have
    // tested only the undisturbed path.
    EXPECT_GT(refusals, 0);
}

INSTANTIATE_TEST_SUITE_P(MetaballDocument, MetaballFieldChangeRefused,
                         testing::Values(RefusedFieldChange{"DeferredUpdate", true,
                                                            [](QxMetaballDocument& meta) {
                                                                meta.updateMetaSurface();
                                                            }},
                                         RefusedFieldChange{"FullPass", false,
                                                            [](QxMetaballDocument& meta) {
                                                                meta.polygonizeMetaSurface();
                                                            }}),
                         [](const testing::TestParamInfo<RefusedFieldChange>& info) {
                             // The name becomes part of the test's name, where only letters,
                             // digits and underscores are allowed, so the entries are written
                             // without spaces.
                             return std::string(info.param.name);
                         });

// The field alone: a refused update or full pass leaves it dirty, and its
// next update is a full pass that makes the surface of its elements.
TEST(MetaballField, RefusedUpdateOrPassLeavesItMarkedForAFullPass) {
    struct Case {
        const char* name;
        // Calls the field directly, so the document's lock, its current state and its drawer play
        // no part in this test.
        bool (*change)(QxMetaSurface&);
    };
    const Case cases[] = {
        {"update", [](QxMetaSurface& field) { return field.update(); }},
        {"full pass", [](QxMetaSurface& field) { return field.polygonize(); }},
    };
    SurfaceShape expected;
    {
        MetaTestDocument fresh;
        MovedBallScene scene;
        ASSERT_TRUE(scene.b.setCentre(Qx3DPoint(MovedBallScene::movedX, 1.0, 0.0)));
        scene.addTo(fresh);
        fresh.meta.polygonizeMetaSurface();
        expected = shapeOf(*fresh.meta.getMetaSurface());
    }
    // The element moved behind the document's back: its drawer is not read.
    const auto moved = [](MetaTestDocument& doc, MovedBallScene& scene) -> QxMetaSurface& {
        // The returned reference belongs to the document passed in and is valid only as long as
        // that document.
        scene.addTo(doc);
        QxMetaSurface& field = *doc.meta.getMetaSurface();
        // Withdrawn with the old centre and added with the new one, as the document would do it,
        // so the field knows both regions.
        EXPECT_TRUE(field.removeElement(&scene.b, nullptr));
        EXPECT_TRUE(scene.b.setCentre(Qx3DPoint(MovedBallScene::movedX, 1.0, 0.0)));
        EXPECT_TRUE(field.addElement(&scene.b, nullptr, false));
        return field;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t total = 0;
        {
            MetaTestDocument doc;
            MovedBallScene scene;
            QxMetaSurface& field = moved(doc, scene);
            total = fault_injection::allocationsOf([&] { c.change(field); });
            ASSERT_EQ(shapeOf(field), expected);
        }
        int refusals = 0;
        for (const fault_injection::SweepFault& fault : fault_injection::sweepFaults(total)) {
            SCOPED_TRACE(fault.describe(total));
            MetaTestDocument doc;
            MovedBallScene scene;
            QxMetaSurface& field = moved(doc, scene);
            try {
                // Leaving the try block disarms the refusal, on success as well as during
                // unwinding, so the handler and the recovery below can allocate again.
                fault_injection::AllocationFault armed(fault.plan());
                c.change(field);
                // The change came through despite the refusal, so there is no recovery to check.
                continue;
            } catch (const std::bad_alloc&) {
                ++refusals;
            }
            EXPECT_TRUE(field.isDirty());
            // After a refusal the cells may be half rebuilt, so the next update must not extend
            // them region by region. It reports work done and has to be a full pass, although the
            // same call would be incremental on an undisturbed field.
            EXPECT_TRUE(field.update());
            EXPECT_TRUE(field.lastUpdateWasFull());
            EXPECT_EQ(shapeOf(field), expected);
            if (HasFailure())
                return;
        }
        EXPECT_GT(refusals, 0);
    }
}

} // namespace
