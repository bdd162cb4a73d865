// assimp as the independent peer of the 3DS reader and writer: it reads our
// exports with the meshes, vertices, triangles and materials we wrote, and
// our reader imports the 3DS files its exporter writes with the same counts.

#include "exchange/threeds/Qx3dsFileWriter.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxTemporaryFiles.h"
#include "exchange/common/QxExportFrame.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/exchange/assimp_peer.h"
#include "tests/exchange/threeds_test_support.h"
#include "tests/exchange/export_test_figures.h"

#include <fcntl.h>

#include <fstream>
#include <set>
#include <tuple>

namespace {

using TdsPosition = std::tuple<float, float, float>;

// Reduces a mesh to its distinct corner positions, so order and repeats do not matter: a cube that
// lists its corners once per face still gives 8 entries. Coordinates are narrowed to float because
// 3DS stores floats; comparing the doubles with what assimp read could fail on rounding alone.
std::set<TdsPosition> positionsOf(const QxTriangleMeshFigure& figure) {
    std::set<TdsPosition> out;
    std::vector<Qx3DPoint> vertices;
    figure.getVertices(vertices);
    for (const Qx3DPoint& p : vertices)
        out.insert({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    return out;
}

TEST(ThreeDsAssimpPeerTest, AssimpReadsOurExportAsWritten) {
    WqzTestFolder folder;
    CMy3DViewDoc document(folder.file("autosave"));
    auto* red = new QxMaterial(u"Red");
    red->setDiffuse(0x0000FF);
    document.getMaterialList().push_back(red);
    auto* group = new QxGroupNode(u"Box", 0);
    document.getGroupList().push_back(group);
    // The first cube is in a group and has the document's first material, the second is ungrouped
    // and red. They lie 5 apart along x, so their position sets differ and each mesh can be
    // recognised by its corners.
    QxTriangleMeshFigure* first = addClosedTestCube(document, Qx3DPoint(0, 0, 0), document.getMaterialList().front());
    group->addMember(first, true);
    QxTriangleMeshFigure* second = addClosedTestCube(document, Qx3DPoint(5, 0, 0), red);

    const std::string path = folder.file("peer.3ds");
    {
        // The inner block closes the file before assimp opens it by path. The flush is checked
        // first, so a failed write is reported here and not as a reading error.
        QxUniqueFd fd(::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644));
        QxExportOutput out(fd.get());
        write3dsFile(document, out, path);
        ASSERT_TRUE(out.flush());
    }

    // The importer owns the scene, so it must outlive each use of the pointer below. Flags of 0
    // ask for no post-processing, which leaves the meshes as the file has them, without joined or
    // split vertices.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    ASSERT_EQ(scene->mNumMeshes, 2u);
    std::set<std::string> materialNames;
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
        aiString name;
        scene->mMaterials[i]->Get(AI_MATKEY_NAME, name);
        materialNames.insert(name.C_Str());
    }
    // Only the presence of the name is checked, since the list may hold further materials.
    EXPECT_TRUE(materialNames.count("Red")) << "our material names reach assimp";
    // Assimp may return the meshes in either order, so each one is looked up among both expected
    // sets instead of being compared by index.
    std::vector<std::set<TdsPosition>> expected = {positionsOf(*first), positionsOf(*second)};
    for (unsigned m = 0; m < 2; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        EXPECT_EQ(mesh->mNumFaces, 12u);
        std::set<TdsPosition> positions;
        for (unsigned v = 0; v < mesh->mNumVertices; ++v)
            positions.insert({mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z});
        EXPECT_NE(std::find(expected.begin(), expected.end(), positions), expected.end())
            << "mesh " << m << " has the vertices we wrote";
        aiString name;
        scene->mMaterials[mesh->mMaterialIndex]->Get(AI_MATKEY_NAME, name);
        // Only the second cube's material name is known to the test; the first uses whatever
        // material the document starts with.
        if (positions == expected[1]) {
            EXPECT_STREQ(name.C_Str(), "Red");
        }
    }
    // A second reading through the shared helper must agree: 2 cubes of 12 triangles make 24.
    const AssimpSceneCounts counts = assimpReadCounts(path);
    EXPECT_EQ(counts.faces, 24u);
}

TEST(ThreeDsAssimpPeerTest, OurReaderImportsWhatAssimpWrites) {
    WqzTestFolder folder;
    {
        // Both streams live in this block, so they are flushed and closed before assimp converts
        // the files.
        std::ofstream mtl(folder.file("cube.mtl"));
        mtl << "newmtl Stone\nKd 0.5 0.5 0.5\n";
        std::ofstream obj(folder.file("cube.obj"));
        obj << "mtllib cube.mtl\n";
        // Bits 0, 1 and 2 of i choose the sign of x, y and z. For i = 5 (binary 101) the corner is
        // (1, -1, 1); OBJ counts from 1, so the faces below call it 6.
        for (int i = 0; i < 8; ++i)
            obj << "v " << ((i & 1) ? 1 : -1) << ' ' << ((i & 2) ? 1 : -1) << ' ' << ((i & 4) ? 1 : -1) << '\n';
        obj << "usemtl Stone\n"
               "f 1 3 4\nf 1 4 2\nf 5 6 8\nf 5 8 7\nf 1 2 6\nf 1 6 5\n"
               "f 3 7 8\nf 3 8 4\nf 1 5 7\nf 1 7 3\nf 2 4 8\nf 2 8 6\n";
    }
    const std::string target = folder.file("assimp.3ds");
    // An empty string means the conversion succeeded; otherwise the comparison shows the error
    // text.
    ASSERT_EQ(assimpConvert(folder.file("cube.obj"), "3ds", target), "");
    const AssimpSceneCounts peer = assimpReadCounts(target);
    // Assimp must read its own file with 12 triangles first, so that a poor conversion is not
    // blamed on our reader.
    ASSERT_EQ(peer.faces, 12u) << peer.error;

    TdsStandaloneRead ours;
    ASSERT_TRUE(ours.read(target, folder.path() + "/"));
    EXPECT_TRUE(ours.messages.empty());
    std::size_t triangles = 0;
    std::size_t meshes = 0;
    // The batch can hold other kinds of figure, so only triangle meshes are counted.
    for (const auto& figure : ours.batch.figures)
        if (auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure.get())) {
            ++meshes;
            triangles += static_cast<std::size_t>(mesh->getTriangleCount());
            // assimp's exporter names the material after the OBJ's, with a
            // suffix of its own ("Stone_1").
            EXPECT_EQ(mesh->getMaterial()->name.rfind(u"Stone", 0), 0u);
        }
    // Compared with assimp's own count and not with 1, because its exporter decides how the cube
    // is divided into meshes.
    EXPECT_EQ(meshes, peer.meshes);
    EXPECT_EQ(triangles, 12u);
    const bool stoneRead = std::any_of(ours.batch.materials.begin(), ours.batch.materials.end(),
                                       [](const auto& m) { return m->name.rfind(u"Stone", 0) == 0; });
    EXPECT_TRUE(stoneRead);
}

} // namespace
