// The system, 3D cursor and drawing-plane exports over a recording view
// manager and a scripted main view.

#include "api/public/km_api.h"
#include "tests/api/api_test_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the exports for the 3D cursor, the drawing plane, the view lock and the views against
// fakes that record what reaches them. The constructor replaces the document's API context with
// one that knows the fake view manager, and the context member is a reference to that same
// pointer, so it must be declared after folderDocument. The exports take no context argument, so
// tests call them directly and then look at the fakes, at the document's changed flag or at the
// values read back.
class ApiCursorPlaneExportsTest : public ::testing::Test {
protected:
    ApiCursorPlaneExportsTest() {
        views.interactionViews.push_back(&mainView);
        // Reset first, because assigning from make_unique alone would build the new context while
        // the old one still existed.
        context.reset();
        context = std::make_unique<QxApiContext>(folderDocument.document, &views, nullptr);
    }
    ApiTestDocument folderDocument;
    FakeViewManager views;
    QxScriptedView mainView;
    QxScriptedView topView;
    std::unique_ptr<QxApiContext>& context = folderDocument.context;
};

TEST_F(ApiCursorPlaneExportsTest, CursorWidthsAnglesCentreAndPlacement) {
    double x = -1, y = -1, z = -1;
    km_3DCursor_getWidth(&x, &y, &z);
    // The starting widths are read, not assumed, so the refusals below are checked against
    // whatever the cursor began with. One bad component refuses all three.
    const double before[3] = {x, y, z};
    EXPECT_FALSE(km_3DCursor_setWidth(1, 0, 1));
    EXPECT_FALSE(km_3DCursor_setWidth(-1, 1, 1));
    km_3DCursor_getWidth(&x, &y, &z);
    EXPECT_EQ(x, before[0]);
    EXPECT_EQ(y, before[1]);
    EXPECT_EQ(z, before[2]);
    EXPECT_TRUE(km_3DCursor_setWidth(1, 2, 3));
    km_3DCursor_getWidth(&x, &y, &z);
    EXPECT_EQ(z, 3);

    km_3DCursor_setAngle(90, 0, 0);
    km_3DCursor_getAngle(&x, &y, &z);
    EXPECT_NEAR(x, 90, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_NEAR(z, 0, 1e-12);
    km_3DCursor_setAngle(0, 0, 0);
    km_3DCursor_setCenter(1, 2, 3);
    // The transfer has three rows of four: the rotation in the first three columns and the centre
    // in the last. With angle 0 the rotation is the identity, so the centre 1, 2, 3 stands out
    // alone.
    double row0[4], row1[4], row2[4];
    double* rows[3] = {row0, row1, row2};
    km_3DCursor_getTransfer(rows);
    const double expected[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(rows[i][j], expected[i][j], 1e-12) << i << "," << j;

    // A quarter turn about z maps x onto y.
    km_3DCursor_setAngle(0, 0, 90);
    km_3DCursor_getTransfer(rows);
    // Column 0 is where x goes, (0, 1, 0), and column 1 is where y goes, (-1, 0, 0). The two signs
    // together fix the sense of the rotation.
    EXPECT_NEAR(row1[0], 1, 1e-12);
    EXPECT_NEAR(row0[1], -1, 1e-12);

    km_3DCursor_setVisible(0);
    EXPECT_FALSE(km_3DCursor_isVisible());
    km_3DCursor_setVisible(2);
    EXPECT_TRUE(km_3DCursor_isVisible());
}

TEST_F(ApiCursorPlaneExportsTest, DrawingPlanePositionRoundTripsAndRefusesZeroDirections) {
    // The arguments are the origin and two directions. Lengths 2 and 5 come back as 1, so the
    // plane keeps directions and not lengths.
    EXPECT_TRUE(km_drawingPlane_setPosition(0, 0, 0, 2, 0, 0, 0, 0, 5));
    double o[3], u[3], v[3];
    km_drawingPlane_getPosition(&o[0], &o[1], &o[2], &u[0], &u[1], &u[2], &v[0], &v[1], &v[2]);
    const double expected[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double got[9] = {o[0], o[1], o[2], u[0], u[1], u[2], v[0], v[1], v[2]};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-12) << i;
    // The first direction is zero, so the call is refused as a whole; the origin 5, 5, 5 must not
    // be taken over either.
    EXPECT_FALSE(km_drawingPlane_setPosition(5, 5, 5, 0, 0, 0, 0, 1, 0));
    Qx3DTriangle kept = mainView.getDrawingPlane();
    EXPECT_TRUE(kept.getVertex0() == Qx3DPoint(0, 0, 0)) << "unchanged";
    // The third corner of the stored triangle is the origin plus the second direction, still (0,
    // 0, 1) from the accepted call.
    EXPECT_TRUE(kept.getVertex2() == Qx3DPoint(0, 0, 1));
    EXPECT_TRUE(km_drawingPlane_setPosition(0, 0, 0, 1, 0, 0, 3, 0, 0)) << "parallel is accepted";
    EXPECT_TRUE(km_drawingPlane_isVisible());
    mainView.drawingPlaneShown = false;
    EXPECT_FALSE(km_drawingPlane_isVisible());
}

TEST_F(ApiCursorPlaneExportsTest, LockLevelsAreCountedAndReleasedAtTheRunsEnd) {
    km_viewManager_unlockDrawing();
    EXPECT_EQ(views.unlockCount, 0) << "no level taken, nothing released";
    km_viewManager_lockDrawing();
    km_viewManager_lockDrawing();
    EXPECT_EQ(views.lockDepth, 2);
    // Cleared after the two locks, so the flag checked below can come only from the unlock.
    folderDocument.document.clearSceneChanged();
    km_viewManager_unlockDrawing();
    EXPECT_EQ(views.lockDepth, 1);
    EXPECT_TRUE(folderDocument.document.isSceneChanged());
    // One level is still taken here. Ending the run gives it back, so an extension that forgets to
    // unlock does not leave drawing locked.
    context->finishExtensionRun();
    EXPECT_EQ(views.lockDepth, 0) << "the level left over is released";
    EXPECT_FALSE(views.nestingError);
}

TEST_F(ApiCursorPlaneExportsTest, ViewHandlesFitsAndTemporaryFigures) {
    views.interactionViews.push_back(&topView);
    km_handle main = km_viewManager_get3DView();
    km_handle top = km_viewManager_getTopView();
    km_handle front = km_viewManager_getFrontView();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(front, nullptr) << "no entry 2";
    EXPECT_TRUE(km_object_isRegisteredInDB(main));
    EXPECT_TRUE(km_object_areSameObjects(main, top)) << "entry 0 is the main view here";
    EXPECT_FALSE(km_object_areSameObjects(main, km_handle{}));

    // The box runs from y = 0 to y = 0. It is refused before the view manager is asked.
    EXPECT_FALSE(km_viewManager_fitToBox(0, 0, 0, 1, 0, 1)) << "a zero extent";
    EXPECT_FALSE(views.called("fitToBox"));
    EXPECT_TRUE(km_viewManager_fitToBox(-1, -2, -3, 1, 2, 3));
    // The export takes the lower corner first, but the recorded box starts with the largest x, 1,
    // and ends with the smallest z, -3.
    EXPECT_EQ(views.lastFitBox[0], 1);
    EXPECT_EQ(views.lastFitBox[5], -3);

    km_viewManager_addTemporaryPoint(1, 2, 3, 256 + 255, -1, 0);
    ASSERT_EQ(views.temporaryFigures.size(), 1u);
    // 511 and -1 both become 255 modulo 256. Red sits in the lowest byte, green in the next and
    // blue above it, which gives 0x0000FFFF.
    EXPECT_EQ(views.temporaryFigures[0].rgb, 0x0000FFFFu) << "components modulo 256";
    km_viewManager_clearTemporaryFigures();
    EXPECT_TRUE(views.called("deleteTemporaryDrawers"));

    double row0[4], row1[4], row2[4], row3[4];
    double* rows[4] = {row0, row1, row2, row3};
    row3[3] = -5;
    km_view_getWCSToScreenMatrix(main, rows);
    EXPECT_NE(row3[3], -5);
    double px = 9;
    double py, pz, dx, dy, dz;
    km_view_getScreenLine(top, 10, 10, &px, &py, &pz, &dx, &dy, &dz);
    double cx = 9, cy = 9, cz = 9, ex = 9, ey = 9, ez = 9;
    km_view_getViewpointAndDirection(main, &cx, &cy, &cz, &ex, &ey, &ez);
    EXPECT_GT(std::sqrt(ex * ex + ey * ey + ez * ez), 0) << "a line through the centre";
    km_viewManager_fit();
    EXPECT_TRUE(views.called("fit"));
    km_view_getScreenLine(km_handle{}, 10, 10, &px, &py, &pz, &dx, &dy, &dz);
    // This fixture keeps no list of handles, so the test releases them itself. Afterwards main is
    // used once more to show that a released handle writes nothing.
    for (km_handle handle : {main, top})
        km_object_decrementRefCount(handle);
    double untouched = 4;
    km_view_getScreenLine(main, 10, 10, &untouched, &py, &pz, &dx, &dy, &dz);
    EXPECT_EQ(untouched, 4) << "released";
}

} // namespace

namespace {

TEST_F(ApiCursorPlaneExportsTest, PlaneVisibilityGridAndClippingReachTheViews) {
    folderDocument.document.clearSceneChanged();
    km_drawingPlane_setVisible(0);
    EXPECT_FALSE(views.drawingPlaneShownForApi);
    EXPECT_TRUE(folderDocument.document.isSceneChanged());

    EXPECT_FALSE(km_drawingPlane_setGridSize(0.0));
    EXPECT_FALSE(km_drawingPlane_setGridSize(-1.0));
    EXPECT_FALSE(km_drawingPlane_setGridSize(NAN));
    EXPECT_EQ(km_drawingPlane_getGridSize(), 1.0) << "refused sizes change nothing";
    ASSERT_TRUE(km_drawingPlane_setGridSize(2.5));
    EXPECT_EQ(km_drawingPlane_getGridSize(), 2.5);
    // The grid size and the grid count are set separately, and changing one must leave the other
    // alone.
    EXPECT_EQ(km_drawingPlane_getDrawGridCount(), 10) << "the count stays";
    km_drawingPlane_setDrawGridCount(30);
    EXPECT_EQ(km_drawingPlane_getDrawGridCount(), 30);
    EXPECT_EQ(km_drawingPlane_getGridSize(), 2.5) << "the size stays";

    // Upper and lower exclude each other; turning one off leaves the other.
    struct Step {
        bool upper;
        km_bool on;
        bool upperAfter;
        bool lowerAfter;
    };
    // The steps run on one shared state, so their order matters. Turning upper on takes lower off
    // and the reverse. The value 2 does not turn clipping on: upper stays off and lower stays on,
    // unlike km_3DCursor_setVisible, where 2 shows the cursor.
    const Step steps[] = {{true, 1, true, false},  {false, 1, false, true}, {true, 0, false, true},
                          {true, 2, false, true},  {false, 0, false, false}, {true, 1, true, false},
                          {false, 0, true, false}, {true, 0, false, false}};
    for (const Step& step : steps) {
        if (step.upper)
            km_drawingPlane_setUpperClipping(step.on);
        else
            km_drawingPlane_setLowerClipping(step.on);
        EXPECT_EQ(km_drawingPlane_isUpperClipping() != 0, step.upperAfter);
        EXPECT_EQ(km_drawingPlane_isLowerClipping() != 0, step.lowerAfter);
    }
}

} // namespace
