// A control mesh refined from a source (as the subdivide command refines it)
// against the same mesh copied and refined in place, whose first quad of a
// face that maps no texture kind keeps that face's array of null entries:
// everything a user or a file sees of the two is the same - the saved
// record, the record read back, a copy's record, the texture arrays an undo
// step puts back, the polygon mesh made from the control mesh and the
// texture coordinates of the refined surface.
#include "document/QxSDivConversion.h"
#include "document/QxShapeFigureRecordsDetail.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/materials/QxTexture.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "subdivision/QxSDivSurfaceTexCoordUndoRecord.h"
#include "tests/document/figure_records_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Whether some face holds an array that maps no kind.
bool holdsArrayOfNullEntries(const QxSDivSurfaceMesh& mesh) {
    for (const QxSDivFace* face : mesh.faces) {
        if (!face->texCoords)
            continue;
        bool mapped = false;
        for (int k = 0; k < mesh.textureKindCount; ++k)
            mapped = mapped || face->texCoords[static_cast<std::size_t>(k)] != nullptr;
        if (!mapped)
            return true;
    }
    return false;
}

// A row of three quads and a triangle: the first quad maps kinds 0 and 3,
// the second and the triangle hold arrays of null entries, the third none.
std::unique_ptr<QxSDivSurfaceMesh> makeMixedControl(QxTexture* texture) {
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {1, 0, 0.2}, {2, 0, 0}, {3, 0, 0.1}, {0, 1, 0.1},
                                      {1, 1, 0},  {2, 1, 0.3}, {3, 1, 0}, {1.5, 2, 0.5}};
    auto mesh = sdivfig::makeControlMesh(p, {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {5, 6, 8}});
    if (!mesh)
        return nullptr;
    QxSDivFace* mapped = mesh->faces[0];
    for (const int kind : {0, 3}) {
        auto t = std::make_unique<QxTexCoords>(4);
        t->identifier = shape_records::identifierFromTexture(texture);
        const float u[4] = {0.0f, 1.0f, 1.0f, 0.0f};
        const float v[4] = {0.0f, 0.0f, 0.5f + 0.25f * static_cast<float>(kind), 1.0f};
        std::copy(u, u + 4, t->getU());
        std::copy(v, v + 4, t->getV());
        mapped->texCoords[static_cast<std::size_t>(kind)] = std::move(t);
    }
    mesh->faces[2]->texCoords.reset();
    return mesh;
}

// The figure's record as a document saves it, the texture numbered 1 (in
// the container without the random value, so that equal records give equal
// files).
std::string savedRecord(QxSDivSurfaceFigure& figure, QxTexture* texture) {
    FigureRecordFile file;
    file.context.textureNumbers[texture] = 1;
    QxWqzFileIO io(false);
    io.beginWriting();
    writeFiguresChunk(io, {&figure}, file.context);
    io.finishWriting(file.path);
    std::ifstream in(file.path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each triangle of the polygon mesh: its corners' u, v and texture per kind.
std::string polygonMeshTextures(QxSDivSurfaceFigure& figure) {
    const std::unique_ptr<QxTriangleMeshFigure> made = makeMeshFigureFromFigure(figure, true);
    if (!made)
        return "none";
    const QxTriangleMeshFigure* mesh = made.get();
    std::string out;
    for (int kind = 0; kind < QxSDivSurfaceFigure::kTextureKindCount; ++kind) {
        const QxTriangleTexCoordsList* list = mesh->getTextureCoordsOfKind(kind);
        out += "kind " + std::to_string(kind) + (list ? " listed:" : " unlisted:");
        for (std::size_t t = 0; list && t < list->size(); ++t) {
            const QxTriangleTexCoords* entry = mesh->getTriangleTextureCoords(kind, static_cast<int>(t));
            if (!entry) {
                out += " -";
                continue;
            }
            for (int c = 0; c < 3; ++c)
                out += " " + std::to_string(entry->u[c]) + "," + std::to_string(entry->v[c]);
            out += entry->texture ? " t" : " n";
        }
        out += "\n";
    }
    return out;
}

// What the refined surface gives the pictures and the paint tools: per
// subdivided triangle and kind its texture and corner coordinates, per face
// the displayed texture.
std::string surfaceTextures(QxSDivSurfaceFigure& figure) {
    std::string out;
    const std::int64_t count = figure.subdivisionCache->subdividedTriangleCount();
    for (std::int64_t t = 0; t < count; ++t) {
        for (int kind = 0; kind < QxSDivSurfaceFigure::kTextureKindCount; ++kind) {
            QxTexture* texture = nullptr;
            double u[3] = {};
            double v[3] = {};
            if (!figure.getSubdividedTriangleTexCoords(t, kind, texture, u, v))
                continue;
            out += std::to_string(t) + ":" + std::to_string(kind) + (texture ? " t" : " n");
            for (int c = 0; c < 3; ++c)
                out += " " + std::to_string(u[c]) + "," + std::to_string(v[c]);
            out += "\n";
        }
    }
    for (int face = 0; face < figure.subdivisionCache->faceCount(); ++face)
        out += figure.getTexture(face) ? "T" : "-";
    return out;
}

TEST(SDivRefinedFaceReads, AStepFromASourceReadsAsTheMeshRefinedInPlace) {
    QxTexture texture;
    const std::unique_ptr<QxSDivSurfaceMesh> control = makeMixedControl(&texture);
    ASSERT_NE(control, nullptr);

    auto fromSource = std::make_unique<QxSDivSurfaceMesh>(control->textureKindCount);
    fromSource->subdivideFrom(*control);
    fromSource->rebuildArrays();
    auto inPlace = std::make_unique<QxSDivSurfaceMesh>(control->textureKindCount);
    inPlace->copyFrom(*control);
    inPlace->subdivide();
    inPlace->rebuildArrays();
    // The two differ in what the readers below must not tell apart.
    ASSERT_TRUE(holdsArrayOfNullEntries(*inPlace));
    EXPECT_FALSE(holdsArrayOfNullEntries(*fromSource));

    const std::unique_ptr<QxSDivSurfaceFigure> a = sdivfig::makeFigure(std::move(fromSource));
    const std::unique_ptr<QxSDivSurfaceFigure> b = sdivfig::makeFigure(std::move(inPlace));
    // Compared whole, not printed: the records are compressed.
    const std::string saved = savedRecord(*a, &texture);
    EXPECT_TRUE(saved == savedRecord(*b, &texture));

    // Read back, and copied: the same records again.
    FigureRecordFile fileA;
    fileA.context.textureNumbers[&texture] = 1;
    const std::unique_ptr<QxNativeReadBatch> readA = fileA.roundTrip({a.get()});
    FigureRecordFile fileB;
    fileB.context.textureNumbers[&texture] = 1;
    const std::unique_ptr<QxNativeReadBatch> readB = fileB.roundTrip({b.get()});
    ASSERT_EQ(readA->figures.size(), 1u);
    ASSERT_EQ(readB->figures.size(), 1u);
    QxTexture* const readTexture = readA->textureByNumber.front();
    EXPECT_TRUE(
        savedRecord(*static_cast<QxSDivSurfaceFigure*>(readA->figures.front().get()), readTexture) ==
        savedRecord(*static_cast<QxSDivSurfaceFigure*>(readB->figures.front().get()),
                    readB->textureByNumber.front()));
    EXPECT_TRUE(savedRecord(*cloneDetached(*a), &texture) ==
                savedRecord(*cloneDetached(*b), &texture));

    EXPECT_EQ(polygonMeshTextures(*a), polygonMeshTextures(*b));
    const std::string surface = surfaceTextures(*a);
    EXPECT_NE(surface.find('T'), std::string::npos) << "the mapped face's quads show the texture";
    EXPECT_EQ(surface, surfaceTextures(*b));

    // An undo step of the texture arrays, undone and redone.
    for (QxSDivSurfaceFigure* figure : {a.get(), b.get()}) {
        QxSDivSurfaceTexCoordUndoRecord record(figure);
        figure->controlMesh()->faces[0]->texCoords.reset();
        ASSERT_TRUE(record.undo());
        EXPECT_TRUE(savedRecord(*figure, &texture) == saved);
        ASSERT_TRUE(record.redo());
    }
    EXPECT_TRUE(savedRecord(*a, &texture) == savedRecord(*b, &texture));
}

} // namespace
