// Whole documents through the native file: open, merge and the selection
// writer, with the scene of the round-trip fixture.

#include "document/QxDocumentLoader.h"
#include "document/QxReadBatch.h"
#include "document/QxWqzFileIO.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/document/document_test_support.h"
#include "tests/document/figure_records_support.h"
#include "tests/document/native_roundtrip_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Saves a fixture scene to a native file before each test, then checks what comes back when that
// file is opened, merged into a document or matched by a second save. The source document stays
// alive beside the fixture's own document, so a test can compare the two or write a selection
// straight from the source. Tests that open the file clear their document first, while the merge
// test adds entries of its own and imports on top of them. Figures are picked by type tag and then
// cast, so the tag decides which class is assumed.
class RoundTripTest : public DocumentFixture {
protected:
    RoundTripTest() : source(root.file("autosave-source")) {
        source.setViewManager(&sourceViews);
        fillRoundTripScene(source, sourceViews);
        path = root.file("scene.kme");
        QxWqzFileIO(true).writeDocument(path, &sourceViews, source);
    }

    // Declared before the document that keeps a pointer to it, so it is constructed first and
    // destroyed last.
    FakeViewManager sourceViews;
    CMy3DViewDoc source;
    std::string path;
};

// Returns the first match in list order, or null when the scene has no such figure. Callers cast
// the result by its tag, so they must check for null before using it.
QxModelFigure* firstOfType(CMy3DViewDoc& document, int type) {
    for (QxModelFigure* f : document.getFigureList())
        if (f->getType() == type)
            return f;
    return nullptr;
}

TEST_F(RoundTripTest, OpenedSceneHoldsEveryFigureKindWithItsReferences) {
    document->clearDocument();
    ASSERT_TRUE(openDocumentWithProgress(path, *document, true));
    // Walks the type constants as one consecutive range, so a constant added between the two ends
    // also needs a figure in the fixture scene.
    for (int type = kFigurePoint; type <= kFigureMetaCurve; ++type)
        EXPECT_NE(firstOfType(*document, type), nullptr) << "figure type " << type;
    // Materials are reached by position here. The name check pins the index, because the surface,
    // mesh and face checks below all compare against this pointer.
    const QxMaterial* animated = document->getMaterialList().at(2);
    ASSERT_EQ(animated->name, u"動く");
    QxTexture* texture = document->getTextureList().at(0);
    EXPECT_TRUE(texture->hasAlpha());

    auto* surface = static_cast<QxNurbsSurfaceFigure*>(firstOfType(*document, kFigureNurbsSurface));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->getMaterial(), animated);
    ASSERT_EQ(surface->trimCurves.size(), 1u);
    ASSERT_NE(surface->textures[0], nullptr);
    EXPECT_EQ(surface->textures[0]->texture, texture);
    // The stored float widened to double is about 0.10000000149, so a comparison with the double
    // 0.1 would fail.
    EXPECT_EQ(surface->getSurface()->getControlPoints()[1].z, static_cast<double>(0.1f));

    auto* mesh = static_cast<QxTriangleMeshFigure*>(firstOfType(*document, kFigureTriangleMesh));
    ASSERT_NE(mesh, nullptr);
    // One triangle with its own material and one without show that the assignment stays with its
    // triangle and does not spread to the whole mesh.
    EXPECT_EQ(mesh->getTrianglePartialMaterial(0), animated);
    EXPECT_EQ(mesh->getTrianglePartialMaterial(1), nullptr);
    ASSERT_NE(mesh->getTriangleTextureCoords(0, 1), nullptr);
    EXPECT_EQ(mesh->getTriangleTextureCoords(0, 1)->texture, texture);
    EXPECT_EQ(mesh->getTriangleTextureCoords(0, 1)->u[1], 0.75f);
    Qx3DTriangle triangle;
    mesh->getMesh()->getTriangle(0, triangle);
    expectPointEq(triangle.getVertex2(), asFloats(0, 1, 0.1));

    auto* sdiv = static_cast<QxSDivSurfaceFigure*>(firstOfType(*document, kFigureSDivSurface));
    ASSERT_NE(sdiv, nullptr);
    std::vector<bool> creases;
    ASSERT_TRUE(sdiv->controlMesh()->getFaceEdgeCreases(0, creases));
    // Only the second of the four edges is creased, so a shifted or reversed edge order would show
    // up here.
    EXPECT_EQ(creases, (std::vector<bool>{false, true, false, false}));
    QxSDivFaceMaterial face;
    ASSERT_TRUE(sdiv->controlMesh()->getFaceMaterial(1, face));
    EXPECT_EQ(face.material, animated);

    // The bone binding and the member curve are back on the curve figure.
    QxGroupNode* bone = document->getGroupList().at(2);
    ASSERT_TRUE(bone->isBoneJoint());
    QxModelFigure* boned = firstOfType(*document, kFigureNurbsCurve);
    QxMemberEntry* entry = nullptr;
    // The entry is looked up by the reopened figure's pointer, which shows that the group refers
    // to the figure in this document.
    ASSERT_TRUE(bone->findMemberEntry(entry, boned));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->boneData, nullptr);
    ASSERT_EQ(entry->boneData->size(), 3u);
    ASSERT_NE(entry->controlPointPaths, nullptr);
    ASSERT_EQ(entry->controlPointPaths->size(), 3u);
    EXPECT_NE((*entry->controlPointPaths)[2], nullptr);
}

TEST_F(RoundTripTest, SavingTheReopenedDocumentAgainWritesTheSameStream) {
    document->clearDocument();
    ASSERT_TRUE(openDocumentWithProgress(path, *document, true));
    const std::string again = root.file("again.kme");
    QxWqzFileIO(true).writeDocument(again, &views, *document);
    // The document streams are compared, not the container files around them.
    const std::vector<char> first = documentStreamBytes(path);
    const std::vector<char> second = documentStreamBytes(again);
    ASSERT_FALSE(first.empty());
    // A separate size check is needed because the mismatch test below still passes when the first
    // stream is a mere prefix of the second.
    EXPECT_EQ(first.size(), second.size());
    // Passing both end iterators keeps the scan inside the shorter stream when the sizes differ.
    const auto mismatch = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    EXPECT_TRUE(mismatch.first == first.end())
        << "first difference at byte " << (mismatch.first - first.begin());
}

TEST_F(RoundTripTest, OpenedSceneEqualsTheSavedOne) {
    document->clearDocument();
    ASSERT_TRUE(openDocumentWithProgress(path, *document, true));
    // Opening must not have put any message to the user.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(sameScene(source, sourceViews, *document, views));

    // Coordinates travel as floats.
    QxModelFigure* point = firstOfType(*document, kFigurePoint);
    ASSERT_NE(point, nullptr);
    std::vector<Qx3DPoint> vertices;
    point->getVertices(vertices);
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_EQ(vertices[0].x, static_cast<double>(0.1f));
    EXPECT_EQ(vertices[0].y, static_cast<double>(0.2f));
    EXPECT_EQ(vertices[0].z, static_cast<double>(0.3f));
}

TEST_F(RoundTripTest, MergeRebasesEyePositionSystemsAndKeepsTheDocumentsTexture) {
    Qx3DTMatrix identity;
    setIdentityMatrix(identity);
    document->getUserCoordinateSystems().push_back(
        std::make_unique<QxUserCoordinateSystem>(u"mine", identity));
    // With this entry already in the list, appending the file's texture would give two entries, so
    // a final count of one shows that it was matched.
    auto* mine = new QxTexture();
    mine->name = u"A";
    document->getTextureList().push_back(mine);
    // Counted before the import so that the check below measures only what the file adds, whatever
    // the document held at the start.
    const std::size_t materialsBefore = document->getMaterialList().size();

    ASSERT_TRUE(importFileWithUndo(path, *document));

    const auto& systems = document->getUserCoordinateSystems();
    ASSERT_EQ(systems.size(), 4u);
    const auto& eyes = document->getEyePositions();
    ASSERT_EQ(eyes.size(), 2u);
    // The file's system 2 ("S2") is the document's fourth now.
    EXPECT_EQ(eyes[0]->coordinateSystem, 3);
    EXPECT_EQ(systems[3]->name, u"S2");
    // System 0 is not shifted: file index 0 stays 0, while index 2 moves up by one to 3 because of
    // the system added above.
    EXPECT_EQ(eyes[1]->coordinateSystem, 0);
    EXPECT_EQ(document->getTextureList().size(), 1u) << "texture \"A\" merged by name";
    EXPECT_EQ(document->getMaterialList().size(), materialsBefore + 3)
        << "materials are always appended";
    EXPECT_EQ(document->memo, u"");
}

TEST_F(RoundTripTest, SelectionWriterTakesEveryPartReachedAndTheirMaterials) {
    // The part figure placing A, which places B: both definitions and the
    // materials of their members, nothing else.
    QxModelFigure* placingA = firstOfType(source, kFigurePart);
    ASSERT_NE(placingA, nullptr);
    const std::string selection = root.file("selection.kme");
    QxWqzFileIO(true).write(selection, {placingA}, source.getGroupList(), source.getMaterialList(),
                            source.getTextureList(), source.getPartList());

    // Reading into a batch keeps the file's contents apart from the document's own lists, so the
    // counts below describe the selection file alone.
    QxNativeReadBatch batch = prepareReadBatch(*document, false, true);
    QxWqzFileIO(true).read(selection, batch);
    ASSERT_EQ(batch.parts.size(), 2u);
    EXPECT_EQ(batch.parts[0]->name, u"A");
    EXPECT_EQ(batch.parts[1]->name, u"B");
    // The source has at least a third material, which no member of the two parts uses, so it must
    // be left out.
    ASSERT_EQ(batch.materials.size(), 2u);
    EXPECT_EQ(batch.materials[0]->name, u"デフォルト");
    EXPECT_EQ(batch.materials[1]->name, u"赤");
    EXPECT_TRUE(batch.groups.empty());
    EXPECT_TRUE(batch.textures.empty());
    EXPECT_TRUE(batch.eyePositions.empty());
    ASSERT_EQ(batch.figures.size(), 1u);
    // The figure must point at the part read in the same batch, not at the source document's
    // definition of the same name.
    EXPECT_EQ(static_cast<QxPartFigure&>(*batch.figures[0]).getPart(), batch.parts[0].get());
}

} // namespace
