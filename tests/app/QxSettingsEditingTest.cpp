// The "EditSetting" section of the settings file: what the writer emits
// comes back through the reader, the reader's ranges and fallbacks, the
// values applied without the section, and the placement-reference order.
#include "app/CMy3DViewApp.h"
#include "app/QxSettingsSections.h"
#include "document/QxXmlDocument.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/view/view_manager_test_host.h"
#include "view/QxGLViewEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class SettingsEditingTest : public ViewManagerFixture {
public:
    // The initializer saves the switch before a manager exists. It is reached through free
    // functions rather than through the fixture, so a changed value would outlast the test if the
    // destructor did not put it back.
    SettingsEditingTest() : savedUpdateAfterMoving_(isDrawFigureUpdateAfterMoving()) {
        createManager(640, 480);
        // Borrowed from the manager, which has to outlive each use of this pointer.
        main = manager->getMainView();
        container = xml.createRoot("KalvenModeller").addChild("ApplicationState");
    }
    ~SettingsEditingTest() override { setDrawFigureUpdateAfterMoving(savedUpdateAfterMoving_); }

    QxSettingsTargets targets() {
        // The application pointer is null here, so reads through this helper must work without an
        // application. The auto-save test at the end builds its own targets to supply one.
        return QxSettingsTargets{getApplicationOptions(), *document, *manager, nullptr};
    }
    void write(QxXmlElement into) {
        const QxSettingsTargets t = targets();
        writeEditSettings(into, t);
    }
    void read(QxXmlElement from) {
        QxSettingsTargets t = targets();
        readEditSettings(from, t);
    }
    // The section of `container` (made on first use) for hand-written cases.
    QxXmlElement edit() {
        // A missing child comes back as an element that tests false, so repeated calls share one
        // section instead of adding a second.
        if (!container.child("EditSetting"))
            container.addChild("EditSetting");
        return container.child("EditSetting");
    }
    // Static, so that the case builders below can call it as A::add without capturing the fixture.
    // A null text leaves the element without text, while "" sets an empty one.
    static QxXmlElement add(QxXmlElement parent, const char* name, const char* text = nullptr) {
        QxXmlElement element = parent.addChild(name);
        if (text != nullptr)
            element.setText(text);
        return element;
    }
    // The section as the writer emits it now.
    std::string written() {
        // A fresh document for each call leaves container alone and lets two states be compared as
        // text.
        QxXmlDocument other;
        QxXmlElement into = other.createRoot("KalvenModeller").addChild("ApplicationState");
        write(into);
        return other.toString();
    }
    QxGLViewEngine& mainEngine() { return *main->engine; }

    QxXmlDocument xml;
    QxXmlElement container;
    Qx3DView* main = nullptr;

private:
    bool savedUpdateAfterMoving_;
};

// Every value the section carries, away from its default.
void setOffDefaults(Qx3DViewManager& manager, Qx3DView& main, CMy3DViewDoc& document) {
    main.moveRestriction = 3;
    main.specifiedDirection = Qx3DPoint(1, -2, 3);
    // The fractions are deliberate: 2.7 and -1.5 show whether coordinates are truncated, rounded
    // or floored when they come back.
    main.specifiedAxis = Qx3DSegment(Qx3DPoint(2.7, -1.5, 0), Qx3DPoint(4, 5, 6));
    main.specifiedPoint = Qx3DPoint(2.7, -1.5, 0);
    main.rotationRestriction = 4;
    main.specifiedRotationAxis = Qx3DPoint(0, 1, 0);
    main.planeParallelToScreen = true;
    // Steps, grid and placement are kept per view, so every editing view gets them, unlike the
    // restrictions above, which are set on the main view alone.
    for (Qx3DView* view : manager.getEditingViews()) {
        view->moveStepInverted = true;
        view->moveStep = 2.5;
        view->rotationStepInverted = true;
        view->rotationStep = 7.5;
        view->setPositionByCursor(true, 2);
        view->setGrid(2.5, 40);
    }
    // About Z 10.7, about Y -30.6, the light turning with the view.
    manager.setEditLight(10.7f, -30.6f, true);
    manager.setDrawAllAtOnce(false);
    manager.setDrawingNumberAtOnce(500);
    manager.setControlPointSize(11);
    manager.setSelectionColor(packRgb(1, 2, 3));
    manager.setControlPointColor(packRgb(4, 5, 6));
    manager.setFigureFrameColor(packRgb(7, 8, 9));
    // The call takes normal colour, selected colour and size together. The first and last are
    // passed back as the engine has them, so just the selected colour changes; this has to follow
    // the size and colour setters above to carry their new values.
    for (Qx3DView* view : manager.getEditingViews())
        view->engine->setControlPointColours(view->engine->getControlPointColor(),
                                             packRgb(10, 11, 12),
                                             view->engine->getControlPointSize());
    main.renderFrameColour = packRgb(13, 14, 15);

    QxApplicationOptions& options = getApplicationOptions();
    options.pointSize = 7;
    options.pointRect = true;
    options.arcDivAngle = 25;
    options.controlPointCube = true;
    options.controlPointThisSide = true;
    options.jointThisSide = false;
    // Has its own setter instead of being assigned as a member of the options.
    setDrawFigureUpdateAfterMoving(true);
    options.initialCursorCenter[0] = 1;
    options.initialCursorCenter[1] = 2;
    options.initialCursorCenter[2] = 3;
    options.initialCursorSize[0] = 4;
    options.initialCursorSize[1] = 5;
    options.initialCursorSize[2] = 6;
    options.drawingAreaMinimal[0] = -5;
    options.drawingAreaMaximal[2] = 30;
    options.axisColorX = packRgb(16, 17, 18);
    options.axisColorY = packRgb(19, 20, 21);
    options.axisColorZ = packRgb(22, 23, 24);
    options.jointColor = packRgb(25, 26, 27);
    options.controlPointAnimationColor = packRgb(28, 29, 30);
    options.drawingPlaneColor = packRgb(31, 32, 33);
    options.autoSaveEnabled = false;
    options.autoSaveInterval = 7;
    options.autoSaveFileNumber = 3;
    options.commandHistoryInfinite = false;
    options.commandHistoryMaxNumber = 33;
    // The document's undo history has its own copy of the limits. Assigning the two options above
    // does not reach it until this call, so it has to come after them.
    document.applyHistorySettings();
    manager.setMaxCameraWindows(3);
    manager.eyeRotationMode = 2;
    options.exchangeRightAndMiddleButton = true;
    options.reverseWheelZoom = true;
    options.transparentWindow = true;
    options.rotateFiguresByRightDragWhileMoving = true;
}

// Other values for everything setOffDefaults touched.
void scramble(Qx3DViewManager& manager, Qx3DView& main) {
    // Each value differs from its counterpart in setOffDefaults, so a setting that the reader
    // skips keeps a wrong value and shows up in the checks.
    main.moveRestriction = 16;
    main.specifiedDirection = Qx3DPoint(9, 9, 9);
    main.specifiedAxis = Qx3DSegment(Qx3DPoint(9, 9, 9), Qx3DPoint(8, 8, 8));
    main.specifiedPoint = Qx3DPoint(9, 9, 9);
    main.rotationRestriction = 15;
    main.specifiedRotationAxis = Qx3DPoint(9, 9, 9);
    main.planeParallelToScreen = false;
    for (Qx3DView* view : manager.getEditingViews()) {
        view->moveStepInverted = false;
        view->moveStep = 99;
        view->rotationStepInverted = false;
        view->rotationStep = 99;
        // Figure and plane are switched on here, where setOffDefaults had chosen the cursor. The
        // reader then has to turn two references off as well as one on, and bring the mode back
        // from 5 to 2.
        view->setPositionByFigure(true, 5);
        view->setPositionByDrawingPlane(true, 5);
        view->setGrid(9, 9);
    }
    manager.setEditLight(0.0f, -45.0f, false);
    manager.setDrawAllAtOnce(true);
    manager.setDrawingNumberAtOnce(9);
    manager.setControlPointSize(3);
    manager.setSelectionColor(0);
    manager.setControlPointColor(0);
    manager.setFigureFrameColor(0);
    manager.resetSelectedControlPointColor();
    main.renderFrameColour = 0;
    const QxApplicationOptions defaults;
    QxApplicationOptions& options = getApplicationOptions();
    // Assigns through the reference, so the shared options object itself goes back to its
    // defaults, and whoever reads it next sees them.
    options = defaults;
    // The assignment above is not relied on for this switch, which is set through its own
    // function.
    setDrawFigureUpdateAfterMoving(false);
    manager.setMaxCameraWindows(9);
    manager.eyeRotationMode = 9;
}

TEST_F(SettingsEditingTest, WrittenValuesComeBackThroughTheReader) {
    setOffDefaults(*manager, *main, *document);
    write(container);
    // Without this step the values would still be in place from setOffDefaults, and a reader that
    // did nothing would pass.
    scramble(*manager, *main);
    read(container);

    // Vectors come back truncated toward zero.
    EXPECT_EQ(main->specifiedPoint, Qx3DPoint(2, -1, 0));
    EXPECT_EQ(main->specifiedAxis.getStart(), Qx3DPoint(2, -1, 0));
    EXPECT_EQ(main->specifiedAxis.getEnd(), Qx3DPoint(4, 5, 6));
    EXPECT_EQ(main->specifiedDirection, Qx3DPoint(1, -2, 3));
    // The editing-light angles too: about Z first, about Y second.
    EXPECT_DOUBLE_EQ(main->editLightAngle1, 10.0);
    // -30.6 is cut to -30 and, above, 10.7 to 10. The file stores the angles as rotateZ and
    // rotateY, which end up in editLightAngle1 and editLightAngle2 in that order.
    EXPECT_DOUBLE_EQ(main->editLightAngle2, -30.0);
    EXPECT_TRUE(mainEngine().isHeadlight());
    // The headlight state lives in two places, the engine and the manager, and the reader has to
    // set both.
    EXPECT_TRUE(manager->editHeadlight);
    for (Qx3DView* view : manager->getEditingViews()) {
        EXPECT_TRUE(view->moveStepInverted);
        EXPECT_DOUBLE_EQ(view->moveStep, 2.5);
        EXPECT_TRUE(view->rotationStepInverted);
        EXPECT_DOUBLE_EQ(view->rotationStep, 7.5);
        EXPECT_TRUE(view->snapOn3DCursor);
        // Both were on after scramble; choosing the cursor is what turns them off.
        EXPECT_FALSE(view->snapOnFigures);
        EXPECT_FALSE(view->snapOnPlane);
        EXPECT_EQ(view->cursorSnapMode, 2);
        EXPECT_DOUBLE_EQ(view->getGridSpacing(), 2.5);
        EXPECT_EQ(view->getGridLineCount(), 40);
        EXPECT_EQ(view->engine->getDrawingNumberAtOnce(), 500);
        EXPECT_FLOAT_EQ(view->engine->getControlPointSize(), 11.0f);
        EXPECT_EQ(view->engine->getSelectedControlPointColor(), packRgb(10, 11, 12));
    }
    EXPECT_FALSE(manager->drawAllAtOnce);
    EXPECT_EQ(manager->maxCameraWindows, 3);
    EXPECT_FALSE(document->undoHistory().isUnlimited());
    // Asks the undo history and not the options, so it also proves that the reader passed the
    // limits on to the document.
    EXPECT_EQ(document->undoHistory().maximumLength(), 33);
    EXPECT_TRUE(isDrawFigureUpdateAfterMoving());
    double centre[3];
    double angles[3];
    double size[3];
    // Reads the manager's live cursor: the initial centre and size in the file must move it at
    // once, not just be stored in the options.
    manager->get3DCursor(centre, angles, size);
    EXPECT_DOUBLE_EQ(centre[2], 3.0);
    EXPECT_DOUBLE_EQ(size[1], 5.0);

    // Everything else: the section written again is the same text.
    QxXmlDocument first;
    write(first.createRoot("KalvenModeller").addChild("ApplicationState"));
    EXPECT_EQ(written(), first.toString());
    scramble(*manager, *main);
    EXPECT_NE(written(), first.toString());
}

TEST_F(SettingsEditingTest, WriterFollowsTheFileOrder) {
    write(container);
    std::vector<std::string> names;
    // Collects the names in document order, so a missing, an extra or a misplaced element makes
    // the comparison fail.
    for (QxXmlElement e = container.child("EditSetting").firstChildElement(); e;
         e = e.nextSiblingElement())
        names.push_back(e.name());
    const std::vector<std::string> expected = {
        "MoveDirectionByMouse", "RotateDirectionByMouse", "PositionByMouse", "DrawingPlane",
        "EdittingLight", "DrawAllAtOnce", "Point", "Arc", "ControlPoint", "JointThisSide",
        "DoubleBuffer", "DrawFigureUpdateAfterMoving", "Initial3DData", "ColorSetting",
        "AutoSave", "CommandHistory", "CameraWindow", "Mouse", "TransparentWindow",
        "RotateFiguresByRightDragWhileMoving"};
    // The spellings, "EdittingLight" among them, are part of the file format and must not be
    // corrected. DoubleBuffer is written although the reader ignores it.
    EXPECT_EQ(names, expected);
    const QxXmlElement light = container.child("EditSetting").child("EdittingLight");
    // Angles are written as whole numbers, with no decimal point; these are the ones a new manager
    // starts with.
    EXPECT_EQ(light.child("Direction").attribute("rotateY"), "-45");
    EXPECT_EQ(light.child("Direction").attribute("rotateZ"), "0");
}

// One hand-written section and what the reader makes of it.
struct ReadCase {
    const char* name;
    // Gets an empty EditSetting element and fills it; check runs after the section has been read.
    std::function<void(QxXmlElement edit)> build;
    std::function<void()> check;
};

using A = SettingsEditingTest;

TEST_F(SettingsEditingTest, ReaderRangesAndFallbacks) {
    // A reference to the shared options. The checks capture it, so they see the object as the read
    // left it, even though the loop below assigns new defaults to it before each case.
    QxApplicationOptions& options = getApplicationOptions();
    const std::vector<ReadCase> cases = {
        {"DivAngle 0 reads as 1",
         [](QxXmlElement e) { A::add(A::add(e, "Arc"), "DivAngle", "0"); },
         [&] { EXPECT_EQ(options.arcDivAngle, 1); }},
        {"DivAngle 1000 reads as 180",
         [](QxXmlElement e) { A::add(A::add(e, "Arc"), "DivAngle", "1000"); },
         [&] { EXPECT_EQ(options.arcDivAngle, 180); }},
        {"DivAngle -5 reads as 1",
         [](QxXmlElement e) { A::add(A::add(e, "Arc"), "DivAngle", "-5"); },
         [&] { EXPECT_EQ(options.arcDivAngle, 1); }},
        {"a colour component 300 reads as 44",
         [](QxXmlElement e) {
             // Components wrap at 256 instead of being clamped: 300 - 256 = 44. The arc angle
             // above, by contrast, is held to 1..180.
             QxXmlElement c = A::add(A::add(e, "ColorSetting"), "Joint");
             c.setAttribute("red", "300");
             c.setAttribute("green", "1");
             c.setAttribute("blue", "2");
         },
         [&] { EXPECT_EQ(options.jointColor, packRgb(44, 1, 2)); }},
        {"a missing red in Selection reads as 0",
         [](QxXmlElement e) {
             QxXmlElement c = A::add(A::add(e, "ColorSetting"), "Selection");
             c.setAttribute("green", "100");
             c.setAttribute("blue", "200");
         },
         [this] {
             // The selection colour is held by the engines, so each editing view is asked for its
             // own.
             for (Qx3DView* v : manager->getEditingViews())
                 EXPECT_EQ(v->engine->getSelectionColor(), packRgb(0, 100, 200));
         }},
        {"AutoSave interval 0 and generations -2 read as 1",
         [](QxXmlElement e) {
             QxXmlElement a = A::add(e, "AutoSave");
             A::add(a, "TimeInterval", "0");
             A::add(a, "FileNumber", "-2");
         },
         [&] {
             EXPECT_EQ(options.autoSaveInterval, 1);
             EXPECT_EQ(options.autoSaveFileNumber, 1);
             // Auto-save starts on by default, and a missing valid attribute leaves it so.
             // RestrictLength below treats the same omission as off.
             EXPECT_TRUE(options.autoSaveEnabled); // no valid: unchanged
         }},
        {"RotateEyeDirection -3 reads as 0",
         [](QxXmlElement e) { A::add(A::add(e, "Mouse"), "RotateEyeDirection", "-3"); },
         [this] { EXPECT_EQ(manager->eyeRotationMode, 0); }},
        {"button words: any value but 0 is on",
         [](QxXmlElement e) {
             // These two hold numbers, not the words true and false, so 2 counts as on.
             QxXmlElement m = A::add(e, "Mouse");
             A::add(m, "ExchangeRtoMButton", "2");
             A::add(m, "ReverseWheelZoom", "0");
         },
         [&] {
             EXPECT_TRUE(options.exchangeRightAndMiddleButton);
             EXPECT_FALSE(options.reverseWheelZoom);
         }},
        {"text-bools compare with case",
         [](QxXmlElement e) {
             // Just the exact word "true" switches on; "True" reads as false.
             A::add(e, "TransparentWindow", "True");
             A::add(e, "RotateFiguresByRightDragWhileMoving", "true");
         },
         [&] {
             EXPECT_FALSE(options.transparentWindow);
             EXPECT_TRUE(options.rotateFiguresByRightDragWhileMoving);
         }},
        {"RestrictLength without valid is off, without text keeps the length",
         [](QxXmlElement e) { A::add(A::add(e, "MoveDirectionByMouse"), "RestrictLength"); },
         [this] {
             for (Qx3DView* v : manager->getEditingViews()) {
                 EXPECT_FALSE(v->moveStepInverted);
                 // 4.5 is the starting step set in the loop: an element without text switches the
                 // restriction off but does not reset its length.
                 EXPECT_DOUBLE_EQ(v->moveStep, 4.5);
             }
         }},
        {"RestrictAngle with an empty valid is off, its text is the step",
         [](QxXmlElement e) {
             // Switch and step are read independently, so 22.5 is stored although the empty valid
             // leaves the restriction off.
             QxXmlElement r = A::add(A::add(e, "RotateDirectionByMouse"), "RestrictAngle", "22.5");
             r.setAttribute("valid", "");
         },
         [this] {
             for (Qx3DView* v : manager->getEditingViews()) {
                 EXPECT_FALSE(v->rotationStepInverted);
                 EXPECT_DOUBLE_EQ(v->rotationStep, 22.5);
             }
         }},
        {"a pivot with only a start ends at (0, 0, 1); a direction fills in (0, 0, 1)",
         [](QxXmlElement e) {
             // The missing coordinates have different fallbacks. Those of Start become 0, giving
             // (3, 0, 0), while those of a direction come from (0, 0, 1), so x = 2 gives (2, 0,
             // 1). The absent end point becomes (0, 0, 1) as a whole.
             QxXmlElement move = A::add(e, "MoveDirectionByMouse");
             A::add(A::add(move, "ArroundPivot"), "Start").setAttribute("x", "3");
             A::add(move, "IndicateDirection").setAttribute("x", "2");
         },
         [this] {
             EXPECT_EQ(main->specifiedAxis.getStart(), Qx3DPoint(3, 0, 0));
             EXPECT_EQ(main->specifiedAxis.getEnd(), Qx3DPoint(0, 0, 1));
             EXPECT_EQ(main->specifiedDirection, Qx3DPoint(2, 0, 1));
         }},
        {"a negative grid spacing is ignored, the line count kept as read",
         [](QxXmlElement e) {
             QxXmlElement plane = A::add(e, "DrawingPlane");
             A::add(plane, "GridSize", "-3");
             A::add(plane, "GridNumber", "12");
         },
         [this] {
             for (Qx3DView* v : manager->getEditingViews()) {
                 // 6.0 is the spacing set before the case. Rejecting -3 must not also throw away
                 // the valid line count beside it.
                 EXPECT_DOUBLE_EQ(v->getGridSpacing(), 6.0);
                 EXPECT_EQ(v->getGridLineCount(), 12);
             }
         }},
        {"a light direction without angles is rotateY -45, rotateZ 0",
         [](QxXmlElement e) { A::add(A::add(e, "EdittingLight"), "Direction"); },
         [this] {
             // Angle 1 is the turn about Z and angle 2 the turn about Y, so the fallback of -45
             // belongs to the second.
             EXPECT_DOUBLE_EQ(main->editLightAngle1, 0.0);
             EXPECT_DOUBLE_EQ(main->editLightAngle2, -45.0);
         }},
        {"drawers at once below 1 are ignored; an empty valid keeps the switch",
         [](QxXmlElement e) {
             QxXmlElement d = A::add(e, "DrawAllAtOnce");
             d.setAttribute("valid", "");
             A::add(d, "DrawingNumberAtOnce", "0");
         },
         [this] {
             EXPECT_FALSE(manager->drawAllAtOnce);
             // 0 is dropped and the starting 77 kept, whereas the auto-save numbers above are
             // raised to 1.
             EXPECT_EQ(main->engine->getDrawingNumberAtOnce(), 77);
         }},
        {"DoubleBuffer is not read",
         [](QxXmlElement e) { A::add(e, "DoubleBuffer", "false"); },
         [&] { EXPECT_TRUE(options.doubleBuffer); }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same starting point for every case.
        options = QxApplicationOptions();
        // These starting values matter to the cases: the switches are on so that "off" is visible,
        // and 4.5, 6.0, 30 and, below, 77 are what an ignored value has to leave behind.
        for (Qx3DView* v : manager->getEditingViews()) {
            v->moveStep = 4.5;
            v->moveStepInverted = true;
            v->rotationStepInverted = true;
            v->setGrid(6.0, 30);
        }
        manager->setDrawAllAtOnce(false);
        manager->setDrawingNumberAtOnce(77);
        manager->eyeRotationMode = 4;
        QxXmlDocument doc;
        QxXmlElement from = doc.createRoot("KalvenModeller").addChild("ApplicationState");
        // A new document for each case keeps elements of an earlier case out of this one.
        c.build(from.addChild("EditSetting"));
        // Takes the parent, not the section: the reader looks up EditSetting itself.
        read(from);
        c.check();
    }
}

TEST_F(SettingsEditingTest, MissingSectionAppliesHistoryAndCameraWindowDefaults) {
    QxApplicationOptions& options = getApplicationOptions();
    options.commandHistoryInfinite = false;
    options.commandHistoryMaxNumber = 3;
    // Brings the limit of 3 into the document's history, so that the checks below can tell that
    // the reader replaced it.
    document->applyHistorySettings();
    manager->setMaxCameraWindows(2);
    options.pointSize = 9;

    // An absent section is not a plain no-op: history goes back to unlimited with 20 steps and the
    // camera windows to 5, while other options such as the point size keep their values.
    read(container); // no EditSetting at all

    EXPECT_TRUE(options.commandHistoryInfinite);
    EXPECT_EQ(options.commandHistoryMaxNumber, 20);
    EXPECT_TRUE(document->undoHistory().isUnlimited());
    EXPECT_EQ(document->undoHistory().maximumLength(), 20);
    EXPECT_EQ(manager->maxCameraWindows, 5);
    EXPECT_EQ(options.pointSize, 9);
}

TEST_F(SettingsEditingTest, HistoryAndCameraWindowLimits) {
    struct Case {
        const char* infinite;   // null: no attribute
        const char* maxHistory; // null: no element
        const char* maxCameras; // null: no element
        bool expectInfinite;
        int expectHistory;
        int expectCameras;
    };
    // Numbers below 1 are raised to 1: "0" and "-4" both give a history of 1. A missing number
    // gives 20 for the history and 5 for the cameras, and an empty camera text also gives 5. For
    // infinite, a missing or empty attribute means true, but "TRUE" means false.
    const Case cases[] = {
        {"false", "0", "0", false, 1, 1},
        {"", "12", "", true, 12, 5},
        {"TRUE", nullptr, "7", false, 20, 7},
        {nullptr, "-4", nullptr, true, 1, 5},
    };
    // No state is reset between the cases. The third expects 20 right after the second has set 12,
    // so a missing number must fall back to the default and not keep the current value.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.maxHistory ? c.maxHistory : "-") + "/" +
                     (c.maxCameras ? c.maxCameras : "-"));
        QxXmlDocument doc;
        QxXmlElement from = doc.createRoot("KalvenModeller").addChild("ApplicationState");
        QxXmlElement e = from.addChild("EditSetting");
        QxXmlElement history = e.addChild("CommandHistory");
        if (c.infinite != nullptr)
            history.setAttribute("infinite", c.infinite);
        if (c.maxHistory != nullptr)
            add(history, "MaxNumber", c.maxHistory);
        // Added even when it stays empty, so these cases cover a missing number inside a section
        // that is there; the test above covers the missing section.
        QxXmlElement cameras = e.addChild("CameraWindow");
        if (c.maxCameras != nullptr)
            add(cameras, "MaxNumber", c.maxCameras);
        read(from);
        EXPECT_EQ(document->undoHistory().isUnlimited(), c.expectInfinite);
        EXPECT_EQ(document->undoHistory().maximumLength(), c.expectHistory);
        EXPECT_EQ(manager->maxCameraWindows, c.expectCameras);
    }
}

TEST_F(SettingsEditingTest, PlacementReferencesApplyInOrder) {
    struct Case {
        const char* name;
        const char* valid[3]; // Figure, DPlane, TDCursor; null: element missing
        bool figure, plane, cursor;
    };
    const Case cases[] = {
        // The cursor, applied last, turns the other two off.
        {"all on", {"true", "true", "true"}, false, false, true},
        // Figure off while the plane is on; plane off with nothing else on
        // brings the figure back; the cursor stays off.
        {"all off", {"false", "", "false"}, true, false, false},
        {"plane only", {"false", "true", "false"}, false, true, false},
        {"only the cursor element", {nullptr, nullptr, "true"}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Qx3DView* v : manager->getEditingViews()) {
            // Starts with figure and plane on and the cursor off, so the last case shows that the
            // cursor element alone can turn the other two off.
            v->setPositionByFigure(true, 0);
            v->setPositionByDrawingPlane(true, 0);
            v->setPositionByCursor(false, 0);
        }
        QxXmlDocument doc;
        QxXmlElement from = doc.createRoot("KalvenModeller").addChild("ApplicationState");
        QxXmlElement position = from.addChild("EditSetting").addChild("PositionByMouse");
        const char* names[3] = {"Figure", "DPlane", "TDCursor"};
        for (int k = 0; k < 3; ++k) {
            if (c.valid[k] == nullptr)
                continue;
            // The text is the snap mode, numbered by position: Figure 1, DPlane 2, TDCursor 3.
            QxXmlElement element = add(position, names[k], std::to_string(k + 1).c_str());
            element.setAttribute("valid", c.valid[k]);
        }
        read(from);
        for (Qx3DView* v : manager->getEditingViews()) {
            EXPECT_EQ(v->snapOnFigures, c.figure);
            EXPECT_EQ(v->snapOnPlane, c.plane);
            EXPECT_EQ(v->snapOn3DCursor, c.cursor);
            // The same for every case, since each has a TDCursor element with the text 3. Its mode
            // is stored even when valid is "false".
            EXPECT_EQ(v->cursorSnapMode, 3);
        }
    }
}

TEST_F(SettingsEditingTest, AutoSaveSwitchGoesThroughTheApplication) {
    CMy3DViewApp app;
    // The fixture keeps ownership of both objects and the application just gets plain pointers. It
    // is a local of this test, so it is gone before the fixture is torn down.
    app.document = document.get();
    app.viewManager = manager.get();
    QxApplicationOptions& options = getApplicationOptions();
    options.autoSaveEnabled = true;
    // A count other than 0, so that the reset is visible.
    app.autoSaveMinuteCount = 7;
    add(edit(), "AutoSave").setAttribute("valid", "false");
    // Unlike targets(), this passes the application, which lets the reader switch auto-save
    // through it.
    QxSettingsTargets t{options, *document, *manager, &app};
    readEditSettings(container, t);
    EXPECT_FALSE(options.autoSaveEnabled);
    // Setting the option alone would have left 7 here; the zero shows that the switch went through
    // the application.
    EXPECT_EQ(app.autoSaveMinuteCount, 0);
}

} // namespace
