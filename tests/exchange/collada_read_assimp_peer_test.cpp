// The Collada reader against an independent peer: a cube written by assimp's
// exporter imports with the same faces, vertices, positions and diffuse
// colour, and a document written by hand reads in assimp with the counts our
// reader gives.

#include "tests/exchange/assimp_peer.h"
#include "tests/exchange/collada_read_test_support.h"

#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <assimp/material.h>

#include <algorithm>

namespace {

// Checks the reader against assimp in two ways: one test builds a cube as an aiScene, has assimp
// export it and reads the file back, the other gives one handwritten text to both readers and
// compares the face totals. The corner table serves twice, as the vertices put into the scene and
// as the positions that imported points must match. The export has to succeed before the reads,
// and the exported file is read once for each setting of the polygon option.
const aiVector3D colladaPeerCorners[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Two triangles per side of the cube, wound counterclockwise seen from outside. For {0, 2, 1} the
// cross product of (1, 1, 0) and (1, 0, 0) is (0, 0, -1), which points out of the bottom.
const unsigned colladaPeerFaces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7},
                                          {0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5},
                                          {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};

// Materials, mesh, node and their arrays come from new and new[] because the assimp destructors
// release them that way. The returned scene owns all of it, so nothing here may point at static or
// shared storage.
std::unique_ptr<aiScene> colladaPeerCube() {
    auto scene = std::make_unique<aiScene>();
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial*[1];
    auto* material = new aiMaterial();
    const aiString name("Paint");
    material->AddProperty(&name, AI_MATKEY_NAME);
    const aiColor3D diffuse(1.0f, 0.5f, 0.0f);
    material->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
    scene->mMaterials[0] = material;
    auto* mesh = new aiMesh();
    mesh->mName = aiString("cube");
    mesh->mNumVertices = 8;
    mesh->mVertices = new aiVector3D[8];
    mesh->mNormals = new aiVector3D[8];
    mesh->mTextureCoords[0] = new aiVector3D[8];
    // Two components mark the channel as plain u and v; the third value of each texture coordinate
    // is just filled with 0.
    mesh->mNumUVComponents[0] = 2;
    for (unsigned i = 0; i < 8; ++i) {
        mesh->mVertices[i] = colladaPeerCorners[i];
        // The normal points from the cube's centre through the corner. With one normal per corner,
        // the sides can share vertices, so the cube needs 8 and not 24.
        mesh->mNormals[i] = (colladaPeerCorners[i] - aiVector3D(0.5f, 0.5f, 0.5f)).Normalize();
        mesh->mTextureCoords[0][i] = aiVector3D(colladaPeerCorners[i].x, colladaPeerCorners[i].y, 0);
    }
    mesh->mNumFaces = 12;
    mesh->mFaces = new aiFace[12];
    for (unsigned f = 0; f < 12; ++f) {
        mesh->mFaces[f].mNumIndices = 3;
        mesh->mFaces[f].mIndices = new unsigned[3]{colladaPeerFaces[f][0], colladaPeerFaces[f][1],
                                                   colladaPeerFaces[f][2]};
    }
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    scene->mNumMeshes = 1;
    scene->mMeshes = new aiMesh*[1]{mesh};
    // The node's mesh list holds an index into mMeshes, not a pointer. It is this entry that
    // places the mesh in the scene.
    scene->mRootNode = new aiNode("root");
    scene->mRootNode->mNumMeshes = 1;
    scene->mRootNode->mMeshes = new unsigned[1]{0};
    return scene;
}

// Looks for the point among all eight corners, so the numbering of the vertices may change on the
// way. The tolerance allows for coordinates that went through floats and text.
bool colladaPeerHasCorner(const Qx3DPoint& p) {
    return std::any_of(std::begin(colladaPeerCorners), std::end(colladaPeerCorners),
                       [&](const aiVector3D& c) {
                           return std::fabs(p.x - c.x) < 1e-6 && std::fabs(p.y - c.y) < 1e-6 &&
                                  std::fabs(p.z - c.z) < 1e-6;
                       });
}

} // namespace

TEST(ColladaReadAssimpPeerTest, AnExportedCubeImportsWithItsFacesAndColour) {
    ColladaReadRun run;
    const std::unique_ptr<aiScene> scene = colladaPeerCube();
    Assimp::Exporter exporter;
    ASSERT_EQ(exporter.Export(scene.get(), "collada", run.folder.file("cube.dae")), AI_SUCCESS)
        << exporter.GetErrorString();

    // Both passes share one run, so expecting one figure and one material on the second pass also
    // requires readFile to begin with an empty batch.
    for (const bool byMesh : {false, true}) {
        SCOPED_TRACE(byMesh ? "polygons as triangle meshes" : "polygons as surfaces");
        run.options.dae.inputPolygonsByTMesh = byMesh;
        ASSERT_TRUE(run.readFile("cube.dae"));
        EXPECT_TRUE(run.messages.empty());
        ASSERT_EQ(run.batch.figures.size(), 1u);
        QxModelFigure* figure = run.batch.figures[0].get();
        if (byMesh) {
            auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->getTriangleCount(), 12);
            EXPECT_EQ(mesh->getMesh()->getVertexCount(), 8);
        } else if (auto* surface = dynamic_cast<QxSDivSurfaceFigure*>(figure)) {
            // The cube's faces are triangles already, so a control mesh has 12 faces too, the same
            // number as the triangle mesh.
            EXPECT_EQ(surface->controlMesh()->faceCount, 12);
        } else {
            // An exporter writing <triangles> gives a triangle mesh either way.
            auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->getTriangleCount(), 12);
        }
        const std::vector<Qx3DPoint> points = run.points(figure);
        EXPECT_EQ(points.size(), 8u);
        for (const Qx3DPoint& p : points)
            EXPECT_TRUE(colladaPeerHasCorner(p)) << p.x << " " << p.y << " " << p.z;
        ASSERT_EQ(run.batch.materials.size(), 1u);
        // Red is in the low byte: 1.0 gives ff, 0.5 gives 7f (127.5 cut to 127) and the blue 0
        // gives 00.
        EXPECT_EQ(run.batch.materials[0]->getDiffuse(), 0x007fffu);
        EXPECT_EQ(figure->getMaterial(), run.batch.materials[0].get());
    }
}

TEST(ColladaReadAssimpPeerTest, AHandWrittenDocumentReadsAlikeInAssimp) {
    const std::string v0 = "<input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>";
    const std::string uv1 = "<input semantic=\"TEXCOORD\" source=\"#g-uv\" offset=\"1\" set=\"0\"/>";
    // Offsets 0 and 1 mean two indices per corner, position then texture coordinate. The 12
    // numbers of the triangles group therefore make two triangles, and "1 1 4 0 2 2" is one face
    // on positions 1, 4 and 2. Position 4 is paired with texture coordinate 0, so the two indices
    // cannot be taken as equal.
    const std::string document = colladaTestDocument(
        "<library_geometries>" +
        colladaTestGeometry({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 0},
                            "<triangles material=\"m\" count=\"2\">" + v0 + uv1 +
                                "<p>0 0 1 1 2 2 0 0 2 2 3 3</p></triangles>"
                                "<polylist material=\"m\" count=\"1\">" + v0 + uv1 +
                                "<vcount>3</vcount><p>1 1 4 0 2 2</p></polylist>",
                            {0, 0, 1, 0, 1, 1, 0, 1}) +
        "</library_geometries>" + colladaTestScene("<translate>0 0 2</translate>"));
    ColladaReadRun run;
    // This call also puts the text into the run's folder as hand.dae, which assimp opens below, so
    // it has to come first.
    ASSERT_TRUE(run.read(document, "hand.dae"));
    // The total runs over both kinds of figure, so it does not depend on which of them the
    // polylist became.
    std::size_t ourFaces = 0;
    for (auto* mesh : run.figuresOf<QxTriangleMeshFigure>())
        ourFaces += static_cast<std::size_t>(mesh->getTriangleCount());
    for (auto* surface : run.figuresOf<QxSDivSurfaceFigure>())
        ourFaces += static_cast<std::size_t>(surface->controlMesh()->faceCount);
    const AssimpSceneCounts peer = assimpReadCounts(run.folder.file("hand.dae"));
    ASSERT_TRUE(peer.error.empty()) << peer.error;
    EXPECT_EQ(peer.faces, ourFaces);
    // The fixed number keeps the test from passing when both readers agree on a wrong count, such
    // as 0.
    EXPECT_EQ(ourFaces, 3u);
}
