// Reading rules of the display and exchange-file options: the background's
// scaling, perspective only in the free view, the metaball surface, the
// case rules of text-bools and the clamps of the exchange options.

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

#include <fstream>
#include <string>

namespace {

// 180 / pi: the camera holds its angle in radians, while the settings file and the cases below
// give degrees.
constexpr double radiansToDegrees = 57.2957795130823;

// Reading takes the long way, through a whole settings file, so the section is tested as part of a
// file read. Writing calls the section writer directly on a tree in memory.
class SettingsDrawingTest : public SettingsFileFixture {
protected:
    // Reads a settings file holding `drawing` as its DrawingSetting section.
    void readDrawing(const std::string& drawing) {
        readState("<DrawingSetting>" + drawing + "</DrawingSetting>");
    }
    // ASSERT_TRUE needs a void function, and a failure leaves just this helper: the calling test
    // still runs its remaining checks, against settings that were not read.
    void readState(const std::string& state) {
        ASSERT_TRUE(readFile("<KalvenModeller><ApplicationState>" + state +
                             "</ApplicationState></KalvenModeller>"));
    }
    std::string writtenDrawing() {
        QxXmlDocument xml;
        QxXmlElement state = xml.createRoot("S");
        writeDrawingSettings(state, QxSettingsTargets{app.options(), *document, *manager, &app});
        return xml.toString();
    }
};

TEST_F(SettingsDrawingTest, BackgroundIsWrittenTimes256AndReadDividedBy255) {
    // 0.5 * 256 gives 128 exactly; 0.999 * 256 is 255.74 and is cut to 255, not rounded up to 256.
    manager->setBackgroundColor(0.5f, 0.999f, 0.0f);
    const std::string text = writtenDrawing();
    EXPECT_NE(text.find("<Color red=\"128\" green=\"255\" blue=\"0\" />"), std::string::npos)
        << text;

    // Division by 255 turns 128 into 0.50196, so a colour does not come back exactly as it was
    // set. 300 is not clamped but wraps to 300 - 256 = 44, and the missing blue reads as 0.
    readDrawing("<Background><Color red=\"128\" green=\"300\" /></Background>");
    const float* colour = mainEngine().getClearColour();
    EXPECT_NEAR(colour[0], 0.50196, 1e-5);
    EXPECT_FLOAT_EQ(colour[1], 44.0f / 255.0f);
    EXPECT_FLOAT_EQ(colour[2], 0.0f);
}

TEST_F(SettingsDrawingTest, PerspectiveAppliesOnlyToTheFreeView) {
    // A missing angle falls back to 30 and 100 is cut to 80. The switch needs exactly "true":
    // "True" leaves perspective off, yet the angle 12.5 beside it is still taken.
    const struct {
        int layout; // 1: the free view is the main view; 2: the top view is
        const char* element;
        bool perspective;
        double angle;
    } cases[] = {
        {1, "<Perspective valid=\"true\"><Angle>45</Angle></Perspective>", true, 45.0},
        {1, "<Perspective valid=\"true\"/>", true, 30.0},
        {1, "<Perspective><Angle>100</Angle></Perspective>", false, 80.0},
        {1, "<Perspective valid=\"True\"><Angle>12.5</Angle></Perspective>", false, 12.5},
    };
    for (const auto& c : cases) {
        manager->setViewLayout(c.layout);
        // Starts from the opposite switch and from an angle that no case expects, so a read that
        // changed nothing would fail.
        mainView().setPerspective(!c.perspective, 20.0);
        readDrawing(c.element);
        EXPECT_EQ(mainView().camera().perspective, c.perspective) << c.element;
        EXPECT_NEAR(mainView().camera().perspectiveAngle * radiansToDegrees, c.angle, 1e-9)
            << c.element;
    }

    // A main view of another type keeps its camera.
    manager->setViewLayout(2);
    // Type 6 is the free view. If the main view were still of that type, the read below would
    // rightly change its camera and the test would prove nothing.
    ASSERT_NE(mainView().viewType, 6);
    const bool before = mainView().camera().perspective;
    const double angleBefore = mainView().camera().perspectiveAngle;
    readDrawing(
        "<Perspective valid=\"true\"><Angle>45</Angle></Perspective><ViewMode>2</ViewMode>");
    EXPECT_EQ(mainView().camera().perspective, before);
    // Compared exactly, without a tolerance: the angle must be left alone, not converted to
    // degrees and back.
    EXPECT_EQ(mainView().camera().perspectiveAngle, angleBefore);
}

TEST_F(SettingsDrawingTest, ImplicitSurfaceRules) {
    // An empty show keeps the switch as it was, but "TRUE" turns it off because case counts here.
    // The voxel size falls back to 3 when its element is missing; 0, -4 and the unreadable "abc"
    // all end at the lower limit 0.001.
    const struct {
        const char* element;
        bool showBefore;
        bool show;
        float voxelSize;
    } cases[] = {
        {"<ImplicitSurface show=\"false\"/>", true, false, 3.0f},
        {"<ImplicitSurface show=\"\"><VoxelSize>0</VoxelSize></ImplicitSurface>", true, true,
         0.001f},
        {"<ImplicitSurface><VoxelSize>-4</VoxelSize></ImplicitSurface>", false, false, 0.001f},
        {"<ImplicitSurface show=\"true\"><VoxelSize>1.5</VoxelSize></ImplicitSurface>", false, true,
         1.5f},
        {"<ImplicitSurface show=\"TRUE\"><VoxelSize>abc</VoxelSize></ImplicitSurface>", true, false,
         0.001f},
    };
    for (const auto& c : cases) {
        manager->showMetaSurface = c.showBefore;
        // 7 is not among the expected sizes, so each result must come from the read.
        document->setMetaballVoxelSize(7.0f);
        readDrawing(c.element);
        EXPECT_EQ(manager->showMetaSurface, c.show) << c.element;
        EXPECT_FLOAT_EQ(document->getMetaballVoxelSize(), c.voxelSize) << c.element;
    }
    // Without the element the voxel size stays.
    document->setMetaballVoxelSize(7.0f);
    readDrawing("<WireFrame>false</WireFrame>");
    EXPECT_FLOAT_EQ(document->getMetaballVoxelSize(), 7.0f);
}

TEST_F(SettingsDrawingTest, Draw3DCursorMarksTheSceneChangedOnlyWhenItChanges) {
    // The section alone: the redraw after a whole file consumes the flag.
    const auto readSection = [&](const char* value) {
        QxXmlDocument xml;
        QxXmlElement state = xml.createRoot("S");
        state.addChild("DrawingSetting").addChild("Draw3DCursor").setText(value);
        QxSettingsTargets targets{app.options(), *document, *manager, &app};
        int layout = manager->getViewLayout();
        readDrawingSettings(state, targets, layout);
    };
    manager->setDraw3DCursor(true);
    // Clears what the setup may have marked, so that the flag reports on the reads alone.
    document->clearSceneChanged();
    readSection("true");
    EXPECT_TRUE(manager->show3DCursor);
    EXPECT_FALSE(document->isSceneChanged());
    // "yes" is not "true" and so reads as false, which differs from the current state and marks
    // the scene.
    readSection("yes");
    EXPECT_FALSE(manager->show3DCursor);
    EXPECT_TRUE(document->isSceneChanged());
}

TEST_F(SettingsDrawingTest, TextBoolsIgnoreCaseOnlyUnderFileIo) {
    document->exchangeOptions.stl.inputTopYtoZ = false;
    // Wire frame starts on, so that reading "TRUE" as false has a visible effect: the engine
    // leaves its single pass. The same word under FileIo counts as true.
    manager->setWireFrameDrawing(true);
    readState("<FileIO><STL><Input><TopYtoZ>TRUE</TopYtoZ></Input></STL></FileIO>"
              "<DrawingSetting><WireFrame>TRUE</WireFrame></DrawingSetting>");
    EXPECT_TRUE(document->exchangeOptions.stl.inputTopYtoZ);
    EXPECT_FALSE(mainEngine().isSinglePass());
}

TEST_F(SettingsDrawingTest, PreviewSwitchIsOffWhenItsAttributeIsMissing) {
    const struct {
        const char* state;
        bool savePreview;
    } cases[] = {
        {"<SaveState><Preview save=\"true\"/></SaveState>", true},
        {"<SaveState><Preview/></SaveState>", false},
        {"<SaveState><Preview save=\"TRUE\"/></SaveState>", false},
        {"<SaveState/>", true}, // no Preview element: unchanged
    };
    for (const auto& c : cases) {
        // Set again for each case, since two of the cases switch it off and the last one expects
        // it untouched.
        document->savePreview = true;
        readState(c.state);
        EXPECT_EQ(document->savePreview, c.savePreview) << c.state;
    }
}

TEST_F(SettingsDrawingTest, ExchangeOptionsAreClampedAndIgesIsReadFromIges) {
    // Arc type is held to 0..1, the angle to 0.1..180 and the unit to 0..2. In the last case "
    // 22.5deg" reads as 22.5, the leading blank and the trailing letters being ignored, and the
    // unit stays 1 because an IGS element is not looked at.
    const struct {
        const char* fileIo;
        int arcType;
        double arcAngle;
        int igesUnit;
    } cases[] = {
        {"<DXF><Input><ArcType>7</ArcType><ArcSegmentationAngle>0</ArcSegmentationAngle>"
         "</Input></DXF><IGES><Output><UnitType>5</UnitType></Output></IGES>",
         1, 0.1, 2},
        {"<DXF><Input><ArcType>-3</ArcType><ArcSegmentationAngle>500</ArcSegmentationAngle>"
         "</Input></DXF><IGES><Output><UnitType>-1</UnitType></Output></IGES>",
         0, 180.0, 0},
        {"<DXF><Input><ArcSegmentationAngle> 22.5deg</ArcSegmentationAngle></Input></DXF>"
         "<IGS><Output><Unit>2</Unit></Output></IGS>",
         1, 22.5, 1},
    };
    for (const auto& c : cases) {
        QxExchangeOptions& x = document->exchangeOptions;
        // The last case relies on these values: with no ArcType and no IGES element, type and unit
        // must still be 1.
        x.dxf.inputArcType = 1;
        x.dxf.inputArcSegmentationAngle = 10.0;
        x.iges.outputUnit = 1;
        readState(std::string("<FileIO>") + c.fileIo + "</FileIO>");
        EXPECT_EQ(x.dxf.inputArcType, c.arcType) << c.fileIo;
        EXPECT_DOUBLE_EQ(x.dxf.inputArcSegmentationAngle, c.arcAngle) << c.fileIo;
        EXPECT_EQ(x.iges.outputUnit, c.igesUnit) << c.fileIo;
    }

    QxExchangeOptions& x = document->exchangeOptions;
    // Everything is switched off first, so the three true results below come from the file.
    x.iges = {false, false, 0, false};
    readState("<FileIO><IGES><Input><TopYtoZ>True</TopYtoZ></Input><Output><TopZtoY>true"
              "</TopZtoY><WriteSDivSurfaceByLattice>true</WriteSDivSurfaceByLattice></Output>"
              "</IGES></FileIO>");
    EXPECT_TRUE(x.iges.inputTopYtoZ);
    EXPECT_TRUE(x.iges.outputTopZtoY);
    EXPECT_TRUE(x.iges.outputSDivSurfaceByLattice);
}

TEST_F(SettingsDrawingTest, MainViewSwitchesAreStoredInTheMainView) {
    // Both start false, the opposite of what the file asks for.
    mainView().showRenderFrame = false;
    mainView().eyeFixed = false;
    readDrawing("<DrawRenderingRect>true</DrawRenderingRect>"
                "<FixCurrentEyePosition>true</FixCurrentEyePosition>"
                "<DrawCoordSystem>false</DrawCoordSystem><MultiSample>true</MultiSample>");
    EXPECT_TRUE(mainView().showRenderFrame);
    EXPECT_TRUE(mainView().eyeFixed);
    EXPECT_FALSE(manager->showAxes);
    // The file says true for MultiSample, yet the option is off after the read.
    EXPECT_FALSE(app.options().multiSample);
}

} // namespace
