// Starting mouse operations through the view manager's start call: the
// toggle, the old operation gone before the new one is made, the return to
// an interrupted persistent operation with a fresh instance, the undo gate,
// the drawing plane of mode 24 and where option windows open.

#include "interfaces/QxInteractionHandler.h"
#include "tests/view/view_manager_test_host.h"
#include "view/QxDefaultInteractionHandler.h"

#include <QPoint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A test operation: its mode, a serial number per instance (a fresh
// instance stands for a fresh option dialog and opening state), the undo
// answer, and a log of constructions and destructions.
struct TestOperation : QxInteractionHandler {
    TestOperation(int m, bool undo) : mode(m), serial(++made), undoAllowed(undo) {
        log.push_back("make " + std::to_string(mode));
    }
    ~TestOperation() override {
        log.push_back("end " + std::to_string(mode));
        if (onEnd)
            onEnd();
    }
    bool isUndoAllowed() override { return undoAllowed; }

    int mode;
    int serial;
    bool undoAllowed;
    std::function<void()> onEnd;
    static inline int made = 0;
    static inline std::vector<std::string> log;
};

// Modes 40 and 59 come back through factories, as their real operations do.
class InteractionStart : public ViewManagerFixture {
protected:
    InteractionStart() {
        TestOperation::made = 0;
        TestOperation::log.clear();
        for (int mode : {40, 59})
            Qx3DViewManager::registerInteractionFactory(mode, [mode](QxViewManagerServices&) {
                return std::make_unique<TestOperation>(mode, true);
            });
    }
    ~InteractionStart() override {
        for (int mode : {40, 59})
            Qx3DViewManager::registerInteractionFactory(mode, nullptr);
    }

    bool start(int mode, bool undo = false) {
        return manager->startInteraction(
            mode, [mode, undo] { return std::make_unique<TestOperation>(mode, undo); });
    }
    TestOperation* current() {
        return dynamic_cast<TestOperation*>(manager->currentInteractionHandler());
    }
    bool isDefault() {
        return dynamic_cast<QxDefaultInteractionHandler*>(manager->currentInteractionHandler()) !=
               nullptr;
    }
};

TEST_F(InteractionStart, EndingAnInterruptingOperationFollowsThePersistentModes) {
    createManager();
    struct Step {
        int start; // -1: end the current operation
        int mode;  // the current mode afterwards; -2 the default operation
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"17 over 40 brings 40 back, ending that ends it", {{40, 40}, {17, 17}, {-1, 40}, {-1, 0}}},
        {"59 over 40 ends in the default", {{40, 40}, {59, 59}, {-1, 0}}},
        {"17 over 18 ends in the default", {{18, 18}, {17, 17}, {-1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& step : c.steps) {
            if (step.start >= 0)
                EXPECT_TRUE(start(step.start));
            else
                manager->resetToDefaultInteraction();
            EXPECT_EQ(manager->currentInteractionMode(), step.mode);
            if (step.mode == 0)
                EXPECT_TRUE(isDefault());
            else
                ASSERT_TRUE(current() && current()->mode == step.mode);
        }
    }
}

TEST_F(InteractionStart, AResumedOperationIsAFreshInstance) {
    createManager();
    start(40);
    const int first = current()->serial;
    start(17);
    EXPECT_EQ(TestOperation::log.back(), "make 17");
    manager->resetToDefaultInteraction();
    ASSERT_EQ(current()->mode, 40);
    EXPECT_NE(current()->serial, first);
    // The old 40 went when 17 started, 17 went before the new 40 came.
    EXPECT_EQ(TestOperation::log, (std::vector<std::string>{"make 40", "end 40", "make 17",
                                                             "end 17", "make 40"}));
}

TEST_F(InteractionStart, TheStartCallOfTheRunningOperationEndsItAndAgainStartsItAnew) {
    createManager();
    EXPECT_TRUE(start(17));
    const int first = current()->serial;
    EXPECT_FALSE(start(17));
    EXPECT_TRUE(isDefault());
    EXPECT_EQ(manager->currentInteractionMode(), 0);
    EXPECT_TRUE(start(17));
    EXPECT_EQ(manager->currentInteractionMode(), 17);
    EXPECT_NE(current()->serial, first);
}

TEST_F(InteractionStart, TheOldOperationIsGoneBeforeTheNewOneIsMade) {
    createManager();
    start(18);
    bool oldAlive = true;
    current()->onEnd = [&] { oldAlive = false; };
    manager->startInteraction(17, [&] {
        EXPECT_FALSE(oldAlive);
        return std::make_unique<TestOperation>(17, false);
    });
    EXPECT_EQ(manager->currentInteractionMode(), 17);
    // No operation made: the default stays.
    EXPECT_FALSE(manager->startInteraction(19, [] { return nullptr; }));
    EXPECT_TRUE(isDefault());
    EXPECT_EQ(manager->currentInteractionMode(), 0);
}

TEST_F(InteractionStart, EachOperationsUndoAnswerGatesTheHistory) {
    createManager();
    for (bool undo : {false, true, false}) {
        start(undo ? 41 : 17, undo);
        EXPECT_EQ(document->undoHistory().isEnabled(), undo);
    }
}

TEST_F(InteractionStart, TheDrawingPlaneBasePointShowsThePlaneBeforeTheOldOperationEnds) {
    createManager();
    manager->setDrawingPlaneDrawing(false);
    start(17);
    bool shownAtEnd = false;
    current()->onEnd = [&] { shownAtEnd = manager->isDrawingPlaneDrawing(); };
    start(24);
    EXPECT_TRUE(shownAtEnd);
    EXPECT_EQ(manager->currentInteractionMode(), 24);
}

TEST_F(InteractionStart, OptionWindowsOpenAtTheCornerFurtherInWithComposition) {
    createManager();
    const QPoint corner = manager->mapToGlobal(QPoint(0, 0));
    for (bool composition : {false, true}) {
        manager->desktopComposition = [composition] { return composition; };
        int x = 0;
        int y = 0;
        manager->optionWindowOrigin(x, y);
        const int offset = composition ? 5 : 0;
        EXPECT_EQ(x, corner.x() + offset);
        EXPECT_EQ(y, corner.y() + offset);
    }
}

} // namespace
