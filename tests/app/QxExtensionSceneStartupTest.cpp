// The sample scene extension in the started program: its one command builds
// an object of every kind the interface makes inside one undo command,
// renders it synchronously (the saved PNG holds the pixels read back) and
// sets ten frames at frame 5; one undo removes all of it, a redo restores
// it, and the document saved and reopened holds the same objects.

#include "app/CMainFrame.h"
#include "api/public/km_api.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// What the scene adds, counted from the document.
struct SceneCounts {
    // Holds a key only for types that occur, as sceneCountsOf() adds one when it meets a figure.
    // The comparison below depends on that: a key with the value 0 would make two equal scenes
    // differ.
    std::map<int, int> figuresByType;
    std::size_t materials = 0;
    std::size_t textures = 0;
    std::size_t groups = 0;
    std::size_t parts = 0;
    std::size_t eyePositions = 0;
    std::size_t coordinateSystems = 0;
    // Compares all members, so one EXPECT_EQ covers the whole scene after undo, redo and
    // reopening.
    bool operator==(const SceneCounts&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failed comparison, so
// it has to stay in the namespace of SceneCounts.
void PrintTo(const SceneCounts& counts, std::ostream* out) {
    *out << "figures";
    for (const auto& [type, count] : counts.figuresByType)
        *out << " " << type << ":" << count;
    *out << ", materials " << counts.materials << ", textures " << counts.textures << ", groups "
         << counts.groups << ", parts " << counts.parts << ", eye positions "
         << counts.eyePositions << ", systems " << counts.coordinateSystems;
}

// Uses find() because operator[] cannot be used on a const map. A type that does not occur counts
// as 0.
int sceneFigureCount(const SceneCounts& counts, int type) {
    const auto found = counts.figuresByType.find(type);
    return found == counts.figuresByType.end() ? 0 : found->second;
}

// Takes a snapshot by value, which stays usable after the document has changed or been replaced.
// Null entries in the figure list are passed over.
SceneCounts sceneCountsOf(CMy3DViewDoc& document) {
    SceneCounts counts;
    for (QxModelFigure* figure : document.getFigureList())
        if (figure != nullptr)
            ++counts.figuresByType[figure->getType()];
    counts.materials = document.getMaterialList().size();
    counts.textures = document.getTextureList().size();
    counts.groups = document.getGroupList().size();
    counts.parts = document.getPartList().size();
    counts.eyePositions = document.getEyePositions().size();
    counts.coordinateSystems = document.getUserCoordinateSystems().size();
    return counts;
}

class ExtensionSceneStartupTest : public ExchangeStartupFixture {
protected:
    // Sets the variables first and then copies the scene extension and the effect plug-in in the
    // constructor body, so both files lie in the data folder before a test calls start().
    ExtensionSceneStartupTest()
        : data_("XDG_DATA_HOME", folder_.file("data")),
          log_("KM_TEST_EXTENSION_LOG", folder_.file("scene-log.txt")),
          png_("KM_TEST_SCENE_PNG", folder_.file("scene.png")) {
        endToEnd::installFile(std::string(KM_TEST_EXTENSION_DIR) + "/scene.so",
                              folder_.file("data") + "/KalvenModeller/Plugins/");
        // The fixture plug-in the scene's material takes an effect of.
        endToEnd::installFile(std::string(KM_FIXTURE_PLUGIN_DIR) + "/valid.kfm",
                              folder_.file("data") + "/KalvenModeller/FunctionalMaterials/");
    }
    std::vector<std::string> logLines() const {
        return endToEnd::fileLines(folder_.file("scene-log.txt"));
    }
    // Walks from the last top-level menu to its sub-menu and on to the command, comparing the
    // shown texts. Returns null if any stage is missing, which the test checks before it triggers
    // anything.
    QAction* sceneCommand() {
        const QList<QAction*> tops = app.mainFrame->menuBar()->actions();
        if (tops.isEmpty() || tops.back()->menu() == nullptr)
            return nullptr;
        for (QAction* item : tops.back()->menu()->actions())
            if (item->menu() != nullptr && item->text() == QStringLiteral("サンプル"))
                for (QAction* command : item->menu()->actions())
                    if (command->text() == QStringLiteral("シーン"))
                        return command;
        return nullptr;
    }

    endToEnd::ScopedEnvironment data_;
    endToEnd::ScopedEnvironment log_;
    endToEnd::ScopedEnvironment png_;
};

TEST_F(ExtensionSceneStartupTest, OneCommandBuildsTheSceneAsOneUndoStepThatSurvivesASave) {
    start();
    QAction* scene = sceneCommand();
    ASSERT_NE(scene, nullptr);
    CMy3DViewDoc& document = *app.document;
    const SceneCounts before = sceneCountsOf(document);
    const int steps = document.undoHistory().count();

    scene->trigger();
    // The last two characters hold the logged result: "scene render 1" ends in " 1" and passes,
    // while a 0 at the end fails and prints the line.
    for (const std::string& line : logLines())
        EXPECT_EQ(line.substr(line.size() - 2), " 1") << line;
    // The loop above passes without a single check when the log is empty, so an extension that
    // logged nothing is caught here.
    ASSERT_FALSE(logLines().empty());
    ASSERT_EQ(document.undoHistory().count(), steps + 1) << "one history entry";
    const SceneCounts built = sceneCountsOf(document);
    const std::map<int, int> expectedTypes = {
        {kFigureNurbsSurface, 1}, {kFigureHeightField, 1}, {kFigurePart, 1}, {kFigureJoint, 1},
        {kFigurePolyline, 1},     {kFigureTriangle, 1},    {kFigureArc, 1},  {kFigureText, 1},
        {kFigureLight, 1},        {kFigureCameraPath, 1},  {kFigureTriangleMesh, 1},
        {kFigureSDivSurface, 1}};
    // Compares the growth per type, so figures present before the command do not count. Types
    // outside this table are not looked at in this loop.
    for (const auto& [type, count] : expectedTypes)
        EXPECT_EQ(sceneFigureCount(built, type) - sceneFigureCount(before, type), count) << type;
    EXPECT_EQ(built.materials, before.materials + 1);
    EXPECT_EQ(built.textures, before.textures + 1);
    EXPECT_EQ(built.groups, before.groups + 1);
    EXPECT_EQ(built.parts, before.parts + 1);
    EXPECT_EQ(built.eyePositions, before.eyePositions + 1);
    EXPECT_EQ(built.coordinateSystems, before.coordinateSystems + 1);
    // Metaballs are recognised by isMetaball() and have no entry in the type table above, hence
    // the separate count.
    int metaballs = 0;
    for (QxModelFigure* figure : document.getFigureList())
        metaballs += figure != nullptr && figure->isMetaball();
    EXPECT_EQ(metaballs, 8);

    // The render: the PNG holds the pixels getImage gave (the image buffer's
    // rows and blue, green, red order), and the scene stands at frame 5 of 10.
    const std::vector<std::string> lines = logLines();
    for (const char* step : {"scene render 1", "scene pixels 1", "scene saved 1", "scene frames 1"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), step), lines.end()) << step;
    QxImageBuffer picture;
    QxGrayImage pictureAlpha;
    readImageFile(folder_.file("scene.png"), picture, pictureAlpha);
    ASSERT_EQ(picture.width(), 64);
    ASSERT_EQ(picture.height(), 48);
    std::ifstream raw(folder_.file("scene.png") + ".rgb", std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    // 64 * 48 * 3 = 9216 bytes. This has to stop the test on failure, because the loop below
    // indexes the bytes without a further check.
    ASSERT_EQ(bytes.size(), 64u * 48u * 3u);
    int differing = 0;
    bool anyColour = false;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t r = 0, g = 0, b = 0;
            picture.getPixel(x, y, r, g, b);
            // Rows follow each other without padding, three bytes to a pixel. For x = 2, y = 1
            // this is (64 + 2) * 3 = 198, so blue is at 198, green at 199 and red at 200.
            const std::size_t at = (static_cast<std::size_t>(y) * 64 + x) * 3;
            // char may be signed, so a stored 200 could read as -56 and never equal the pixel's
            // 200; the casts prevent that. A pixel adds 1 at most, however many of its channels
            // differ.
            differing += b != static_cast<std::uint8_t>(bytes[at]) ||
                         g != static_cast<std::uint8_t>(bytes[at + 1]) ||
                         r != static_cast<std::uint8_t>(bytes[at + 2]);
            // A blank or grey picture has equal channels everywhere and could match the raw bytes
            // too. One pixel with unequal channels is enough to rule that out.
            anyColour |= r != g || g != b;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(anyColour) << "the scene shows in colour";
    EXPECT_EQ(km_animationManager_getMaxAnimationPosition(), 10u);
    EXPECT_EQ(km_animationManager_getAnimationPosition(), 5u);

    // Undo and redo are called on the history itself here, not through the menu. Each must return
    // true before the counts mean anything.
    ASSERT_TRUE(document.undoHistory().undoLastEdit());
    EXPECT_EQ(sceneCountsOf(document), before) << "one undo removes the whole scene";
    ASSERT_TRUE(document.undoHistory().redoNextEdit());
    EXPECT_EQ(sceneCountsOf(document), built);

    // Saved and reopened: the same objects, the material's effect and the
    // texture's pixels.
    const std::string saved = folder_.file("scene.kme");
    document.writeWholeDocument(saved);
    document.setModified(false);
    app.openCommandLineFiles({saved});
    CMy3DViewDoc& reopened = *app.document;
    // The counts after loading are held against those taken right after the command, so an object
    // kind lost or doubled by the file shows up here.
    EXPECT_EQ(sceneCountsOf(reopened), built);
    const QxMaterial* material = nullptr;
    // Found by name, so the test does not depend on where the material stands in the reopened
    // list.
    for (QxMaterial* candidate : reopened.getMaterialList())
        if (candidate->name == u"シーンの材質")
            material = candidate;
    ASSERT_NE(material, nullptr);
    ASSERT_EQ(material->getEffectCount(), 1);
    EXPECT_EQ(material->getEffect(0)->identifier, u"km.test");
    // The scene added one texture, and it is expected at the end of the list; the name check
    // confirms that it is the right one.
    const QxTexture* texture = reopened.getTextureList().back();
    EXPECT_EQ(texture->name, u"模様");
    EXPECT_EQ(texture->getImage().width(), 4);
    reopened.setModified(false);
}

} // namespace
