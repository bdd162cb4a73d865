// The tool-window commands on a real view manager with recording windows and
// frame hooks: the toggle with its preparation, the focus after showing and
// hiding, the shared group-list pane, the animation window's playback stop,
// the texture list during painting and the render window.

#include "tests/view/view_manager_test_host.h"
#include "view/QxCommandRegistry.h"

#include <array>
#include <string>
#include <vector>

namespace {

// What the frame was asked, in order.
struct ToolWindowCommandsFrame {
    // Slot n stands for pane n, and the visibility and show hooks index it with the manager's pane
    // number. Nine slots cover panes 0 to 8, and all of them start hidden.
    std::array<bool, 9> shown{};
    // One log shared by the windows and the pane hooks, so a single comparison checks both what
    // was called and in what order.
    std::vector<std::string> calls;
};

// Reads its visibility from slot 0, the slot the show hook writes, so the window and its pane
// cannot disagree.
struct ToolWindowCommandsAngles : QxRotationAnglesWindow {
    explicit ToolWindowCommandsAngles(ToolWindowCommandsFrame& f) : frame(f) {}
    bool isShown() const override { return frame.shown[0]; }
    bool setAngles(double a1, double a2, double a3) override {
        // The angles are stored as well as logged, because the log entry carries no values.
        angles = {a1, a2, a3};
        frame.calls.push_back("setAngles");
        return true;
    }
    ToolWindowCommandsFrame& frame;
    std::array<double, 3> angles{};
};

// Shares slot 3 with the pane hooks. Rebuilding is only logged, since the tests care that it comes
// before the pane shows.
struct ToolWindowCommandsGroups : QxGroupListWindow {
    explicit ToolWindowCommandsGroups(ToolWindowCommandsFrame& f) : frame(f) {}
    bool isShown() const override { return frame.shown[3]; }
    void rebuildTree() override { frame.calls.push_back("rebuildTree"); }
    ToolWindowCommandsFrame& frame;
};

// Has no visibility of its own. Whether pane 2 is shown is known only through the frame hooks.
struct ToolWindowCommandsEyeList : QxEyePositionListWindow {
    explicit ToolWindowCommandsEyeList(ToolWindowCommandsFrame& f) : frame(f) {}
    void updateList() override { frame.calls.push_back("eye updateList"); }
    void selectOnly(int) override {}
    ToolWindowCommandsFrame& frame;
};

struct ToolWindowCommandsUcsList : QxUcsListWindow {
    explicit ToolWindowCommandsUcsList(ToolWindowCommandsFrame& f) : frame(f) {}
    void updateList() override { frame.calls.push_back("ucs updateList"); }
    void selectItem(int) override {}
    ToolWindowCommandsFrame& frame;
};

// Records nothing, so a command that prepared this window would go unnoticed here. The test using
// it checks the pane calls alone.
struct ToolWindowCommandsPanel : QxViewpointWindow {
    bool isShown() const override { return false; }
    void repaintIndicator() override {}
};

// Reports itself hidden at all times. A ticked texture command therefore shows that the tick comes
// from the frame's pane 6 and not from this window.
struct ToolWindowCommandsTextures : QxTextureListWindow {
    bool isShown() const override { return false; }
    void selectItem(int) override {}
    void updateList() override {}
};

// Logs the two calls the toggle is expected to make, the rebuild on showing and the playback stop
// on hiding. The other overrides are empty.
struct ToolWindowCommandsAnimation : QxAnimationWindow {
    explicit ToolWindowCommandsAnimation(ToolWindowCommandsFrame& f) : frame(f) {}
    void syncToAnimationPosition() override {}
    void updateGroupItemMark(QxGroupNode*) override {}
    void updateMaterialItemMarks(QxMaterial*) override {}
    void repaintIfVisible() override {}
    bool isShown() const override { return frame.shown[7]; }
    void rebuildTree() override { frame.calls.push_back("animation rebuildTree"); }
    void clear() override {}
    void animationPositionChanged() override {}
    void moveCameraToCurrentFrame() override {}
    void stopPlayback() override {
        playing = false;
        frame.calls.push_back("stopPlayback");
    }
    ToolWindowCommandsFrame& frame;
    // Set by the test to pretend that playback runs. Only stopPlayback() clears it.
    bool playing = false;
};

// Keeps its own visible flag instead of a frame slot, because this window is toggled directly and
// not as a numbered pane.
struct ToolWindowCommandsRender : QxRenderWindow {
    bool renderToImage(const std::u16string&, int, int, QxImageBuffer&) override { return false; }
    void show() override { visible = true; }
    bool isShown() const override { return visible; }
    void hide() override { visible = false; }
    void placeBeside(int, int, int, int) override {}
    bool visible = false;
};

// Connects a shown view manager to the shared log. Four windows are registered for every test; the
// viewpoint, animation, texture and render windows are left for the tests that need them, so their
// absence can be checked first.
class ToolWindowCommandsTest : public ViewManagerFixture {
protected:
    ToolWindowCommandsTest() {
        // Must come first, since the hooks and windows below are set on the manager this creates.
        createManager();
        manager->framePaneVisibility = [this](int n) {
            return frame.shown[static_cast<std::size_t>(n)];
        };
        // Updates the slot before logging, so a later visibility query sees the new state and the
        // next run of the same command toggles the other way.
        manager->framePaneShow = [this](int n, bool show) {
            frame.shown[static_cast<std::size_t>(n)] = show;
            frame.calls.push_back((show ? "show " : "hide ") + std::to_string(n));
        };
        manager->framePaneFocus = [this](int n) {
            frame.calls.push_back("focus " + std::to_string(n));
        };
        manager->toolWindows().rotationAngles = &angles;
        manager->toolWindows().groupList = &groups;
        manager->toolWindows().eyePositionList = &eyeList;
        manager->toolWindows().ucsList = &ucsList;
    }
    ~ToolWindowCommandsTest() override {
        // The base class destroys the manager only after the members of this class are gone. Its
        // window pointers and the hooks capturing this object therefore have to be dropped here,
        // including pointers to windows that were local to a test body.
        manager->toolWindows() = QxToolWindows{};
        manager->framePaneShow = nullptr;
        manager->framePaneFocus = nullptr;
        manager->framePaneVisibility = nullptr;
    }
    QxCommandState state(int id) { return manager->commands().state(id); }
    bool run(int id) {
        // Clearing first means each expectation lists only the calls of the latest command.
        frame.calls.clear();
        return manager->commands().execute(id);
    }

    // Declared before the windows because members are built in this order and each window binds a
    // reference to it.
    ToolWindowCommandsFrame frame;
    ToolWindowCommandsAngles angles{frame};
    ToolWindowCommandsGroups groups{frame};
    ToolWindowCommandsEyeList eyeList{frame};
    ToolWindowCommandsUcsList ucsList{frame};
};

// Commands 32965 and 33171 share pane 3, so showing through one and hiding through the other must
// leave both ticks equal.
TEST_F(ToolWindowCommandsTest, BothGroupListCommandsToggleOnePaneAndTickTogether) {
    EXPECT_FALSE(state(32965).checked);
    ASSERT_TRUE(run(32965));
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"rebuildTree", "show 3", "focus 3"}));
    EXPECT_TRUE(state(32965).checked);
    EXPECT_TRUE(state(33171).checked);
    // The second command hides the same pane; the focus still moves to it.
    ASSERT_TRUE(run(33171));
    // There is no rebuildTree here, as the tree is prepared only when the pane is about to show.
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"hide 3", "focus 3"}));
    EXPECT_FALSE(state(32965).checked);
    EXPECT_FALSE(state(33171).checked);
}

TEST_F(ToolWindowCommandsTest, EachPaneCommandReachesItsPane) {
    const struct {
        int id, pane;
        const char* preparation;
    } cases[] = {{32772, 0, "setAngles"},   {33068, 2, "eye updateList"},
                 {32965, 3, "rebuildTree"}, {33171, 3, "rebuildTree"},
                 {33563, 8, "ucs updateList"}, {33565, 8, "ucs updateList"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Hides all panes again so that each row is a show. Without it, 33171 would find pane 3
        // still shown by 32965 and log "hide 3".
        frame.shown = {};
        ASSERT_TRUE(run(c.id));
        EXPECT_TRUE(frame.shown[static_cast<std::size_t>(c.pane)]);
        EXPECT_EQ(frame.calls, (std::vector<std::string>{c.preparation,
                                                         "show " + std::to_string(c.pane),
                                                         "focus " + std::to_string(c.pane)}));
    }
    // The control panel needs no preparation.
    EXPECT_FALSE(state(32861).enabled) << "no control panel yet";
    ToolWindowCommandsPanel panel;
    manager->toolWindows().viewpoint = &panel;
    ASSERT_TRUE(run(32861));
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"show 1", "focus 1"}));
}

TEST_F(ToolWindowCommandsTest, TheAngleWindowTakesTheMainViewsAnglesBeforeItShows) {
    Qx3DView* main = manager->getMainView();
    // Three values are set directly on the view, and the window must receive them in the same
    // order, 0, -45, -45.
    main->viewAngle1 = 0;
    main->viewAngle2 = -45;
    main->viewAngle3 = -45;
    ASSERT_TRUE(run(32772));
    EXPECT_EQ(angles.angles, (std::array<double, 3>{0, -45, -45}));
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"setAngles", "show 0", "focus 0"}));
    // Hiding prepares nothing.
    ASSERT_TRUE(run(32772));
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"hide 0", "focus 0"}));
}

// Also covers the pairing of 33664 and 33223: one shows pane 7, the other hides it, and either
// reports the tick.
TEST_F(ToolWindowCommandsTest, HidingTheAnimationWindowStopsItsPlaybackFirst) {
    EXPECT_FALSE(state(33223).enabled) << "no animation window yet";
    EXPECT_FALSE(state(33664).enabled);
    ToolWindowCommandsAnimation animation(frame);
    manager->toolWindows().animation = &animation;
    ASSERT_TRUE(run(33664));
    EXPECT_EQ(frame.calls,
              (std::vector<std::string>{"animation rebuildTree", "show 7", "focus 7"}));
    EXPECT_TRUE(state(33223).checked);
    animation.playing = true;
    ASSERT_TRUE(run(33223));
    EXPECT_FALSE(animation.playing);
    // The stop has to be logged before the hide; the comparison fails if the order is swapped.
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"stopPlayback", "hide 7", "focus 7"}));
    EXPECT_FALSE(state(33664).checked);
}

TEST_F(ToolWindowCommandsTest, TheTextureListIsGreyedWhilePainting) {
    EXPECT_FALSE(state(32998).enabled) << "no texture list yet";
    ToolWindowCommandsTextures textures;
    manager->toolWindows().textureList = &textures;
    EXPECT_TRUE(state(32998).enabled);
    bool painting = true;
    // Captures the flag by reference, so changing it is enough to alter the command's state at the
    // next query.
    manager->textureEditingAllowed = [&painting] { return !painting; };
    EXPECT_FALSE(state(32998).enabled);
    // A disabled command is refused when executed, not merely greyed, and pane 6 stays hidden.
    EXPECT_FALSE(run(32998));
    EXPECT_FALSE(frame.shown[6]);
    painting = false;
    ASSERT_TRUE(run(32998));
    EXPECT_TRUE(state(32998).checked);
    // The lambda refers to a local variable and the fixture does not clear this hook, so it is
    // removed before the variable goes out of scope.
    manager->textureEditingAllowed = nullptr;
}

TEST_F(ToolWindowCommandsTest, PanesWithoutTheirWindowStayDisabled) {
    for (const int id : {33575, 32997, 32998, 33223, 33664, 32868}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(state(id).enabled);
        EXPECT_FALSE(run(id));
    }
    // The counterpart to the loop above: these commands have their windows registered by the
    // fixture, so they are enabled from the start.
    for (const int id : {32772, 32965, 33171})
        EXPECT_TRUE(state(id).enabled) << id;
}

TEST_F(ToolWindowCommandsTest, TheRenderWindowTogglesWhenItExists) {
    EXPECT_FALSE(state(32868).enabled);
    ToolWindowCommandsRender render;
    manager->toolWindows().render = &render;
    EXPECT_TRUE(state(32868).enabled);
    EXPECT_FALSE(state(32868).checked);
    ASSERT_TRUE(run(32868));
    EXPECT_TRUE(render.visible);
    EXPECT_TRUE(state(32868).checked);
    ASSERT_TRUE(run(32868));
    EXPECT_FALSE(render.visible);
    // run() empties the log each time, so this covers the hiding command only.
    EXPECT_TRUE(frame.calls.empty()) << "no pane and no focus change";
}

} // namespace
