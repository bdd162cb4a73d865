// The settings file as a whole: write and read back, the file's top level,
// files that are not settings files, the view layout applied last, start-up's
// pre-read, the standard path and a write that fails.

#include "app/CMy3DViewApp.h"
#include "app/QxSettingsSections.h"
#include "document/QxXmlDocument.h"
#include "document/CMy3DViewDoc.h"
#include "geometry/QxCamera.h"
#include "tests/app/settings_file_fixture.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads in binary so that the text matches the file byte for byte. A file that cannot be opened
// gives an empty string rather than an error, so callers assert that the write worked before they
// compare.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller hands the path to a reader. Opening it this way drops the old content, so one
// path can serve several cases.
void settingsFileWriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

using SettingsFileTest = SettingsFileFixture;

// Every option of the save-state, exchange and display sections away from
// its default, written, reset, read back.
TEST_F(SettingsFileTest, WritingAndReadingBackRestoresTheOptionsButTheDrifts) {
    CMy3DViewDoc& doc = *document;
    Qx3DViewManager& m = *manager;
    doc.savePreview = false;
    // A reference into the document, not a copy: the checks after the read look at what the reader
    // stored there.
    QxExchangeOptions& x = doc.exchangeOptions;
    // The groups are filled in declaration order, so a member inserted in the middle of one of
    // these structs shifts the values behind it. For DXF the order is input axis switch, arc type
    // 1, angle 45.5, output axis switch, lattice switch, as the checks below name them.
    x.dxf = {true, 1, 45.5, true, true};
    x.dae = {true, true, true, true, true};
    x.stl = {true, true, false, true};
    x.iges = {true, true, 2, true};
    x.threeDs = {true, true, true};
    x.obj = {false, true};
    x.wrl = {false, true, false, true};

    // The layout is chosen before the mainView() calls below, so that perspective, render frame
    // and fixed eye are set on the view that is the main one in layout 4, where they are looked
    // for after the read.
    m.setViewLayout(4);
    m.setDrawBackFaces(true);
    m.setWireFrameDrawing(true);
    m.setFigureDirectionDrawing(true);
    m.setTransparencyDrawing(false);
    m.setTextureDrawing(false);
    m.setBackgroundColor(0.5f, 0.25f, 1.0f);
    m.setBackgroundImageDrawing(true);
    m.setBackgroundImageFit(false);
    m.showAxes = false;
    m.setDraw3DCursor(false);
    m.setDrawingPlaneDrawing(false);
    mainView().setPerspective(true, 45.0);
    mainView().showRenderFrame = true;
    mainView().eyeFixed = true;
    m.showMetaSurface = false;
    doc.metaSurfacePhongShading = false;
    doc.metaSurfaceSpecular = false;
    doc.setMetaballVoxelSize(1.25f);
    app.options().multiSample = true;

    const std::string path = root.file("settings.xml");
    ASSERT_TRUE(app.writeSettingsXml(path));

    // Layout and MultiSample are put back by hand as well. A layout of 4 after the read can then
    // only come from the file.
    app.resetSettings();
    m.setViewLayout(1);
    app.options().multiSample = false;
    // The IGES options are not read back (written as "IGS", read from "IGES").
    x.iges = {false, false, 1, false};
    // A copy is needed, as x changes with the document. The values just set differ from the
    // written ones in each member (false against true, unit 1 against 2), so a reader that did
    // apply the group would fail the four checks below.
    const QxExchangeOptions::Iges igesBefore = x.iges;

    ASSERT_TRUE(app.readSettingsXml(path));
    // Each lock the reader takes must be given back by the time it returns; a count left above
    // zero would show here.
    EXPECT_EQ(m.drawingLockCount(), 0);

    EXPECT_FALSE(doc.savePreview);
    EXPECT_TRUE(x.dxf.inputTopYtoZ);
    EXPECT_EQ(x.dxf.inputArcType, 1);
    EXPECT_DOUBLE_EQ(x.dxf.inputArcSegmentationAngle, 45.5);
    EXPECT_TRUE(x.dxf.outputTopZtoY);
    EXPECT_TRUE(x.dxf.outputSDivSurfaceByLattice);
    EXPECT_TRUE(x.dae.inputTopYtoZ && x.dae.inputPolygonsByTMesh && x.dae.inputMakeBlock &&
                x.dae.outputTopZtoY && x.dae.outputSDivSurfaceByLattice);
    EXPECT_TRUE(x.stl.inputTopYtoZ && x.stl.outputTopZtoY && x.stl.outputSDivSurfaceByLattice);
    EXPECT_FALSE(x.stl.outputBinary);
    EXPECT_EQ(x.iges.inputTopYtoZ, igesBefore.inputTopYtoZ);
    EXPECT_EQ(x.iges.outputTopZtoY, igesBefore.outputTopZtoY);
    EXPECT_EQ(x.iges.outputUnit, igesBefore.outputUnit);
    EXPECT_EQ(x.iges.outputSDivSurfaceByLattice, igesBefore.outputSDivSurfaceByLattice);
    EXPECT_TRUE(x.threeDs.inputTopYtoZ && x.threeDs.outputTopZtoY &&
                x.threeDs.outputSDivSurfaceByLattice);
    EXPECT_FALSE(x.obj.inputTopYtoZ);
    EXPECT_TRUE(x.obj.inputPolygonsByTMesh);
    EXPECT_FALSE(x.wrl.inputTopYtoZ);
    EXPECT_TRUE(x.wrl.inputPolygonsByTMesh);
    EXPECT_FALSE(x.wrl.outputTopZtoY);
    EXPECT_TRUE(x.wrl.outputSDivSurfaceByLattice);

    // The layout is applied last; the main view of layout 4 is the free view.
    EXPECT_EQ(m.getViewLayout(), 4);
    // The engine is fetched after the read because the layout in the file decides which view is
    // the main one.
    QxGLViewEngine& engine = mainEngine();
    EXPECT_TRUE(engine.isDrawBackFaces());
    // Wire frame drawing has no getter of its own in these tests. It is seen through the engine's
    // single pass switch, which the other tests in this file use in the same way.
    EXPECT_TRUE(engine.isSinglePass());
    EXPECT_TRUE(engine.isDrawFigureDirection());
    EXPECT_FALSE(engine.isOpacityEnabled());
    EXPECT_FALSE(m.textureDrawing);
    // 0.5 → 128 → 128/255; 1.0 → 255 (256 clamped) → 1.
    EXPECT_FLOAT_EQ(engine.getClearColour()[0], 128.0f / 255.0f);
    // 0.25 times 256 is 64, and the reader divides by 255, so the colour comes back slightly
    // brighter than 0.25.
    EXPECT_FLOAT_EQ(engine.getClearColour()[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(engine.getClearColour()[2], 1.0f);
    EXPECT_TRUE(engine.isBackgroundImageShown());
    EXPECT_FALSE(engine.isBackgroundStretch());
    EXPECT_FALSE(m.showAxes);
    EXPECT_FALSE(m.show3DCursor);
    EXPECT_FALSE(m.isDrawingPlaneDrawing());
    EXPECT_TRUE(mainView().camera().perspective);
    // The camera holds the angle in radians while setPerspective takes degrees; the factor is 180
    // divided by pi. The tolerance covers the rounding of the conversion there and back.
    EXPECT_NEAR(mainView().camera().perspectiveAngle * 57.2957795130823, 45.0, 1e-9);
    EXPECT_TRUE(mainView().showRenderFrame);
    EXPECT_TRUE(mainView().eyeFixed);
    EXPECT_FALSE(m.showMetaSurface);
    EXPECT_FALSE(doc.metaSurfacePhongShading);
    EXPECT_FALSE(doc.metaSurfaceSpecular);
    EXPECT_FLOAT_EQ(doc.getMetaballVoxelSize(), 1.25f);
    // MultiSample is only pre-read at start-up.
    EXPECT_FALSE(app.options().multiSample);
}

// Every section at once: options away from their defaults, written, reset,
// read and written again give the same file. The values avoid the keys that
// drift by design (vectors already whole, a background that survives the
// 256/255 scaling, the render editing light on, global illumination off,
// the irradiance cache at 40000, MultiSample off).
TEST_F(SettingsFileTest, EverySectionSurvivesAReadAndWriteCycle) {
    CMy3DViewDoc& doc = *document;
    Qx3DViewManager& m = *manager;
    QxApplicationOptions& o = app.options();
    doc.savePreview = false;
    doc.exchangeOptions.dxf = {true, 1, 33.25, true, true};
    doc.exchangeOptions.stl.outputBinary = false;
    doc.exchangeOptions.wrl.outputTopZtoY = false;

    m.setWireFrameDrawing(true);
    // The file holds 128, 64 and 192. Read back as 128/255 and scaled by 256 again, the first
    // becomes about 128.5, which must be written as 128 once more for the two files to agree.
    m.setBackgroundColor(0.5f, 0.25f, 0.75f);
    m.showAxes = false;
    mainView().setPerspective(true, 35.0);
    mainView().eyeFixed = true;
    doc.setMetaballVoxelSize(1.5f);

    Qx3DView& v = mainView();
    v.moveRestriction = 3;
    // Whole components are written without losing digits, so the second write has the same numbers
    // to print as the first.
    v.specifiedDirection = Qx3DPoint(1, 2, 3);
    v.specifiedAxis.setPoints(Qx3DPoint(4, 5, 6), Qx3DPoint(7, 8, 9));
    v.specifiedPoint = Qx3DPoint(-1, -2, -3);
    v.rotationRestriction = 2;
    v.specifiedRotationAxis = Qx3DPoint(0, 1, 0);
    v.planeParallelToScreen = true;
    v.setEditLightDirection(30.0, -60.0);
    v.renderFrameColour = packRgb(1, 2, 3);
    // The steps and the grid are given to all the editing views, so the file content does not
    // depend on which of them a value is taken from.
    for (Qx3DView* view : m.getEditingViews()) {
        view->moveStepInverted = true;
        view->moveStep = 2.5;
        view->rotationStepInverted = true;
        view->rotationStep = 15.0;
        view->setGrid(4.0, 30);
    }
    m.setDrawingNumberAtOnce(123);
    m.setSelectionColor(packRgb(10, 20, 30));
    m.setControlPointSize(6);
    o.pointSize = 7;
    o.pointRect = true;
    o.arcDivAngle = 45;
    o.controlPointCube = true;
    o.jointThisSide = false;
    // Single elements of the arrays are changed, each at its own index. If the writer and the
    // reader disagreed about the axis, the value would turn up on another line of the second file.
    o.initialCursorCenter[0] = 5;
    o.initialCursorSize[1] = 40;
    o.drawingAreaMaximal[2] = 50.0f;
    o.axisColorX = packRgb(1, 1, 1);
    o.jointColor = packRgb(9, 8, 7);
    o.autoSaveInterval = 30;
    o.autoSaveFileNumber = 3;
    o.commandHistoryInfinite = false;
    o.commandHistoryMaxNumber = 50;
    m.eyeRotationMode = 1;
    o.exchangeRightAndMiddleButton = true;
    o.reverseWheelZoom = true;
    o.transparentWindow = true;
    o.rotateFiguresByRightDragWhileMoving = true;
    // The full read does not apply this key, so a true value in the first file would not be sure
    // to come back in the second.
    o.multiSample = false;

    QxRenderSettings& r = m.renderSettings();
    r.imageWidth = 800;
    r.imageHeight = 600;
    r.editLightStrength = 0.5;
    r.softShadowPrecision = 4;
    r.ambientColor = packRgb(200, 100, 50);
    r.backgroundColor = packRgb(5, 6, 7);
    r.fog = true;
    r.fogStrength = 0.25;
    r.antialiasing = false;
    r.threadCount = 4;
    r.depthOfField = true;
    r.maxRayLevel = 7;
    r.preserveAlphaImage = true;
    r.photonNumber = 1000;
    r.celestialLightType = 1;
    r.caustics = true;
    r.causticsPrecision = 4;
    r.toonRendering = true;
    r.outlineColor = packRgb(3, 4, 5);
    r.depthLineStartThreshold = 12.0f;
    r.normalLineIndicate = true;

    const std::string first = root.file("first.xml");
    const std::string defaults = root.file("defaults.xml");
    const std::string second = root.file("second.xml");
    // The order of these five steps matters. The first file is written before the reset, the
    // defaults file between the reset and the read while no option is changed yet, and the second
    // file only after the read has brought the options back.
    ASSERT_TRUE(app.writeSettingsXml(first));
    app.resetSettings();
    ASSERT_TRUE(app.writeSettingsXml(defaults));
    ASSERT_TRUE(app.readSettingsXml(first));
    ASSERT_TRUE(app.writeSettingsXml(second));

    // Splits at line feeds and keeps what follows the last one as a line of its own. A text that
    // ends in a line feed therefore gives a final empty entry, and an empty text gives one empty
    // entry, so the result has at least one element.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::string line;
        for (const char c : text) {
            if (c == '\n') {
                out.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        out.push_back(line);
        return out;
    };
    const std::vector<std::string> written = lines(readText(first));
    const std::vector<std::string> rewritten = lines(readText(second));
    const std::vector<std::string> reset = lines(readText(defaults));
    // This has to stop the test on failure: the loop below uses the size of the first list to
    // index the second.
    ASSERT_EQ(written.size(), rewritten.size());
    for (std::size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(rewritten[i], written[i]) << "line " << i + 1;
    // The options were away from their defaults.
    int differing = 0;
    // The defaults file may have another number of lines, so only the common length is compared.
    for (std::size_t i = 0; i < std::min(written.size(), reset.size()); ++i)
        differing += written[i] != reset[i] ? 1 : 0;
    // Guards against a pass that proves nothing. If the options above had not reached the first
    // file, the two files could agree simply because both hold defaults.
    EXPECT_GT(differing, 50);
}

TEST_F(SettingsFileTest, WrittenFileHasTheRootVersionAndSectionsInOrder) {
    const std::string path = root.file("settings.xml");
    ASSERT_TRUE(app.writeSettingsXml(path));
    const std::string text = readText(path);
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test. A byte order mark or blank before the declaration would fail it.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>", 0), 0u) << text.substr(0, 60);

    QxXmlDocument xml;
    ASSERT_TRUE(xml.load(path));
    const QxXmlElement rootElement = xml.root();
    EXPECT_EQ(rootElement.name(), "KalvenModeller");
    // Walking by first child and next sibling checks the position too; looking the elements up by
    // name would accept them in any order.
    const QxXmlElement version = rootElement.firstChildElement();
    EXPECT_EQ(version.name(), "Version");
    EXPECT_EQ(version.attribute("Major"), "2");
    EXPECT_EQ(version.attribute("Minor"), "8");
    const QxXmlElement state = version.nextSiblingElement();
    EXPECT_EQ(state.name(), "ApplicationState");
    std::vector<std::string> sections;
    for (QxXmlElement e = state.firstChildElement(); e; e = e.nextSiblingElement())
        sections.push_back(e.name());
    // Comparing whole lists catches a missing, an extra and a misplaced section alike.
    const std::vector<std::string> expected = {"SaveState", "FileIO", "DrawingSetting",
                                               "EditSetting", "RenderingSetting"};
    EXPECT_EQ(sections, expected);
    // The IGES group goes out as "IGS" with "Unit".
    EXPECT_TRUE(state.child("FileIO").child("IGS").child("Output").child("Unit"));
    EXPECT_FALSE(state.child("FileIO").child("IGES"));
}

TEST_F(SettingsFileTest, AnyRootIsSearchedAndKalvenModellerMatchesInAnyCase) {
    const struct {
        const char* text;
        bool wireFrame;
    } cases[] = {
        {"<Other><DrawingSetting><WireFrame>true</WireFrame></DrawingSetting></Other>", true},
        {"<kalvenMODELLER><ApplicationState><DrawingSetting><WireFrame>true</WireFrame>"
         "</DrawingSetting></ApplicationState></kalvenMODELLER>",
         true},
        // The program's root without ApplicationState holds nothing to read.
        {"<KalvenModeller><DrawingSetting><WireFrame>true</WireFrame></DrawingSetting>"
         "</KalvenModeller>",
         false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, since the first two leave it on and the last expects it to be
        // off.
        manager->setWireFrameDrawing(false);
        // The read succeeds in the third case too: a well-formed file counts as read even when
        // none of its keys is applied.
        EXPECT_TRUE(readFile(c.text)) << c.text;
        EXPECT_EQ(mainEngine().isSinglePass(), c.wireFrame) << c.text;
        EXPECT_EQ(manager->drawingLockCount(), 0);
    }
}

// The reader holds the drawing lock while it applies the keys; with the
// views drawing on their own threads it neither deadlocks nor leaves the
// lock taken.
TEST_F(SettingsFileTest, ReadingWhileViewsDrawOnTheirThreadsReleasesTheLock) {
    const std::string path = root.file("settings.xml");
    manager->setDrawAllAtOnce(false);
    manager->setWireFrameDrawing(true);
    mainView().setPerspective(true, 50.0);
    ASSERT_TRUE(app.writeSettingsXml(path));
    // Both options are turned the other way after the write, so the checks below can pass only if
    // the read applied them while drawing was under way.
    manager->setWireFrameDrawing(false);
    mainView().setPerspective(false, 20.0);

    // The redraw is requested right before the read to give the drawing threads a chance to be
    // busy when the reader takes the lock.
    manager->redraw(false);
    ASSERT_TRUE(app.readSettingsXml(path));
    EXPECT_EQ(manager->drawingLockCount(), 0);
    EXPECT_TRUE(mainEngine().isSinglePass());
    EXPECT_TRUE(mainView().camera().perspective);
    // Drawing is allowed to finish before the test returns and the fixture takes the views down.
    manager->waitForDrawingIdle();
    settle();
}

TEST_F(SettingsFileTest, UnreadableFilesChangeNothing) {
    // One view option, one document option and one exchange option are moved off their defaults,
    // so a reader that reset things before it had parsed the file would be noticed.
    manager->setWireFrameDrawing(true);
    document->savePreview = false;
    document->exchangeOptions.dxf.inputArcType = 1;
    // The text breaks off inside a section the reader knows. The file is refused as a whole and
    // not applied up to the break.
    EXPECT_FALSE(readFile("<KalvenModeller><ApplicationState><SaveState>"));
    EXPECT_FALSE(readFile("not xml at all"));
    EXPECT_FALSE(readFile(""));
    EXPECT_FALSE(app.readSettingsXml(root.file("missing.xml")));
    EXPECT_TRUE(mainEngine().isSinglePass());
    EXPECT_FALSE(document->savePreview);
    EXPECT_EQ(document->exchangeOptions.dxf.inputArcType, 1);
    EXPECT_EQ(manager->drawingLockCount(), 0);
}

TEST_F(SettingsFileTest, OnlyTheFourLayoutCodesAreApplied) {
    const struct {
        const char* mode;
        int layout;
    } cases[] = {{"4", 4}, {"2", 2}, {"7", 1}, {"0", 1}, {"-1", 1}, {"abc", 1}, {"3", 3}};
    for (const auto& c : cases) {
        // Starting from 1 means that a result of 1 shows the code was ignored: "7", "0", "-1" and
        // "abc" leave the layout alone, while "2", "3" and "4" change it.
        manager->setViewLayout(1);
        ASSERT_TRUE(readFile(std::string("<S><DrawingSetting><ViewMode>") + c.mode +
                             "</ViewMode></DrawingSetting></S>"));
        EXPECT_EQ(manager->getViewLayout(), c.layout) << c.mode;
        EXPECT_NE(manager->getMainView(), nullptr);
    }
}

TEST_F(SettingsFileTest, PreReadTurnsMultiSampleOnOnlyWithSaveStateAndExactTrue) {
    const struct {
        const char* text;
        bool on;
    } cases[] = {
        {"<KalvenModeller><ApplicationState><SaveState/><DrawingSetting><MultiSample>true"
         "</MultiSample></DrawingSetting></ApplicationState></KalvenModeller>",
         true},
        {"<KalvenModeller><ApplicationState><DrawingSetting><MultiSample>true"
         "</MultiSample></DrawingSetting></ApplicationState></KalvenModeller>",
         false},
        {"<KalvenModeller><ApplicationState><SaveState/><DrawingSetting><MultiSample>TRUE"
         "</MultiSample></DrawingSetting></ApplicationState></KalvenModeller>",
         false},
        {"<Other><SaveState/><DrawingSetting><MultiSample>true</MultiSample>"
         "</DrawingSetting></Other>",
         true},
        {"<KalvenModeller><ApplicationState><SaveState/></ApplicationState></KalvenModeller>",
         false},
        {"broken <", false},
    };
    const std::string path = root.file("pre.xml");
    for (const auto& c : cases) {
        // Each case overwrites the same file, so nothing of the case before is left in it.
        settingsFileWriteText(path, c.text);
        // An empty SaveState element is enough, but without one the switch stays off even if
        // MultiSample says true. "TRUE" is off as well, because the text is compared with its
        // case.
        EXPECT_EQ(preReadMultiSample(path), c.on) << c.text;
    }
    EXPECT_FALSE(preReadMultiSample(root.file("missing.xml")));

    // A file the program wrote with multisampling on turns it on.
    app.options().multiSample = true;
    ASSERT_TRUE(app.writeSettingsXml(path));
    EXPECT_TRUE(preReadMultiSample(path));
}

TEST_F(SettingsFileTest, StandardFileLivesInTheConfigFolder) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Must stop the test here, as building a string from a null pointer below is undefined.
    ASSERT_NE(config, nullptr);
    const std::string path = settingsFilePath();
    EXPECT_EQ(path, std::string(config) + "/KalvenModeller/KalvenModeller.xml");
    // Removes what an earlier run or test may have left; a file that is not there is no error for
    // this call.
    std::filesystem::remove(path);
    EXPECT_FALSE(settingsFileExists());

    manager->setWireFrameDrawing(true);
    ASSERT_TRUE(app.saveSettings());
    EXPECT_TRUE(settingsFileExists());

    // Start-up reads the standard file over the reset options.
    manager->setWireFrameDrawing(false);
    // Wire frame was turned off after the save, so finding it on again shows that the standard
    // file was read.
    app.loadStartupSettings();
    EXPECT_TRUE(mainEngine().isSinglePass());
    EXPECT_EQ(manager->drawingLockCount(), 0);
    std::filesystem::remove(path);
}

TEST_F(SettingsFileTest, FailedWriteReturnsFalseAndKeepsTheOldFile) {
    const std::string folder = root.file("locked");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/settings.xml";
    // A good write first, so there is old content that the failing write could damage.
    ASSERT_TRUE(app.writeSettingsXml(path));
    const std::string before = readText(path);

    std::string target = path;
    if (::geteuid() == 0) {
        // The superuser writes into any folder: a path below a regular file
        // cannot be written by anyone.
        target = path + "/x.xml";
    } else {
        // Mode 0555 takes away write permission on the folder only. Overwriting the existing file
        // in place would still be allowed, while creating or renaming an entry is not, so the
        // failure expected below depends on the writer going through a new file in the folder.
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }
    // Flips an option so that a write that did go through would change the content and fail the
    // comparison below.
    manager->setWireFrameDrawing(!mainEngine().isSinglePass());
    // Must not be an ASSERT: that would return before the next line gives the folder its write
    // permission back, and the folder could then not be emptied by an ordinary user.
    EXPECT_FALSE(app.writeSettingsXml(target));
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(readText(path), before);
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++entries;
    // The one entry is settings.xml itself.
    EXPECT_EQ(entries, 1);
}

} // namespace
