#pragma once
// The scene our Collada files are proven on with assimp, the independent
// reader: a textured cube in group "Box", a closed polyline, a one-quad
// subdivision surface, a skinned mesh on the animated bone "Arm", a
// free-rotation joint with two curves, an eye position and a point light.
// The exchange tests write it directly; the start-up test writes it into a
// native file first and exports it from the running program. Both check
// assimp's reading with the same function.

#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/core/QxControlPointBone.h"
#include "geometry/QxCamera.h"

#include "tests/exchange/assimp_peer.h"
#include "tests/exchange/collada_write_test_support.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <tuple>

// Builds the scene into `document`.
inline void colladaPeerBuildScene(CMy3DViewDoc& document) {
    QxTexture* texture = colladaTestAddTexture(document, u"テクスチャ");
    auto* box = new QxGroupNode(u"Box", 0);
    box->position = Qx3DPoint(1, 0, 0);
    document.getGroupList().push_back(box);
    QxTriangleMeshFigure* cube = colladaTestAddCube(document, Qx3DPoint(3, 0, 0));
    colladaTestMapAll(*cube, texture);
    box->addMember(cube, false);
    colladaTestAddClosedPolyline(document, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    colladaTestAddQuadSurface(document, 1);

    auto* arm = new QxGroupNode(u"Arm", 2);
    arm->isBone = true;
    document.getGroupList().push_back(arm);
    std::vector<std::unique_ptr<QxBSplineCurve>> armCurves;
    armCurves.push_back(colladaTestCurve(0.0, std::numbers::pi / 2));
    arm->setAnimationCurves(std::move(armCurves), {2.0f}, {0.0f});
    auto shape = std::make_unique<QxTriangleMeshShape>();
    shape->addTriangle(Qx3DTriangle(Qx3DPoint(0, 0, 2), Qx3DPoint(1, 0, 2), Qx3DPoint(0, 1, 2)), 1e-5);
    shape->buildTopology();
    auto* skinned = new QxTriangleMeshFigure();
    skinned->setMaterial(document.getMaterialList().front());
    skinned->setShape(shape.release());
    document.getFigureList().push_back(skinned);
    auto entry = std::make_unique<QxMemberEntry>();
    // The bone's binding matrix, as the program's own skins keep it (the
    // native file stores a binding only with its matrices).
    entry->jointMatrices[arm] = QxJointMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    entry->boneData = std::make_unique<QxBoneData>();
    for (int i = 0; i < 3; ++i) {
        auto bone = std::make_unique<QxControlPointBone>();
        bone->resize(1);
        bone->setBone(0, arm, 1.0);
        entry->boneData->push_back(std::move(bone));
    }
    arm->addMemberEntry(skinned, std::move(entry));
    skinned->setGroup(arm);

    auto* free = new QxGroupNode(u"Free", 4);
    document.getGroupList().push_back(free);
    std::vector<std::unique_ptr<QxBSplineCurve>> freeCurves;
    freeCurves.push_back(colladaTestCurve(0.0, 0.5));
    freeCurves.push_back(colladaTestCurve(0.0, 1.0));
    free->setAnimationCurves(std::move(freeCurves), {1.0f, 1.0f}, {0.0f, 0.0f});

    // Turned and raised, so that a wrong axis or a lost rotation shows.
    auto eye = std::make_unique<QxViewpoint>(u"視点1");
    eye->perspective = true;
    eye->viewAngle1 = 10.0;
    eye->viewAngle2 = 30.0;
    eye->viewAngle3 = 45.0;
    document.getEyePositions().push_back(std::move(eye));
    auto* light = new QxLightFigure(Qx3DPoint(1, 2, 10), 0xFFFFFF, 1.0, kLightPoint);
    light->getLight().direction = Qx3DPoint(1, -1, -2);
    document.getFigureList().push_back(light);
}

// The document's eye point, viewing direction and up direction of eye
// position `i` (perspective).
struct ColladaPeerEye {
    Qx3DPoint eye, direction, up;
};

inline ColladaPeerEye colladaPeerDocumentEye(const QxViewpoint& viewpoint) {
    QxCamera camera;
    viewpoint.applyToCamera(camera);
    ColladaPeerEye out;
    EXPECT_TRUE(camera.getEyePointAndDirection(out.eye, out.direction, out.up));
    out.direction = out.direction.normalized();
    out.up = out.up.normalized();
    return out;
}

inline Qx3DPoint colladaPeerToFile(const Qx3DPoint& p, bool topZtoY) {
    return topZtoY ? Qx3DPoint(p.x, p.z, -p.y) : p;
}

// Within `tolerance` times the larger of 1 and the expected length.
inline void colladaPeerExpectNear(const Qx3DPoint& got, const Qx3DPoint& expected, double tolerance,
                                  const char* what) {
    const double scale = std::max(1.0, expected.length());
    EXPECT_LT((got - expected).length(), tolerance * scale)
        << what << ": (" << got.x << ", " << got.y << ", " << got.z << ") expected (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

struct ColladaPeerExpected {
    std::size_t meshes = 0, corners = 0, faces = 0;
};

// What assimp makes of our primitives: one mesh each, one vertex per
// corner, a quad as two triangles.
inline ColladaPeerExpected colladaPeerExpectedFrom(const TiXmlElement& root) {
    ColladaPeerExpected e;
    const auto count = [](const TiXmlElement* p) { return std::stoul(colladaTestAttr(p, "count")); };
    for (const TiXmlElement* t : colladaTestAll(root, "triangles")) {
        ++e.meshes;
        e.corners += 3 * count(t);
        e.faces += count(t);
    }
    for (const TiXmlElement* p : colladaTestAll(root, "polylist")) {
        ++e.meshes;
        const std::string vcount = colladaTestText(p->FirstChildElement("vcount"));
        std::size_t at = 0;
        while (at < vcount.size()) {
            const std::size_t n = std::stoul(vcount.substr(at));
            e.corners += n;
            e.faces += n - 2;
            at = vcount.find(' ', at);
            at = at == std::string::npos ? vcount.size() : at + 1;
        }
    }
    for (const TiXmlElement* l : colladaTestAll(root, "lines")) {
        ++e.meshes;
        e.corners += 2 * count(l);
        e.faces += count(l);
    }
    return e;
}

inline void colladaPeerNodes(const aiNode* node, std::map<std::string, std::string>& parents) {
    parents[node->mName.C_Str()] = node->mParent != nullptr ? node->mParent->mName.C_Str() : "";
    for (unsigned i = 0; i < node->mNumChildren; ++i)
        colladaPeerNodes(node->mChildren[i], parents);
}

// The node's transform into the file's coordinates: the product of the node
// transforms below assimp's root, whose own transform is assimp's turn to
// its Y-up convention.
inline aiMatrix4x4 colladaPeerFileTransform(const aiScene& scene, const std::string& nodeName) {
    const aiNode* node = scene.mRootNode->FindNode(nodeName.c_str());
    EXPECT_NE(node, nullptr) << nodeName;
    aiMatrix4x4 m;
    for (; node != nullptr && node != scene.mRootNode; node = node->mParent)
        m = node->mTransformation * m;
    return m;
}

inline Qx3DPoint colladaPeerPoint(const aiMatrix4x4& m, const aiVector3D& local) {
    const aiVector3D p = m * local;
    return Qx3DPoint(p.x, p.y, p.z);
}

inline Qx3DPoint colladaPeerDirection(const aiMatrix4x4& m, const aiVector3D& local) {
    const aiVector3D d = aiMatrix3x3(m) * local;
    return Qx3DPoint(d.x, d.y, d.z).normalized();
}

// The cube of the scene: the 12-triangle mesh of group "Box".
inline QxTriangleMeshFigure* colladaPeerFindCube(CMy3DViewDoc& document) {
    for (QxModelFigure* figure : document.getFigureList()) {
        auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure);
        if (mesh != nullptr && mesh->getTriangleCount() == 12)
            return mesh;
    }
    return nullptr;
}

// assimp reads the export `path` of the scene in `document` (written with
// `topZtoY`) with the meshes, corners, faces, materials, nodes, channels,
// bones, the cube's corners and the eye position's and light's placements
// the document holds.
inline void colladaPeerCheckWithAssimp(const std::string& path, CMy3DViewDoc& document, bool topZtoY) {
    const auto file = colladaTestParse(path);
    const ColladaPeerExpected expected = colladaPeerExpectedFrom(file->root());

    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    std::size_t corners = 0, faces = 0;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        corners += scene->mMeshes[i]->mNumVertices;
        faces += scene->mMeshes[i]->mNumFaces;
    }
    EXPECT_EQ(scene->mNumMeshes, expected.meshes);
    EXPECT_EQ(corners, expected.corners);
    EXPECT_EQ(faces, expected.faces);

    std::set<std::string> materials;
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
        aiString name;
        scene->mMaterials[i]->Get(AI_MATKEY_NAME, name);
        materials.insert(name.C_Str());
    }
    for (const TiXmlElement* m : colladaTestAll(file->root(), "material"))
        EXPECT_EQ(materials.count(colladaTestAttr(m, "id")), 1u) << colladaTestAttr(m, "id");

    std::map<std::string, std::string> parents;
    colladaPeerNodes(scene->mRootNode, parents);
    for (const TiXmlElement* node : colladaTestAll(file->root(), "node")) {
        const std::string name = colladaTestAttr(node, "name");
        ASSERT_EQ(parents.count(name), 1u) << name;
        const TiXmlNode* parent = node->Parent();
        if (parent->ValueStr() == "node") {
            EXPECT_EQ(parents[name], colladaTestAttr(parent->ToElement(), "name"));
        }
    }
    EXPECT_EQ(parents["Box"], parents["Arm"]);

    // Channels: one per animated node ("Free"'s rotateX targets no element).
    ASSERT_EQ(scene->mNumAnimations, 1u);
    std::set<std::string> animated;
    for (unsigned i = 0; i < scene->mAnimations[0]->mNumChannels; ++i)
        animated.insert(scene->mAnimations[0]->mChannels[i]->mNodeName.C_Str());
    EXPECT_EQ(animated, (std::set<std::string>{"Arm", "Free"}));

    // The skinned mesh: one bone "Arm", three weights of 1.
    const aiMesh* skinnedMesh = nullptr;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i)
        if (scene->mMeshes[i]->HasBones())
            skinnedMesh = scene->mMeshes[i];
    ASSERT_NE(skinnedMesh, nullptr);
    ASSERT_EQ(skinnedMesh->mNumBones, 1u);
    EXPECT_STREQ(skinnedMesh->mBones[0]->mName.C_Str(), "Arm");
    ASSERT_EQ(skinnedMesh->mBones[0]->mNumWeights, 3u);
    for (unsigned w = 0; w < 3; ++w)
        EXPECT_FLOAT_EQ(skinnedMesh->mBones[0]->mWeights[w].mWeight, 1.0f);

    // The cube's corners, in the frame of "Box" (its position subtracted),
    // turned to Y-up with the option.
    QxTriangleMeshFigure* cube = colladaPeerFindCube(document);
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(cube->getGroup(), nullptr);
    const Qx3DPoint boxAt = cube->getGroup()->position;
    std::vector<Qx3DPoint> vertices;
    cube->getVertices(vertices);
    std::set<std::tuple<long, long, long>> wanted, got;
    for (const Qx3DPoint& p : vertices) {
        const Qx3DPoint q = colladaPeerToFile(p - boxAt, topZtoY);
        wanted.insert({std::lround(q.x * 1e6), std::lround(q.y * 1e6), std::lround(q.z * 1e6)});
    }
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        const aiMesh* mesh = scene->mMeshes[i];
        if (mesh->mNumFaces != 12 || !mesh->HasTextureCoords(0))
            continue;
        for (unsigned v = 0; v < mesh->mNumVertices; ++v)
            got.insert({std::lround(mesh->mVertices[v].x * 1e6), std::lround(mesh->mVertices[v].y * 1e6),
                        std::lround(mesh->mVertices[v].z * 1e6)});
    }
    EXPECT_EQ(got, wanted);

    // The eye position: assimp's camera with its node's transform sits at the
    // document's eye point and looks along its direction, its up as ours.
    ASSERT_EQ(scene->mNumCameras, 1u);
    ASSERT_EQ(document.getEyePositions().size(), 1u);
    const ColladaPeerEye eye = colladaPeerDocumentEye(*document.getEyePositions().front());
    const aiCamera& camera = *scene->mCameras[0];
    const aiMatrix4x4 cameraFrame = colladaPeerFileTransform(*scene, camera.mName.C_Str());
    colladaPeerExpectNear(colladaPeerPoint(cameraFrame, camera.mPosition), colladaPeerToFile(eye.eye, topZtoY),
                          1e-5, "camera position");
    colladaPeerExpectNear(colladaPeerDirection(cameraFrame, camera.mLookAt),
                          colladaPeerToFile(eye.direction, topZtoY), 1e-5, "camera direction");
    const Qx3DPoint upAcross = (eye.up - eye.direction * Qx3DPoint::dot(eye.up, eye.direction)).normalized();
    colladaPeerExpectNear(colladaPeerDirection(cameraFrame, camera.mUp), colladaPeerToFile(upAcross, topZtoY), 1e-5,
                          "camera up");

    // The light: at the figure's position, pointing along its direction.
    ASSERT_EQ(scene->mNumLights, 1u);
    const QxLightFigure* lightFigure = nullptr;
    for (QxModelFigure* figure : document.getFigureList())
        if (auto* l = dynamic_cast<QxLightFigure*>(figure))
            lightFigure = l;
    ASSERT_NE(lightFigure, nullptr);
    const QxLight& light = lightFigure->getLight();
    const aiLight& peerLight = *scene->mLights[0];
    EXPECT_EQ(peerLight.mType, aiLightSource_POINT);
    const aiMatrix4x4 lightFrame = colladaPeerFileTransform(*scene, peerLight.mName.C_Str());
    colladaPeerExpectNear(colladaPeerPoint(lightFrame, peerLight.mPosition),
                          colladaPeerToFile(light.position, topZtoY), 1e-5, "light position");
    colladaPeerExpectNear(colladaPeerDirection(lightFrame, peerLight.mDirection),
                          colladaPeerToFile(light.direction.normalized(), topZtoY), 1e-5, "light direction");
}
