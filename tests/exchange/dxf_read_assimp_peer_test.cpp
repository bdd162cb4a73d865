// assimp's DXF importer reads the same files as our reader: 3DFACEs, LINEs,
// a polyface POLYLINE and an INSERT of a block give the same triangle counts
// and corner positions.

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/exchange/assimp_peer.h"
#include "tests/exchange/dxf_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

// What one reader saw: triangles, two-point lines and every corner position.
struct DxfPeerReading {
    std::size_t triangles = 0;
    // On our side a line segment figure counts here, while a polyline adds its corners and no
    // line.
    std::size_t lines = 0;
    // Corners are added per face, so a shared one appears several times. The readers may split or
    // order faces differently, which is why the comparison uses the distinct corners.
    std::vector<std::array<double, 3>> corners;

    void add(const Qx3DPoint& p) { corners.push_back({p.x, p.y, p.z}); }
    // The distinct corners, rounded to 1e-6 and sorted.
    std::vector<std::array<double, 3>> distinctCorners() const {
        std::vector<std::array<double, 3>> out;
        for (const auto& c : corners)
            out.push_back({std::round(c[0] * 1e6) / 1e6, std::round(c[1] * 1e6) / 1e6,
                           std::round(c[2] * 1e6) / 1e6});
        // Removing duplicates works on neighbours, so the sort must come first; it also makes the
        // result independent of the order in which a reader met the corners.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
};

// On failure the reading stays empty and `error` gets assimp's message; on success `error` is left
// as it was, so the caller must pass it in empty. The importer owns the scene and frees it on
// return, so everything needed is copied into the result.
DxfPeerReading assimpDxfReading(const std::string& path, std::string& error) {
    Assimp::Importer importer;
    // Triangulating splits larger faces so that they can be counted against ours. Pre-transforming
    // writes the node placements into the vertices, so a plain loop over the meshes sees inserted
    // blocks where they stand in the drawing.
    const aiScene* scene =
        importer.ReadFile(path, aiProcess_Triangulate | aiProcess_PreTransformVertices);
    DxfPeerReading out;
    if (scene == nullptr) {
        error = importer.GetErrorString();
        return out;
    }
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        const aiMesh& mesh = *scene->mMeshes[i];
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices == 3)
                ++out.triangles;
            else if (face.mNumIndices == 2)
                ++out.lines;
            for (unsigned k = 0; k < face.mNumIndices; ++k) {
                // assimp turns the drawing's z-up axes to y-up: (x, z, −y).
                const aiVector3D& v = mesh.mVertices[face.mIndices[k]];
                // Undoes the turn: y comes from -z and z from y. A z of 0 gives -0.0 here, which
                // still compares equal to 0.0 when corners are sorted and compared.
                out.add(Qx3DPoint(v.x, -v.z, v.y));
            }
        }
    }
    return out;
}

Qx3DPoint dxfPeerPlaced(const Qx3DTMatrix& m, const Qx3DPoint& p) { return p.transformed(m); }

// Adds one figure to the reading and calls itself for the contents of a part, with `m` carrying
// the placement of the enclosing parts. A figure of a kind not handled here adds nothing, so it
// shows up as missing corners in the comparison.
void addOurFigure(DxfPeerReading& out, QxModelFigure* figure, const Qx3DTMatrix& m) {
    if (auto* triangle = dynamic_cast<QxTriangleFigure*>(figure)) {
        ++out.triangles;
        const Qx3DTriangle& t = triangle->getTriangle();
        for (const Qx3DPoint& p : {t.getVertex0(), t.getVertex1(), t.getVertex2()})
            out.add(dxfPeerPlaced(m, p));
    } else if (auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure)) {
        for (int f = 0; f < mesh->getMesh()->getFaceCount(); ++f) {
            ++out.triangles;
            Qx3DTriangle t;
            mesh->getMesh()->getTriangle(f, t);
            for (const Qx3DPoint& p : {t.getVertex0(), t.getVertex1(), t.getVertex2()})
                out.add(dxfPeerPlaced(m, p));
        }
    } else if (auto* line = dynamic_cast<QxLineSegmentFigure*>(figure)) {
        ++out.lines;
        std::vector<Qx3DPoint> ends;
        line->getVertices(ends);
        for (const Qx3DPoint& p : ends)
            out.add(dxfPeerPlaced(m, p));
    } else if (auto* polyline = dynamic_cast<QxPolylineFigure*>(figure)) {
        const QxPointList* list = polyline->getPointList();
        for (int i = 0; i < list->getVertexCount(); ++i) {
            Qx3DPoint p;
            list->getVertex(p, i);
            out.add(dxfPeerPlaced(m, p));
        }
    } else if (auto* part = dynamic_cast<QxPartFigure*>(figure)) {
        const QxPartReference* reference = part->getReference();
        // A failed ASSERT leaves this call alone, not the whole test, and it needs the function to
        // return void.
        ASSERT_NE(reference, nullptr);
        ASSERT_NE(reference->getPart(), nullptr);
        // For a part at the top level `m` is the identity, so the product is just the insert's own
        // placement; for a part within a part it combines both.
        const Qx3DTMatrix placed = m * reference->getPlacementMatrix();
        for (QxModelFigure* inner : reference->getPart()->figures)
            addOurFigure(out, inner, placed);
    }
}

// The first face repeats its third corner as the fourth, which is how DXF writes a triangle. The
// second has four different corners at two heights, so it covers the splitting of a quad.
DxfText dxfPeerFaces() {
    DxfText t;
    t.pair(0, "3DFACE").pair(8, "F").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 1, 1, 0)
        .point(13, 1, 1, 0);
    t.pair(0, "3DFACE").pair(8, "F").point(10, 2, 0, 1).point(11, 3, 0, 1).point(12, 3, 2, 2)
        .point(13, 2, 2, 2);
    return t;
}

// The ends differ in x, y and z and include a negative x, so swapped axes or a lost sign in the
// conversion from assimp would show.
DxfText dxfPeerLines() {
    DxfText t;
    t.pair(0, "LINE").pair(8, "L").point(10, 0, 0, 0).point(11, 1, 2, 3);
    t.pair(0, "LINE").pair(8, "L").point(10, -1, 0, 4).point(11, 5, 5, 5);
    return t;
}

// One quad is given as two triangles, 1 2 3 and 1 3 4, that share a diagonal. Six corners are
// added but four are distinct, and codes 71 and 72 announce the 4 points and 2 faces.
DxfText dxfPeerPolyface() {
    DxfText t;
    t.pair(0, "POLYLINE").pair(8, "P").pair(66, "1").pair(70, "64").pair(71, "4").pair(72, "2");
    for (const Qx3DPoint& p : std::vector<Qx3DPoint>{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}})
        t.pair(0, "VERTEX").pair(8, "P").point(10, p.x, p.y, p.z).pair(70, "192");
    t.pair(0, "VERTEX").pair(8, "P").point(10, 0, 0, 0).pair(70, "128").pair(71, "1")
        .pair(72, "2").pair(73, "3");
    t.pair(0, "VERTEX").pair(8, "P").point(10, 0, 0, 0).pair(70, "128").pair(71, "1")
        .pair(72, "3").pair(73, "4");
    t.pair(0, "SEQEND");
    return t;
}

std::string dxfPeerInsertFile() {
    DxfText file;
    file.beginSection("BLOCKS").pair(0, "BLOCK").pair(8, "0").pair(2, "B").pair(70, "0")
        .point(10, 0, 0, 0).pair(3, "B");
    file.pair(0, "3DFACE").pair(8, "0").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 0, 1, 0)
        .point(13, 0, 1, 0);
    file.pair(0, "ENDBLK").endSection();
    file.beginSection("ENTITIES");
    // Each insert places the same triangle anew. The block's corner (1, 0, 0) goes to (6, 1, 2)
    // here, to (-2, 0, 0) with the second insert, and to (2, 7, 0) with the third, whose x scale
    // doubles it before the shift.
    file.pair(0, "INSERT").pair(8, "I").pair(2, "B").point(10, 5, 1, 2);
    file.pair(0, "INSERT").pair(8, "I").pair(2, "B").point(10, -3, 0, 0);
    // assimp takes the x scale (41) but neither the y scale (42) nor the
    // rotation (50) of an INSERT: only an x scale is compared.
    file.pair(0, "INSERT").pair(8, "I").pair(2, "B").point(10, 0, 7, 0).pair(41, 2.0);
    file.endSection().eof();
    return file.text();
}

} // namespace

using DxfReadAssimpPeerTest = DxfImportTest;

TEST_F(DxfReadAssimpPeerTest, AssimpAndOurReaderSeeTheSameTrianglesAndCorners) {
    struct Row {
        const char* what;
        std::string text;
        // When false, a row would compare corner positions alone; each of the present rows sets it
        // to true.
        bool comparesTriangles;
    };
    const std::vector<Row> rows{
        {"3DFACE", dxfEntities(dxfPeerFaces()), true},
        {"LINE", dxfEntities(dxfPeerLines()), true},
        {"polyface POLYLINE", dxfEntities(dxfPeerPolyface()), true},
        {"INSERT of a block", dxfPeerInsertFile(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The text goes to disk once, so both readers work from the same file.
        const std::string path = writeExchangeFile(root, std::string(row.what) + ".dxf", row.text);
        std::string error;
        const DxfPeerReading theirs = assimpDxfReading(path, error);
        ASSERT_TRUE(error.empty()) << error;

        // The document keeps the figures of earlier rows. New ones are expected at the end of the
        // list, so those from this index on belong to the current file.
        const std::size_t before = document->getFigureList().size();
        ASSERT_TRUE(importFileWithUndo(path, *document));
        DxfPeerReading ours;
        Qx3DTMatrix identity;
        setIdentityMatrix(identity);
        const std::vector<QxModelFigure*> figures(document->getFigureList().begin() +
                                                      static_cast<std::ptrdiff_t>(before),
                                                  document->getFigureList().end());
        for (QxModelFigure* figure : figures)
            addOurFigure(ours, figure, identity);

        if (row.comparesTriangles) {
            EXPECT_EQ(ours.triangles, theirs.triangles);
            EXPECT_EQ(ours.lines, theirs.lines);
        }
        // Two empty readings would compare equal, so this makes sure that the check below has
        // something to compare.
        EXPECT_GT(theirs.corners.size(), 0u);
        EXPECT_EQ(ours.distinctCorners(), theirs.distinctCorners());
    }
}
