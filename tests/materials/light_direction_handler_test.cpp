// Mode 25: the edit light turned by dragging in a view and by the buttons of
// "編集用光源の方向", with the start direction put back only on Cancel.

#include "document/QxUserCoordinateSystem.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "materials/lights/QxEditLightAngles.h"
#include "materials/lights/QxEditLightDirectionHandler.h"
#include "materials/lights/QxEditLightViews.h"
#include "tests/document/document_test_support.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

// The views' edit light as the operation sets it.
class LightDirectionRecordingViews : public QxEditLightViews {
public:
    // True makes the handler hand over directions in the view's axes. The fixed-light test sets
    // false, and the same drag is then carried into the world.
    bool follows = true;
    // The main pair is what mainLightAngles reports, so a value written here before start()
    // becomes the direction the operation begins with and goes back to. The every pair holds the
    // last setEveryLight.
    double mainY = -45.0;
    double mainZ = 0.0;
    double everyY = 0.0;
    double everyZ = 0.0;
    Qx3DPoint mainDirection{0, 0, 0};
    Qx3DPoint everyDirection{0, 0, 0};
    // Lets a test tell a change of all views from one of the main view alone, since setMainLight
    // leaves it as it is.
    int everyCalls = 0;
    int redraws = 0;
    QxCamera camera;

    bool lightFollowsView() const override { return follows; }
    void mainLightAngles(double& angleY, double& angleZ) const override {
        angleY = mainY;
        angleZ = mainZ;
    }
    // The main view is one of the views, so its values follow too. A later start() in the same
    // test therefore begins from the direction set last, which the Cancel step of the drag test
    // relies on.
    void setEveryLight(double angleY, double angleZ, const Qx3DPoint& direction) override {
        everyY = mainY = angleY;
        everyZ = mainZ = angleZ;
        everyDirection = mainDirection = direction;
        ++everyCalls;
    }
    void setMainLight(double angleY, double angleZ, const Qx3DPoint& direction) override {
        mainY = angleY;
        mainZ = angleZ;
        mainDirection = direction;
    }
    const QxCamera* mainCamera() const override { return &camera; }
    void redrawAll() override { ++redraws; }
};

namespace {

// Compares component by component with a tolerance, because sines and cosines of right angles come
// out as tiny non-zero numbers rather than exact zeros.
void expectLightDirection(const Qx3DPoint& actual, const Qx3DPoint& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
    EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

} // namespace

class LightDirectionHandlerTest : public DocumentFixture {
protected:
    // Both pointers are borrowed: the view is a member of this fixture and the document belongs to
    // the base. The body runs after every member is built, so the address taken here is that of a
    // finished view.
    LightDirectionHandlerTest() {
        views.interactionViews = {&view};
        views.documentForViews = document.get();
    }

    // Starts the mode through the views, which make the handler from the factory and hold it as
    // the current one. The result is a borrowed pointer that stops being current when the
    // operation ends, so each new operation needs a new start(). The static_cast checks nothing
    // and relies on the factory's handler having become the current one.
    QxEditLightDirectionHandler* start() {
        views.startInteraction(QxEditLightDirectionHandler::mode, [this] {
            return std::make_unique<QxEditLightDirectionHandler>(views, lights);
        });
        return static_cast<QxEditLightDirectionHandler*>(views.currentInteractionHandler());
    }
    // Presses and releases at one point with no move between, so a direction set by it cannot come
    // from onMouseMove.
    void click(QxEditLightDirectionHandler& handler, int x, int y) {
        QxMousePoint p{x, y};
        handler.onLButtonDown(p, view);
        handler.onLButtonUp(p, view);
    }

    LightDirectionRecordingViews lights;
    // 200 × 100 puts the centre at (100, 50) and lets edge points give round angles.
    QxScriptedView view{200, 100};
};

// The three axes fit x = cos Y · cos Z, y = cos Y · sin Z, z = −sin Y in degrees: (-90, 0) gives z
// = 1, and (0, 90) gives y = 1.
TEST(LightDirectionAnglesTest, DirectionAndPointAngles) {
    expectLightDirection(editLightDirection(-90, 0), {0, 0, 1});
    expectLightDirection(editLightDirection(0, 90), {0, 1, 0});
    expectLightDirection(editLightDirection(0, 0), {1, 0, 0});

    // The rows fit an angle Y that grows linearly with the distance r from the centre, measured
    // against the half width and half height: Y = -90 · (1 − r). At (150, 50) r is 50 / 100 = 0.5,
    // giving -45. At (500, 50) r would be 4 and is held at 1, giving 0. Angle Z is the bearing
    // around the centre, 0 to the right and 90 at the top.
    struct Row {
        int x, y;
        double angleY, angleZ;
    };
    // A 200 × 100 view: centre (100, 50).
    const Row rows[] = {
        {100, 50, -90.0, 0.0},  // the centre
        {200, 50, 0.0, 0.0},    // middle of the right edge
        {100, 0, 0.0, 90.0},    // middle of the top edge
        {0, 50, 0.0, 180.0},    // left edge
        {150, 50, -45.0, 0.0},  // half way right
        {500, 50, 0.0, 0.0},    // outside the ellipse
    };
    for (const Row& row : rows) {
        // Both start at 1, a value no row expects, so an output left unwritten fails.
        double y = 1.0;
        double z = 1.0;
        editLightAnglesAtPoint(row.x, row.y, 200, 100, y, z);
        EXPECT_NEAR(y, row.angleY, 1e-9) << row.x << ", " << row.y;
        EXPECT_NEAR(z, row.angleZ, 1e-9) << row.x << ", " << row.y;
    }
    double y = 0.0;
    double z = 0.0;
    // Window y grows downwards, so 80 lies below the centre at 50 and the bearing turns negative.
    editLightAnglesAtPoint(100, 80, 200, 100, y, z);
    EXPECT_LT(z, 0.0) << "below the centre";
    // One pixel inside the right edge r is 0.99 and Y about -0.9, hence the tolerance of a whole
    // degree.
    editLightAnglesAtPoint(199, 50, 200, 100, y, z);
    EXPECT_NEAR(y, 0.0, 1.0);
}

TEST(LightDirectionAnglesTest, OrientationMatrixUndoesTheViewRotation) {
    QxCamera camera;
    // Three different non-zero angles, so that a wrong order of rotations or a missed axis cannot
    // cancel out in the round trip.
    camera.viewAngle1 = 30.0;
    camera.viewAngle2 = -50.0;
    camera.viewAngle3 = 20.0;
    Qx3DTMatrix orientation;
    Qx3DTMatrix view;
    camera.getOrientationMatrix(orientation);
    camera.getViewMatrix(view);
    const Qx3DPoint world(0.3, -0.4, 0.866);
    // The orientation matrix takes world to view and the view matrix takes view back to world. The
    // handler tests below use both to work out what they expect.
    const Qx3DPoint inView = carryEditLightDirection(orientation, world);
    expectLightDirection(carryEditLightDirection(view, inView), world);
}

// The steps build on each other: each start() takes over the direction that the step before left
// in the recording views.
TEST_F(LightDirectionHandlerTest, DragTurnsEveryViewAndEndingKeepsOrRestores) {
    // Set before start(), because the handler reads its start direction when it begins.
    lights.mainY = -60.0;
    lights.mainZ = 10.0;
    QxEditLightDirectionHandler* handler = start();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getCursor(), 167);
    std::u16string help;
    handler->getHelpText(help);
    EXPECT_EQ(help, u"左ドラッグ：編集用光源の方向を指定します。");
    EXPECT_FLOAT_EQ(handler->form().angleY, -60.0f);

    // The centre of the view with the light following the view.
    click(*handler, 100, 50);
    EXPECT_DOUBLE_EQ(lights.everyY, -90.0);
    EXPECT_DOUBLE_EQ(lights.everyZ, 0.0);
    expectLightDirection(lights.everyDirection, {0, 0, 1});
    EXPECT_FALSE(handler->isDragging());
    EXPECT_FALSE(view.hasMouseCapture());

    // Moves count only while the button is down.
    QxMousePoint top{100, 0};
    // The top edge would give Z 90. With the button up, Z stays at the 0 of the click before.
    handler->onMouseMove(top, view);
    EXPECT_DOUBLE_EQ(lights.everyZ, 0.0);
    QxMousePoint right{200, 50};
    handler->onLButtonDown(right, view);
    EXPECT_TRUE(view.hasMouseCapture());
    handler->onMouseMove(top, view);
    EXPECT_DOUBLE_EQ(lights.everyZ, 90.0);
    handler->onLButtonUp(top, view);

    // "0" puts the start back and keeps the operation.
    handler->form().pressZero();
    EXPECT_DOUBLE_EQ(lights.everyY, -60.0);
    EXPECT_DOUBLE_EQ(lights.everyZ, 10.0);
    EXPECT_EQ(views.currentInteractionHandler(), handler);

    // Another command ends it after a drag: the direction stays, the
    // document is modified.
    click(*handler, 200, 50);
    // Cleared just before the ending, so the flag checked afterwards comes from the ending and not
    // from the drag.
    document->setModified(false);
    views.resetToDefaultInteraction();
    EXPECT_EQ(views.currentInteractionHandler(), nullptr);
    EXPECT_DOUBLE_EQ(lights.everyY, 0.0);
    EXPECT_TRUE(document->isModified());

    // Cancel restores the start and ends the operation.
    handler = start();
    click(*handler, 100, 0);
    document->setModified(false);
    handler->form().pressCancel();
    EXPECT_EQ(views.currentInteractionHandler(), nullptr);
    // This operation began at (0, 0), left by the click on the right edge, not at the -60 and 10
    // of the first one. The click on the top edge had turned Z to 90, and Cancel takes that back.
    EXPECT_DOUBLE_EQ(lights.everyY, 0.0);
    EXPECT_DOUBLE_EQ(lights.everyZ, 0.0);
    EXPECT_FALSE(document->isModified());

    // OK takes the typed angles.
    handler = start();
    // Writing the form's fields calls nothing; the angles reach the light when pressOk reads them.
    handler->form().angleY = -20.0f;
    handler->form().angleZ = 45.0f;
    handler->form().pressOk();
    EXPECT_EQ(views.currentInteractionHandler(), nullptr);
    EXPECT_DOUBLE_EQ(lights.everyY, -20.0);
    EXPECT_DOUBLE_EQ(lights.everyZ, 45.0);
    EXPECT_TRUE(document->isModified());
}

TEST_F(LightDirectionHandlerTest, ApplyRepeatsTheLastStep) {
    lights.mainY = -60.0;
    QxEditLightDirectionHandler* handler = start();
    QxEditLightDirectionForm& form = handler->form();
    form.angleY = -30.0f;
    // The first press goes from -60 to the typed -30, a step of +30. The second finds the field
    // unchanged and adds the same step, giving 0. The field follows the light each time.
    form.pressApply();
    EXPECT_DOUBLE_EQ(lights.everyY, -30.0);
    EXPECT_FLOAT_EQ(form.angleY, -30.0f);
    form.pressApply();
    EXPECT_DOUBLE_EQ(lights.everyY, 0.0);
    EXPECT_FLOAT_EQ(form.angleY, 0.0f);
    // Cancel goes back to the direction before the first Apply, not to the one before the last.
    handler->form().pressCancel();
    EXPECT_DOUBLE_EQ(lights.everyY, -60.0);
}

TEST_F(LightDirectionHandlerTest, FixedLightTurnsDragsIntoTheWorldAndShowsUserAngles) {
    lights.follows = false;
    lights.mainY = 0.0;
    lights.mainZ = 0.0;
    // A user coordinate system turned 90 degrees about Z.
    Qx3DTMatrix turn;
    // This function takes radians, while the light and camera angles in these tests are degrees.
    makeRotationMatrix(turn, 0.0, 0.0, std::numbers::pi / 2);
    document->addUserCoordinateSystem(std::make_unique<QxUserCoordinateSystem>(u"回転", turn));
    ASSERT_TRUE(document->selectUserCoordinateSystem(1, false));

    QxEditLightDirectionHandler* handler = start();
    QxEditLightDirectionForm& form = handler->form();
    // Angles (0, 0) point along world X. The turned system's X axis is world Y, so world X lies at
    // -90 in it.
    EXPECT_NEAR(form.angleZ, -90.0f, 1e-4) << "world Z 0 seen from the turned system";

    // The drag's view direction carried into the world by the view's camera.
    click(*handler, 100, 50);
    // A click on the centre means (0, 0, 1) in the view's axes. With a fixed light it must pass
    // through the camera of the clicked view, not through the main camera in the recording views.
    Qx3DTMatrix viewMatrix;
    view.camera().getViewMatrix(viewMatrix);
    expectLightDirection(lights.everyDirection,
                         carryEditLightDirection(viewMatrix, Qx3DPoint(0, 0, 1)));

    // Typed angles are the system's: Z 0 there is world Z 90.
    form.angleY = 0.0f;
    form.angleZ = 0.0f;
    form.pressApply();
    // The light receives world angles, 0 + 90 = 90, while the form goes on showing the angle of
    // the user system, 0.
    EXPECT_NEAR(lights.everyZ, 90.0, 1e-6);
    EXPECT_NEAR(form.angleZ, 0.0f, 1e-4);
    handler->form().pressOk();
}

TEST_F(LightDirectionHandlerTest, CursorAxisAndViewDirectionTurnTheMainViewOnly) {
    views.cursorAngles[0] = 90.0; // the cursor's Z axis turned onto -Y
    QxEditLightDirectionHandler* handler = start();
    // Read after start(), so a call made by the start itself does not count.
    const int everyBefore = lights.everyCalls;
    lights.follows = false;
    handler->form().pressCursorAxis();
    expectLightDirection(lights.mainDirection, {0, -1, 0});
    // (0, -1, 0) needs cos Y · sin Z = -1, which Y 0 and Z -90 give.
    EXPECT_NEAR(lights.mainZ, -90.0, 1e-6);
    EXPECT_NEAR(lights.mainY, 0.0, 1e-6);
    EXPECT_NEAR(handler->form().angleZ, -90.0f, 1e-4);
    EXPECT_EQ(lights.everyCalls, everyBefore);

    // Following the view, the axis is taken in the camera's axes.
    lights.follows = true;
    // A tilted main camera makes the expected direction differ from the world one, so skipping the
    // conversion would show.
    lights.camera.viewAngle1 = 30.0;
    handler->form().pressCursorAxis();
    Qx3DTMatrix orientation;
    lights.camera.getOrientationMatrix(orientation);
    expectLightDirection(lights.mainDirection,
                         carryEditLightDirection(orientation, Qx3DPoint(0, -1, 0)));

    handler->form().pressViewDirection();
    expectLightDirection(lights.mainDirection, {0, 0, 1});
    // At Y -90 the direction is the same for every Z, so the form and the light settle on Z 0.
    EXPECT_DOUBLE_EQ(lights.mainY, -90.0);
    EXPECT_DOUBLE_EQ(lights.mainZ, 0.0);
    EXPECT_FLOAT_EQ(handler->form().angleY, -90.0f);
    EXPECT_EQ(lights.everyCalls, everyBefore);
    handler->form().pressOk();
}
