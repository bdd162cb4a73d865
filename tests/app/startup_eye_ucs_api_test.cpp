// The eye-position, coordinate-system and view-state exports in the started
// program: they reach the real view manager and views, and what they make
// is saved with the document and read back through km_model_readFile.

#include "api/QxApiContext.h"
#include "api/public/km_api.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "tests/app/exchange_startup_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Starts the program and calls its exported functions, checking their effects through the matching
// getters or through the document and view manager behind them. One test changes view settings,
// makes a coordinate system current and applies an eye position taken from the main view, so its
// later steps rely on the earlier ones. The other gives an eye position and a coordinate system
// names and data, then saves, clears and reads them back. Both tests release the handles they took
// at their end.
class EyeUcsApiStartupTest : public ExchangeStartupFixture {
protected:
    EyeUcsApiStartupTest() : data_("XDG_DATA_HOME", folder_.file("data")) {}
    // Built from folder_, which belongs to the base class and so exists first, and in place before
    // a test body calls start().
    endToEnd::ScopedEnvironment data_;
};

TEST_F(EyeUcsApiStartupTest, ViewStateExportsReachTheRealViews) {
    start();
    ASSERT_NE(QxApiContext::instance(), nullptr);
    auto* manager = dynamic_cast<Qx3DViewManager*>(app.document->viewManager());
    ASSERT_NE(manager, nullptr);
    km_handle main = km_viewManager_get3DView();
    km_handle top = km_viewManager_getTopView();
    EXPECT_EQ(km_view_getType(main), 0);
    EXPECT_EQ(km_view_getType(top), 1);
    // The view is converted to QWidget* before void*, because a base part of an object may lie at
    // another address than the object itself.
    EXPECT_EQ(km_view_getHWND(main), static_cast<void*>(static_cast<QWidget*>(manager->getMainView())));

    km_viewManager_setBackgroundColor(0, 128, 255);
    // 1 is none of the expected values 0, 128 and 255, so a getter that leaves an output untouched
    // fails.
    uint8_t r = 1, g = 1, b = 1;
    km_viewManager_getBackgroundColor(&r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 255);

    // The top view refuses perspective. The main view accepts 85 but reads back 80: too large an
    // angle is limited, not rejected.
    EXPECT_FALSE(km_view_setPerspective(top, 1, 30));
    ASSERT_TRUE(km_view_setPerspective(main, 1, 85));
    EXPECT_TRUE(km_view_isPerspective(main));
    EXPECT_NEAR(km_view_getPerspectiveAngle(main), 80, 1e-9);

    km_viewManager_setAxisVisible(0);
    EXPECT_FALSE(km_viewManager_isAxisVisible());
    EXPECT_FALSE(manager->isDisplaySwitchOn(32904));
    km_viewManager_setRenderingAreaVisible(1);
    EXPECT_TRUE(manager->getMainView()->showRenderFrame);

    // A coordinate system made current through the interface, and back.
    km_handle system = km_model_makeUserCoordinateSystem();
    ASSERT_TRUE(km_userCoordinateSystem_setCoordinateSystem(system, 1, 2, 3, 0, 1, 0, -1, 1, 0));
    ASSERT_TRUE(km_model_addUserCoordinateSystem(system));
    ASSERT_TRUE(km_viewManager_changeToUserCoordinateSystem(system));
    // The added system has index 1 here, while km_model_getUCS in the next test reaches the first
    // one with 0.
    EXPECT_EQ(app.document->getCurrentUserCoordinateSystemIndex(), 1);
    ASSERT_TRUE(km_viewManager_changeToWorldCoordinateSystem());
    EXPECT_TRUE(km_viewManager_isWorldCoordinateSystem());

    // An eye position taken from the main view is applied back to it.
    km_handle eye = km_view_makeEyePosition(main);
    // The main view was put in perspective above, which is why the eye position made from it
    // reports perspective.
    ASSERT_NE(eye, nullptr);
    EXPECT_TRUE(km_eyePosition_isPerspective(eye));
    km_viewManager_setCurrentEyePosition(eye);
    EXPECT_TRUE(manager->getMainView()->camera().perspective);
    for (km_handle h : {main, top, system, eye})
        km_object_decrementRefCount(h);
}

TEST_F(EyeUcsApiStartupTest, EyePositionsAndSystemsAreSavedAndReadBack) {
    start();
    km_handle eye = km_model_makeEyePosition();
    km_eyePosition_setName(eye, u"正面");
    ASSERT_TRUE(km_eyePosition_setEyePositionAndObservationPoint(eye, 10, 0, 0, 0, 0, 0));
    const char bytes[3] = {'a', 'b', 'c'};
    ASSERT_TRUE(km_eyePosition_setExtraData(eye, u"拡張", bytes, 3));
    ASSERT_TRUE(km_model_addEyePosition(eye));
    km_handle system = km_model_makeUserCoordinateSystem();
    km_userCoordinateSystem_setName(system, u"斜め");
    // The given y direction (-1, 1, 0) is not at right angles to x (0, 1, 0). Taking away its part
    // along x leaves (-1, 0, 0), as the checks at the end expect.
    ASSERT_TRUE(km_userCoordinateSystem_setCoordinateSystem(system, 1, 2, 3, 0, 1, 0, -1, 1, 0));
    ASSERT_TRUE(km_model_addUserCoordinateSystem(system));

    const std::string path = folder_.file("eye-ucs.kme");
    // Each char becomes one UTF-16 unit, which gives the same path as long as it is ASCII.
    const std::u16string wide(path.begin(), path.end());
    ASSERT_TRUE(km_model_saveFile(wide.c_str()));
    km_model_newData();
    EXPECT_EQ(km_model_getEyePositionCount(), 0);
    // The test's own reference keeps the handle usable after the clearing, but the name is gone;
    // the handle still has to be released below.
    EXPECT_EQ(km_eyePosition_getName(eye), nullptr) << "the cleared scene took it";
    ASSERT_TRUE(km_model_readFile(wide.c_str(), 0, 0, 0));

    ASSERT_EQ(km_model_getEyePositionCount(), 1);
    km_handle read = km_model_getEyePosition(0);
    EXPECT_EQ(std::u16string(km_eyePosition_getName(read)), u"正面");
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(km_eyePosition_getEyePosition(read, &x, &y, &z));
    EXPECT_NEAR(x, 10, 1e-6);
    char buffer[3] = {};
    ASSERT_TRUE(km_eyePosition_getExtraData_n(read, u"拡張", buffer, 3));
    EXPECT_EQ(std::memcmp(buffer, bytes, 3), 0);
    ASSERT_EQ(km_model_getUCSCount(), 1);
    km_handle readSystem = km_model_getUCS(0);
    EXPECT_EQ(std::u16string(km_userCoordinateSystem_getName(readSystem)), u"斜め");
    double o[3], ax[3], ay[3], az[3];
    km_userCoordinateSystem_getCoordinateSystem(readSystem, &o[0], &o[1], &o[2], &ax[0], &ax[1],
                                                &ax[2], &ay[0], &ay[1], &ay[2], &az[0], &az[1],
                                                &az[2]);
    // The axes come back as points, origin plus direction: the x axis point has y = 2 + 1 = 3, and
    // the y axis point below has x = 1 - 1 = 0.
    EXPECT_NEAR(ax[1], 3, 1e-9) << "x axis (0, 1, 0) from (1, 2, 3)";
    EXPECT_NEAR(ay[0], 0, 1e-9) << "y axis (-1, 0, 0)";
    for (km_handle h : {eye, system, read, readSystem})
        km_object_decrementRefCount(h);
}

} // namespace
