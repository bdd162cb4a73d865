// The Collada writer on whole documents: the library order, cameras and
// lights, materials and images, nodes, the up axis, the animation position
// and joints left as they were, and failures that keep the former file.

#include "exchange/collada/QxColladaWriteCommand.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "figures/materials/QxTextureImage.h"
#include "geometry/QxException.h"
#include "mesh/QxTriangleFigure.h"

#include "tests/document/document_test_support.h"
#include "tests/exchange/collada_write_test_support.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/figures/shown_texture_kind.h"

#include <filesystem>
#include <numbers>

namespace {

class ColladaWriteDocumentTest : public DocumentFixture {
protected:
    // Every call writes the same scene.dae, so a later call replaces the earlier file. The
    // returned object owns the parsed tree; a test must hold it for as long as it uses elements
    // taken from it.
    std::unique_ptr<ColladaTestFile> write(bool topZtoY = false, bool lattice = false) {
        QxColladaWriteOptions options;
        options.topZtoY = topZtoY;
        options.sdivByLattice = lattice;
        options.versionMajor = 2;
        options.versionMinor = 8;
        const std::string path = root.file("scene.dae");
        // A non-fatal check is needed here, since the fatal gtest assertions cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(colladaWriteDocument(*document, path, options));
        return colladaTestParse(path);
    }
    // The list holds pointers, so the returned reference stays valid when further eye positions
    // are added.
    QxViewpoint& addEyePosition(const std::u16string& name, bool perspective, double magnification) {
        auto eye = std::make_unique<QxViewpoint>(name);
        eye->perspective = perspective;
        eye->expandRatio = magnification;
        document->getEyePositions().push_back(std::move(eye));
        return *document->getEyePositions().back();
    }
    // The spot extent is set for every kind, but only the spot light is expected to write an
    // angle. The figure is handed to the document's list and not deleted here.
    QxLightFigure* addLight(int kind, std::uint32_t colour, std::array<double, 3> attenuation) {
        auto* figure = new QxLightFigure(Qx3DPoint(1, 2, 3), colour, 1.0, kind);
        QxLight& light = figure->getLight();
        std::copy(attenuation.begin(), attenuation.end(), light.attenuation);
        light.spotExtent = std::numbers::pi / 6;
        document->getFigureList().push_back(figure);
        return figure;
    }
};

TEST_F(ColladaWriteDocumentTest, EyePositionsWithoutFiguresWriteCamerasAndTheFixedLibraries) {
    // The first two names are equal on purpose: both translate to Camera1, so the second camera's
    // id needs an underscore. The third is the orthographic one.
    addEyePosition(u"視点1", true, 1.0);
    addEyePosition(u"視点1", true, 2.0);
    addEyePosition(u"視点2", false, 1.5);
    const auto file = write();
    // The local name hides the fixture's folder of the same name, so files in that folder cannot
    // be reached through it below this point.
    const TiXmlElement& root = file->root();
    EXPECT_EQ(colladaTestTopLevel(root),
              "asset,library_cameras,library_materials,library_effects,library_visual_scenes,scene");
    EXPECT_EQ(colladaTestText(colladaTestAll(root, "authoring_tool").at(0)), "KalvenModeller v2.8");
    EXPECT_EQ(colladaTestText(colladaTestAll(root, "up_axis").at(0)), "Z_UP");
    const auto cameras = colladaTestAll(root, "camera");
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_EQ(colladaTestAttr(cameras[0], "id"), "Camera1");
    EXPECT_EQ(colladaTestAttr(cameras[1], "id"), "Camera1_");
    EXPECT_EQ(colladaTestAttr(cameras[2], "name"), "Camera2");
    const auto yfov = colladaTestAll(root, "yfov");
    EXPECT_EQ(colladaTestText(yfov.at(0)), "40");
    EXPECT_EQ(colladaTestText(colladaTestAll(root, "aspect_ratio").at(0)), "1");
    const auto znear = colladaTestAll(root, "znear");
    // For perspective cameras the far plane is 1000 times the near plane, and the near plane
    // shrinks with the magnification: 2.18671414 / 2 = 1.09335707 for the second camera.
    EXPECT_EQ(colladaTestText(znear.at(0)), "2.18671414");
    EXPECT_EQ(colladaTestText(colladaTestAll(root, "zfar").at(0)), "2186.71414");
    EXPECT_EQ(colladaTestText(znear.at(1)), "1.09335707");
    // The orthographic camera carries its magnification in xmag, and its planes are 1 and 10000
    // even though the magnification is 1.5. It is the third camera but the first with an xmag,
    // hence the different indices.
    EXPECT_EQ(colladaTestText(colladaTestAll(root, "xmag").at(0)), "1.5");
    EXPECT_EQ(colladaTestText(znear.at(2)), "1");
    EXPECT_EQ(colladaTestText(colladaTestAll(root, "zfar").at(2)), "10000");
    // One material and effect per document material; the cameras' nodes.
    EXPECT_EQ(colladaTestAll(root, "material").size(), document->getMaterialList().size());
    EXPECT_EQ(colladaTestAttr(colladaTestAll(root, "effect").at(0), "id"), "Default-fx");
    EXPECT_NE(colladaTestById(root, "cameras"), nullptr);
    // The instance has to use the unique id, not the shared name, or both nodes would show the
    // first camera.
    EXPECT_EQ(colladaTestAttr(colladaTestAll(root, "instance_camera").at(1), "url"), "#Camera1_");
}

TEST_F(ColladaWriteDocumentTest, UpAxisOptionMapsEveryPosition) {
    colladaTestAddSegment(*document, Qx3DPoint(1, 2, 3), Qx3DPoint(4, 5, 6));
    struct Case {
        bool topZtoY;
        const char* axis;
        const char* positions;
    };
    // With the option on, each position (x, y, z) is written as (x, z, -y), so (4, 5, 6) becomes
    // (4, 6, -5). The indices and the line count do not depend on the axis.
    for (const Case& c : {Case{false, "Z_UP", "1 2 3 4 5 6"}, Case{true, "Y_UP", "1 3 -2 4 6 -5"}}) {
        const auto file = write(c.topZtoY);
        EXPECT_EQ(colladaTestText(colladaTestAll(file->root(), "up_axis").at(0)), c.axis);
        EXPECT_EQ(colladaTestText(colladaTestById(file->root(), "geometry1-position-array")), c.positions);
        const auto lines = colladaTestAll(file->root(), "lines");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(colladaTestAttr(lines[0], "count"), "1");
        EXPECT_EQ(colladaTestText(lines[0]->FirstChildElement("p")), "0 1");
    }
}

TEST_F(ColladaWriteDocumentTest, LightsByKindAndAttenuation) {
    // An attenuation of exactly 1, 0, 0 writes no attenuation elements. The second light differs
    // only by a tiny linear term, which is enough to bring out all three of them.
    addLight(kLightPoint, 0xFFFFFF, {1, 0, 0});
    addLight(kLightPoint, 128, {1, 0.00002, 0});
    addLight(kLightSpot, 0xFFFFFF, {1, 0, 0});
    // The Collada common profile has no beam light, so this kind is expected as a point light; the
    // parallel one becomes a directional light.
    addLight(kLightBeam, 0xFFFFFF, {1, 0, 0});
    addLight(kLightParallel, 0xFFFFFF, {1, 0, 0});
    const auto file = write();
    const TiXmlElement& root = file->root();
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix; the text is printed when it differs.
    EXPECT_EQ(colladaTestTopLevel(root).rfind("asset,library_lights,library_materials", 0), 0u) << colladaTestTopLevel(root);
    const auto lights = colladaTestAll(root, "light");
    ASSERT_EQ(lights.size(), 5u);
    std::vector<std::string> shapes;
    for (const TiXmlElement* light : lights) {
        // The common technique has the light's shape as its first child, and the shape's children
        // show which parameters were written.
        const TiXmlElement* shape = light->FirstChildElement("technique_common")->FirstChildElement();
        std::string children;
        for (const TiXmlElement* c = shape->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
            children += " " + c->ValueStr();
        shapes.push_back(shape->ValueStr() + children);
    }
    EXPECT_EQ(shapes, (std::vector<std::string>{
                          "point color",
                          "point color constant_attenuation linear_attenuation quadratic_attenuation",
                          "spot color falloff_angle", "point color", "directional color"}));
    // The lights' library stands before the effects, so the first colour in the whole file belongs
    // to the first light and not to a material.
    EXPECT_EQ(colladaTestText(colladaTestAll(root, "color").at(0)), "1 1 1 1");
    EXPECT_EQ(colladaTestText(colladaTestAll(*lights[1], "color").at(0)), "0.502 0 0 1");
    // The extent of pi / 6 radians set by the fixture is written in degrees. Only the spot light
    // has this element, so index 0 is enough.
    EXPECT_EQ(colladaTestText(colladaTestAll(root, "falloff_angle").at(0)), "30");
    // Light ids are numbered from 1, so the fifth instance refers to light5.
    EXPECT_EQ(colladaTestAttr(colladaTestAll(root, "instance_light").at(4), "url"), "#light5");
}

TEST_F(ColladaWriteDocumentTest, MaterialsEffectsAndImagesBesideTheFile) {
    QxMaterial* plain = document->getMaterialList().front();
    plain->setOpacity(0.25f);
    auto* other = new QxMaterial(u"材質1");
    document->getMaterialList().push_back(other);
    QxTexture* texture = colladaTestAddTexture(*document, u"テクスチャ");
    // No figure uses this texture, yet its image is expected below: images follow the document's
    // texture list. The slash in the name becomes an underscore, giving .._x.png.
    QxTexture* escaping = colladaTestAddTexture(*document, u"../x");
    QxTriangleMeshFigure* cube = colladaTestAddCube(*document, Qx3DPoint(0, 0, 0));
    cube->setMaterial(other);
    colladaTestMapAll(*cube, texture);
    // The second cube repeats the same pair of material and texture, which must not lead to a
    // second entry.
    QxTriangleMeshFigure* second = colladaTestAddCube(*document, Qx3DPoint(5, 0, 0));
    second->setMaterial(other);
    colladaTestMapAll(*second, texture);
    (void)escaping;

    const auto file = write();
    // A name other than root keeps the fixture's folder reachable for the image checks below.
    const TiXmlElement& dae = file->root();
    std::vector<std::string> materials;
    for (const TiXmlElement* m : colladaTestAll(dae, "material"))
        materials.push_back(colladaTestAttr(m, "id"));
    // The document's materials come first, in list order, and the textured pair found on the cubes
    // follows them.
    EXPECT_EQ(materials, (std::vector<std::string>{"Default", "Material1", "Material1_Texture"}));
    const TiXmlElement* defaultEffect = colladaTestById(dae, "Default-fx");
    ASSERT_NE(defaultEffect, nullptr);
    EXPECT_TRUE(colladaTestAll(*defaultEffect, "newparam").empty());
    // Transparency is the opposite of opacity: 1 - 0.25 = 0.75. The second material keeps its
    // default opacity and writes 0.
    EXPECT_EQ(colladaTestText(colladaTestAll(*defaultEffect, "transparency").at(0)->FirstChildElement("float")), "0.75");
    EXPECT_EQ(colladaTestText(colladaTestAll(*colladaTestById(dae, "Material1-fx"), "transparency").at(0)->FirstChildElement()),
              "0");
    const TiXmlElement* textured = colladaTestById(dae, "Material1_Texture-fx");
    ASSERT_NE(textured, nullptr);
    // The diffuse texture does not name the image directly but the sampler, so the textured effect
    // needs parameters that the plain one lacks.
    EXPECT_EQ(colladaTestAll(*textured, "newparam").size(), 2u);
    const TiXmlElement* diffuse = colladaTestAll(*textured, "diffuse").at(0);
    EXPECT_EQ(diffuse->FirstChildElement()->ValueStr(), "texture");
    EXPECT_EQ(colladaTestAttr(diffuse->FirstChildElement(), "texture"), "Texture-sampler");
    EXPECT_EQ(diffuse->FirstChildElement()->NextSiblingElement()->ValueStr(), "color");

    // Images: PNG files named by their ids, inside the chosen folder only.
    EXPECT_EQ(colladaTestText(colladaTestById(dae, "Texture")->FirstChildElement("init_from")), "Texture.png");
    EXPECT_TRUE(std::filesystem::exists(root.file("Texture.png")));
    EXPECT_TRUE(std::filesystem::exists(root.file(".._x.png")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root.path()).parent_path() / "x.png"));
    // Both meshes name the textured entry, written once.
    for (const TiXmlElement* triangles : colladaTestAll(dae, "triangles"))
        EXPECT_EQ(colladaTestAttr(triangles, "material"), "Material1_Texture");
}

// A triangle's mapping is written while the main view shows the colour
// texture; in the bump channel it names the plain entry without coordinates.
TEST_F(ColladaWriteDocumentTest, TriangleMappingFollowsTheMainViewsTextureChannel) {
    QxTexture* texture = colladaTestAddTexture(*document, u"テクスチャ");
    auto* triangle = new QxTriangleFigure(Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)),
                                          document->getMaterialList().front());
    auto mapping = std::make_unique<QxTriangleTexCoords>();
    mapping->texture = texture;
    for (int k = 0; k < 3; ++k) {
        mapping->u[k] = 0.5f * static_cast<float>(k);
        mapping->v[k] = 0.25f;
    }
    triangle->setTextureMapping(std::move(mapping));
    document->getFigureList().push_back(triangle);
    struct Case {
        int shown;
        const char* material;
        const char* p;
    };
    for (const Case& c : {Case{kTextureStandard, "Default_Texture", "0 0 0 1 1 1 2 2 2"},
                          Case{kTextureBump, "Default", "0 0 1 1 2 2"}}) {
        SCOPED_TRACE(c.shown);
        // The shown channel must be set before the file is written, because it decides whether the
        // mapping is exported at all. The object stays alive until the end of the case.
        const ShownTextureKind shown(c.shown);
        const auto file = write();
        const auto triangles = colladaTestAll(file->root(), "triangles");
        ASSERT_EQ(triangles.size(), 1u);
        EXPECT_EQ(colladaTestAttr(triangles[0], "material"), c.material);
        // With the mapping there are three inputs and each corner index appears three times;
        // without it there are two.
        EXPECT_EQ(colladaTestText(triangles[0]->FirstChildElement("p")), c.p);
        // The comparison of two truth values covers both cases: the coordinate source must exist
        // for the colour texture and be absent for the bump channel.
        EXPECT_EQ(colladaTestById(file->root(), "geometry1-map1") != nullptr, c.shown == kTextureStandard);
    }
}

TEST_F(ColladaWriteDocumentTest, TextureOutsideTheDocumentListWritesNoSampler) {
    // This texture is never added to the document's list, so no image is written for it. The
    // material entry is still made and carries its name, but the effect has nothing to sample and
    // must stay free of texture references.
    QxTexture stray;
    stray.name = u"stray";
    QxTriangleMeshFigure* cube = colladaTestAddCube(*document, Qx3DPoint(0, 0, 0));
    colladaTestMapAll(*cube, &stray);
    const auto file = write();
    const TiXmlElement* effect = colladaTestById(file->root(), "Default_stray-fx");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(colladaTestAll(*effect, "newparam").empty());
    EXPECT_TRUE(colladaTestAll(*effect, "texture").empty());
    EXPECT_EQ(colladaTestTopLevel(file->root()).find("library_images"), std::string::npos);
}

TEST_F(ColladaWriteDocumentTest, NodeNamesAreUniqueAndIdSafe) {
    // Uniqueness is decided after translation: the first two names both become Group, so the
    // third, already spelled Group, is the third user of that name and gets _2. The blank in the
    // last name becomes an underscore.
    for (const char16_t* name : {u"グループ", u"グループ", u"Group", u"Left arm"}) {
        auto* node = new QxGroupNode(name, 0);
        document->getGroupList().push_back(node);
    }
    // The last node, Left arm, is turned into a joint so that its type attribute can be checked at
    // index 3.
    document->getGroupList().back()->setKind(2);
    document->getGroupList().back()->isBone = true;
    const auto file = write();
    std::vector<std::string> ids;
    for (const TiXmlElement* node : colladaTestAll(file->root(), "node"))
        ids.push_back(colladaTestAttr(node, "id"));
    EXPECT_EQ(ids, (std::vector<std::string>{"Group", "Group_1", "Group_2", "Left_arm"}));
    EXPECT_EQ(colladaTestAttr(colladaTestAll(file->root(), "node").at(3), "type"), "JOINT");
}

TEST_F(ColladaWriteDocumentTest, WrittenAtPositionZeroWithTheJointsRestoredAfterwards) {
    auto* joint = new QxGroupNode(u"Arm", 2);
    document->getGroupList().push_back(joint);
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    curves.push_back(colladaTestCurve(0.0, std::numbers::pi / 2));
    joint->setAnimationCurves(std::move(curves), {2.0f}, {0.0f});
    // The child hangs below the joint, so the joint's turn moves it. The link is made in both
    // directions and the node is also added to the document's list.
    auto* child = new QxGroupNode(u"Hand", 0);
    child->position = Qx3DPoint(2, 0, 0);
    joint->addChild(child);
    child->setParent(joint);
    document->getGroupList().push_back(child);
    colladaTestAddSegment(*document, Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0));
    // The state to be kept is recorded only after this move. The writer has to go to position 0
    // for the file and then return to 0.5.
    document->setAnimationPosition(0.5f, false);
    const std::vector<double> valuesBefore = joint->values;
    const Qx3DPoint childBefore = child->position;
    // The trip to position 0 and back must not leave an entry in the undo history, so its length
    // is compared afterwards.
    const std::size_t historyBefore = document->undoHistory().historyBox().entries().size();
    // Without a visible turn at 0.5 the checks for restored values would pass even if nothing had
    // been restored.
    ASSERT_GT(std::fabs(valuesBefore.at(0)), 0.1);

    const auto file = write();
    EXPECT_FLOAT_EQ(document->getAnimationPosition(), 0.5f);
    EXPECT_EQ(joint->values, valuesBefore);
    // The child's position is compared with a small tolerance, while the joint's own values must
    // come back exactly.
    EXPECT_NEAR(child->position.x, childBefore.x, 1e-9);
    EXPECT_NEAR(child->position.y, childBefore.y, 1e-9);
    EXPECT_EQ(document->undoHistory().historyBox().entries().size(), historyBefore);
    // At position 0 the joint's parameter is 0, so the animated rotation is 0.
    const TiXmlElement* arm = colladaTestById(file->root(), "Arm");
    ASSERT_NE(arm, nullptr);
    // The element text is an axis followed by an angle, "0 0 1 a"; the prefix is six characters
    // long, so the angle starts at index 6.
    std::string rotateZ;
    for (const TiXmlElement* e = arm->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        if (colladaTestAttr(e, "sid") == "rotateZ")
            rotateZ = colladaTestText(e);
    // (The animation clamps the time 0 to 1e-7.)
    ASSERT_EQ(rotateZ.rfind("0 0 1 ", 0), 0u) << rotateZ;
    EXPECT_NEAR(std::stod(rotateZ.substr(6)), 0.0, 1e-9);
    const TiXmlElement* channel = colladaTestAll(file->root(), "channel").at(0);
    EXPECT_EQ(colladaTestAttr(channel, "target"), "Arm/rotateZ.ANGLE");
    // The channel covers the whole curve whatever position the file is written at: 0 to pi / 2
    // radians becomes 0 to 90 degrees.
    EXPECT_EQ(colladaTestText(colladaTestById(file->root(), "Arm_rotateZ-output-array")), "0 90");
    // The child node sits inside the joint's node.
    EXPECT_NE(colladaTestById(*arm, "Hand"), nullptr);
}

// Below 1e-6 the writer leaves the animation position alone: the joint keeps
// its posture at that position in the file and in the document; from 1e-6
// on the file holds the posture at position 0. A steep linear curve makes
// the two postures far apart.
TEST_F(ColladaWriteDocumentTest, PositionsBelowOneMillionthAreWrittenWhereTheyAre) {
    auto* joint = new QxGroupNode(u"Arm", 2);
    document->getGroupList().push_back(joint);
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    // The value rises by 2e5 radians over the parameter range 0 to 1. Position 5e-7 gives about
    // 0.1 radians or 5.7 degrees, while position 0, clamped to 1e-7, gives about 0.02 radians or
    // 1.1 degrees.
    curves.push_back(std::make_unique<QxBSplineCurve>(std::vector<double>{0, 0, 1, 1},
                                                      std::vector<Qx3DVector>{{0, 0, 1}, {1, 2e5, 1}}, 1, false));
    joint->setAnimationCurves(std::move(curves), {2e5f}, {0.0f});
    colladaTestAddSegment(*document, Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0));
    // Writes the file and returns the joint's angle in degrees. A missing node or element is
    // reported as a failure and gives 0, since a fatal assertion cannot be used where a value is
    // returned.
    const auto writtenAngle = [&] {
        const auto file = write();
        const TiXmlElement* arm = colladaTestById(file->root(), "Arm");
        for (const TiXmlElement* e = arm != nullptr ? arm->FirstChildElement() : nullptr; e != nullptr;
             e = e->NextSiblingElement())
            if (colladaTestAttr(e, "sid") == "rotateZ")
                return std::stod(colladaTestText(e).substr(6));
        ADD_FAILURE() << "no rotateZ";
        return 0.0;
    };
    document->setAnimationPosition(0.0f, false);
    // The expected angle at position 0 is read from the joint itself, so it includes the clamped
    // time and need not be exactly zero.
    const double degreesAtZero = joint->values.at(0) * 180.0 / std::numbers::pi;

    struct Case {
        float position;
        bool moved;
    };
    // The two positions lie on either side of the limit: the first must be written where it is,
    // the second from position 0.
    for (const Case& c : {Case{5e-7f, false}, Case{2e-6f, true}}) {
        SCOPED_TRACE(c.position);
        document->setAnimationPosition(c.position, false);
        const std::vector<double> valuesBefore = joint->values;
        const double degreesHere = valuesBefore.at(0) * 180.0 / std::numbers::pi;
        // The two postures must differ clearly, or the check of the written angle could not tell
        // which of them is in the file.
        ASSERT_GT(std::fabs(degreesHere - degreesAtZero), 1.0);
        const std::size_t historyBefore = document->undoHistory().historyBox().entries().size();

        const double written = writtenAngle();
        // The tolerance grows with the angle because the file holds a rounded decimal text; for
        // 5.7 degrees it is about 6e-6.
        EXPECT_NEAR(written, c.moved ? degreesAtZero : degreesHere, 1e-6 * std::fabs(degreesHere));
        EXPECT_EQ(document->getAnimationPosition(), c.position);
        EXPECT_EQ(joint->values, valuesBefore);
        EXPECT_EQ(document->undoHistory().historyBox().entries().size(), historyBefore);
    }
}

TEST_F(ColladaWriteDocumentTest, FailuresKeepTheFormerFileAndTheDocument) {
    colladaTestAddSegment(*document, Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0));
    QxColladaWriteOptions options;
    // A folder that does not exist: nothing is written.
    EXPECT_FALSE(colladaWriteDocument(*document, root.file("missing/scene.dae"), options));
    EXPECT_FALSE(std::filesystem::exists(root.file("missing/scene.dae")));

    // An image that cannot be written: the exception leaves the writer, the
    // old file stays byte for byte and the animation position comes back.
    const std::string path = root.file("scene.dae");
    writeExchangeFile(root, "scene.dae", "old contents");
    // A directory that already has the image's name makes writing Texture.png fail, whatever
    // rights the test runs with.
    std::filesystem::create_directory(root.file("Texture.png"));
    colladaTestAddTexture(*document, u"テクスチャ");
    auto* joint = new QxGroupNode(u"Arm", 2);
    document->getGroupList().push_back(joint);
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    curves.push_back(colladaTestCurve(0.0, 1.0));
    joint->setAnimationCurves(std::move(curves), {1.0f}, {0.0f});
    // A position other than 0 makes the writer move the animation before the failure, so the way
    // back must also work when an exception passes through.
    document->setAnimationPosition(0.5f, false);
    const std::vector<double> before = joint->values;
    EXPECT_THROW(colladaWriteDocument(*document, path, options), QxException<int>);
    EXPECT_EQ(readExchangeFile(path), "old contents");
    EXPECT_FLOAT_EQ(document->getAnimationPosition(), 0.5f);
    EXPECT_EQ(joint->values, before);
}

TEST_F(ColladaWriteDocumentTest, CommandShowsTheImageErrorAndAddsNoRecentEntry) {
    colladaTestAddTexture(*document, u"テクスチャ");
    colladaTestAddSegment(*document, Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0));
    std::filesystem::create_directory(root.file("Texture.png"));
    writeExchangeFile(root, "scene.dae", "old contents");
    // The prompts are scripted: each run of the command needs its own answer queued for the save
    // dialog, and the edit function stands for the user's changes in the option dialog.
    prompts.savePaths.push_back(root.file("scene.dae"));
    prompts.exportOptionsEdit = [](QxExchangeOptions& options) { options.dae.outputTopZtoY = true; };
    OnExportCollada(*document, 2, 8);
    EXPECT_EQ(prompts.exportOptionDialogs, std::vector<QxExportOptionDialog>{QxExportOptionDialog::collada});
    EXPECT_EQ(prompts.exportExtensions, std::vector<std::u16string>{u"dae"});
    // The command turns the writer's exception into a message; it must not leave the command. The
    // list must hold this one message only.
    EXPECT_EQ(prompts.errors, std::vector<std::u16string>{u"ディスク容量が足りません。"});
    EXPECT_TRUE(prompts.recentFiles.empty());
    EXPECT_EQ(readExchangeFile(root.file("scene.dae")), "old contents");
    // The option change is stored in the document although the export itself failed.
    EXPECT_TRUE(document->exchangeOptions.dae.outputTopZtoY);

    // A cancelled dialog keeps the option change.
    prompts.savePaths.push_back(std::nullopt);
    prompts.exportOptionsEdit = [](QxExchangeOptions& options) { options.dae.outputSDivSurfaceByLattice = true; };
    OnExportCollada(*document, 2, 8);
    EXPECT_TRUE(document->exchangeOptions.dae.outputSDivSurfaceByLattice);

    // A folder that does not exist: the exports' message, nothing written.
    prompts.savePaths.push_back(root.file("missing/scene.dae"));
    OnExportCollada(*document, 2, 8);
    EXPECT_EQ(prompts.errors.back(), u"ファイルが書き込みモードで開けません。");
    EXPECT_TRUE(prompts.recentFiles.empty());

    // Written: the recent entry names the file.
    std::filesystem::remove(root.file("Texture.png"));
    // The directory that blocked the image is gone, so the same path that failed before must now
    // succeed.
    prompts.savePaths.push_back(root.file("scene.dae"));
    // No option is edited in this run. The Y_UP checked at the end comes from the change stored by
    // the first, failed export.
    prompts.exportOptionsEdit = nullptr;
    OnExportCollada(*document, 2, 8);
    EXPECT_EQ(prompts.recentFiles, std::vector<std::string>{root.file("scene.dae")});
    EXPECT_EQ(colladaTestText(colladaTestAll(colladaTestParse(root.file("scene.dae"))->root(), "up_axis").at(0)), "Y_UP");
}

TEST_F(ColladaWriteDocumentTest, CommandIsEnabledWithFiguresOrEyePositions) {
    // The fixture's document starts with neither figures nor eye positions. One eye position alone
    // is enough to enable the command, in line with the camera-only file written above.
    EXPECT_FALSE(OnUpdateExportCollada(*document));
    addEyePosition(u"視点1", true, 1.0);
    EXPECT_TRUE(OnUpdateExportCollada(*document));
}

} // namespace
