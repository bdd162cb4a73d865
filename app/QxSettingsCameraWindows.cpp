// "CameraWindows" of the settings file: per shown camera window its number,
// view angles, wire frame, selection display and projection.

#include "app/QxSettingsSections.h"
#include "app/QxSettingsValues.h"

#include "geometry/QxCamera.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCameraFrame.h"
#include "view/QxCameraFrameView.h"
#include "view/QxGLViewEngine.h"

#include <numbers>

namespace {
// isHidden() is true only for a widget hidden explicitly, whereas isVisible() also fails when a
// parent is not showing. A pane left open inside a hidden main window therefore still counts as
// shown.
bool cameraWindowShown(const QxCameraFrame& frame) {
    const QWidget* pane = frame.pane();
    return frame.isVisible() || (pane != nullptr && !pane->isHidden());
}
} // namespace

void writeCameraWindows(QxXmlElement container, const QxSettingsTargets& targets) {
    QxXmlElement list;
    for (QxCameraFrame* frame : targets.manager.cameraWindows) {
        if (frame == nullptr || frame->paneNumber() == 0 || !cameraWindowShown(*frame))
            continue;
        // The list element is made with the first window that qualifies, so with none shown the
        // file gets no empty element.
        if (!list)
            list = container.addChild("CameraWindows");
        QxCameraFrameView& view = frame->view();
        QxXmlElement state = list.addChild("CameraWindowState");
        writeTextInt(state, "ID", frame->paneNumber());
        const double angles[3] = {view.control().angleA(), view.control().angleB(),
                                  view.control().angleC()};
        writeVector(state, "EyeDirection", angles);
        writeTextBool(state, "WireFrame", view.engine().isSinglePass());
        writeTextBool(state, "DrawSelection", view.engine().isDrawSelection());
        writeTextBool(state, "Perspective", view.camera().perspective);
    }
}

// Applies the saved states to camera windows that already exist; it creates none, and a state
// whose number matches no window is dropped.
void readCameraWindows(QxXmlElement container, QxSettingsTargets& targets) {
    const QxXmlElement list = container.child("CameraWindows");
    if (!list)
        return;
    Qx3DViewManager& manager = targets.manager;
    for (QxXmlElement state = list.child("CameraWindowState"); state;
         state = state.nextSiblingElement("CameraWindowState")) {
        // Declared inside the loop so that a value missing from one state falls back to these
        // defaults instead of the previous window's values.
        double angles[3] = {0, 0, 0};
        bool wireFrame = false;
        bool drawSelection = true;
        bool perspective = false;
        int id = 0;
        readTextInt(state, "ID", id);
        // 0 marks a missing number, and the writer skips windows numbered 0 as well.
        if (id == 0)
            continue;
        readVector(state, "EyeDirection", angles);
        readTextBool(state, "WireFrame", wireFrame);
        readTextBool(state, "DrawSelection", drawSelection);
        readTextBool(state, "Perspective", perspective);
        QxCameraFrame* frame = nullptr;
        for (QxCameraFrame* candidate : manager.cameraWindows) {
            if (candidate != nullptr && candidate->paneNumber() == id)
                frame = candidate;
        }
        if (frame == nullptr)
            continue;
        QxCameraFrameView& view = frame->view();
        QxGLViewEngine& engine = view.engine();
        engine.setSinglePass(wireFrame);
        engine.setShowSelection(drawSelection);
        Qx3DView* main = manager.getMainView();
        if (main != nullptr && main->engine != nullptr)
            copyCameraDisplaySettings(*main->engine, engine);
        // The main view's camera is copied first, so that the saved projection and angles are then
        // laid over it; the other order would risk losing them.
        view.copyMainViewCamera();
        // The angle is not saved per window. It comes from the main view, converted from radians
        // to degrees (π/6 gives 30), or is 20 without a main view.
        const double mainAngle =
            main != nullptr ? main->camera().perspectiveAngle * 180.0 / std::numbers::pi : 20.0;
        view.setProjection(perspective, mainAngle);
        view.setViewAngles(angles[0], angles[1], angles[2]);
    }
}
