// Scenes built and written by Coin3D, as VRML 1.0 and as VRML97, imported by
// our reader: Coin's own writer chooses the layout (its DEF names, its field
// order and spacing), and our figures carry the triangles Coin finds in the
// same file, one light figure per light, the Viewpoint's eye position,
// the texture on the textured face set and its per-face materials.

#include "document/QxViewpoint.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "tests/exchange/vrml_read_run.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/VRMLnodes/SoVRMLAppearance.h>
#include <Inventor/VRMLnodes/SoVRMLBox.h>
#include <Inventor/VRMLnodes/SoVRMLCoordinate.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/VRMLnodes/SoVRMLMaterial.h>
#include <Inventor/VRMLnodes/SoVRMLPointLight.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/VRMLnodes/SoVRMLTextureCoordinate.h>
#include <Inventor/VRMLnodes/SoVRMLTransform.h>
#include <Inventor/VRMLnodes/SoVRMLViewpoint.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Builds two small scenes from Coin nodes, has Coin write each to a file in the run's folder, then
// has that output read twice. Coin reads the file back and counts its triangles, while our reader
// takes the same text and fills run.batch, which is boiled down to a tally. The two counts must
// agree with each other and with a number worked out by hand. The texture picture is written
// before a scene refers to it, and each test first checks that the text contains a USE, so that
// shared nodes are really covered. The quad arrays below serve both scenes.
const float coinWrittenQuad[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const float coinWrittenUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// A -1 ends a face, so this is (0,1,2) and (0,2,3). The list also serves as texture coordinate
// indices, because point i and texture coordinate i belong to the same corner.
const int32_t coinWrittenTwoTriangles[8] = {0, 1, 2, -1, 0, 2, 3, -1};

// Writes `root` with Coin under `header` and gives the file's text.
std::string coinWrittenText(SoNode* root, const char* header, const std::string& path) {
    SoOutput output;
    EXPECT_TRUE(output.openFile(path.c_str()));
    output.setHeaderString(header);
    SoWriteAction writer(&output);
    writer.apply(root);
    // Closing comes before the read below, so that the whole output is on disk when the stream
    // opens the file.
    output.closeFile();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Coin hands back the pointer given at registration; here it is the caller's int counter. The
// corners themselves don't matter for a count.
void coinWrittenTriangle(void* data, SoCallbackAction*, const SoPrimitiveVertex*,
                         const SoPrimitiveVertex*, const SoPrimitiveVertex*) {
    ++*static_cast<int*>(data);
}

// The triangles Coin finds reading the file back.
int coinWrittenCoinTriangles(const std::string& path) {
    SoInput input;
    // A failed read gives -1, which no expected count equals, so the caller's ASSERT stops the
    // test.
    if (!input.openFile(path.c_str()))
        return -1;
    SoSeparator* root = SoDB::readAll(&input);
    if (root == nullptr)
        return -1;
    // readAll returns a node with a reference count of zero. Applying an action refs and unrefs
    // its root, so without this ref the scene would be deleted during the traversal.
    root->ref();
    int triangles = 0;
    SoCallbackAction action;
    // Registering for the base class SoShape also catches the derived shapes: cubes, boxes and
    // face sets arrive here as the triangles Coin splits them into.
    action.addTriangleCallback(SoShape::getClassTypeId(), coinWrittenTriangle, &triangles);
    action.apply(root);
    root->unref();
    return triangles;
}

struct CoinWrittenTally {
    int meshes = 0;
    int triangles = 0;
    int lights = 0;
    // Counts a mesh when it has at least one triangle and every triangle has both a texture and
    // texture coordinates; one bare triangle rules the mesh out.
    int texturedMeshes = 0;
    // Packed with red in the lowest byte: 0x0000ff is red, 0xff0000 is blue. A set, so a colour
    // used by many triangles appears once.
    std::set<std::uint32_t> diffuseColours; // of the meshes' triangles
};

CoinWrittenTally coinWrittenTallyOurs(const VrmlReadRun& run) {
    CoinWrittenTally tally;
    for (const auto& figure : run.batch.figures) {
        if (dynamic_cast<QxLightFigure*>(figure.get()) != nullptr)
            ++tally.lights;
        auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure.get());
        if (mesh == nullptr)
            continue;
        ++tally.meshes;
        tally.triangles += mesh->getTriangleCount();
        // Starts false for a mesh without triangles, which the loop would otherwise leave counted
        // as textured.
        bool textured = mesh->getTriangleCount() > 0;
        for (int t = 0; t < mesh->getTriangleCount(); ++t) {
            textured = textured && mesh->getTexture(t) != nullptr &&
                       mesh->getCurrentTextureCoords(t) != nullptr;
            // A triangle's own material wins, and the mesh's material stands in where there is
            // none. With neither, the triangle adds no colour.
            const QxMaterial* material = mesh->getTrianglePartialMaterial(t);
            if (material == nullptr)
                material = mesh->getMaterial();
            if (material != nullptr)
                tally.diffuseColours.insert(material->getDiffuse());
        }
        if (textured)
            ++tally.texturedMeshes;
    }
    return tally;
}

void coinWrittenPng(const std::string& path) {
    QxImageBuffer image(4, 4);
    image.fillRect(0, 0, 3, 3, 30, 140, 220);
    writeImageFile(path, image, QxGrayImage(), false);
}

TEST(VrmlCoinWrittenScenesTest, Vrml10SceneWithSharedFacesLightAndMaterials) {
    // Coin must be initialised before the first node is created; a repeated call does nothing.
    SoDB::init();
    VrmlReadRun run;
    // The tally looks for QxTriangleMeshFigure, so polygons are asked for in that form.
    run.options.wrl.inputPolygonsByTMesh = true;
    coinWrittenPng(run.folder.file("quad.png"));

    auto* root = new SoSeparator;
    // Keeps the tree alive while the write action refs and unrefs it. The matching unref after
    // writing frees the whole tree, children included.
    root->ref();
    auto* light = new SoPointLight;
    light->location.setValue(1, 2, 3);
    root->addChild(light);

    // The separator confines the translation and the red material to the cube, so neither reaches
    // the face set added later.
    auto* cube = new SoSeparator;
    auto* move = new SoTranslation;
    move->translation.setValue(3, 0, 0);
    cube->addChild(move);
    auto* red = new SoMaterial;
    red->diffuseColor.setValue(1, 0, 0);
    cube->addChild(red);
    cube->addChild(new SoCube);
    root->addChild(cube);

    // A textured face set with a material per face, used twice. Named: Coin's
    // own names for shared nodes ("_+0") are not VRML 1.0 names, and Coin
    // itself refuses them when it reads the file back.
    auto* faces = new SoSeparator;
    faces->setName("Faces");
    auto* coordinates = new SoCoordinate3;
    coordinates->point.setValues(0, 4, coinWrittenQuad);
    faces->addChild(coordinates);
    auto* binding = new SoMaterialBinding;
    binding->value = SoMaterialBinding::PER_FACE_INDEXED;
    faces->addChild(binding);
    auto* colours = new SoMaterial;
    colours->diffuseColor.set1Value(0, 0, 1, 0);
    colours->diffuseColor.set1Value(1, 0, 0, 1);
    faces->addChild(colours);
    auto* texture = new SoTexture2;
    texture->filename.setValue("quad.png");
    faces->addChild(texture);
    auto* texCoords = new SoTextureCoordinate2;
    texCoords->point.setValues(0, 4, coinWrittenUv);
    faces->addChild(texCoords);
    auto* set = new SoIndexedFaceSet;
    set->coordIndex.setValues(0, 8, coinWrittenTwoTriangles);
    set->textureCoordIndex.setValues(0, 8, coinWrittenTwoTriangles);
    // Face 0 takes colour 0, green, and face 1 takes colour 1, blue.
    const int32_t perFace[2] = {0, 1};
    set->materialIndex.setValues(0, 2, perFace);
    faces->addChild(set);
    root->addChild(faces);
    auto* again = new SoSeparator;
    auto* up = new SoTranslation;
    up->translation.setValue(0, 5, 0);
    again->addChild(up);
    // The same node gets a second parent, so Coin writes it once with DEF and refers to it here
    // with USE. The translation before it moves this use up by 5.
    again->addChild(faces);
    root->addChild(again);

    const std::string path = run.folder.file("coin10.wrl");
    const std::string text = coinWrittenText(root, "#VRML V1.0 ascii", path);
    root->unref();
    ASSERT_NE(text.find("USE "), std::string::npos) << "Coin shares the face set:\n" << text;
    const int coinTriangles = coinWrittenCoinTriangles(path);
    // The cube has 6 sides of 2 triangles, and the face set gives 2 in each of its two uses: 16 in
    // all.
    ASSERT_EQ(coinTriangles, 12 + 2 + 2);

    ASSERT_TRUE(run.read(text)) << text;
    const CoinWrittenTally ours = coinWrittenTallyOurs(run);
    EXPECT_EQ(ours.triangles, coinTriangles);
    // The cube, the face set and its second use: a USE yields a mesh of its own.
    EXPECT_EQ(ours.meshes, 3);
    EXPECT_EQ(ours.lights, 1);
    EXPECT_EQ(ours.texturedMeshes, 2) << "the face set and its second use";
    EXPECT_TRUE(ours.diffuseColours.count(0x0000ff)) << "red cube";
    EXPECT_TRUE(ours.diffuseColours.count(0x00ff00)) << "green face";
    EXPECT_TRUE(ours.diffuseColours.count(0xff0000)) << "blue face";
}

TEST(VrmlCoinWrittenScenesTest, Vrml97SceneWithViewpointLightBoxAndTexturedFaces) {
    SoDB::init();
    VrmlReadRun run;
    run.options.wrl.inputPolygonsByTMesh = true;
    coinWrittenPng(run.folder.file("quad.png"));
    // Static, so it holds for the class and not for one node: Coin puts off loading a picture
    // instead of fetching it as soon as the url is set.
    SoVRMLImageTexture::setDelayFetchURL(TRUE);

    auto* root = new SoVRMLGroup;
    root->ref();
    auto* viewpoint = new SoVRMLViewpoint;
    viewpoint->position.setValue(0, 0, 10);
    viewpoint->description.setValue("Front");
    root->addChild(viewpoint);
    auto* light = new SoVRMLPointLight;
    light->location.setValue(1, 2, 3);
    root->addChild(light);

    // A box moved by a Transform, the same Shape used twice.
    auto* boxShape = new SoVRMLShape;
    boxShape->geometry.setValue(new SoVRMLBox);
    auto* moved = new SoVRMLTransform;
    moved->translation.setValue(4, 0, 0);
    moved->addChild(boxShape);
    root->addChild(moved);
    auto* movedAgain = new SoVRMLTransform;
    movedAgain->translation.setValue(-4, 0, 0);
    // One shape under two transforms is what makes Coin write a USE in this scene.
    movedAgain->addChild(boxShape);
    root->addChild(movedAgain);

    auto* quadShape = new SoVRMLShape;
    auto* appearance = new SoVRMLAppearance;
    auto* material = new SoVRMLMaterial;
    material->diffuseColor.setValue(1, 0, 0);
    appearance->material.setValue(material);
    auto* texture = new SoVRMLImageTexture;
    texture->url.setValue("quad.png");
    appearance->texture.setValue(texture);
    quadShape->appearance.setValue(appearance);
    auto* faces = new SoVRMLIndexedFaceSet;
    auto* coordinates = new SoVRMLCoordinate;
    coordinates->point.setValues(0, 4, coinWrittenQuad);
    faces->coord.setValue(coordinates);
    auto* texCoords = new SoVRMLTextureCoordinate;
    texCoords->point.setValues(0, 4, coinWrittenUv);
    faces->texCoord.setValue(texCoords);
    // One face of four corners, unlike the two ready triangles of the VRML 1.0 scene, so both
    // readers have to split it themselves.
    const int32_t quad[5] = {0, 1, 2, 3, -1};
    faces->coordIndex.setValues(0, 5, quad);
    faces->texCoordIndex.setValues(0, 5, quad);
    quadShape->geometry.setValue(faces);
    root->addChild(quadShape);

    const std::string path = run.folder.file("coin97.wrl");
    const std::string text = coinWrittenText(root, "#VRML V2.0 utf8", path);
    root->unref();
    ASSERT_NE(text.find("USE "), std::string::npos) << "Coin shares the box:\n" << text;
    const int coinTriangles = coinWrittenCoinTriangles(path);
    // Two uses of the box at 12 triangles each, and the quad split into 2.
    ASSERT_EQ(coinTriangles, 12 + 12 + 2);

    ASSERT_TRUE(run.read(text)) << text;
    const CoinWrittenTally ours = coinWrittenTallyOurs(run);
    EXPECT_EQ(ours.triangles, coinTriangles);
    EXPECT_EQ(ours.meshes, 3);
    EXPECT_EQ(ours.lights, 1);
    EXPECT_EQ(ours.texturedMeshes, 1);
    // Must be an ASSERT, as front() on an empty list is undefined.
    ASSERT_EQ(run.batch.eyePositions.size(), 1u);
    // The Viewpoint's description arrives as the name of the eye position.
    EXPECT_EQ(run.batch.eyePositions.front()->name, u"Front");
}

} // namespace
