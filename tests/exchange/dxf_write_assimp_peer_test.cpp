// assimp's DXF importer reads our exports: the 3DFACEs of meshes, triangles
// and surfaces grouped by layer with the same triangle counts and corners,
// and LINEs as two-point lines. (assimp takes only the first segment of a
// 3D POLYLINE that is no polyface mesh, so polylines are not compared.)

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/exchange/assimp_peer.h"
#include "tests/exchange/dxf_write_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

using DxfPeerFace = std::vector<Qx3DPoint>;

// assimp's meshes by name (the layer): their faces as corner lists.
std::map<std::string, std::vector<DxfPeerFace>> assimpDxfFaces(const std::string& path, std::string& error) {
    // The importer owns the scene and frees it when it goes out of scope, so names and corners are
    // copied out by value. The flags 0 ask for no post-processing: the faces come as the reader
    // made them.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    std::map<std::string, std::vector<DxfPeerFace>> out;
    if (scene == nullptr) {
        // On failure the caller gets an empty map and a text in `error`, which stays untouched on
        // success.
        error = importer.GetErrorString();
        return out;
    }
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        const aiMesh& mesh = *scene->mMeshes[i];
        // Two meshes of the same name land in one entry: operator[] creates it the first time and
        // finds it again the second.
        std::vector<DxfPeerFace>& faces = out[mesh.mName.C_Str()];
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            DxfPeerFace face;
            for (unsigned k = 0; k < mesh.mFaces[f].mNumIndices; ++k) {
                const aiVector3D& v = mesh.mVertices[mesh.mFaces[f].mIndices[k]];
                face.emplace_back(v.x, v.y, v.z);
            }
            faces.push_back(face);
        }
    }
    return out;
}

class DxfWriteAssimpPeerTest : public DxfWriteFixture {
protected:
    // The shared material is the first in the document's list, so that list must not be empty when
    // the fixture is built.
    DxfWriteAssimpPeerTest() { material = document->getMaterialList().front(); }

    // The group's name becomes the layer under which assimp lists the faces. A figure put into the
    // list without a group comes out on layer 0, as the lone triangle below does.
    void inGroup(QxModelFigure* figure, const std::u16string& name) {
        auto* group = new QxGroupNode(name, 0);
        document->getGroupList().push_back(group);
        group->addMember(figure, false);
        document->getFigureList().push_back(figure);
    }

    QxMaterial* material = nullptr;
};

TEST_F(DxfWriteAssimpPeerTest, AssimpReadsOurFacesAndLinesByLayer) {
    // A strip of four triangles, a lone triangle, a line and a 2 x 2 plane.
    std::vector<Qx3DTriangle> strip;
    // The heights are multiples of a quarter, which single precision holds exactly, so rounding in
    // assimp's vertices does not disturb the corner comparison.
    for (int i = 0; i < 4; ++i)
        strip.emplace_back(Qx3DPoint(i, 0, 0.5 * i), Qx3DPoint(i + 1, 0, 0.5 * i), Qx3DPoint(i, 1, 0.25));
    auto shape = std::make_unique<QxTriangleMeshShape>();
    for (const Qx3DTriangle& t : strip)
        shape->addTriangle(t, 5e-05);
    // The topology is built once the last triangle is in, before release() hands the shape to the
    // figure.
    shape->buildTopology();
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setMaterial(material);
    mesh->setShape(shape.release());
    inGroup(mesh, u"Mesh");
    const Qx3DTriangle lone(Qx3DPoint(0, 0, 7), Qx3DPoint(1, 0, 7), Qx3DPoint(0, 1, 7.5));
    document->getFigureList().push_back(new QxTriangleFigure(lone, material));
    inGroup(new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 2, 3)), material), u"Line");
    std::vector<Qx4DPoint> grid{{0, 0, 0, 1}, {2, 0, 0, 1}, {0, 2, 0, 1}, {2, 2, 0, 1}};
    auto* surface = new QxNurbsSurfaceFigure();
    surface->setShape(new QxNurbsSurface({0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, grid, 1, 1, false, false));
    surface->setMaterial(material);
    // Two steps each way make 2 x 2 cells of two triangles, hence the 8 faces expected below. The
    // precision is set before update() runs.
    surface->drawPrecision = 2;
    surface->update();
    inGroup(surface, u"Plane");

    exportAs("peer.dxf");
    std::string error;
    const auto faces = assimpDxfFaces(lastPath, error);
    ASSERT_TRUE(error.empty()) << error;

    ASSERT_EQ(faces.count("Mesh"), 1u);
    const std::vector<DxfPeerFace>& meshFaces = faces.at("Mesh");
    ASSERT_EQ(meshFaces.size(), strip.size());
    // The comparison uses the mesh as the figure holds it, not the strip it was built from. Faces
    // and corners must come back in the same order.
    const QxTriangleMesh& written = *mesh->getMesh();
    for (int f = 0; f < written.getFaceCount(); ++f) {
        Qx3DTriangle t;
        written.getTriangle(f, t);
        const DxfPeerFace& peer = meshFaces[static_cast<std::size_t>(f)];
        ASSERT_EQ(peer.size(), 3u) << "the repeated fourth corner makes a triangle";
        EXPECT_TRUE(peer[0] == t.getVertex0() && peer[1] == t.getVertex1() && peer[2] == t.getVertex2()) << f;
    }

    ASSERT_EQ(faces.count("0"), 1u);
    ASSERT_EQ(faces.at("0").size(), 1u);
    const DxfPeerFace& loneFace = faces.at("0")[0];
    ASSERT_EQ(loneFace.size(), 3u);
    EXPECT_TRUE(loneFace[0] == lone.getVertex0() && loneFace[1] == lone.getVertex1() &&
                loneFace[2] == lone.getVertex2());

    ASSERT_EQ(faces.count("Line"), 1u);
    ASSERT_EQ(faces.at("Line").size(), 1u);
    const DxfPeerFace& line = faces.at("Line")[0];
    ASSERT_EQ(line.size(), 2u);
    EXPECT_TRUE(line[0] == Qx3DPoint(0, 0, 0) && line[1] == Qx3DPoint(1, 2, 3));

    ASSERT_EQ(faces.count("Plane"), 1u);
    const std::vector<DxfPeerFace>& plane = faces.at("Plane");
    EXPECT_EQ(plane.size(), 8u) << "two triangles per cell of the 2 x 2 tessellation";
    // Each of the 8 triangles should cover 0.5, which makes 4. One missing would leave 3.5, and
    // the bounds check keeps a face elsewhere from making up the difference.
    double area = 0.0;
    for (const DxfPeerFace& f : plane) {
        ASSERT_EQ(f.size(), 3u);
        area += Qx3DTriangle(f[0], f[1], f[2]).getArea();
        for (const Qx3DPoint& p : f)
            EXPECT_TRUE(p.z == 0.0 && p.x >= 0.0 && p.x <= 2.0 && p.y >= 0.0 && p.y <= 2.0);
    }
    EXPECT_NEAR(area, 4.0, 1e-9) << "the faces cover the plane once";
}

} // namespace
