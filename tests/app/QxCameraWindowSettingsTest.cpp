// "CameraWindows" of the settings file on the real main window: a state
// applies to the camera window of its number only, a missing DrawSelection
// means on, and the writer gives one state per shown window.

#include "app/QxSettingsSections.h"
#include "document/QxXmlDocument.h"
#include "geometry/QxCamera.h"
#include "tests/app/main_frame_fixture.h"
#include "view/QxCameraFrame.h"
#include "view/QxCameraFrameView.h"
#include "view/QxGLViewEngine.h"

#include <string>

namespace {

class CameraWindowSettingsTest : public MainFrameFixture {
protected:
    // Builds one state whose y and z come back as viewAngle2 = -30 and viewAngle3 = 60.
    // DrawSelection is left out on purpose, so that the reader has to fall back on its default.
    QxXmlElement addCameraState(QxXmlElement list, const char* id, bool wireFrame) {
        QxXmlElement state = list.addChild("CameraWindowState");
        state.addChild("ID").setText(id);
        QxXmlElement eye = state.addChild("EyeDirection");
        eye.setAttribute("x", "0");
        eye.setAttribute("y", "-30");
        eye.setAttribute("z", "60");
        state.addChild("WireFrame").setText(wireFrame ? "true" : "false");
        state.addChild("Perspective").setText("true");
        return state;
    }
};

TEST_F(CameraWindowSettingsTest, StatesReachOnlyTheirWindowAndSelectionDefaultsOn) {
    createFrame();
    Qx3DViewManager& manager = frame->viewManager();
    ASSERT_TRUE(frame->commands().execute(33187));
    settle();
    ASSERT_EQ(manager.cameraWindows.size(), 1u);
    QxCameraFrame& window = *manager.cameraWindows[0];
    EXPECT_EQ(window.paneNumber(), 1);
    QxCameraFrameView& view = window.view();
    // Selection drawing is switched off first. It must stay off while the states belong to other
    // windows, and its coming on later can then only be the default for a missing element.
    view.engine().setShowSelection(false);
    const double before = view.camera().viewAngle3;

    QxXmlDocument xml;
    QxXmlElement root = xml.createRoot("ApplicationState");
    QxXmlElement list = root.addChild("CameraWindows");
    // The only window has number 1, so neither state belongs to it. The 0 also shows that the ID
    // is not taken as an index into the window list.
    addCameraState(list, "0", true);
    addCameraState(list, "7", true);
    QxSettingsTargets targets{getApplicationOptions(), *document, manager, app.get()};
    readCameraWindows(root, targets);
    EXPECT_FALSE(view.engine().isSinglePass());
    EXPECT_FALSE(view.engine().isDrawSelection());
    EXPECT_DOUBLE_EQ(view.camera().viewAngle3, before);

    // Both states asked for perspective, so a camera still without it was not touched.
    EXPECT_FALSE(view.camera().perspective);

    // Its own number, without DrawSelection.
    QxXmlDocument second;
    // A fresh document holds just the matching state, while the same targets, and so the same
    // window, are used again.
    QxXmlElement secondRoot = second.createRoot("ApplicationState");
    addCameraState(secondRoot.addChild("CameraWindows"), "1", true);
    readCameraWindows(secondRoot, targets);
    EXPECT_TRUE(view.engine().isSinglePass());
    EXPECT_TRUE(view.engine().isDrawSelection());
    EXPECT_TRUE(view.camera().perspective);
    EXPECT_DOUBLE_EQ(view.camera().viewAngle2, -30.0);
    EXPECT_DOUBLE_EQ(view.camera().viewAngle3, 60.0);

    QxXmlDocument out;
    QxXmlElement written = out.createRoot("ApplicationState");
    // The writer fills a third, empty root, so what is checked next comes from the live window and
    // not from the XML read before.
    writeCameraWindows(written, targets);
    const QxXmlElement state = written.child("CameraWindows").child("CameraWindowState");
    ASSERT_TRUE(state);
    EXPECT_EQ(state.child("ID").text(), "1");
    EXPECT_EQ(state.child("EyeDirection").attribute("y"), "-30");
    EXPECT_EQ(state.child("WireFrame").text(), "true");
    EXPECT_EQ(state.child("DrawSelection").text(), "true");
    EXPECT_EQ(state.child("Perspective").text(), "true");
    // One window is shown, so a second state must not follow the first.
    EXPECT_FALSE(state.nextSiblingElement("CameraWindowState"));
}

} // namespace
