// The view tools' registration: every mode has its maker in the start
// table, the persistent ones also in the view manager's factory table, and
// the start call builds the right operation for each.

#include "tests/interaction/pick_operation_fixture.h"
#include "view/QxEyeDirectionHandler.h"
#include "view/QxGazePointHandler.h"
#include "view/QxPanRotateHandler.h"
#include "view/QxViewAngleHandler.h"
#include "view/QxRotationAxisHandler.h"
#include "view/QxViewToolOperations.h"
#include "view/QxZoomClickHandler.h"
#include "view/QxZoomDragHandler.h"
#include "view/QxZoomSphereHandler.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fills the start and factory tables for each test and empties them afterwards. The lookups take
// no table argument, so entries left behind would be visible to later tests in the same process.
class ViewToolStartTest : public PickOperationFixture {
protected:
    ViewToolStartTest() { registerViewToolOperations(); }
    ~ViewToolStartTest() override {
        // Puts the default interaction back while the registration is still in place and before
        // the base fixture is torn down, so no view tool stays current.
        views.installDefaultInteraction();
        removeViewToolOperations();
    }
};

TEST_F(ViewToolStartTest, EveryModeStartsItsOperationAndThePersistentOnesResume) {
    using Check = std::function<bool(QxInteractionHandler*)>;
    // Pairs a mode number with a check on the dynamic type of the handler it must produce.
    struct Case {
        int mode;
        Check is;
    };
    const Case cases[] = {
        {1, [](QxInteractionHandler* h) { return dynamic_cast<QxZoomClickHandler*>(h) != nullptr; }},
        {2, [](QxInteractionHandler* h) { return dynamic_cast<QxZoomDragHandler*>(h) != nullptr; }},
        {3, [](QxInteractionHandler* h) { return dynamic_cast<QxZoomSphereHandler*>(h) != nullptr; }},
        {5, [](QxInteractionHandler* h) { return dynamic_cast<QxPanRotateHandler*>(h) != nullptr; }},
        {10, [](QxInteractionHandler* h) { return dynamic_cast<QxViewAngleHandler*>(h) != nullptr; }},
        {13, [](QxInteractionHandler* h) { return dynamic_cast<QxEyeDirectionHandler*>(h) != nullptr; }},
        {27, [](QxInteractionHandler* h) { return dynamic_cast<QxGazePointHandler*>(h) != nullptr; }},
        {54, [](QxInteractionHandler* h) { return dynamic_cast<QxRotationAxisHandler*>(h) != nullptr; }},
    };
    EXPECT_TRUE(viewToolOperationsRegistered());
    for (const Case& c : cases) {
        // Compares two truth values, so it fails both for a persistent mode without a factory and
        // for a non-persistent mode that has one.
        EXPECT_EQ(findInteractionFactory(c.mode) != nullptr, isPersistentMode(c.mode)) << c.mode;
        // Each case relies on the previous tool having ended, which the second start call below
        // ensures; a tool still running could affect the next mode.
        ASSERT_TRUE(startViewTool(views, c.mode)) << c.mode;
        EXPECT_EQ(views.currentInteractionMode(), c.mode);
        EXPECT_TRUE(c.is(views.currentInteractionHandler())) << c.mode;
        // The same command again ends the tool.
        EXPECT_FALSE(startViewTool(views, c.mode)) << c.mode;
    }
    // Mode 4 is not in the table above and has no maker, so the start is refused.
    EXPECT_FALSE(startViewTool(views, 4));
    // The destructor calls this again after the test, so removal has to accept tables that are
    // already empty.
    removeViewToolOperations();
    EXPECT_FALSE(viewToolOperationsRegistered());
    for (const Case& c : cases)
        EXPECT_EQ(findInteractionFactory(c.mode), nullptr) << c.mode;
}

} // namespace
