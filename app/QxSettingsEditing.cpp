// The settings file's "EditSetting" section: the editing options of the main
// view and of every view, the application's point, arc, control-point and
// initial 3D data, the colours ("ColorSetting") and the auto-save, undo,
// camera-window and mouse options.
#include "app/CMy3DViewApp.h"
#include "app/QxSettingsSections.h"
#include "app/QxSettingsValues.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxFigureServices.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// The settings file holds angles in degrees while std::cos and std::sin take radians;
// readEditLight converts with this factor, so 90 becomes about 1.5708.
constexpr double degreesToRadians = 3.14159265358979323846 / 180.0;

// A real truncated toward zero, as the file's whole numbers are written.
long long truncatedWhole(double value) {
    // NaN and the infinities are caught first, because they have no whole value and std::clamp
    // would let a NaN through to the cast.
    if (!std::isfinite(value))
        return 0;
    const double whole = std::trunc(value);
    constexpr double limit = 9.0e18;
    // The limit lies just inside the range of long long (about 9.22e18), so the cast is defined
    // for every finite input. For example, -45.9 gives -45, 0.8 gives 0 and 1e300 gives
    // 9000000000000000000.
    return static_cast<long long>(std::clamp(whole, -limit, limit));
}

int clampedInt(long long value) {
    // Saturates where a plain cast would lose the high bits: 3000000000 becomes 2147483647. The
    // placement modes and the camera-window count pass through here after being parsed as long
    // long.
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// The vector helpers work on arrays of three doubles, so points pass through this function and
// toPoint. Both must keep the order x, y, z, or a saved point comes back with its components
// swapped.
void toArray(const Qx3DPoint& p, double v[3]) {
    v[0] = p.x;
    v[1] = p.y;
    v[2] = p.z;
}

Qx3DPoint toPoint(const double v[3]) {
    return Qx3DPoint(v[0], v[1], v[2]);
}

void writePoint(QxXmlElement parent, const char* name, const Qx3DPoint& p) {
    double v[3];
    toArray(p, v);
    writeVector(parent, name, v);
}

void writeFloats(QxXmlElement parent, const char* name, const float f[3]) {
    // Widening float to double is exact, so nothing is lost before the values are formatted.
    const double v[3] = {f[0], f[1], f[2]};
    writeVector(parent, name, v);
}

// A vector read over the starting components; false when the element is
// missing (the point is then left alone).
bool readPoint(QxXmlElement parent, const char* name, Qx3DPoint& p, const Qx3DPoint& start) {
    double v[3];
    // The start is copied into a local array before anything is written to the point, so both
    // parameters may name the same object, as readMove does for the two ends of the pivot.
    toArray(start, v);
    if (!readVector(parent, name, v))
        return false;
    // Reached only after a successful read; on failure neither the point nor the start has been
    // touched.
    p = toPoint(v);
    return true;
}

void readFloats(QxXmlElement parent, const char* name, float f[3]) {
    // The array's current contents serve as the starting components here, so there is no separate
    // default as in readPoint. They are narrowed back to float only when the element was read.
    double v[3] = {f[0], f[1], f[2]};
    if (!readVector(parent, name, v))
        return;
    for (int k = 0; k < 3; ++k)
        f[k] = static_cast<float>(v[k]);
}

// An element's text as a real; false (value unchanged) when it has none.
bool readOwnReal(QxXmlElement element, double& value) {
    const std::string text = element.text();
    // The empty case is reported apart from a real 0, so that readMove and readRotate can change a
    // switch and still leave the step of each view as it was.
    if (text.empty())
        return false;
    value = parseReal(text);
    return true;
}

// An element whose `valid` attribute is the switch and whose text is the
// step or mode.
QxXmlElement writeSwitchedText(QxXmlElement parent, const char* name, bool on,
                               const std::string& text) {
    QxXmlElement element = parent.addChild(name);
    writeAttrBool(element, "valid", on);
    element.setText(text);
    return element;
}

// ---- Writing ----

void writeMoveAndRotate(QxXmlElement edit, const Qx3DView* main) {
    // Without a main view none of the four elements below is written. readEditSettings skips
    // elements it does not find, so loading such a file leaves those view values unchanged.
    if (main == nullptr)
        return;
    QxXmlElement move = edit.addChild("MoveDirectionByMouse");
    writeTextInt(move, "Mode", main->moveRestriction);
    writePoint(move, "IndicateDirection", main->specifiedDirection);
    // The element names, including this spelling, are the keys readMove looks up. Changing a name
    // on one side only would make the saved axis unreadable.
    QxXmlElement pivot = move.addChild("ArroundPivot");
    writePoint(pivot, "Start", main->specifiedAxis.getStart());
    writePoint(pivot, "End", main->specifiedAxis.getEnd());
    writePoint(move, "ArroundPoint", main->specifiedPoint);
    // The main view's switch and step stand for all views: readMove gives them to every editing
    // view, while the mode, direction, axis and point above go back to the main view alone.
    writeSwitchedText(move, "RestrictLength", main->moveStepInverted,
                      formatReal(main->moveStep, QxRealFormat::f));

    QxXmlElement rotate = edit.addChild("RotateDirectionByMouse");
    writeTextInt(rotate, "Mode", main->rotationRestriction);
    writePoint(rotate, "IndicateDirection", main->specifiedRotationAxis);
    writeSwitchedText(rotate, "RestrictAngle", main->rotationStepInverted,
                      formatReal(main->rotationStep, QxRealFormat::f));

    QxXmlElement position = edit.addChild("PositionByMouse");
    // The `valid` attribute carries the on/off state and the element's text the mode number.
    // readPlacement hands both to one setter, so they have to stay together in one element.
    writeSwitchedText(position, "Figure", main->snapOnFigures, formatInt(main->figureSnapKind));
    writeSwitchedText(position, "DPlane", main->snapOnPlane, formatInt(main->gridSnap));
    writeSwitchedText(position, "TDCursor", main->snapOn3DCursor, formatInt(main->cursorSnapMode));

    QxXmlElement plane = edit.addChild("DrawingPlane");
    writeTextBool(plane, "Rotation", main->planeParallelToScreen);
    // Spacing and line count are taken from the main view but are set on every editing view when
    // read. "Rotation" returns to the main view only.
    writeTextReal(plane, "GridSize", main->getGridSpacing(), QxRealFormat::f);
    writeTextInt(plane, "GridNumber", main->getGridLineCount());
}

void writeEditLightAndDrawing(QxXmlElement edit, const Qx3DViewManager& manager,
                              const Qx3DView* main) {
    // Null when there is no main view or when the view has no engine, so each use below tests it.
    const QxGLViewEngine* engine = main != nullptr ? main->engine.get() : nullptr;
    if (main != nullptr) {
        QxXmlElement light = edit.addChild("EdittingLight");
        // The engine's own state is preferred, and the manager's flag stands in when the view has
        // no engine. readEditLight updates the manager's flag even without an engine, so that the
        // loaded value is not lost at the next save.
        writeTextBool(light, "Rotation",
                      engine != nullptr ? engine->isHeadlight() : manager.editHeadlight);
        // The view keeps the angle about Z first and the one about Y second.
        QxXmlElement direction = light.addChild("Direction");
        // Only whole degrees are saved: an angle of -45.7 is stored as -45 and comes back as -45.
        // The second angle belongs to rotateY and the first to rotateZ; swapping them would turn
        // the light the wrong way after loading.
        direction.setAttribute("rotateY", formatInt(truncatedWhole(main->editLightAngle2)));
        direction.setAttribute("rotateZ", formatInt(truncatedWhole(main->editLightAngle1)));
    }
    // The switch belongs to the manager and is written even without a main view; the count is
    // known only to an engine and is left out when there is none.
    QxXmlElement atOnce = edit.addChild("DrawAllAtOnce");
    writeAttrBool(atOnce, "valid", manager.drawAllAtOnce);
    if (engine != nullptr)
        writeTextInt(atOnce, "DrawingNumberAtOnce", engine->getDrawingNumberAtOnce());
}

void writeApplicationValues(QxXmlElement edit, const QxApplicationOptions& options,
                            const Qx3DView* main) {
    QxXmlElement point = edit.addChild("Point");
    writeTextInt(point, "Size", options.pointSize);
    writeTextBool(point, "Rect", options.pointRect);
    // Written as it stands; readApplicationValues limits it to 1 to 180 on the way back.
    writeTextInt(edit.addChild("Arc"), "DivAngle", options.arcDivAngle);
    // The element is created even without an engine, because "Cube" and "ThisSide" come from the
    // options and only "Size" needs the engine.
    QxXmlElement controlPoint = edit.addChild("ControlPoint");
    // The control-point size the views draw with (the value its reader sets).
    if (main != nullptr && main->engine != nullptr)
        writeTextInt(controlPoint, "Size", truncatedWhole(main->engine->getControlPointSize()));
    writeTextBool(controlPoint, "Cube", options.controlPointCube);
    writeTextBool(controlPoint, "ThisSide", options.controlPointThisSide);
    writeTextBool(edit, "JointThisSide", options.jointThisSide);
    writeTextBool(edit, "DoubleBuffer", options.doubleBuffer);
    // This switch is kept behind a pair of free functions and not in the options, so the reader
    // has to hand it to setDrawFigureUpdateAfterMoving.
    writeTextBool(edit, "DrawFigureUpdateAfterMoving", isDrawFigureUpdateAfterMoving());

    QxXmlElement initial = edit.addChild("Initial3DData");
    QxXmlElement cursor = initial.addChild("CursorPosition");
    writeVector(cursor, "Center", options.initialCursorCenter);
    writeVector(cursor, "Size", options.initialCursorSize);
    QxXmlElement area = initial.addChild("DrawingArea");
    // The drawing area is held as floats, unlike the cursor vectors above, and therefore goes
    // through writeFloats.
    writeFloats(area, "Minimal", options.drawingAreaMinimal);
    writeFloats(area, "Maximal", options.drawingAreaMaximal);
}

void writeColours(QxXmlElement edit, const QxApplicationOptions& options, const Qx3DView* main) {
    QxXmlElement colours = edit.addChild("ColorSetting");
    const QxGLViewEngine* engine = main != nullptr ? main->engine.get() : nullptr;
    // These five colours live in the engine. Without one they are left out, and readColours then
    // does not touch the current ones.
    if (engine != nullptr) {
        writeColour(colours, "Selection", engine->getSelectionColor());
        writeColour(colours, "PartSelectionColor", engine->getPartSelectionColor());
        writeColour(colours, "ControlPoint", engine->getControlPointColor());
        writeColour(colours, "SelectedControlPoint", engine->getSelectedControlPointColor());
        writeColour(colours, "FigureFrame", engine->getFigureFrameColor());
    }
    // The frame colour is a member of the view itself, so it needs a main view but no engine.
    if (main != nullptr)
        writeColour(colours, "RenderingRectangleColor", main->renderFrameColour);
    // From here on the colours come from the application options and are written whatever views
    // exist.
    QxXmlElement axes = colours.addChild("CoordinateSystem");
    writeColour(axes, "X", options.axisColorX);
    writeColour(axes, "Y", options.axisColorY);
    writeColour(axes, "Z", options.axisColorZ);
    writeColour(colours, "Joint", options.jointColor);
    writeColour(colours, "ControlPointAnimation", options.controlPointAnimationColor);
    writeColour(colours, "DrawingPlane", options.drawingPlaneColor);
}

void writeProgramValues(QxXmlElement edit, const QxApplicationOptions& options,
                        const Qx3DViewManager& manager) {
    QxXmlElement autoSave = edit.addChild("AutoSave");
    writeAttrBool(autoSave, "valid", options.autoSaveEnabled);
    writeTextInt(autoSave, "TimeInterval", options.autoSaveInterval);
    writeTextInt(autoSave, "FileNumber", options.autoSaveFileNumber);

    QxXmlElement history = edit.addChild("CommandHistory");
    // The limit is written along with the unlimited flag, so the number chosen earlier survives
    // while the history is unlimited.
    writeAttrBool(history, "infinite", options.commandHistoryInfinite);
    writeTextInt(history, "MaxNumber", options.commandHistoryMaxNumber);

    writeTextInt(edit.addChild("CameraWindow"), "MaxNumber", manager.maxCameraWindows);

    QxXmlElement mouse = edit.addChild("Mouse");
    writeTextInt(mouse, "RotateEyeDirection", manager.eyeRotationMode);
    // These two switches are stored as the numbers 1 and 0, not through writeTextBool like the
    // ones below. The reader takes them as integers again, so both sides must change together.
    writeTextInt(mouse, "ExchangeRtoMButton", options.exchangeRightAndMiddleButton ? 1 : 0);
    writeTextInt(mouse, "ReverseWheelZoom", options.reverseWheelZoom ? 1 : 0);

    writeTextBool(edit, "TransparentWindow", options.transparentWindow);
    writeTextBool(edit, "RotateFiguresByRightDragWhileMoving",
                  options.rotateFiguresByRightDragWhileMoving);
}

// ---- Reading ----

void readMove(QxXmlElement move, Qx3DViewManager& manager, Qx3DView* main) {
    // The mode, direction, axis and point are the main view's own and are skipped without one. The
    // step restriction further down is applied to every editing view in either case.
    if (main != nullptr) {
        readTextInt(move, "Mode", main->moveRestriction);
        // The last argument supplies the components to start from, here the Z direction. If the
        // element is missing altogether, the view keeps its present direction.
        readPoint(move, "IndicateDirection", main->specifiedDirection, Qx3DPoint(0, 0, 1));
        // Once the pivot element exists, both ends start from the Z axis through the origin and
        // not from the current axis. A pivot that holds only "End" at (5, 0, 0) therefore gives
        // the axis from (0, 0, 0) to (5, 0, 0).
        if (QxXmlElement pivot = move.child("ArroundPivot")) {
            Qx3DPoint start(0, 0, 0);
            Qx3DPoint end(0, 0, 1);
            readPoint(pivot, "Start", start, start);
            readPoint(pivot, "End", end, end);
            main->specifiedAxis.setPoints(start, end);
        }
        readPoint(move, "ArroundPoint", main->specifiedPoint, Qx3DPoint(0, 0, 0));
    }
    if (QxXmlElement limit = move.child("RestrictLength")) {
        // An element without a readable `valid` turns the restriction off, whereas a missing
        // element leaves it as it is.
        const bool on = readAttrBool(limit, "valid").value_or(false);
        double length = 0.0;
        // The text is parsed once, before the loop, so all views get the same step. With `valid`
        // true but no text, the restriction goes on in every view and each keeps its own previous
        // length.
        const bool hasLength = readOwnReal(limit, length);
        for (Qx3DView* view : manager.getEditingViews()) {
            if (view == nullptr)
                continue;
            view->moveStepInverted = on;
            if (hasLength)
                view->moveStep = length;
        }
    }
}

void readRotate(QxXmlElement rotate, Qx3DViewManager& manager, Qx3DView* main) {
    if (main != nullptr) {
        readTextInt(rotate, "Mode", main->rotationRestriction);
        // Missing components start from zero here, unlike the move direction, which starts from
        // the Z axis.
        readPoint(rotate, "IndicateDirection", main->specifiedRotationAxis, Qx3DPoint(0, 0, 0));
    }
    if (QxXmlElement limit = rotate.child("RestrictAngle")) {
        const bool on = readAttrBool(limit, "valid").value_or(false);
        double angle = 0.0;
        // As with the move step, an element without text changes the switch only and leaves the
        // angle of each view alone.
        const bool hasAngle = readOwnReal(limit, angle);
        for (Qx3DView* view : manager.getEditingViews()) {
            if (view == nullptr)
                continue;
            view->rotationStepInverted = on;
            if (hasAngle)
                view->rotationStep = angle;
        }
    }
}

// Figure, drawing plane, 3D cursor in this order, each by the rules that
// keep one reference on and the cursor alone.
void readPlacement(QxXmlElement position, Qx3DViewManager& manager) {
    using Setter = void (Qx3DView::*)(bool, int);
    // The three setters share one signature, so a pointer to the member function lets a single
    // loop serve them all. A further reference needs only a table row if its setter takes the same
    // arguments.
    struct Reference {
        const char* name;
        Setter set;
    };
    // The table fixes the order in which the setters run, whatever order the elements have in the
    // file. Since a later setter can affect what an earlier one switched on, reordering the rows
    // could change the result of loading.
    const Reference references[] = {
        {"Figure", &Qx3DView::setPositionByFigure},
        {"DPlane", &Qx3DView::setPositionByDrawingPlane},
        {"TDCursor", &Qx3DView::setPositionByCursor},
    };
    for (const Reference& reference : references) {
        const QxXmlElement element = position.child(reference.name);
        // A missing element means that its setter is not called at all, which is different from
        // calling it with false.
        if (!element)
            continue;
        const bool on = readAttrBool(element, "valid").value_or(false);
        const int mode = clampedInt(parseInt(element.text()));
        for (Qx3DView* view : manager.getEditingViews())
            if (view != nullptr)
                (view->*reference.set)(on, mode);
    }
}

void readDrawingPlane(QxXmlElement plane, Qx3DViewManager& manager, Qx3DView* main) {
    if (main != nullptr)
        readTextBool(plane, "Rotation", main->planeParallelToScreen);
    double spacing = 0.0;
    // A negative spacing counts as missing, and so does NaN, because the comparison is false for
    // it. With a "GridSize" of -5 and a "GridNumber" of 20, each view keeps its spacing and gets
    // 20 lines.
    const bool hasSpacing = readTextReal(plane, "GridSize", spacing) && spacing >= 0.0;
    int lineCount = 0;
    const bool hasLineCount = readTextInt(plane, "GridNumber", lineCount);
    if (!hasSpacing && !hasLineCount)
        return;
    for (Qx3DView* view : manager.getEditingViews()) {
        if (view == nullptr)
            continue;
        // setGrid takes both values at once, so the one that was not read is taken from the view
        // itself. A file with only a spacing of 2.5, read into views with 10 and 20 lines, gives
        // (2.5, 10) and (2.5, 20).
        view->setGrid(hasSpacing ? spacing : view->getGridSpacing(),
                      hasLineCount ? lineCount : view->getGridLineCount());
    }
}

void readEditLight(QxXmlElement light, Qx3DViewManager& manager, Qx3DView* main) {
    QxGLViewEngine* engine = main != nullptr ? main->engine.get() : nullptr;
    bool headlight = manager.editHeadlight;
    // The flag is stored in the manager first and passed to the engine if there is one, which
    // keeps the two sources used by writeEditLightAndDrawing in agreement.
    if (readTextBool(light, "Rotation", headlight)) {
        manager.editHeadlight = headlight;
        if (engine != nullptr)
            engine->setHeadlight(headlight);
    }
    const QxXmlElement direction = light.child("Direction");
    // Without an engine the view's angles are left alone too, so the stored angles and the light
    // that is drawn do not drift apart.
    if (!direction || engine == nullptr)
        return;
    // An absent attribute falls back to -45 degrees about Y and 0 about Z. This is a fixed default
    // and not the view's current angle.
    const double y = direction.hasAttribute("rotateY") ? parseReal(direction.attribute("rotateY"))
                                                       : -45.0;
    const double z = direction.hasAttribute("rotateZ") ? parseReal(direction.attribute("rotateZ"))
                                                       : 0.0;
    // The view keeps the angle about Z first and the one about Y second; the
    // light points along the first column of Rz·Ry.
    main->setEditLightDirection(z, y);
    const double ry = y * degreesToRadians;
    const double rz = z * degreesToRadians;
    // The three terms form a vector of length one for any pair of angles. The defaults y = -45 and
    // z = 0 give about (0.707, 0, 0.707); y = 0 and z = 90 give (0, 1, 0).
    engine->setLightDirection(std::cos(rz) * std::cos(ry), std::sin(rz) * std::cos(ry),
                              -std::sin(ry));
}

void readDrawAllAtOnce(QxXmlElement atOnce, Qx3DViewManager& manager) {
    if (const std::optional<bool> on = readAttrBool(atOnce, "valid"))
        manager.setDrawAllAtOnce(*on);
    int count = 0;
    // The count is handed to the manager, although the writer takes it from the main view's
    // engine.
    if (readTextInt(atOnce, "DrawingNumberAtOnce", count))
        manager.setDrawingNumberAtOnce(count);
}

void readApplicationValues(QxXmlElement edit, QxApplicationOptions& options,
                           Qx3DViewManager& manager) {
    if (QxXmlElement point = edit.child("Point")) {
        readTextInt(point, "Size", options.pointSize);
        readTextBool(point, "Rect", options.pointRect);
    }
    if (QxXmlElement arc = edit.child("Arc")) {
        // Read into a local first, so that a value outside the range never reaches the options: 0
        // is stored as 1, and 270 as 180.
        int angle = 0;
        if (readTextInt(arc, "DivAngle", angle))
            options.arcDivAngle = std::clamp(angle, 1, 180);
    }
    if (QxXmlElement controlPoint = edit.child("ControlPoint")) {
        long long size = 0;
        if (readTextInt(controlPoint, "Size", size))
            manager.setControlPointSize(static_cast<unsigned int>(size));
        readTextBool(controlPoint, "Cube", options.controlPointCube);
        readTextBool(controlPoint, "ThisSide", options.controlPointThisSide);
    }
    readTextBool(edit, "JointThisSide", options.jointThisSide);
    // "DoubleBuffer" is written for reference only: the views take it at
    // their creation, before any file is read.
    bool updateAfterMoving = false;
    if (readTextBool(edit, "DrawFigureUpdateAfterMoving", updateAfterMoving))
        setDrawFigureUpdateAfterMoving(updateAfterMoving);

    if (QxXmlElement initial = edit.child("Initial3DData")) {
        // The 3D cursor is moved only when this element exists. If it holds just one of the two
        // vectors, the other is taken from the options as they stand, so a lone "Size" still sends
        // the cursor to the stored initial centre.
        if (QxXmlElement cursor = initial.child("CursorPosition")) {
            readVector(cursor, "Center", options.initialCursorCenter);
            readVector(cursor, "Size", options.initialCursorSize);
            // The 3D cursor goes to the initial place with the initial size,
            // keeping its orientation.
            double centre[3];
            double angles[3];
            double size[3];
            // Only the angles from this call are used; the centre and size merely fill its other
            // parameters. It has to come before set3DCursor, which takes the orientation together
            // with the new centre.
            manager.get3DCursor(centre, angles, size);
            manager.set3DCursor(options.initialCursorCenter, angles);
            manager.set3DCursorSize(options.initialCursorSize);
        }
        // The area is only stored in the options here; no view is changed by this step.
        if (QxXmlElement area = initial.child("DrawingArea")) {
            readFloats(area, "Minimal", options.drawingAreaMinimal);
            readFloats(area, "Maximal", options.drawingAreaMaximal);
        }
    }
}

void readColours(QxXmlElement colours, QxApplicationOptions& options, Qx3DViewManager& manager,
                 Qx3DView* main) {
    // One variable serves all the colours below. Each use depends on the read in the same
    // condition having succeeded, so a colour from an earlier element cannot slip into a later
    // one.
    std::uint32_t rgb = 0;
    if (readColour(colours, "Selection", rgb))
        manager.setSelectionColor(rgb);
    if (readColour(colours, "PartSelectionColor", rgb))
        manager.setPartSelectionColor(rgb);
    if (readColour(colours, "ControlPoint", rgb))
        manager.setControlPointColor(rgb);
    if (readColour(colours, "SelectedControlPoint", rgb)) {
        // The view manager only resets this colour: every engine takes it here.
        for (Qx3DView* view : manager.getEditingViews()) {
            if (view == nullptr || view->engine == nullptr)
                continue;
            QxGLViewEngine& engine = *view->engine;
            // The setter takes the normal colour, the selected colour and the size together. Each
            // engine's own colour and size are passed back to it, so only the selected colour
            // changes.
            engine.setControlPointColours(engine.getControlPointColor(), rgb,
                                          engine.getControlPointSize());
        }
    }
    if (readColour(colours, "FigureFrame", rgb))
        manager.setFigureFrameColor(rgb);
    // This colour is kept by the main view and not by the manager, so it is dropped when there is
    // no main view.
    if (readColour(colours, "RenderingRectangleColor", rgb) && main != nullptr)
        main->renderFrameColour = rgb;
    if (QxXmlElement axes = colours.child("CoordinateSystem")) {
        readColour(axes, "X", options.axisColorX);
        readColour(axes, "Y", options.axisColorY);
        readColour(axes, "Z", options.axisColorZ);
    }
    readColour(colours, "Joint", options.jointColor);
    readColour(colours, "ControlPointAnimation", options.controlPointAnimationColor);
    readColour(colours, "DrawingPlane", options.drawingPlaneColor);
}

void readAutoSave(QxXmlElement autoSave, QxSettingsTargets& targets) {
    QxApplicationOptions& options = targets.options;
    if (const std::optional<bool> on = readAttrBool(autoSave, "valid")) {
        // When there is an application object the switch goes through its setter; the option is
        // written directly only when the targets carry none.
        if (targets.app != nullptr)
            targets.app->setAutoSaveEnabled(*on);
        else
            options.autoSaveEnabled = *on;
    }
    // A minute count never reaches an interval below 1, and at least one
    // backup generation is kept.
    int value = 0;
    if (readTextInt(autoSave, "TimeInterval", value))
        options.autoSaveInterval = std::max(value, 1);
    if (readTextInt(autoSave, "FileNumber", value))
        options.autoSaveFileNumber = std::max(value, 1);
}

// Applied also when the elements are missing: unlimited with 20, and five
// camera windows.
void readHistoryAndCameraWindows(QxXmlElement edit, QxSettingsTargets& targets) {
    QxApplicationOptions& options = targets.options;
    bool infinite = true;
    int maxNumber = 20;
    if (QxXmlElement history = edit.child("CommandHistory")) {
        if (const std::optional<bool> on = readAttrBool(history, "infinite"))
            infinite = *on;
        // The lower limit applies to a number that was read: 0 or -3 becomes 1. If there is none,
        // the default of 20 stands.
        if (readTextInt(history, "MaxNumber", maxNumber))
            maxNumber = std::max(maxNumber, 1);
    }
    options.commandHistoryInfinite = infinite;
    options.commandHistoryMaxNumber = maxNumber;
    // The call takes no arguments, so both options must already hold their new values at this
    // point.
    targets.document.applyHistorySettings();

    int cameraWindows = 5;
    if (QxXmlElement cameras = edit.child("CameraWindow")) {
        const QxXmlElement maxElement = cameras.child("MaxNumber");
        const std::string text = maxElement ? maxElement.text() : std::string();
        // A missing or empty "MaxNumber" keeps the default of 5, while a written 0 or a negative
        // number becomes 1. Very large numbers saturate at the largest int.
        if (!text.empty())
            cameraWindows = std::max(clampedInt(parseInt(text)), 1);
    }
    targets.manager.setMaxCameraWindows(cameraWindows);
}

void readMouseAndSwitches(QxXmlElement edit, QxSettingsTargets& targets) {
    QxApplicationOptions& options = targets.options;
    if (QxXmlElement mouse = edit.child("Mouse")) {
        int value = 0;
        // Negative modes are raised to 0.
        if (readTextInt(mouse, "RotateEyeDirection", value))
            targets.manager.eyeRotationMode = std::max(value, 0);
        // Any number other than 0 switches the option on, so a 2 in the file is accepted and is
        // saved again as 1.
        if (readTextInt(mouse, "ExchangeRtoMButton", value))
            options.exchangeRightAndMiddleButton = value != 0;
        if (readTextInt(mouse, "ReverseWheelZoom", value))
            options.reverseWheelZoom = value != 0;
    }
    readTextBool(edit, "TransparentWindow", options.transparentWindow);
    readTextBool(edit, "RotateFiguresByRightDragWhileMoving",
                 options.rotateFiguresByRightDragWhileMoving);
}

} // namespace

void writeEditSettings(QxXmlElement container, const QxSettingsTargets& targets) {
    Qx3DViewManager& manager = targets.manager;
    // May be null. The helpers below accept that and leave out what only a view or its engine
    // could supply, so the section still holds the option and manager values.
    const Qx3DView* main = manager.getMainView();
    QxXmlElement edit = container.addChild("EditSetting");
    // The order of these calls sets the order of the elements in the file. The reader finds
    // elements by name and does not depend on it.
    writeMoveAndRotate(edit, main);
    writeEditLightAndDrawing(edit, manager, main);
    writeApplicationValues(edit, targets.options, main);
    writeColours(edit, targets.options, main);
    writeProgramValues(edit, targets.options, manager);
}

void readEditSettings(QxXmlElement container, QxSettingsTargets& targets) {
    Qx3DViewManager& manager = targets.manager;
    const QxXmlElement edit = container.child("EditSetting");
    {
        // The lock is held until the inner block closes. It needs a name: an unnamed temporary
        // would be destroyed at the end of this statement, and the changes below would run without
        // it.
        const QxDrawingLock lock(&manager);
        if (edit) {
            Qx3DView* main = manager.getMainView();
            if (QxXmlElement move = edit.child("MoveDirectionByMouse"))
                readMove(move, manager, main);
            if (QxXmlElement rotate = edit.child("RotateDirectionByMouse"))
                readRotate(rotate, manager, main);
            if (QxXmlElement position = edit.child("PositionByMouse"))
                readPlacement(position, manager);
            if (QxXmlElement plane = edit.child("DrawingPlane"))
                readDrawingPlane(plane, manager, main);
            if (QxXmlElement light = edit.child("EdittingLight"))
                readEditLight(light, manager, main);
            if (QxXmlElement atOnce = edit.child("DrawAllAtOnce"))
                readDrawAllAtOnce(atOnce, manager);
            // This call and readMouseAndSwitches take the whole section, because the elements they
            // look for lie directly in it. The other helpers get their own element and are called
            // only if it exists.
            readApplicationValues(edit, targets.options, manager);
            if (QxXmlElement colours = edit.child("ColorSetting"))
                readColours(colours, targets.options, manager, main);
            if (QxXmlElement autoSave = edit.child("AutoSave"))
                readAutoSave(autoSave, targets);
            readMouseAndSwitches(edit, targets);
        }
    }
    // The undo history and the camera-window maximum hold even without the
    // section; closing camera windows happens outside the view lock.
    readHistoryAndCameraWindows(edit, targets);
}
