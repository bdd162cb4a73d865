// An OBJ file with its MTL library and a PNG map written by an independent
// exporter (assimp's, from a scene built here) reads with the same meshes,
// faces, vertices, materials and texture coordinates.

#include "tests/exchange/obj_test_support.h"

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// One description serves both to build the exported mesh and to check what was read. Faces hold
// zero-based indices into positions, and uv uses the same indices, so uv must be empty or as long
// as positions.
struct ObjPeerMesh {
    const char* name;
    unsigned material;
    std::vector<aiVector3D> positions;
    std::vector<aiVector3D> uv; // per vertex
    std::vector<std::vector<unsigned>> faces;
};

// AddProperty copies the data it is given, so the local strings and the colour may go out of
// scope. A null map leaves the material without a texture.
aiMaterial* objPeerMaterial(const char* name, aiColor3D diffuse, const char* map) {
    auto* material = new aiMaterial();
    const aiString n(name);
    material->AddProperty(&n, AI_MATKEY_NAME);
    material->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
    if (map != nullptr) {
        const aiString path(map);
        material->AddProperty(&path, AI_MATKEY_TEXTURE_DIFFUSE(0));
    }
    return material;
}

// The arrays are made with new[] because the mesh's destructor frees them. The mesh itself passes
// to the caller, which hands it to the scene.
aiMesh* objPeerMesh(const ObjPeerMesh& spec) {
    auto* mesh = new aiMesh();
    mesh->mName = aiString(spec.name);
    mesh->mMaterialIndex = spec.material;
    mesh->mNumVertices = static_cast<unsigned>(spec.positions.size());
    mesh->mVertices = new aiVector3D[mesh->mNumVertices];
    std::copy(spec.positions.begin(), spec.positions.end(), mesh->mVertices);
    if (!spec.uv.empty()) {
        mesh->mTextureCoords[0] = new aiVector3D[mesh->mNumVertices];
        std::copy(spec.uv.begin(), spec.uv.end(), mesh->mTextureCoords[0]);
        // Two components mark the third value of each uv vector as unused.
        mesh->mNumUVComponents[0] = 2;
    }
    mesh->mNumFaces = static_cast<unsigned>(spec.faces.size());
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        aiFace& face = mesh->mFaces[f];
        face.mNumIndices = static_cast<unsigned>(spec.faces[f].size());
        face.mIndices = new unsigned[face.mNumIndices];
        std::copy(spec.faces[f].begin(), spec.faces[f].end(), face.mIndices);
        // The flags add up over the faces: the box, with two quads and a triangle, ends with both
        // the polygon and the triangle flag.
        mesh->mPrimitiveTypes |=
            face.mNumIndices == 3 ? aiPrimitiveType_TRIANGLE : aiPrimitiveType_POLYGON;
    }
    return mesh;
}

TEST(ObjAssimpPeer, ExportedSceneReadsWithTheSameCounts) {
    // Every position is used by at least one face, so the number of points read can be compared
    // with the whole list. The roof has no uv, which covers faces without texture coordinates.
    const std::vector<ObjPeerMesh> meshes = {
        {"box",
         0,
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}},
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0.5f, 0}, {1, 0.5f, 0}},
         {{0, 1, 2, 3}, {0, 1, 5, 4}, {1, 2, 5}}},
        {"roof", 1, {{3, 3, 3}, {4, 3, 3}, {3.5f, 4, 3}}, {}, {{0, 1, 2}}},
    };
    // The scene owns the materials, meshes and root node attached below and deletes them with
    // itself, also when an ASSERT leaves the test early.
    auto scene = std::make_unique<aiScene>();
    scene->mNumMaterials = 2;
    scene->mMaterials = new aiMaterial*[2];
    scene->mMaterials[0] = objPeerMaterial("Wood", aiColor3D(1, 0.5f, 0), "wood.png");
    scene->mMaterials[1] = objPeerMaterial("Red", aiColor3D(1, 0, 0), nullptr);
    scene->mNumMeshes = static_cast<unsigned>(meshes.size());
    scene->mMeshes = new aiMesh*[meshes.size()];
    for (std::size_t i = 0; i < meshes.size(); ++i)
        scene->mMeshes[i] = objPeerMesh(meshes[i]);
    scene->mRootNode = new aiNode("root");
    scene->mRootNode->mNumMeshes = scene->mNumMeshes;
    // These are indices into the scene's mesh list; a mesh added to the list above needs its index
    // added here too.
    scene->mRootNode->mMeshes = new unsigned[scene->mNumMeshes]{0, 1};

    ObjReadRun run;
    // The exporter writes only the map's name into the library, so the picture itself has to be
    // put beside it before the read.
    writeObjTestPng(run.folder.file("wood.png"));
    Assimp::Exporter exporter;
    ASSERT_EQ(exporter.Export(scene.get(), "obj", run.folder.file("scene.obj")), AI_SUCCESS)
        << exporter.GetErrorString();

    ASSERT_TRUE(run.read("scene.obj"));
    EXPECT_TRUE(run.messages.empty());
    ASSERT_EQ(run.batch.figures.size(), meshes.size());
    ASSERT_EQ(run.batch.materials.size(), 2u);
    ASSERT_EQ(run.batch.textures.size(), 1u);
    const QxTexture* wood = run.batch.textures[0].get();
    EXPECT_EQ(wood->name, u"wood.png");
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        SCOPED_TRACE(meshes[i].name);
        const ObjPeerMesh& spec = meshes[i];
        QxSDivSurfaceFigure* figure = run.surface(i);
        ASSERT_NE(figure, nullptr);
        QxSDivSurfaceMesh& mesh = *figure->controlMesh();
        ASSERT_EQ(mesh.faceCount, static_cast<std::int32_t>(spec.faces.size()));
        EXPECT_EQ(run.points(i).size(), spec.positions.size());
        EXPECT_EQ(figure->getMaterial(), run.material(i == 0 ? u"Wood" : u"Red"));
        for (std::size_t f = 0; f < spec.faces.size(); ++f) {
            QxSDivFaceCorners corners;
            ASSERT_TRUE(mesh.getFaceVertices(static_cast<std::int32_t>(f), corners));
            ASSERT_EQ(corners.corners.size(), spec.faces[f].size());
            const QxTexCoords* standard =
                corners.texCoords != nullptr ? corners.texCoords[0].get() : nullptr;
            // Stops the test on a mismatch, because the loop below indexes uv whenever the corners
            // carry coordinates.
            ASSERT_EQ(standard != nullptr, !spec.uv.empty());
            for (std::size_t k = 0; k < spec.faces[f].size(); ++k) {
                const aiVector3D& p = spec.positions[spec.faces[f][k]];
                // Exact comparison works because the coordinates, such as 0.5 and 3.5, survive the
                // trip through decimal text unchanged.
                EXPECT_EQ(*corners.corners[k], Qx3DPoint(p.x, p.y, p.z));
                if (standard == nullptr)
                    continue;
                const aiVector3D& uv = spec.uv[spec.faces[f][k]];
                EXPECT_EQ(standard->getU()[k], uv.x);
                EXPECT_EQ(standard->getV()[k], uv.y);
                const QxTexture* texture = nullptr;
                // The identifier holds the bytes of the texture's pointer; copying them out avoids
                // reading the field through a pointer of another type.
                std::memcpy(&texture, &standard->identifier, sizeof(texture));
                EXPECT_EQ(texture, wood);
            }
        }
    }
    // Red is the low byte and 0.5 is cut from 127.5 to 127: 255 + 127 * 256 = 32767.
    EXPECT_EQ(run.material(u"Wood")->getDiffuse(), 32767u);
}

} // namespace
