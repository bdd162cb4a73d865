// 3DS files through the loader's ".3ds" row: imports that turn, place and
// undo lights with the rest, cameras that become eye positions while the main
// view stays as it was, and damaged files that change nothing.

#include "exchange/QxExchangeReaders.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/QxImportPlacement.h"
#include "exchange/options/QxReadErrorImageNames.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxFileReaderTable.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "materials/textures/QxImageFile.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/threeds_test_support.h"
#include "tests/interaction/scripted_view.h"

#include <filesystem>

namespace {

class ThreeDsLoaderTest : public DocumentFixture {
protected:
    // The reader table and the placement choices outlive a single test, so each test starts with
    // the readers registered and default choices, and the destructor resets both. The view is a
    // member, so its camera can be set and compared.
    ThreeDsLoaderTest() {
        registerExchangeReaders();
        importPlacementChoices() = QxImportPlacementChoices{};
        views.interactionViews = {&mainView};
    }
    ~ThreeDsLoaderTest() override {
        importPlacementChoices() = QxImportPlacementChoices{};
        resetFileReaderTable();
    }

    // The name can be changed so that a test can write a second file beside the first.
    std::string writeFile(const TdsChunk& file, const std::string& name = "scene.3ds") {
        const std::string path = root.file(name);
        writeWholeFile(path, file.bytes());
        return path;
    }

    // Returns matches in document order. The pointers are good only until the list changes, so the
    // tests call it again after each import or undo.
    template <typename T> std::vector<T*> figuresOf() {
        std::vector<T*> out;
        for (QxModelFigure* f : document->getFigureList())
            if (auto* t = dynamic_cast<T*>(f))
                out.push_back(t);
        return out;
    }

    QxScriptedView mainView;
};

TdsChunk lightAndTriangleFile() {
    TdsChunk light(0x4600);
    light.floats({1, 2, 3});
    TdsChunk mesh(0x4100, {tdsVertices({Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)}),
                           tdsFaces({{0, 1, 2}})});
    return tdsFile({tdsObject("Lamp", light), tdsObject("Tri", mesh)});
}

TEST_F(ThreeDsLoaderTest, AnImportedLightIsTurnedPlacedAndUndoneWithTheRest) {
    // The turn moves (x, y, z) to (z, x, y). The triangle's corners become (0, 0, 0), (0, 1, 0)
    // and (0, 0, 1), so its least corner stays at the origin, which the later offset check builds
    // on.
    document->exchangeOptions.threeDs.inputTopYtoZ = true;
    const std::string path = writeFile(lightAndTriangleFile());
    const std::size_t before = document->getFigureList().size();

    // At the file's coordinates: turned from Y-up (1, 2, 3) to (3, 1, 2).
    prompts.openPaths.push_back({path});
    // The answers must be queued before the command runs. A first number of 1 keeps the file's
    // coordinates; the second import uses 0 to place at the cursor.
    prompts.placementChoices.emplace_back(1, 1);
    OnFileImport(*document);
    ASSERT_EQ(figuresOf<QxLightFigure>().size(), 1u);
    EXPECT_EQ(figuresOf<QxLightFigure>()[0]->getLight().position, Qx3DPoint(3, 1, 2));
    EXPECT_EQ(figuresOf<QxTriangleMeshFigure>().size(), 1u);
    // One step must take back the light and the mesh together. It also clears the way for the
    // second import, which again expects exactly one of each.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList().size(), before) << "Undo removes the light too";
    EXPECT_TRUE(figuresOf<QxLightFigure>().empty());

    // At the 3D cursor: the light moves by the same offset as the mesh.
    for (int i = 0; i < 3; ++i) {
        // The cursor is centred at (50, 51, 52). Its angles are 0, since a turned cursor would
        // also turn the offset from triangle to light.
        views.cursorCentre[i] = 50.0 + i;
        views.cursorAngles[i] = 0.0;
        views.cursorSize[i] = 4.0;
    }
    prompts.openPaths.push_back({path});
    prompts.placementChoices.emplace_back(0, 1);
    OnFileImport(*document);
    ASSERT_EQ(figuresOf<QxLightFigure>().size(), 1u);
    ASSERT_EQ(figuresOf<QxTriangleMeshFigure>().size(), 1u);
    std::vector<Qx3DPoint> corners;
    figuresOf<QxTriangleMeshFigure>()[0]->getVertices(corners);
    // The least value is taken for each axis separately, which gives a reference point that moves
    // with the mesh whatever the order of its corners.
    Qx3DPoint cornerMin = corners.at(0);
    for (const Qx3DPoint& c : corners)
        cornerMin = Qx3DPoint(std::min(cornerMin.x, c.x), std::min(cornerMin.y, c.y), std::min(cornerMin.z, c.z));
    // The difference does not change when both move together. Had the light stayed behind, it
    // would be off by the whole distance the mesh was moved.
    const Qx3DPoint offset = figuresOf<QxLightFigure>()[0]->getLight().position - cornerMin;
    // In the file, after the turn: light (3, 1, 2), the triangle's least corner (0, 0, 0).
    EXPECT_NEAR(offset.x, 3.0, 1e-9);
    EXPECT_NEAR(offset.y, 1.0, 1e-9);
    EXPECT_NEAR(offset.z, 2.0, 1e-9);
    // The offsets alone would also hold if nothing had moved, so this shows that the placement
    // took effect.
    EXPECT_GT(cornerMin.x, 10.0) << "placed at the cursor";
}

TEST_F(ThreeDsLoaderTest, CamerasBecomeEyePositionsAndTheMainViewStaysAsItWas) {
    TdsChunk wide(0x4700);
    // The last number is the lens. 200 here and 0 in the other camera lie beyond both ends of the
    // accepted range, so each limit is tested once.
    wide.floats({10, 0, 0, 0, 0, 0, 5, 200});
    TdsChunk narrow(0x4700);
    narrow.floats({0, -10, 2, 0, 0, 2, -5, 0});
    TdsChunk mesh(0x4100, {tdsVertices({Qx3DPoint(-1, -1, 0), Qx3DPoint(1, -1, 0), Qx3DPoint(0, 1, 1)}),
                           tdsFaces({{0, 1, 2}})});
    const std::string path =
        writeFile(tdsFile({tdsObject("Wide", wide), tdsObject("M", mesh), tdsObject("Narrow", narrow)}));

    QxCamera& camera = mainView.camera();
    // Values unlike one another, so that a reset or an overwrite of the camera by the import would
    // show in the comparison at the end.
    camera.perspective = false;
    camera.viewAngle1 = 12.0;
    camera.viewAngle2 = -30.0;
    camera.viewAngle3 = 40.0;
    camera.setZoomAndPan(1.5, 0.25, -0.5);
    camera.setViewRangeBySphere(Qx3DPoint(3, 4, 5), 7.0, true);
    const QxCamera before = camera;

    ASSERT_TRUE(importFileWithUndo(path, *document));
    auto& eyes = document->getEyePositions();
    ASSERT_EQ(eyes.size(), 2u);
    // File order is kept, although a mesh stands between the two cameras.
    EXPECT_EQ(eyes[0]->name, u"Wide");
    EXPECT_EQ(eyes[1]->name, u"Narrow");
    EXPECT_TRUE(eyes[0]->perspective);
    EXPECT_NEAR(eyes[0]->perspectiveAngle, 80.0, 1e-9) << "lens 200: half 90, limited to 80";
    EXPECT_NEAR(eyes[1]->perspectiveAngle, 1.0, 1e-9) << "lens 0: 0.01, limited to 1";
    // The import does ask the views to fit the new figures, so the unchanged camera below is not
    // merely the result of no view call being made.
    EXPECT_TRUE(views.called("setViewRangeByBox"));
    EXPECT_TRUE(views.called("refreshEyePositionList"));

    // Each eye position looks from its camera's position along its target.
    for (std::size_t i = 0; i < 2; ++i) {
        // Each eye position is applied to a fresh copy of the main camera, so the first cannot
        // affect the second and the main view is not touched.
        QxCamera look = before;
        eyes[i]->applyToCamera(look);
        Qx3DPoint eye, direction, up;
        ASSERT_TRUE(look.getEyePointAndDirection(eye, direction, up));
        const Qx3DPoint expectedEye = i == 0 ? Qx3DPoint(10, 0, 0) : Qx3DPoint(0, -10, 2);
        EXPECT_NEAR((eye - expectedEye).length(), 0.0, 1e-6) << i;
        // Only the direction matters, so its length is removed. The second camera looks from (0,
        // -10, 2) to (0, 0, 2), which gives (0, 1, 0).
        const Qx3DPoint d = direction.normalized();
        const Qx3DPoint expected = i == 0 ? Qx3DPoint(-1, 0, 0) : Qx3DPoint(0, 1, 0);
        EXPECT_NEAR((d - expected).length(), 0.0, 1e-6) << i;
    }

    // Compared exactly, without a tolerance: the fields must not have been written at all, so no
    // rounding is allowed for.
    EXPECT_EQ(camera.perspective, before.perspective);
    EXPECT_EQ(camera.viewAngle1, before.viewAngle1);
    EXPECT_EQ(camera.viewAngle2, before.viewAngle2);
    EXPECT_EQ(camera.viewAngle3, before.viewAngle3);
    EXPECT_EQ(camera.panX, before.panX);
    EXPECT_EQ(camera.panY, before.panY);
    EXPECT_EQ(camera.viewRadius, before.viewRadius);
    EXPECT_EQ(camera.gazeCentre, before.gazeCentre);
    EXPECT_EQ(camera.perspectiveAngle, before.perspectiveAngle);
}

TEST_F(ThreeDsLoaderTest, ADamagedFileChangesNothingAndSaysSo) {
    TdsChunk file = lightAndTriangleFile();
    // The outer chunk claims far more bytes than the file has, while the light and the mesh inside
    // it are intact. Nothing of them may be kept.
    file.length = 100000;
    const std::string path = writeFile(file);
    // Sizes are noted first, because a new document need not start with empty lists.
    const std::size_t figures = document->getFigureList().size();
    const std::size_t groups = document->getGroupList().size();
    const std::size_t materials = document->getMaterialList().size();
    EXPECT_FALSE(importFileWithUndo(path, *document));
    EXPECT_EQ(document->getFigureList().size(), figures);
    EXPECT_EQ(document->getGroupList().size(), groups);
    EXPECT_EQ(document->getMaterialList().size(), materials);
    // Shown with the warning icon.
    EXPECT_EQ(prompts.errors, std::vector<std::u16string>{tdsDamaged});
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ThreeDsLoaderTest, TexturesTurnTextureDisplayOn) {
    std::filesystem::create_directory(root.file("maps"));
    QxImageBuffer image(2, 2);
    // The file on disk is maps/a.png, while the material asks for maps\A.png. The texture is found
    // only if the reader accepts the backslash as a separator and ignores the difference in case.
    writeImageFile(root.file("maps/a.png"), image, QxGrayImage(), false);
    const std::string path = writeFile(tdsFile({tdsMaterial("A", {tdsMap(0xA200, "maps\\A.png")}),
                                               tdsObject("Tri", TdsChunk(0x4100, {tdsVertices(tdsSquarePoints()),
                                                                                  tdsFaces(tdsSquareFaces(), {tdsFaceGroup("A", {})})}))}));
    ASSERT_TRUE(importFileWithUndo(path, *document));
    EXPECT_EQ(document->getTextureList().size(), 1u);
    EXPECT_TRUE(views.called("setTextureDrawing(true)"));
}

TEST_F(ThreeDsLoaderTest, UnreadableMapsAreListedAfterASuccessfulReadOnly) {
    std::vector<std::vector<std::u16string>> shown;
    // Each showing adds one list, so the test can count the dialogs as well as read the names. The
    // handler refers to a local variable, so it is removed at the end of the test.
    setReadErrorImageNamesDialog([&](const QxReadErrorImageNamesForm& form) { shown.push_back(form.names); });
    TdsChunk mesh(0x4100, {tdsVertices(tdsSquarePoints()), tdsFaces(tdsSquareFaces(), {tdsFaceGroup("B", {})})});
    // The missing images come as z.jpg, b.png, z.jpg. The dialog must list them sorted and once
    // each: b.png, z.jpg.
    TdsChunk file = tdsFile({tdsMaterial("B", {tdsMap(0xA200, "z.jpg")}), tdsMaterial("A", {tdsMap(0xA200, "b.png")}),
                             tdsMaterial("C", {tdsMap(0xA210, "z.jpg")}), tdsObject("M", mesh)});
    ASSERT_TRUE(importFileWithUndo(writeFile(file), *document));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<std::u16string>{u"b.png", u"z.jpg"}));
    // 3 is less than the 6 bytes of a chunk header, so the same content now fails at its first
    // chunk.
    file.length = 3;
    EXPECT_FALSE(importFileWithUndo(writeFile(file, "bad.3ds"), *document));
    EXPECT_EQ(shown.size(), 1u) << "nothing listed after a failed read";
    setReadErrorImageNamesDialog({});
}

} // namespace
