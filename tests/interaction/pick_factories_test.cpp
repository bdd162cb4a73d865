// The program's registration makes the movement pickers and the 3D-cursor
// placement operations for their persistent modes.

#include "interaction/Qx3DCursorClickHandler.h"
#include "interaction/Qx3DCursorDragHandler.h"
#include "interaction/Qx3DCursorTwoPointHandler.h"
#include "interaction/QxInteractionFactories.h"
#include "interaction/QxInteractionOperations.h"
#include "interaction/QxMoveAxisPickHandler.h"
#include "interaction/QxMoveCentrePickHandler.h"
#include "interaction/QxMoveDirectionPickHandler.h"
#include "tests/interaction/pick_operation_fixture.h"

#include <gtest/gtest.h>

namespace {

// Finds the factory for a mode and checks the real type of what it makes. A missing factory leaves
// this helper at once, before the pointer is used, but the calling test goes on with its next
// mode.
template <class Handler>
void expectMadeFor(int mode, QxViewManagerServices& views) {
    const QxInteractionFactory* factory = findInteractionFactory(mode);
    ASSERT_NE(factory, nullptr) << mode;
    const auto handler = (*factory)(views);
    EXPECT_NE(dynamic_cast<Handler*>(handler.get()), nullptr) << mode;
}

class PickFactoriesTest : public PickOperationFixture {};

TEST_F(PickFactoriesTest, PersistentModesMakeTheirOperations) {
    // Must come before the lookups, which find only registered factories. The modes are written as
    // plain numbers, so a renumbered operation fails here.
    registerInteractionOperations();
    expectMadeFor<Qx3DCursorClickHandler>(41, views);
    expectMadeFor<Qx3DCursorTwoPointHandler>(42, views);
    expectMadeFor<Qx3DCursorDragHandler>(43, views);
    expectMadeFor<QxMoveAxisPickHandler>(51, views);
    expectMadeFor<QxMoveCentrePickHandler>(52, views);
    expectMadeFor<QxMoveDirectionPickHandler>(53, views);
    // The registration is shared by the whole program, so it is taken back, and one lookup
    // confirms that the modes are empty again.
    removeInteractionOperations();
    EXPECT_EQ(findInteractionFactory(51), nullptr);
}

} // namespace
