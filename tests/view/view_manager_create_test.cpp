// The view manager after start-up, its main and active views and its reach
// into the companion windows and the main frame.

#include "tests/view/view_manager_test_host.h"

#include "view/QxGLViewEngine.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>
#include <QTest>

namespace {

// Adds a short way to reach a view by its index in the manager's list. The index is not checked,
// so the views must have been created before it is used.
class ViewManagerCreateTest : public ViewManagerFixture {
protected:
    Qx3DView* view(int i) const { return manager->views()[static_cast<std::size_t>(i)].get(); }
};

TEST_F(ViewManagerCreateTest, StartsInOneViewWithViewOneMainAndActive) {
    createManager(800, 600);
    ASSERT_EQ(manager->views().size(), 4u);
    // The layout number 1 and the view index 1 are separate things that happen to agree at
    // start-up.
    EXPECT_EQ(manager->getViewLayout(), 1);
    EXPECT_EQ(manager->getMainView(), view(1));
    EXPECT_EQ(manager->getActiveView(), view(1));
    EXPECT_EQ(document->viewManager(), manager.get());
    EXPECT_TRUE(view(1)->isVisible());
    // In the one-view layout the visible view fills the whole client area of the manager.
    EXPECT_EQ(view(1)->geometry(), QRect(0, 0, 800, 600));
    struct Expected {
        int type;
        double angles[3];
    };
    // Indexed like the manager's views. Entry 1 is the free 3D view of type 6, turned by -45
    // degrees about two axes. The others look along fixed directions.
    const Expected expected[4] = {
        {4, {0, -90, -90}}, {6, {0, -45, -45}}, {3, {0, 0, -90}}, {0, {0, 0, 0}}};
    // The editing views must come in the same order as the manager's own list, since the loop
    // compares them index by index.
    const std::vector<Qx3DView*> editing = manager->getEditingViews();
    ASSERT_EQ(editing.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Qx3DView* v = view(i);
        EXPECT_EQ(editing[static_cast<std::size_t>(i)], v);
        EXPECT_EQ(v->parentWidget(), manager.get());
        EXPECT_EQ(v->isVisible(), i == 1);
        EXPECT_EQ(v->viewType, expected[i].type);
        EXPECT_DOUBLE_EQ(v->viewAngle1, expected[i].angles[0]);
        EXPECT_DOUBLE_EQ(v->viewAngle2, expected[i].angles[1]);
        EXPECT_DOUBLE_EQ(v->viewAngle3, expected[i].angles[2]);
        // Only the free 3D view shows the orientation indicator.
        ASSERT_NE(v->engine, nullptr);
        EXPECT_EQ(v->engine->isAxisIndicatorShown(), expected[i].type == 6);
        // The first draw-list rebuild fits every view: its range is still unset.
        ASSERT_NE(v->engine, nullptr);
        EXPECT_TRUE(v->engine->isAutoFit());
        double mx[3];
        double mn[3];
        v->engine->getViewBounds(mx[0], mx[1], mx[2], mn[0], mn[1], mn[2]);
        // A maximum below the minimum marks a range to which nothing has been added yet.
        EXPECT_LT(mx[0], mn[0]);
    }
    // Showing the view manager again does not bring the hidden views back.
    manager->hide();
    manager->show();
    settle();
    EXPECT_FALSE(view(0)->isVisible());
    EXPECT_FALSE(view(2)->isVisible());
    EXPECT_FALSE(view(3)->isVisible());
}

TEST_F(ViewManagerCreateTest, FieldsStartAsTheWindowIsCreated) {
    // Built directly instead of through createManager, because the state before createViews is the
    // subject here.
    manager = std::make_unique<Qx3DViewManager>(document.get());
    // Before createViews there is nothing to lay out, paint or find.
    EXPECT_TRUE(manager->views().empty());
    EXPECT_EQ(manager->getMainView(), nullptr);
    EXPECT_EQ(manager->getActiveView(), nullptr);
    EXPECT_EQ(manager->findViewAt(0, 0), nullptr);
    // These calls must get along with an empty view list. The layout number is stored all the same
    // and is checked below.
    manager->setViewLayout(4);
    manager->relayoutViews();
    manager->resize(300, 200);
    EXPECT_EQ(manager->layout, 4);
    EXPECT_TRUE(manager->notifyOnFigureRemoval);
    EXPECT_EQ(manager->maxCameraWindows, 1);
    EXPECT_TRUE(manager->cameraWindows.empty());
    EXPECT_EQ(manager->currentInteractionMode(), 0);
    EXPECT_EQ(manager->secondaryInteractionMode(), 0);
    // An operation is in place although mode 0 is current and no view exists, so input handling
    // has an object to talk to from the beginning.
    EXPECT_NE(manager->currentOperation, nullptr);
    EXPECT_NE(manager->axesDrawer, nullptr);
    EXPECT_NE(manager->cursorDrawer, nullptr);
    for (float ratio : manager->splitRatios) {
        EXPECT_FLOAT_EQ(ratio, 0.5f);
    }
    EXPECT_DOUBLE_EQ(manager->fitBox[0], 20);
    EXPECT_DOUBLE_EQ(manager->fitBox[5], -20);
}

// Companion-window doubles that record what the view manager asks of them.
struct RecordingMaterialList : QxMaterialListWindow {
    // Tests change this flag and the index directly to play a window that is open or closed with a
    // given row selected.
    bool shown = true;
    int index = 3;
    std::vector<std::string> calls;
    bool isShown() const override { return shown; }
    int selectedIndex() const override { return index; }
    void selectItem(int i) override { calls.push_back("select " + std::to_string(i)); }
    void updateList() override { calls.push_back("update"); }
};

struct RecordingMaterialEditor : QxMaterialEditorWindow {
    // Starts as an invented non-null address, so finding null after start-up proves that
    // showMaterial was really called with null. The pointer may be compared but not dereferenced.
    QxMaterial* shownMaterial = reinterpret_cast<QxMaterial*>(0x10);
    std::vector<std::string> calls;
    bool isShown() const override { return true; }
    QxMaterial* material() const override { return shownMaterial; }
    // Remembers the pointer, so that material() answers with whatever was handed over last.
    void showMaterial(QxMaterial* m) override {
        shownMaterial = m;
        calls.push_back("show");
    }
    void refresh() override { calls.push_back("refresh"); }
    void refreshPreviews() override { calls.push_back("previews"); }
};

// Writes one short word for each call, which lets a test compare both the calls and their order
// with a list. The pane counts as hidden until a test sets the flag.
struct CreationRecordingAnimationWindow : QxAnimationWindow {
    bool shown = false;
    std::vector<std::string> calls;
    void syncToAnimationPosition() override { calls.push_back("sync"); }
    void updateGroupItemMark(QxGroupNode*) override { calls.push_back("groupMark"); }
    void updateMaterialItemMarks(QxMaterial*) override { calls.push_back("materialMarks"); }
    void repaintIfVisible() override { calls.push_back("repaint"); }
    bool isShown() const override { return shown; }
    void rebuildTree() override { calls.push_back("rebuild"); }
    void clear() override { calls.push_back("clear"); }
    void animationPositionChanged() override { calls.push_back("position"); }
    void moveCameraToCurrentFrame() override { calls.push_back("camera"); }
};

// Holds the angles of the latest call only. An empty vector means that none has arrived.
struct RecordingRotationAngles : QxRotationAnglesWindow {
    std::vector<double> angles;
    bool isShown() const override { return true; }
    bool setAngles(double a1, double a2, double a3) override {
        angles = {a1, a2, a3};
        return true;
    }
};

TEST_F(ViewManagerCreateTest, CompanionWindowsAnswerAsNotShownUntilWired) {
    Qx3DViewManager& m = createManager(320, 240);
    // With no window attached, the index is -1 and the pointers are null, the same answers a
    // caller gets when nothing is selected.
    EXPECT_EQ(m.selectedMaterialListIndex(), -1);
    EXPECT_EQ(m.materialInEditor(), nullptr);
    EXPECT_EQ(m.getAnimationWindow(), nullptr);
    // None of these may reach a missing window.
    m.showMaterialInEditor(nullptr);
    m.refreshMaterialEditor();
    m.refreshMaterialPreviews();
    m.notifyAnimationPositionChanged();
    m.clearAnimationWindow();
    m.clearRenderObjects();
    m.moveAnimationCameraToCurrentFrame();
    m.fitMiniCameraWindows();
    // No command poster is set either, so posting must simply do nothing.
    m.postCommand(33069);
    m.postNewDocumentCommand();
    m.showMouseCoordinates(u"1", u"2", u"3");
    EXPECT_FALSE(m.isFramePaneVisible(0));
    EXPECT_FALSE(m.placeFramePane(4, 200, 100));
}

TEST_F(ViewManagerCreateTest, CompanionWindowsAndFrameSinksReceiveTheCalls) {
    RecordingMaterialList list;
    RecordingMaterialEditor editor;
    CreationRecordingAnimationWindow animation;
    RecordingRotationAngles rotation;
    // The windows have to be attached before createViews, otherwise the start-up calls checked
    // below would miss them. That is why createManager is not used.
    manager = std::make_unique<Qx3DViewManager>(document.get());
    manager->toolWindows().materialList = &list;
    manager->toolWindows().materialEditor = &editor;
    manager->toolWindows().animation = &animation;
    manager->toolWindows().rotationAngles = &rotation;
    manager->resize(320, 240);
    manager->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manager.get()));
    manager->createViews();
    // Start-up hands the main view's angles over and empties the editor.
    EXPECT_EQ(rotation.angles, (std::vector<double>{0, -45, -45}));
    // Searched for rather than compared with a full list, because start-up may make further calls
    // on these windows.
    EXPECT_NE(std::find(list.calls.begin(), list.calls.end(), "update"), list.calls.end());
    EXPECT_NE(std::find(editor.calls.begin(), editor.calls.end(), "show"), editor.calls.end());
    EXPECT_EQ(editor.shownMaterial, nullptr);
    // Paints may refresh the windows on their own: only later calls count.
    settle();
    editor.calls.clear();
    animation.calls.clear();

    EXPECT_EQ(manager->selectedMaterialListIndex(), 3);
    // The list still has row 3 selected, but a hidden list must answer as if nothing were.
    list.shown = false;
    EXPECT_EQ(manager->selectedMaterialListIndex(), -1);

    // An invented address is enough, because the editor double merely stores and returns it.
    auto* material = reinterpret_cast<QxMaterial*>(0x20);
    manager->showMaterialInEditor(material);
    EXPECT_EQ(manager->materialInEditor(), material);
    manager->refreshMaterialEditor();
    manager->refreshMaterialPreviews();
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"show", "refresh", "previews"}));

    EXPECT_EQ(manager->getAnimationWindow(), &animation);
    manager->notifyAnimationPositionChanged();
    manager->clearAnimationWindow();
    // The animation camera follows only while its pane is shown.
    manager->moveAnimationCameraToCurrentFrame();
    animation.shown = true;
    manager->moveAnimationCameraToCurrentFrame();
    EXPECT_EQ(animation.calls, (std::vector<std::string>{"position", "clear", "camera"}));

    std::vector<int> posted;
    manager->commandPoster = [&](int id) { posted.push_back(id); };
    manager->postCommand(33069);
    manager->postNewDocumentCommand();
    // The new-document command travels through the same poster, with its own number 57600.
    EXPECT_EQ(posted, (std::vector<int>{33069, 57600}));

    std::vector<std::u16string> coordinates;
    manager->coordinateSink = [&](const std::u16string& x, const std::u16string& y,
                                  const std::u16string& z) {
        coordinates = {x, y, z};
    };
    manager->showMouseCoordinates(u"1.5", u"-2", u"");
    // The texts arrive unchanged and in x, y, z order, including the empty one.
    EXPECT_EQ(coordinates, (std::vector<std::u16string>{u"1.5", u"-2", u""}));
    // The manager belongs to the fixture and would outlive the local windows it points to, so it
    // is destroyed while they still exist.
    manager.reset();
}

TEST_F(ViewManagerCreateTest, MaximumOfCameraWindowsIsStoredAndBuildsNothing) {
    Qx3DViewManager& m = createManager(320, 240);
    // Larger, smaller and zero values are taken as given, so the maximum is not clamped. No camera
    // window appears for any of them.
    for (int n : {3, 1, 0, 5}) {
        m.setMaxCameraWindows(n);
        EXPECT_EQ(m.maxCameraWindows, n);
        EXPECT_TRUE(m.cameraWindows.empty());
    }
}

} // namespace
