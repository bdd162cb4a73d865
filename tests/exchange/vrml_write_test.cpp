// The VRML 1.0 writer and its export command 33749: the document frame,
// eye positions, the texture table (one PNG per texture, named by its
// position in the document's list), arcs, curves, lights, texts with quotes,
// the axis option that leaves the document alone, per-face materials,
// one-column height maps and the command's paths (Cancel keeps the options,
// success, a texture that cannot be written).

#include "exchange/vrml/QxVrmlExportCommand.h"
#include "exchange/vrml/QxVrmlWriteDocument.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxTemporaryFiles.h"
#include "document/QxViewpoint.h"
#include "exchange/common/QxExportFrame.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/export_test_figures.h"

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

// Compares whole lines, so the expected text must match from first to last character; a longer
// line that contains it is not counted.
std::size_t vrmlWriteCount(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// The lines between "point [" and "]" of the n-th Coordinate3.
std::vector<std::string> vrmlWritePoints(const std::vector<std::string>& lines, int n = 0) {
    // Starts at -1 so that the first Coordinate3 brings it to 0. The short-circuit below raises it
    // only on Coordinate3 lines.
    int seen = -1;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != "Coordinate3 {" || ++seen != n)
            continue;
        std::vector<std::string> points;
        // Starting at i + 2 steps over the node's own line and its "point [" line. The points keep
        // their trailing comma, as in "2 0 0,", so expected values must carry it too.
        for (std::size_t k = i + 2; k < lines.size() && lines[k] != "]"; ++k)
            points.push_back(lines[k]);
        return points;
    }
    // With fewer than n + 1 Coordinate3 nodes the result is empty, so a test that uses front() or
    // back() should check for that first.
    return {};
}

// Fixture that builds small scenes in the document and exports them through writeVrmlDocument. The
// helpers push raw pointers into the document's lists and hand the same pointer back, so a test
// can go on changing a figure after it was added.
class VrmlWriteTest : public DocumentFixture {
protected:
    QxMaterial* defaultMaterial() { return document->getMaterialList().front(); }

    QxTexture* addTexture() {
        QxImageBuffer image(4, 4);
        // Runs over whole strides, so row padding is filled as well. The cast wraps the value
        // modulo 256: byte 24 would get 264 - 256 = 8.
        for (int i = 0; i < 4 * image.stride(); ++i)
            image.pixels()[i] = static_cast<std::uint8_t>(i * 11);
        auto* t = new QxTexture(image, nullptr);
        document->getTextureList().push_back(t);
        return t;
    }
    QxTriangleMeshFigure* addSquare(double z = 0.0) { return addUnitSquare(*document, z); }
    QxLightFigure* addLight(int kind) {
        auto* light = new QxLightFigure(Qx3DPoint(1, 2, 3), 0xFFFFFF, 1.0, kind);
        document->getFigureList().push_back(light);
        return light;
    }

    // Writes the document with the given axis option and returns its lines.
    std::vector<std::string> exportLines(bool topZtoY = false, const std::string& name = "scene.wrl") {
        const std::string path = root.file(name);
        {
            // The inner block ends the life of the output and the descriptor before the file is
            // read back, and flush is checked while both still exist. The path is passed along
            // with the descriptor because the image names derive from it: scene.wrl gives
            // scene_texture0.png in the same folder.
            QxUniqueFd fd(::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644));
            QxExportOutput out(fd.get());
            QxVrmlWriteContext context(*document, out, path, topZtoY, false);
            // The tags must be in the context before the document is written, since the textured
            // nodes name their image files by list position.
            context.textureTags = makeVrmlTextureTags(*document);
            writeVrmlDocument(context);
            EXPECT_TRUE(out.flush());
        }
        const std::string bytes = readExchangeFile(path);
        // Every line ends with CR LF.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
        return crlfLines(bytes);
    }
};

// No figure is added, so the frame and the viewpoints have to come from the eye positions alone.
// They go out in list order, which is why the first name can be looked for right after the
// Separator.
TEST_F(VrmlWriteTest, OnlyEyePositionsGiveTheFrameAndTheirViewpoints) {
    document->getEyePositions().push_back(std::make_unique<QxViewpoint>(u"正面"));
    document->getEyePositions().push_back(std::make_unique<QxViewpoint>(u"say \"x\""));
    const std::vector<std::string> lines = exportLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "#VRML V1.0 ascii");
    EXPECT_EQ(lines[1], "Separator {");
    EXPECT_EQ(lines[2], "Viewpoint {");
    // Declared as a node VRML 1.0 does not know.
    EXPECT_EQ(lines[3], "fields [ SFString description, SFRotation orientation, SFVec3f position ]");
    // "正面" in code page 932, then the quotes of a name escaped.
    EXPECT_EQ(lines[4], "description \"\x90\xB3\x96\xCA\"");
    EXPECT_EQ(vrmlWriteCount(lines, "Viewpoint {"), 2u);
    EXPECT_EQ(vrmlWriteCount(lines, "description \"say \\\"x\\\"\""), 1u);
    EXPECT_EQ(lines.back(), "}");
    // The prefix match counts the value lines only: the "fields [" line also contains the word
    // orientation but does not start with it.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("orientation "); }), 2);
}

// Rotates v about the unit axis by angle (Rodrigues).
Qx3DPoint vrmlWriteRotate(const Qx3DPoint& v, const Qx3DPoint& k, double angle) {
    // Computes v cos a + (k × v) sin a + k (k · v)(1 - cos a), which holds only for a k of length
    // one. For example k = (0, 0, 1), v = (1, 0, 0) and a right angle give (0, 1, 0).
    const double c = std::cos(angle), s = std::sin(angle), d = k.x * v.x + k.y * v.y + k.z * v.z;
    const Qx3DPoint cross(k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x);
    return v * c + cross * s + k * (d * (1.0 - c));
}

// Goes the full way round: a camera is stored in an eye position, exported, and the orientation
// and position are parsed from the text. Turning VRML's own view axes by that rotation must then
// give back the camera's look and up directions.
TEST_F(VrmlWriteTest, AViewpointLooksWhereItsEyePositionLooks) {
    struct Case {
        Qx3DPoint eye, direction;
        bool topZtoY;
    };
    for (const Case& c : {Case{{10, 0, 0}, {-1, 0, 0}, false}, Case{{3, -4, 5}, {-3, 4, -5}, false},
                          Case{{3, -4, 5}, {-3, 4, -5}, true}, Case{{0, 2, 1}, {0, -1, 0.2}, true}}) {
        QxCamera camera;
        double a1 = 0, a2 = 0, a3 = 0;
        ASSERT_TRUE(camera.setEyePointAndDirection(c.eye, c.direction, Qx3DPoint(0, 0, 1), a1, a2, a3));
        Qx3DPoint eye, direction, up;
        // The expected values are read back from the camera because its up vector is not the (0,
        // 0, 1) passed in. For the direction (-3, 4, -5) an up at right angles to it makes 45
        // degrees with z, a dot product of about 0.71, which would miss the 0.99 asked for below.
        ASSERT_TRUE(camera.getEyePointAndDirection(eye, direction, up));
        auto viewpoint = std::make_unique<QxViewpoint>(u"v");
        viewpoint->setFromCamera(camera);
        // Leaves one viewpoint per case, so the first orientation line found below belongs to the
        // case at hand.
        document->getEyePositions().clear();
        document->getEyePositions().push_back(std::move(viewpoint));
        const std::vector<std::string> lines = exportLines(c.topZtoY);
        const auto orientation = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("orientation "); });
        ASSERT_NE(orientation, lines.end());
        double ax = 0, ay = 0, az = 0, angle = 0, px = 0, py = 0, pz = 0;
        ASSERT_EQ(std::sscanf(orientation->c_str(), "orientation %lf %lf %lf %lf", &ax, &ay, &az, &angle), 4);
        // Relies on the position line following the orientation line directly. The count returned
        // by sscanf catches a different line there.
        ASSERT_EQ(std::sscanf((orientation + 1)->c_str(), "position %lf %lf %lf", &px, &py, &pz), 3);
        // Mirrors the axis option: (3, -4, 5) becomes (-4, 5, 3), so the document's z ends up as
        // the file's y. The cyclic exchange is a rotation and keeps handedness, so it applies to
        // points and directions alike.
        const auto turn = [&](const Qx3DPoint& p) { return c.topZtoY ? Qx3DPoint(p.y, p.z, p.x) : p; };
        const Qx3DPoint wantEye = turn(eye), wantLook = turn(direction), wantUp = turn(up);
        EXPECT_NEAR(px, wantEye.x, 1e-6);
        EXPECT_NEAR(py, wantEye.y, 1e-6);
        EXPECT_NEAR(pz, wantEye.z, 1e-6);
        // VRML's camera looks along -z with +y up.
        const Qx3DPoint look = vrmlWriteRotate(Qx3DPoint(0, 0, -1), Qx3DPoint(ax, ay, az), angle);
        const Qx3DPoint upward = vrmlWriteRotate(Qx3DPoint(0, 1, 0), Qx3DPoint(ax, ay, az), angle);
        // The rotated look vector has length one while the direction may not: (-3, 4, -5) has a
        // length of about 7.07. It is divided out before comparing.
        const double lookLength = std::sqrt(wantLook.x * wantLook.x + wantLook.y * wantLook.y + wantLook.z * wantLook.z);
        EXPECT_NEAR(look.x, wantLook.x / lookLength, 1e-6);
        EXPECT_NEAR(look.y, wantLook.y / lookLength, 1e-6);
        EXPECT_NEAR(look.z, wantLook.z / lookLength, 1e-6);
        // For unit vectors 0.99 allows about 8 degrees of tilt. This check is needed because the
        // look direction alone would not notice a camera rolled about its own axis.
        EXPECT_GT(upward.x * wantUp.x + upward.y * wantUp.y + upward.z * wantUp.z, 0.99);
    }
}

TEST_F(VrmlWriteTest, TexturesAreWrittenOncePerExportAndNamedByTheirListPosition) {
    for (int i = 0; i < 3; ++i)
        addTexture();
    // Three unused textures come first, so this one has position 3, and its number in the file
    // name shows the list position and not a count of the textures used.
    QxTexture* fourth = addTexture();
    mapTextureOnEveryTriangle(*addSquare(), fourth);
    mapTextureOnEveryTriangle(*addSquare(1.0), fourth);
    const std::vector<std::string> lines = exportLines();
    EXPECT_EQ(vrmlWriteCount(lines, "Texture2 { filename \"scene_texture3.png\" }"), 2u);
    EXPECT_TRUE(std::filesystem::exists(root.file("scene_texture3.png")));
    // A texture that no figure uses gets no image file.
    EXPECT_FALSE(std::filesystem::exists(root.file("scene_texture0.png")));
    EXPECT_EQ(vrmlWriteCount(lines, "textureCoordIndex ["), 2u);
}

// Texturing is all or nothing for a mesh: triangle 0 keeps its coordinates, yet neither texture
// coordinates nor the image are written.
TEST_F(VrmlWriteTest, AMeshWithOneUntexturedTriangleIsWrittenUntextured) {
    QxTexture* texture = addTexture();
    QxTriangleMeshFigure* mesh = addSquare();
    mapTextureOnEveryTriangle(*mesh, texture);
    // The null removes the coordinates of triangle 1 only.
    mesh->setTriangleTextureCoords(nullptr, 1, kTextureStandard);
    const std::vector<std::string> lines = exportLines();
    EXPECT_EQ(vrmlWriteCount(lines, "TextureCoordinate2 {"), 0u);
    EXPECT_FALSE(std::filesystem::exists(root.file("scene_texture0.png")));
}

TEST_F(VrmlWriteTest, ArcsAreSampledEveryTenDegrees) {
    struct Case {
        double degrees;
        std::size_t points;
        std::string lastLine;
    };
    // A full turn has 36 points, since its last segment, 35 to 0, reuses the first point. An open
    // arc needs one point more than segments: 90 degrees make 9 segments and 10 points. At 5
    // degrees, less than one step, both end points remain.
    for (const Case& c : std::vector<Case>{{360.0, 36, "35 0 -1,"}, {5.0, 2, "0 1 -1,"}, {90.0, 10, "8 9 -1,"}}) {
        // The list holds raw pointers, so clearing it alone would leak the arc of the previous
        // case. That arc has to go because the checks read the first Coordinate3 in the file.
        for (QxModelFigure* f : document->getFigureList())
            delete f;
        document->getFigureList().clear();
        const QxArc arc(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1), Qx3DPoint(2, 0, 0), c.degrees * std::numbers::pi / 180.0);
        document->getFigureList().push_back(new QxArcFigure(arc, defaultMaterial()));
        const std::vector<std::string> lines = exportLines();
        const std::vector<std::string> points = vrmlWritePoints(lines);
        EXPECT_EQ(points.size(), c.points) << c.degrees;
        ASSERT_FALSE(points.empty());
        EXPECT_EQ(points.front(), "2 0 0,") << c.degrees;
        const auto close = std::find(lines.begin(), lines.end(), "coordIndex [");
        ASSERT_NE(close, lines.end());
        // The search starts at the index list because the point list before it closes with the
        // same "]". The line before the one found is the last segment.
        const auto end = std::find(close, lines.end(), "]");
        EXPECT_EQ(*(end - 1), c.lastLine) << c.degrees;
    }
}

TEST_F(VrmlWriteTest, AnOpenCubicCurveGivesDivisionPlusOnePoints) {
    std::vector<Qx4DPoint> control{{0, 0, 0, 1}, {1, 1, 0, 1}, {2, -1, 0, 1}, {3, 0, 0, 1}};
    // Degree 3 with four control points needs 4 + 3 + 1 = 8 knots. Repeating the end knots four
    // times makes the curve start and end on its outer control points, hence the last point 3 0 0.
    auto* curve = new QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, control, false);
    auto* figure = new QxNurbsCurveFigure(curve, defaultMaterial());
    // Ten divisions give points 0 to 10, so the last segment runs from 9 to 10.
    figure->drawPrecision = 10;
    document->getFigureList().push_back(figure);
    const std::vector<std::string> lines = exportLines();
    const std::vector<std::string> points = vrmlWritePoints(lines);
    EXPECT_EQ(points.size(), 11u);
    EXPECT_EQ(points.back(), "3 0 0,");
    EXPECT_EQ(vrmlWriteCount(lines, "9 10 -1,"), 1u);
}

TEST_F(VrmlWriteTest, LightsWriteOnlyWhatDiffersFromTheirDefaults) {
    addLight(kLightPoint)->setVisible(false);
    QxLightFigure* spot = addLight(kLightSpot);
    // A start ratio of 1 means a drop-off of 1 - 1 = 0, so no dropOffRate line is expected for
    // this light.
    spot->getLight().spotAttenuationStartRatio = 1.0;
    QxLightFigure* dimmed = addLight(kLightSpot);
    // Written as the complement, 1 - 0.25 = 0.75.
    dimmed->getLight().spotAttenuationStartRatio = 0.25;
    dimmed->getLight().attenuation[1] = 0.5;
    const std::vector<std::string> lines = exportLines();
    EXPECT_EQ(vrmlWriteCount(lines, "on FALSE"), 1u);
    EXPECT_EQ(vrmlWriteCount(lines, "PointLight {"), 1u);
    EXPECT_EQ(vrmlWriteCount(lines, "SpotLight {"), 2u);
    EXPECT_EQ(vrmlWriteCount(lines, "dropOffRate 0.75"), 1u) << "only below a start ratio of 1";
    EXPECT_EQ(vrmlWriteCount(lines, "attenuation 1 0.5 0"), 1u) << "only away from (1, 0, 0)";
    // Lights stand at the root, outside Separators of their own.
    EXPECT_EQ(vrmlWriteCount(lines, "Separator {"), 1u);
}

TEST_F(VrmlWriteTest, TextsAreScaledToTheirHeightAndKeepTheirQuotes) {
    auto* text = new QxTextFigure();
    auto* shape = new QxTextShape();
    // Three lines of text with both characters that need escaping in the middle one. The line
    // count enters the scale: the shape height of 3 is spread over three lines of font height 30,
    // which gives 3 / 90.
    shape->text = u"one\nsay \"hi\" \\ ok\nthree";
    shape->font.height = 30;
    shape->height = 3.0;
    text->setShape(shape);
    text->setMaterial(defaultMaterial());
    document->getFigureList().push_back(text);
    const std::vector<std::string> lines = exportLines();
    const auto matrix = std::find(lines.begin(), lines.end(), "matrix");
    ASSERT_NE(matrix, lines.end());
    // Scale 3 / (30 · 3) on the diagonal, the origin in the last row.
    EXPECT_EQ(*(matrix + 1), "0.0333333333 0 0 0");
    EXPECT_EQ(*(matrix + 4), "0 0 0 1");
    EXPECT_EQ(vrmlWriteCount(lines, "size 30"), 1u);
    // The text goes out as one VRML string with its quote and backslash escaped.
    const auto string = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("string "); });
    ASSERT_NE(string, lines.end());
    // The line breaks stay inside the quoted string, so splitting the file at CR LF spreads it
    // over three entries. Only the first has the opening quote and only the last the closing one.
    EXPECT_EQ(*string, "string \"one");
    EXPECT_EQ(*(string + 1), "say \\\"hi\\\" \\\\ ok");
    EXPECT_EQ(*(string + 2), "three\"");
    EXPECT_EQ(vrmlWriteCount(lines, "justification LEFT"), 1u);
}

TEST_F(VrmlWriteTest, TheAxisOptionTurnsWhatIsWrittenAndLeavesTheDocumentAlone) {
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(1, 2, 3), defaultMaterial()));
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(4, 5, 6), defaultMaterial()));
    // The turned export comes first on purpose: had it changed the stored points, the plain export
    // after it would show them turned. (1, 2, 3) is written as 2 3 1.
    EXPECT_EQ(vrmlWritePoints(exportLines(true)), (std::vector<std::string>{"2 3 1,", "5 6 4,"}));
    const std::vector<std::string> plain = exportLines(false);
    EXPECT_EQ(vrmlWritePoints(plain), (std::vector<std::string>{"1 2 3,", "4 5 6,"}));
    EXPECT_EQ(vrmlWriteCount(plain, "numPoints 2"), 1u) << "one PointSet per material";
    // Looks at the stored point itself as well, after both exports.
    const auto& point = static_cast<QxPointFigure*>(document->getFigureList().front())->getPoint();
    EXPECT_EQ(point, Qx3DPoint(1, 2, 3));
}

TEST_F(VrmlWriteTest, OwnMaterialsAreOneMaterialOfListsBoundPerFace) {
    QxTriangleMeshFigure* single = addSquare();
    auto* red = new QxMaterial(u"red");
    red->setDiffuse(0x0000FF);
    document->getMaterialList().push_back(red);
    // With every triangle set to the same material, one plain Material is enough and no index list
    // is written.
    single->setPartialMaterial(0, red);
    single->setPartialMaterial(1, red);
    const std::vector<std::string> one = exportLines();
    EXPECT_EQ(vrmlWriteCount(one, "Material {"), 1u);
    EXPECT_EQ(vrmlWriteCount(one, "materialIndex ["), 0u);

    // The null takes triangle 1's own material away, so the mesh now shows two materials: red on
    // triangle 0 and the mesh's material on triangle 1.
    single->setPartialMaterial(1, nullptr);
    const std::vector<std::string> two = exportLines();
    EXPECT_EQ(vrmlWriteCount(two, "Material {"), 1u);
    EXPECT_EQ(vrmlWriteCount(two, "MaterialBinding { value PER_FACE_INDEXED }"), 1u);
    const auto diffuse = std::find_if(two.begin(), two.end(), [](const std::string& l) { return l.starts_with("diffuseColor"); });
    ASSERT_NE(diffuse, two.end());
    // Each colour is followed by a comma, so two commas mean two colours in the one node.
    EXPECT_EQ(std::count(diffuse->begin(), diffuse->end(), ','), 2) << *diffuse;
    const auto index = std::find(two.begin(), two.end(), "materialIndex [");
    ASSERT_NE(index, two.end());
    // Indices count within the written Material and not in the document's list: red has index 0
    // here although it was added at the back of that list.
    EXPECT_EQ(*(index + 1), "0,");
    EXPECT_EQ(*(index + 2), "1,");
    EXPECT_EQ(*(index + 3), "]");
}

TEST_F(VrmlWriteTest, AOneColumnHeightMapHasFiniteTextureCoordinates) {
    auto* grid = new QxHeightField;
    // Three rows of one height each. Dividing a column number by columns - 1 would be 0 / 0 here,
    // which is the case this test guards.
    ASSERT_TRUE(grid->setData(QxHeightRows{{1.0f}, {2.0f}, {3.0f}}));
    auto* map = new QxHeightFieldFigure;
    map->setShape(grid);
    map->setMaterial(defaultMaterial());
    auto mapping = std::make_unique<QxHeightFieldTextureMapping>();
    mapping->texture = addTexture();
    // With a single column the offset is all that is left of u, so 0.25 is expected on each point
    // checked.
    mapping->uOffset = 0.25f;
    map->setMapping(0, std::move(mapping));
    document->getFigureList().push_back(map);
    const std::vector<std::string> lines = exportLines();
    EXPECT_EQ(vrmlWriteCount(lines, "Texture2 { filename \"scene_texture0.png\" }"), 2u);
    const auto coords = std::find(lines.begin(), lines.end(), "TextureCoordinate2 {");
    ASSERT_NE(coords, lines.end());
    // Two lines below the node's line comes the first point, after "point [". The third row is two
    // lines further, and v runs from 0 to 1 over the rows.
    EXPECT_EQ(*(coords + 2), "0.25 0,");
    EXPECT_EQ(*(coords + 4), "0.25 1,");
    EXPECT_EQ(vrmlWriteCount(lines, "-1,"), 1u);
}

class VrmlExportCommandTest : public VrmlWriteTest {};

TEST_F(VrmlExportCommandTest, TheRuleAsksForAFigureOrAnEyePosition) {
    // The document has neither figure nor eye position yet, so the command is off.
    EXPECT_FALSE(OnUpdateExportVrml(*document));
    document->getEyePositions().push_back(std::make_unique<QxViewpoint>(u"E"));
    EXPECT_TRUE(OnUpdateExportVrml(*document));
    // The eye positions are emptied so that the light alone decides. It is hidden, which shows
    // that visibility does not matter to the rule.
    document->getEyePositions().clear();
    addLight(kLightPoint)->setVisible(false);
    EXPECT_TRUE(OnUpdateExportVrml(*document));
}

TEST_F(VrmlExportCommandTest, CancelKeepsTheChangedOptions) {
    addSquare();
    // An empty path is the user's Cancel in the save prompt. The option edit set below must still
    // reach the document, so the options are stored without waiting for a path.
    prompts.savePaths.push_back(std::nullopt);
    prompts.exportOptionsEdit = [](QxExchangeOptions& o) { o.wrl.outputTopZtoY = false; };
    OnExportVrml(*document);
    EXPECT_FALSE(document->exchangeOptions.wrl.outputTopZtoY);
    EXPECT_EQ(prompts.exportOptionDialogs, std::vector<QxExportOptionDialog>{QxExportOptionDialog::vrml});
    EXPECT_EQ(prompts.exportExtensions, std::vector<std::u16string>{u"wrl"});
    EXPECT_TRUE(prompts.recentFiles.empty());
    // Depth 0 shows that each view update begun was also ended, on the cancelled way out too.
    EXPECT_EQ(views.updateDepth, 0);
}

TEST_F(VrmlExportCommandTest, WritesTheFileWithItsTexturesAndAddsItToTheRecentList) {
    mapTextureOnEveryTriangle(*addSquare(), addTexture());
    const std::string path = root.file("out.wrl");
    prompts.savePaths.push_back(path);
    OnExportVrml(*document);
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(prompts.recentFiles, std::vector<std::string>{path});
    // The image name follows the chosen file, out.wrl giving out_texture0.png beside it.
    EXPECT_TRUE(std::filesystem::exists(root.file("out_texture0.png")));
    EXPECT_EQ(crlfLines(readExchangeFile(path)).front(), "#VRML V1.0 ascii");
    EXPECT_EQ(views.updateDepth, 0);
}

TEST_F(VrmlExportCommandTest, ATextureThatCannotBeWrittenKeepsTheOldFile) {
    mapTextureOnEveryTriangle(*addSquare(), addTexture());
    const std::string path = root.file("old.wrl");
    writeExchangeFile(root, "old.wrl", "old");
    // A folder where the image file should go.
    std::filesystem::create_directory(root.file("old_texture0.png"));
    prompts.savePaths.push_back(path);
    OnExportVrml(*document);
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_NE(prompts.errors[0], u"");
    // The earlier content must survive, so the target may not be truncated or replaced before the
    // textures have been written. The failed export also stays out of the recent list.
    EXPECT_EQ(readExchangeFile(path), "old");
    EXPECT_TRUE(prompts.recentFiles.empty());
    EXPECT_EQ(views.updateDepth, 0);
}

} // namespace
