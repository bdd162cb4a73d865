// assimp as the independent reader of our Collada files: a scene with a
// textured cube in a group, a closed polyline, a subdivision surface, a
// skinned mesh on an animated bone, a free-rotation joint, an eye position
// and a point light, written with each option on and off, reads back with
// the meshes, corners, faces, materials, nodes, channels, bones, cameras
// and lights we wrote, at the coordinates we wrote.

#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/groups/QxControlPointBone.h"

#include "tests/document/document_test_support.h"
#include "tests/exchange/assimp_peer.h"
#include "tests/exchange/collada_write_test_support.h"

#include <map>
#include <numbers>
#include <set>

namespace {

struct ColladaPeerExpected {
    std::size_t meshes = 0, corners = 0, faces = 0;
};

class ColladaWriteAssimpPeerTest : public DocumentFixture {
protected:
    ColladaWriteAssimpPeerTest() {
        QxTexture* texture = colladaTestAddTexture(*document, u"テクスチャ");
        auto* box = new QxGroupNode(u"Box", 0);
        box->position = Qx3DPoint(1, 0, 0);
        document->getGroupList().push_back(box);
        cube = colladaTestAddCube(*document, Qx3DPoint(3, 0, 0));
        colladaTestMapAll(*cube, texture);
        box->addMember(cube, false);
        colladaTestAddClosedPolyline(*document, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        colladaTestAddQuadSurface(*document, 1);

        auto* arm = new QxGroupNode(u"Arm", 2);
        arm->isBone = true;
        document->getGroupList().push_back(arm);
        std::vector<std::unique_ptr<QxBSplineCurve>> armCurves;
        armCurves.push_back(colladaTestCurve(0.0, std::numbers::pi / 2));
        arm->setAnimationCurves(std::move(armCurves), {2.0f}, {0.0f});
        auto shape = std::make_unique<QxTriangleMeshShape>();
        shape->addTriangle(Qx3DTriangle(Qx3DPoint(0, 0, 2), Qx3DPoint(1, 0, 2), Qx3DPoint(0, 1, 2)), 1e-5);
        shape->buildTopology();
        auto* skinned = new QxTriangleMeshFigure();
        skinned->setMaterial(document->getMaterialList().front());
        skinned->setShape(shape.release());
        document->getFigureList().push_back(skinned);
        auto entry = std::make_unique<QxMemberEntry>();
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
        document->getGroupList().push_back(free);
        std::vector<std::unique_ptr<QxBSplineCurve>> freeCurves;
        freeCurves.push_back(colladaTestCurve(0.0, 0.5));
        freeCurves.push_back(colladaTestCurve(0.0, 1.0));
        free->setAnimationCurves(std::move(freeCurves), {1.0f, 1.0f}, {0.0f, 0.0f});

        auto eye = std::make_unique<QxViewpoint>(u"視点1");
        eye->perspective = true;
        document->getEyePositions().push_back(std::move(eye));
        document->getFigureList().push_back(new QxLightFigure(Qx3DPoint(0, 0, 10), 0xFFFFFF, 1.0, kLightPoint));
    }

    // What assimp makes of our primitives: one mesh each, one vertex per
    // corner, a quad as two triangles.
    static ColladaPeerExpected expectedFrom(const TiXmlElement& root) {
        ColladaPeerExpected e;
        const auto count = [](const TiXmlElement* p) { return std::stoul(colladaTestAttr(p, "count")); };
        for (const TiXmlElement* t : colladaTestAll(root, "triangles")) {
            ++e.meshes;
            e.corners += 3 * count(t);
            e.faces += count(t);
        }
        for (const TiXmlElement* p : colladaTestAll(root, "polylist")) {
            ++e.meshes;
            std::size_t corners = 0;
            const std::string vcount = colladaTestText(p->FirstChildElement("vcount"));
            std::size_t at = 0;
            while (at < vcount.size()) {
                const std::size_t n = std::stoul(vcount.substr(at));
                corners += n;
                e.faces += n - 2;
                at = vcount.find(' ', at);
                at = at == std::string::npos ? vcount.size() : at + 1;
            }
            e.corners += corners;
        }
        for (const TiXmlElement* l : colladaTestAll(root, "lines")) {
            ++e.meshes;
            e.corners += 2 * count(l);
            e.faces += count(l);
        }
        return e;
    }

    QxTriangleMeshFigure* cube = nullptr;
};

std::string colladaPeerParentName(const aiNode* node) {
    return node->mParent != nullptr ? node->mParent->mName.C_Str() : "";
}

void colladaPeerNodes(const aiNode* node, std::map<std::string, std::string>& parents) {
    parents[node->mName.C_Str()] = colladaPeerParentName(node);
    for (unsigned i = 0; i < node->mNumChildren; ++i)
        colladaPeerNodes(node->mChildren[i], parents);
}

TEST_F(ColladaWriteAssimpPeerTest, AssimpReadsTheSceneAsWrittenWithEachOption) {
    for (const bool topZtoY : {false, true}) {
        for (const bool lattice : {false, true}) {
            SCOPED_TRACE(std::string("TopZtoY ") + (topZtoY ? "on" : "off") + ", lattice " + (lattice ? "on" : "off"));
            QxColladaWriteOptions options;
            options.topZtoY = topZtoY;
            options.sdivByLattice = lattice;
            const std::string path = root.file("peer.dae");
            ASSERT_TRUE(colladaWriteDocument(*document, path, options));
            const auto file = colladaTestParse(path);
            const ColladaPeerExpected expected = expectedFrom(file->root());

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
            EXPECT_EQ(scene->mNumCameras, 1u);
            EXPECT_EQ(scene->mNumLights, 1u);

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

            // The cube's corners, in the frame of "Box" (x − 1), Y-up swapped.
            std::vector<Qx3DPoint> vertices;
            cube->getVertices(vertices);
            std::set<std::tuple<long, long, long>> wanted, got;
            for (const Qx3DPoint& p : vertices) {
                const Qx3DPoint local(p.x - 1, p.y, p.z);
                const Qx3DPoint q = topZtoY ? Qx3DPoint(local.x, local.z, -local.y) : local;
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
        }
    }
}

} // namespace
