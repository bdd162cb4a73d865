// Assimp reads the binary and ASCII STL the program writes with the same
// triangles, and the program reads the binary and ASCII STL assimp's
// exporters write with the same triangles.

#include "document/CMy3DViewDoc.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/stl/QxStlReader.h"
#include "exchange/stl/QxStlWriter.h"
#include "tests/exchange/stl_test_support.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A cube of edge 2 around (1, 2, 3), two triangles per side, outward.
std::vector<StlCorners> stlPeerCube() {
    // The centre is off the origin and differs on each axis, so x runs from 0 to 2, y from 1 to 3
    // and z from 2 to 4, and swapped axes would show. Whole numbers this small are exact in float.
    const Qx3DPoint c(1, 2, 3);
    auto p = [&](int x, int y, int z) { return Qx3DPoint(c.x + x, c.y + y, c.z + z); };
    const Qx3DPoint v[8] = {p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1),
                            p(-1, -1, 1),  p(1, -1, 1),  p(1, 1, 1),  p(-1, 1, 1)};
    // Corners run counter-clockwise seen from outside: the first side, 0, 3, 2, 1, has the normal
    // (0, 0, -1) at the low z.
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<StlCorners> faces;
    for (const auto& q : quads) {
        // Both triangles share the diagonal from the first to the third corner and keep the side's
        // turning sense: 4, 5, 6, 7 becomes 4, 5, 6 and 4, 6, 7.
        faces.push_back({v[q[0]], v[q[1]], v[q[2]]});
        faces.push_back({v[q[0]], v[q[2]], v[q[3]]});
    }
    return faces;
}

// Goes through the meshes directly and applies no node transform, so the result is the coordinates
// as stored in them.
std::vector<StlCorners> assimpTriangles(const aiScene& scene) {
    std::vector<StlCorners> out;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            // Assimp can also hold points, lines and polygons; past this check a face has exactly
            // the three indices read below.
            if (face.mNumIndices != 3)
                continue;
            StlCorners corners;
            for (int k = 0; k < 3; ++k) {
                const aiVector3D& a = mesh.mVertices[face.mIndices[k]];
                corners[static_cast<std::size_t>(k)] = Qx3DPoint(a.x, a.y, a.z);
            }
            out.push_back(corners);
        }
    }
    return out;
}

// A scene of one mesh holding the faces, three vertices each.
std::unique_ptr<aiScene> makeAssimpScene(const std::vector<StlCorners>& faces) {
    // aiScene's destructor deletes its node, materials and meshes with their arrays. Everything
    // hung into it must therefore come from new or new[], in the matching form, and must not be
    // freed by the caller.
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode();
    scene->mRootNode->mNumMeshes = 1;
    scene->mRootNode->mMeshes = new unsigned[1]{0};
    // The mesh names its material by index, so index 0 needs an entry even though it is a plain
    // default one.
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial*[1]{new aiMaterial()};
    auto* mesh = new aiMesh();
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mMaterialIndex = 0;
    mesh->mNumVertices = static_cast<unsigned>(faces.size() * 3);
    mesh->mVertices = new aiVector3D[mesh->mNumVertices];
    mesh->mNumFaces = static_cast<unsigned>(faces.size());
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        aiFace& face = mesh->mFaces[f];
        face.mNumIndices = 3;
        face.mIndices = new unsigned[3];
        for (unsigned k = 0; k < 3; ++k) {
            const Qx3DPoint& p = faces[f][k];
            // Assimp stores float coordinates, while the program's points are double; the cube's
            // values lose nothing here.
            mesh->mVertices[3 * f + k] = aiVector3D(static_cast<float>(p.x), static_cast<float>(p.y),
                                                    static_cast<float>(p.z));
            // No vertex is shared: face 2 uses vertices 6, 7 and 8, as STL itself repeats each
            // corner.
            face.mIndices[k] = 3 * f + k;
        }
    }
    scene->mNumMeshes = 1;
    // From here the scene owns the mesh.
    scene->mMeshes = new aiMesh*[1]{mesh};
    return scene;
}

class StlAssimpPeerTest : public ::testing::Test {
protected:
    // The program's export of a document holding the faces as one mesh.
    std::string writeOurs(const std::vector<StlCorners>& faces, bool binary) {
        CMy3DViewDoc document(folder.file("autosave"));
        addStlMesh(document, document.getMaterialList().front(), faces);
        QxExchangeOptions::Stl options;
        options.outputBinary = binary;
        const std::string path = folder.file(binary ? "ours-binary.stl" : "ours-ascii.stl");
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        {
            // The inner block ends the output object while its descriptor is still open. flush()
            // is checked before that, so that a failed write is noticed here and not as a damaged
            // file in the test.
            QxExportOutput out(fd);
            writeStlFile(document, options, "ours.stl", out);
            EXPECT_TRUE(out.flush());
        }
        ::close(fd);
        return path;
    }

    WqzTestFolder folder;
};

TEST_F(StlAssimpPeerTest, AssimpReadsOurBinaryAndAsciiFiles) {
    const std::vector<StlCorners> cube = stlPeerCube();
    for (const bool binary : {true, false}) {
        const std::string path = writeOurs(cube, binary);
        // The importer owns the scene it returns, so it has to live until the last comparison of
        // this round.
        Assimp::Importer importer;
        // Without post-processing flags Assimp joins no vertices, which is why 12 faces keep 12 *
        // 3 = 36 of them below.
        const aiScene* scene = importer.ReadFile(path, 0);
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        ASSERT_EQ(scene->mNumMeshes, 1u) << binary;
        EXPECT_EQ(scene->mMeshes[0]->mNumFaces, 12u) << binary;
        EXPECT_EQ(scene->mMeshes[0]->mNumVertices, 36u) << binary;
        EXPECT_TRUE(sameStlCorners(assimpTriangles(*scene), cube, 1e-6)) << binary;
    }
}

TEST_F(StlAssimpPeerTest, WeReadAssimpsBinaryAndAsciiExports) {
    const std::vector<StlCorners> cube = stlPeerCube();
    const std::unique_ptr<aiScene> scene = makeAssimpScene(cube);
    // Assimp's format ids: "stlb" writes binary STL and "stl" ASCII.
    for (const char* format : {"stlb", "stl"}) {
        const std::string path = folder.file(std::string("assimp-") + format + ".stl");
        Assimp::Exporter exporter;
        ASSERT_EQ(exporter.Export(scene.get(), format, path), AI_SUCCESS) << exporter.GetErrorString();
        StlReadRun run(path);
        ASSERT_TRUE(readStlFile(run.context)) << format;
        ASSERT_NE(run.figure(), nullptr);
        const QxTriangleMesh& mesh = *run.figure()->getMesh();
        EXPECT_EQ(mesh.getFaceCount(), 12) << format;
        // The file repeats corners 36 times; the program's reader joins equal ones back into the
        // cube's 8.
        EXPECT_EQ(mesh.getVertexCount(), 8) << format;
        // The counts alone would also fit a wrongly connected mesh, so the corners of each
        // triangle are compared too.
        EXPECT_TRUE(sameStlCorners(stlMeshTriangles(mesh), cube, 1e-6)) << format;
    }
}

} // namespace
