// The environment settings exchange: every value the sheet edits gathered
// from its owner, and written back on OK with the command's clamps.

#include "app/QxEnvSettings.h"

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"

#include <algorithm>

namespace {

int flag(bool on) {
    return on ? 1 : 0;
}

bool isOne(int value) {
    return value == 1;
}

// The sheet's numbers are compared as unsigned, so a negative value counts
// as a very large one.
unsigned asUnsigned(int value) {
    return static_cast<unsigned>(value);
}

int divAngleFromSheet(int value) {
    if (asUnsigned(value) >= 180u)
        return 180;
    return value == 0 ? 1 : value;
}

// The value when it is greater than 1, else 1. A negative number, which the
// unsigned comparison would let through as it is, also becomes 1: a negative
// interval, generation count or history length means nothing.
int atLeastOne(int value) {
    return value > 1 ? value : 1;
}

template <typename To, typename From> void copy3(To (&to)[3], const From (&from)[3]) {
    for (int k = 0; k < 3; ++k)
        to[k] = static_cast<To>(from[k]);
}

// The axis, joint, animation and drawing plane colours, the 3D cursor's
// start and the drawing area, which the sheet and the options name alike.
template <typename To, typename From> void copyColoursAndAreas(To& to, const From& from) {
    to.axisColorX = from.axisColorX;
    to.axisColorY = from.axisColorY;
    to.axisColorZ = from.axisColorZ;
    copy3(to.initialCursorCenter, from.initialCursorCenter);
    copy3(to.initialCursorSize, from.initialCursorSize);
    copy3(to.drawingAreaMinimal, from.drawingAreaMinimal);
    copy3(to.drawingAreaMaximal, from.drawingAreaMaximal);
    to.jointColor = from.jointColor;
    to.controlPointAnimationColor = from.controlPointAnimationColor;
    to.drawingPlaneColor = from.drawingPlaneColor;
}

} // namespace

QxEnvSettingsValues collectEnvSettings(CMy3DViewApp& app, CMy3DViewDoc& document,
                                       Qx3DViewManager& manager) {
    QxEnvSettingsValues v;
    const QxApplicationOptions& options = app.options();

    Qx3DView* main = manager.getMainView();
    if (main != nullptr) {
        v.renderingRectColor = main->renderFrameColour;
        if (main->engine != nullptr) {
            const QxGLViewEngine& engine = *main->engine;
            v.controlPointColor = engine.getControlPointColor();
            v.selectedControlPointColor = engine.getSelectedControlPointColor();
            v.selectionColor = engine.getSelectionColor();
            v.partSelectionColor = engine.getPartSelectionColor();
            v.figureFrameColor = engine.getFigureFrameColor();
            v.controlPointSize = static_cast<int>(engine.getControlPointSize());
        }
    }

    copyColoursAndAreas(v, options);
    v.maxCameraWindows = manager.maxCameraWindows;
    v.autoSaveEnabled = flag(options.autoSaveEnabled);
    v.autoSaveInterval = options.autoSaveInterval;
    v.autoSaveFileNumber = options.autoSaveFileNumber;
    v.pointRect = flag(options.pointRect);
    v.pointSize = options.pointSize;
    v.arcDivAngle = options.arcDivAngle;
    v.controlPointCube = flag(options.controlPointCube);
    v.controlPointThisSide = flag(options.controlPointThisSide);
    v.jointThisSide = flag(options.jointThisSide);
    v.doubleBuffer = flag(options.doubleBuffer);
    v.drawFigureUpdateAfterMoving = flag(isDrawFigureUpdateAfterMoving());
    v.multiSample = flag(options.multiSample);
    v.limitUndoHistory = flag(!document.undoHistory().isUnlimited());
    v.maxUndoRecords = document.undoHistory().maximumLength();
    v.eyeRotationMode = manager.eyeRotationMode;
    v.exchangeRightAndMiddleButton = flag(options.exchangeRightAndMiddleButton);
    v.reverseWheelZoom = flag(options.reverseWheelZoom);
    return v;
}

void applyEnvSettings(const QxEnvSettingsValues& v, CMy3DViewApp& app, CMy3DViewDoc& document,
                      Qx3DViewManager& manager) {
    QxApplicationOptions& options = app.options();

    // a. The six colours of every editing view (camera windows keep theirs).
    for (const auto& view : manager.views()) {
        if (view == nullptr)
            continue;
        view->renderFrameColour = v.renderingRectColor;
        if (view->engine == nullptr)
            continue;
        QxGLViewEngine& engine = *view->engine;
        engine.setControlPointColours(v.controlPointColor, v.selectedControlPointColor,
                                      engine.getControlPointSize());
    }
    manager.setSelectionColor(v.selectionColor);
    manager.setPartSelectionColor(v.partSelectionColor);
    manager.setFigureFrameColor(v.figureFrameColor);

    // b, c.
    // A size below one pixel draws nothing (and a negative one has no
    // unsigned value): it becomes 1.
    manager.setControlPointSize(static_cast<unsigned>(std::max(v.controlPointSize, 1)));
    manager.setMaxCameraWindows(v.maxCameraWindows);

    // d. The application's options.
    copyColoursAndAreas(options, v);
    options.pointRect = isOne(v.pointRect);
    options.pointSize = v.pointSize;
    options.controlPointCube = isOne(v.controlPointCube);
    options.controlPointThisSide = isOne(v.controlPointThisSide);
    options.jointThisSide = isOne(v.jointThisSide);
    options.doubleBuffer = isOne(v.doubleBuffer);
    setDrawFigureUpdateAfterMoving(isOne(v.drawFigureUpdateAfterMoving));
    options.multiSample = isOne(v.multiSample);
    options.arcDivAngle = divAngleFromSheet(v.arcDivAngle);

    // e. The interval, and the minute count restarted in any case.
    options.autoSaveInterval = atLeastOne(v.autoSaveInterval);
    app.autoSaveMinuteCount = 0;

    // f. The switch: the timer follows a change only.
    app.setAutoSaveEnabled(isOne(v.autoSaveEnabled));

    // g.
    const int fileNumber = atLeastOne(v.autoSaveFileNumber);
    if (fileNumber != options.autoSaveFileNumber)
        options.autoSaveFileNumber = fileNumber;

    // h. The undo history.
    options.commandHistoryInfinite = v.limitUndoHistory == 0;
    options.commandHistoryMaxNumber = atLeastOne(v.maxUndoRecords);
    document.applyHistorySettings();

    // i.
    manager.eyeRotationMode = v.eyeRotationMode;

    // j. A changed button exchange shows the operation's help text again, so
    // that its button words follow at once.
    const bool exchange = isOne(v.exchangeRightAndMiddleButton);
    const bool exchangeChanged = exchange != options.exchangeRightAndMiddleButton;
    options.exchangeRightAndMiddleButton = exchange;
    if (exchangeChanged) {
        if (app.mainFrame != nullptr)
            app.mainFrame->showIdleMessage();
        else
            manager.showInteractionHelp();
    }

    // k, l.
    options.reverseWheelZoom = isOne(v.reverseWheelZoom);
    manager.redraw(false);
}
