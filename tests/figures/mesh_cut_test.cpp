/*
 * Cuts triangle meshes along a stroke of view lines and checks the resulting pieces, first on bare
 * meshes and then on figures in a document. Each pair of neighbouring lines spans one
 * quadrilateral, so a stroke needs at least two lines to cut anything. splitMeshAlongLines fills a
 * working mesh whose cut edges carry a non-zero tag, while cutMeshByLines hands back the connected
 * pieces. cutTriangleMeshFigureByLines replaces a figure by its pieces and returns a record for
 * undo and redo, or null when nothing was cut.
 */
#include "figure_test_support.h"
#include "figures/trimesh/QxTriangleMeshCut.h"

#include "figures/trimesh/QxBooleanMesh.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxDeleteFiguresUndoRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The box [-1, 1]^3, two triangles per side, counter-clockwise from outside.
std::unique_ptr<QxTriangleMesh> makeOffsetBox(double offsetX = 0.0) {
    auto mesh = std::make_unique<QxTriangleMesh>();
    std::array<Qx3DPoint, 8> v;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. With offsetX = 5,
        // corner 5 (binary 101) is (6, -1, 1).
        v[static_cast<std::size_t>(i)] = {((i & 1) ? 1.0 : -1.0) + offsetX, (i & 2) ? 1.0 : -1.0,
                                          (i & 4) ? 1.0 : -1.0};
    }
    // Two rows per side, in the order x = -1, x = +1, y = -1, y = +1, z = -1, z = +1. The winding
    // matters: a reversed row would turn its side inwards, which upsets signedVolume and the
    // front-only cuts.
    static const int faces[12][3] = {{0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5},
                                     {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3},
                                     {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& f : faces) {
        mesh->addTriangle(Qx3DTriangle(v[static_cast<std::size_t>(f[0])],
                                       v[static_cast<std::size_t>(f[1])],
                                       v[static_cast<std::size_t>(f[2])]),
                          0.00005);
    }
    mesh->buildTopology();
    return mesh;
}

double signedVolume(const QxTriangleMesh& mesh) {
    double volume = 0.0;
    // Adds up six times the signed volume of the tetrahedron that each face forms with the origin.
    // For the centred box, face {1, 3, 7} gives (1, -1, -1) . (4, 0, 0) = 4, and twelve such faces
    // give 48 / 6 = 8. The sum is an enclosed volume only while the mesh is closed and wound
    // outwards.
    for (int f = 0; f < mesh.getFaceCount(); ++f) {
        Qx3DTriangle t;
        mesh.getTriangle(f, t);
        const Qx3DPoint& a = t.getVertex0();
        volume += Qx3DPoint::dot(a, Qx3DPoint::cross(t.getVertex1() - a, t.getVertex2() - a));
    }
    return volume / 6.0;
}

// Two view lines looking down -z through the points (x, y) of the stroke.
std::vector<Qx3DSegment> strokeDown(const std::vector<std::array<double, 2>>& points,
                                    double zNear = 10.0, double zFar = -10.0) {
    std::vector<Qx3DSegment> lines;
    for (const auto& p : points) {
        // With the default depths the lines run from z = 10 to z = -10, well past both sides of
        // the box. {0, -5} and {0, 5} therefore span a piece of the plane x = 0 that is larger
        // than the box's whole section.
        lines.emplace_back(Qx3DPoint(p[0], p[1], zNear), Qx3DPoint(p[0], p[1], zFar));
    }
    return lines;
}

int countTaggedEdges(const QxTriangleMesh& mesh) {
    int n = 0;
    for (const auto& e : mesh.getEdges()) {
        n += e->tag != 0 ? 1 : 0;
    }
    return n;
}

TEST(MeshCut, ClosedBoxCutRightThroughGivesTwoClosedHalves) {
    const auto box = makeOffsetBox();
    std::vector<std::unique_ptr<QxTriangleMesh>> pieces;
    ASSERT_TRUE(cutMeshByLines(pieces, *box, strokeDown({{0.0, -5.0}, {0.0, 5.0}}), false));
    ASSERT_EQ(pieces.size(), 2u);
    double total = 0.0;
    for (const auto& piece : pieces) {
        // Each half is open along the cut (the cut face is not capped).
        EXPECT_FALSE(piece->isClosed());
        // The maxima come before the minima in getBoundingBox; as all six are doubles, a swapped
        // order would still compile.
        double maxX, maxY, maxZ, minX, minY, minZ;
        piece->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
        EXPECT_NEAR(maxX - minX, 1.0, 1e-9); // one side of x = 0
        total += piece->getFaceCount();
    }
    // The eight triangles on the y and z sides all straddle x = 0 and have to be divided, so the
    // halves together hold more faces than the source.
    EXPECT_GT(total, 12);
    // The source is untouched.
    EXPECT_EQ(box->getFaceCount(), 12);
    EXPECT_NEAR(signedVolume(*box), 8.0, 1e-12);
}

TEST(MeshCut, FrontOnlyLeavesTheBackSideWholeSoTheBoxStaysOnePiece) {
    const auto box = makeOffsetBox();
    std::vector<std::unique_ptr<QxTriangleMesh>> pieces;
    EXPECT_TRUE(cutMeshByLines(pieces, *box, strokeDown({{0.0, -5.0}, {0.0, 5.0}}), true));
    // The uncut bottom still joins the left and right parts. The call returns true all the same:
    // the result tells that faces were divided, not that the mesh fell apart.
    ASSERT_EQ(pieces.size(), 1u);
    // The front (top) was re-triangulated along the cut; the bottom was not.
    EXPECT_GT(pieces[0]->getFaceCount(), 12);
    EXPECT_NEAR(signedVolume(*pieces[0]), 8.0, 1e-9);
}

TEST(MeshCut, LinesThatCrossNoFaceReportNoCutButReturnTheCopy) {
    const auto box = makeOffsetBox();
    struct Case {
        const char* name;
        std::vector<Qx3DSegment> lines;
    };
    const std::vector<Case> cases = {
        {"beside the box", strokeDown({{5.0, -5.0}, {5.0, 5.0}})},
        // The lines' box overlaps the mesh's box at the corner (1, 1), but the
        // plane x + y = 2.5 misses every face.
        {"over the box's corner", strokeDown({{1.5, 1.0}, {1.0, 1.5}})},
        {"single line", strokeDown({{0.0, 0.0}})},
        {"no line", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QxCutWorkingMesh work;
        // False does not mean an empty output: the working mesh still receives all 12 faces, and
        // cutMeshByLines still delivers one piece.
        EXPECT_FALSE(splitMeshAlongLines(work, *box, c.lines, false));
        EXPECT_EQ(work.getFaceCount(), 12);
        EXPECT_EQ(countTaggedEdges(work), 0);
        std::vector<std::unique_ptr<QxTriangleMesh>> pieces;
        EXPECT_FALSE(cutMeshByLines(pieces, *box, c.lines, false));
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0]->getFaceCount(), 12);
    }
}

TEST(MeshCut, SeparatePartsComeBackSeparatelyInFirstFaceOrder) {
    auto mesh = makeOffsetBox();
    const auto second = makeOffsetBox(5.0);
    // The topology of this mesh is already built, so it is unlocked before more faces go in, and
    // the topology is built again afterwards to take in the second box.
    mesh->setLocked(false);
    mesh->append(*second, 0.00005);
    mesh->buildTopology();
    std::vector<std::unique_ptr<QxTriangleMesh>> pieces;
    // Pieces are found by connectivity even without a cut, hence two pieces along with a false
    // result. The second box spans x = 4 to 6, so its minimum x tells which piece came from the
    // appended faces.
    EXPECT_FALSE(cutMeshByLines(pieces, *mesh, {}, false));
    ASSERT_EQ(pieces.size(), 2u);
    double maxX, maxY, maxZ, minX, minY, minZ;
    pieces[0]->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    EXPECT_NEAR(minX, -1.0, 1e-12);
    pieces[1]->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    EXPECT_NEAR(minX, 4.0, 1e-12);
}

TEST(MeshCut, StrokeEndingInsideAFaceLeavesTheMeshConnected) {
    const auto box = makeOffsetBox();
    QxCutWorkingMesh work;
    // The quadrilateral ends at y = 0.3, inside a triangle of the top and of
    // the bottom.
    const auto lines = strokeDown({{0.0, -5.0}, {0.0, 0.3}});
    ASSERT_TRUE(splitMeshAlongLines(work, *box, lines, false));
    EXPECT_GT(countTaggedEdges(work), 0);
    bool chordEndInside = false;
    for (const auto& v : work.getVertices()) {
        // Only x and y are compared, so the stroke's end point on either the top or the bottom
        // satisfies the check.
        chordEndInside = chordEndInside || (std::fabs(v->x) < 1e-9 && std::fabs(v->y - 0.3) < 1e-9);
    }
    EXPECT_TRUE(chordEndInside);
    std::vector<std::unique_ptr<QxTriangleMesh>> pieces;
    EXPECT_TRUE(cutMeshByLines(pieces, *box, lines, false));
    // The faces beyond y = 0.3 still connect both sides of the slit, so a successful cut leaves a
    // single piece.
    EXPECT_EQ(pieces.size(), 1u);
}

TEST(MeshCut, CutEdgesLieOnTheCuttingPlane) {
    const auto box = makeOffsetBox();
    QxCutWorkingMesh work;
    ASSERT_TRUE(splitMeshAlongLines(work, *box, strokeDown({{0.25, -5.0}, {0.25, 5.0}}), false));
    int tagged = 0;
    // An edge is straight, so having both ends at x = 0.25 puts all of it on the plane.
    for (const auto& e : work.getEdges()) {
        if (e->tag != 0) {
            ++tagged;
            EXPECT_NEAR(e->vertexA->x, 0.25, 1e-9);
            EXPECT_NEAR(e->vertexB->x, 0.25, 1e-9);
        }
    }
    // The ring round the box: at least one edge on each of the four sides.
    EXPECT_GE(tagged, 4);
    // Cutting does not change the enclosed volume.
    EXPECT_NEAR(work.getVolume(), 8.0, 1e-9);
}

TEST(MeshCut, StrokeThroughACornerCountsTheCornerOnce) {
    // One triangle; the plane x = 0 passes through corner (0, 1, 0) and crosses
    // the opposite edge.
    QxTriangleMesh mesh;
    mesh.addTriangle(Qx3DTriangle({-1, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0.00005);
    mesh.buildTopology();
    std::vector<std::unique_ptr<QxTriangleMesh>> pieces;
    ASSERT_TRUE(cutMeshByLines(pieces, mesh, strokeDown({{0.0, -5.0}, {0.0, 5.0}}), false));
    ASSERT_EQ(pieces.size(), 2u);
    // The cut runs from (0, 0, 0) on the base to the corner (0, 1, 0), leaving one triangle on
    // each side. A corner counted twice could show up here as an extra, degenerate face.
    EXPECT_EQ(pieces[0]->getFaceCount(), 1);
    EXPECT_EQ(pieces[1]->getFaceCount(), 1);
}

TEST(MeshCut, ChordsOfTwoQuadrilateralsCoincidingInAFaceAreStoredOnce) {
    // The stroke doubles back on itself, so both quadrilaterals hold the same
    // chord of the triangle.
    QxTriangleMesh mesh;
    mesh.addTriangle(Qx3DTriangle({-1, 0, 0}, {1, 0, 0}, {0, 2, 0}), 0.00005);
    mesh.buildTopology();
    QxCutWorkingMesh work;
    ASSERT_TRUE(
        splitMeshAlongLines(work, mesh, strokeDown({{0.0, -5.0}, {0.0, 5.0}, {0.0, -5.0}}), false));
    // Three lines make two quadrilaterals, both in the plane x = 0 and both giving the chord (0,
    // 0, 0) - (0, 2, 0). Stored once, it yields two faces with one tagged edge between them.
    EXPECT_EQ(work.getFaceCount(), 2);
    EXPECT_EQ(countTaggedEdges(work), 1);
}

TEST(MeshCut, EmptySourceGivesNoPiece) {
    QxTriangleMesh empty;
    std::vector<std::unique_ptr<QxTriangleMesh>> pieces;
    // With no faces there is not even a copy to return, unlike a mesh that the lines merely miss.
    EXPECT_FALSE(cutMeshByLines(pieces, empty, strokeDown({{0.0, -5.0}, {0.0, 5.0}}), false));
    EXPECT_TRUE(pieces.empty());
}

// The document side of the cut: takes the figures out into one deletion
// record inside a compound, as the document's command frame does.
class CutTestDocument : public CoreTestDocument {
public:
    // Expects valid, distinct indices, since they are used unchecked. The compound comes back with
    // the deletion as its record 0, and the caller takes ownership of it.
    QxCompoundUndoRecord* replaceFiguresWithUndo(const std::vector<int>& indices) override {
        ++replaceCalls;
        auto* deletion = new QxDeleteFiguresUndoRecord(this);
        std::vector<int> sorted = indices;
        std::sort(sorted.begin(), sorted.end());
        for (int i : sorted) {
            // Figures are recorded with their positions before anything is erased, so each index
            // still refers to the original list.
            deletion->addFigure(figures[static_cast<std::size_t>(i)], i);
        }
        // Erasing from the highest index down keeps the remaining ones valid. For {1, 3}, erasing
        // 1 first would move the other figure to position 2.
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
            QxModelFigure* f = figures[static_cast<std::size_t>(*it)];
            if (QxGroupNode* g = f->getGroup()) {
                g->removeMember(f);
            }
            figures.erase(figures.begin() + *it);
        }
        auto* compound = new QxCompoundUndoRecord;
        compound->addRecord(deletion);
        return compound;
    }
    int replaceCalls = 0;
};

// Serves for comparing addresses only; no material object lives there, so nothing may read through
// it.
QxMaterial* const kMaterial = reinterpret_cast<QxMaterial*>(0x40);

// A box figure at position 1 of the document (after a placeholder figure),
// with attributes, material, selection and a texture entry of its own.
QxTriangleMeshFigure* addBoxFigure(CutTestDocument& doc) {
    doc.figures.push_back(new CoreTestFigure({Qx3DPoint(0, 0, 0)}));
    auto* figure = new QxTriangleMeshFigure;
    // release() gives up the box here, leaving the figure responsible for it.
    figure->setShape(makeOffsetBox().release());
    figure->smoothingAngle = 25.0f;
    figure->drawType = 3;
    figure->roundInward = true;
    figure->setMaterial(kMaterial);
    figure->select(true);
    // The triangle selection, texture entry and partial material are tied to triangle numbers,
    // which mean nothing in a newly divided mesh. The tests use them to tell per-triangle data
    // from the attributes that pieces do inherit.
    figure->selectTriangle(0, true);
    figure->setTriangleTextureCoords(std::make_unique<QxTriangleTexCoords>(), 0, kTextureStandard);
    figure->setPartialMaterial(1, kMaterial);
    doc.figures.push_back(figure);
    return figure;
}

TEST(MeshFigureCut, BoxCutThroughBecomesTwoFiguresAndUndoRestoresTheSource) {
    CutTestDocument doc;
    QxTriangleMeshFigure* source = addBoxFigure(doc);
    std::vector<int> added;
    std::unique_ptr<QxCompoundUndoRecord> record(cutTriangleMeshFigureByLines(
        *source, added, 1, strokeDown({{0.0, -5.0}, {0.0, 5.0}}), false, &doc));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(doc.replaceCalls, 1);
    ASSERT_EQ(record->getRecordCount(), 2u);
    // Record 0 is the deletion made by replaceFiguresWithUndo; the cut appends the addition of the
    // pieces after it.
    auto* addition = dynamic_cast<QxFigureListUndoRecord*>(record->getRecord(1));
    ASSERT_NE(addition, nullptr);
    std::u16string name;
    addition->getName(name);
    EXPECT_EQ(name, u"図形の追加");
    // Taking the source out leaves only the placeholder at 0, so the two pieces land at 1 and 2.
    EXPECT_EQ(added, (std::vector<int>{1, 2}));
    ASSERT_EQ(doc.figures.size(), 3u);
    for (int i : added) {
        auto* piece = dynamic_cast<QxTriangleMeshFigure*>(doc.figures[static_cast<std::size_t>(i)]);
        ASSERT_NE(piece, nullptr);
        EXPECT_FLOAT_EQ(piece->smoothingAngle, 25.0f);
        EXPECT_EQ(piece->drawType, 3);
        EXPECT_TRUE(piece->roundInward);
        EXPECT_EQ(piece->getMaterial(), kMaterial);
        EXPECT_TRUE(piece->isSelected());
        // Per-triangle data stays with the source.
        EXPECT_FALSE(piece->hasTextureCoords());
        EXPECT_EQ(piece->getPartialMaterials(), nullptr);
        EXPECT_TRUE(piece->partSelection.empty());
        // The count must fit the piece's own triangles, nine values for each, so a piece of 10
        // triangles has to report 90.
        EXPECT_EQ(piece->getNormalCount(), 9u * static_cast<unsigned>(piece->getTriangleCount()));
    }
    record->undo();
    ASSERT_EQ(doc.figures.size(), 2u);
    // Undo must bring back the very same object at its old position, not an equal copy.
    EXPECT_EQ(doc.figures[1], source);
    record->redo();
    EXPECT_EQ(doc.figures.size(), 3u);
    EXPECT_EQ(std::find(doc.figures.begin(), doc.figures.end(), source), doc.figures.end());
}

TEST(MeshFigureCut, FrontOnlyCutOfTheClosedBoxGivesOnePiece) {
    CutTestDocument doc;
    QxTriangleMeshFigure* source = addBoxFigure(doc);
    std::vector<int> added;
    std::unique_ptr<QxCompoundUndoRecord> record(cutTriangleMeshFigureByLines(
        *source, added, 1, strokeDown({{0.0, -5.0}, {0.0, 5.0}}), true, &doc));
    ASSERT_NE(record, nullptr);
    // A cut that separates nothing still replaces the source, here by one re-triangulated figure.
    EXPECT_EQ(added.size(), 1u);
}

TEST(MeshFigureCut, UncutFigureRecordsNothing) {
    struct Case {
        const char* name;
        std::vector<Qx3DSegment> lines;
    };
    const std::vector<Case> cases = {
        {"lines beside the box", strokeDown({{5.0, -5.0}, {5.0, 5.0}})},
        {"stroke over the box crossing no face", strokeDown({{1.5, 1.0}, {1.0, 1.5}})},
        {"single line", strokeDown({{0.0, 0.0}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case keeps replaceCalls and the figure list free of earlier
        // cases.
        CutTestDocument doc;
        QxTriangleMeshFigure* source = addBoxFigure(doc);
        std::vector<int> added;
        // Unlike cutMeshByLines, which returns a copy when nothing is cut, the figure version
        // returns null before touching the document, so no empty undo step arises.
        EXPECT_EQ(cutTriangleMeshFigureByLines(*source, added, 1, c.lines, false, &doc), nullptr);
        EXPECT_EQ(doc.replaceCalls, 0);
        EXPECT_TRUE(added.empty());
        ASSERT_EQ(doc.figures.size(), 2u);
        EXPECT_EQ(doc.figures[1], source);
        EXPECT_TRUE(source->hasTextureCoords());
    }
}

} // namespace
