// The running program starts the texture placement (mode 28) from 32900 and
// from the texture pane's "図形に設定": its window "テクスチャの設定" shows,
// a texture chosen in the chooser and OK give the mesh its coordinates as one
// history entry that Undo takes back.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxSelectTextureDlg.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "interaction/QxAxisManipulator.h"
#include "materials/textures/QxTextureMappingHandler.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/app/end_to_end_support.h"
#include "tests/support/gui_focus.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

// Answers the next modal window once it is up.
void textureMappingStartupAnswer(std::function<void(QWidget&)> answer) {
    // The timer fires only when an event loop runs, so this is called before the click that opens
    // the modal window. The answer then runs inside that window's own loop and has to close it, or
    // the click does not return.
    QTimer::singleShot(0, [answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            // No modal window yet: the same answer is queued again for the next turn of the loop,
            // with no limit on the number of tries.
            textureMappingStartupAnswer(answer);
            return;
        }
        answer(*dialog);
    });
}

// Finds the placement's window by its object name among the top-level widgets. A window that is
// closed but not yet deleted is passed over because it is hidden, so nullptr means that none is on
// screen.
QWidget* textureMappingStartupWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("206") && top->isVisible())
            return top;
    return nullptr;
}

// A mouse event at a device pixel of the view, sent to it (the pointer
// stays where it is).
void textureMappingStartupMouse(Qx3DView& view, QEvent::Type type, Qt::MouseButtons held,
                                double x, double y) {
    // The callers count in device pixels, Qt's events in logical ones. At a ratio of 2, x = 300
    // becomes 150.
    const double ratio = view.devicePixelRatioF();
    const QPointF local(x / ratio, y / ratio);
    const QPointF global = view.mapToGlobal(local);
    // Qt expects NoButton as the cause of a move, even during a drag; `held` tells which buttons
    // are down. For a release `held` no longer contains the left button, so the callers pass
    // NoButton there.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
    // sendEvent delivers before it returns, so the tests can check the handler's state on the next
    // line.
    QApplication::sendEvent(&view, &event);
}

// Dialog controls carry their numeric id as object name, with 1 for OK and 2 for Cancel. The
// result is nullptr when the dialog has no push button of that id.
QPushButton* textureMappingStartupButton(QWidget& dialog, int id) {
    return dialog.findChild<QPushButton*>(QString::number(id));
}

// Name of the newest history entry, at index count - 1; an empty history gives an empty string
// instead of asking for index -1.
std::u16string textureMappingStartupLastEntry(CMy3DViewDoc& document) {
    const QxUndoHistory& history = document.undoHistory();
    std::u16string name;
    if (history.count() > 0)
        history.record(history.count() - 1)->getName(name);
    return name;
}

// Runs the program inside the test process with its own user folders. Members are built in the
// order of their declaration, which the constructor relies on: `folder` comes before
// `userFolders`, which is made from it, and `savedOptions` before `app`.
class TextureMappingStartupTest : public ::testing::Test {
protected:
    // The global options are copied here before `app` is constructed, so the copy holds none of
    // the program's changes.
    TextureMappingStartupTest()
        : userFolders(folder, endToEnd::madeFolder(folder.file("home"))),
          savedOptions(getApplicationOptions()) {}
    // ExitInstance runs only after a successful InitInstance. The options are put back after it,
    // so that nothing changed during the run or at its end reaches the next test in this process.
    ~TextureMappingStartupTest() override {
        if (started)
            app.ExitInstance();
        getApplicationOptions() = savedOptions;
    }
    // The program with one texture and one selected cube mesh.
    void startWithTexturedCandidate() {
        ASSERT_TRUE(app.InitInstance({}));
        // A failed InitInstance leaves the function above this line, and the destructor then skips
        // ExitInstance.
        started = true;
        auto* pane = qobject_cast<QxSelectTextureDlg*>(app.mainFrame->pane(6)->widget());
        ASSERT_NE(pane, nullptr);
        // The form is bound to the program's document first, so the new texture lands in the list
        // that the tests read through getTextureList().
        pane->form().bind(app.document);
        ASSERT_TRUE(pane->form().createTexture(u"板", 8, 8, 0x000000FFu));
        // The figure is added and selected under one drawing lock, which has to be released again
        // below before the tests use the views.
        app.viewManager->lockDrawing();
        mesh = endToEnd::makeCubeFigure(Qx3DPoint(0, 0, 0), 1.0, nullptr);
        app.document->addFigure(mesh);
        mesh->select(true);
        app.viewManager->unlockDrawing();
        // The statistics are brought up to date before the command states, so the commands are
        // judged with the new selected mesh counted. The first test then expects 32900 to be
        // enabled.
        app.document->updateFigureStatistics();
        app.mainFrame->updateCommandStates();
    }

    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
    bool started = false;
    // Null until startWithTexturedCandidate has run. The fixture hands the mesh to the document
    // and never deletes it.
    QxTriangleMeshFigure* mesh = nullptr;
};

// Follows one placement from the menu command through the chooser and OK to Undo, checking the
// mesh and the history after each stage.
TEST_F(TextureMappingStartupTest, CommandOpensTheWindowAndOkMapsTheMeshAsOneUndoableStep) {
    startWithTexturedCandidate();
    CMy3DViewDoc& document = *app.document;
    ASSERT_EQ(document.getTextureList().size(), 1u);
    QAction* command = app.mainFrame->action(32900);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    // The set-up may have left entries of its own, so the history is compared with this count and
    // not with zero.
    const int steps = document.undoHistory().count();

    command->trigger();
    ASSERT_EQ(app.viewManager->currentInteractionMode(), 28);
    QWidget* window = textureMappingStartupWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("テクスチャの設定"));
    QPushButton* ok = textureMappingStartupButton(*window, 1);
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isEnabled()) << "no texture chosen yet";
    EXPECT_FALSE(textureMappingStartupButton(*window, 1061)->isEnabled());
    // The mesh starts without coordinates, so those found later come from the placement.
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);

    // "選択..." and the chooser's only texture.
    textureMappingStartupAnswer([](QWidget& chooser) {
        EXPECT_EQ(chooser.objectName(), QStringLiteral("208"));
        auto* list = chooser.findChild<QTreeWidget*>(QStringLiteral("1219"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->topLevelItemCount(), 1);
        // The current item and the selection are separate things in Qt; both are set so that the
        // chooser sees its texture whichever of them it reads.
        list->setCurrentItem(list->topLevelItem(0));
        list->topLevelItem(0)->setSelected(true);
        textureMappingStartupButton(chooser, 1)->click();
    });
    // The click opens the chooser, and the answer queued above picks the texture and presses OK in
    // it. When click() returns, the choice has been made and the preview can be checked at once.
    textureMappingStartupButton(*window, 1218)->click();
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_NE(mesh->getTextureCoordsOfKind(0), nullptr) << "the preview";
    // The preview changes the mesh itself but leaves the history alone; only OK may add an entry.
    EXPECT_EQ(document.undoHistory().count(), steps) << "a preview is no step";

    ok->click();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    ASSERT_EQ(document.undoHistory().count(), steps + 1);
    EXPECT_EQ(textureMappingStartupLastEntry(document), u"テクスチャの設定");
    // The list is fetched again after OK, so the check does not lean on a pointer from the
    // preview.
    const QxTriangleTexCoordsList* coords = mesh->getTextureCoordsOfKind(0);
    ASSERT_NE(coords, nullptr);
    ASSERT_FALSE(coords->empty());
    ASSERT_NE((*coords)[0], nullptr);
    // Pointers are compared: the mesh must refer to the document's own texture, not to an equal
    // one.
    EXPECT_EQ((*coords)[0]->texture, document.getTextureList()[0]);
    // The window may go only after further events, so its end is waited for instead of checked at
    // once.
    EXPECT_TRUE(endToEnd::processEventsUntil([] { return textureMappingStartupWindow() == nullptr; }));

    // One undo must lead back to the mesh without coordinates, the state before the preview. An
    // entry that took the previewed mesh as its starting point would fail here.
    ASSERT_TRUE(document.undoLastEdit());
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
}

TEST_F(TextureMappingStartupTest, PaneButtonStartsWithItsTextureAndCancelLeavesTheMesh) {
    startWithTexturedCandidate();
    CMy3DViewDoc& document = *app.document;
    auto* pane = qobject_cast<QxSelectTextureDlg*>(app.mainFrame->pane(6)->widget());
    // Textures are chosen by their position in the list, counted from 0.
    pane->selectTextures({0});
    QPushButton* putOn = textureMappingStartupButton(*pane, 2209);
    ASSERT_NE(putOn, nullptr);
    EXPECT_TRUE(putOn->isEnabled());
    // One count serves both ways of ending below, as neither may leave an entry.
    const int steps = document.undoHistory().count();

    putOn->click();
    ASSERT_EQ(app.viewManager->currentInteractionMode(), 28);
    QWidget* window = textureMappingStartupWindow();
    ASSERT_NE(window, nullptr);
    // Unlike the start by command, the pane hands its selected texture over, so OK is enabled and
    // the preview is there without the chooser.
    EXPECT_TRUE(textureMappingStartupButton(*window, 1)->isEnabled()) << "texture preset";
    EXPECT_NE(mesh->getTextureCoordsOfKind(0), nullptr);

    // A second press only ends the running placement; nothing stays.
    putOn->click();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
    EXPECT_EQ(document.undoHistory().count(), steps);

    // Cancel in the window: the same.
    putOn->click();
    // This is a new placement, so its window is looked up again; the earlier pointer belongs to
    // the one just ended.
    window = textureMappingStartupWindow();
    ASSERT_NE(window, nullptr);
    textureMappingStartupButton(*window, 2)->click();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
    EXPECT_EQ(document.undoHistory().count(), steps);
}

// Drives the base point mode through the window's controls and real mouse events, and checks that
// handler, manipulator and window agree on the result.
TEST_F(TextureMappingStartupTest, BasePointModeShowsTheManipulatorAndItsXAxisDragsAlongX) {
    startWithTexturedCandidate();
    CMy3DViewDoc& document = *app.document;
    Qx3DViewManager& manager = *app.viewManager;
    auto* pane = qobject_cast<QxSelectTextureDlg*>(app.mainFrame->pane(6)->widget());
    pane->selectTextures({0});
    textureMappingStartupButton(*pane, 2209)->click();
    ASSERT_EQ(manager.currentInteractionMode(), 28);
    auto* handler = dynamic_cast<QxTextureMappingHandler*>(manager.currentInteractionHandler());
    ASSERT_NE(handler, nullptr);
    QWidget* window = textureMappingStartupWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(handler->isManipulatorShown());

    // ">>", then "基準点の指定".
    textureMappingStartupButton(*window, 1061)->click();
    auto* baseMode = window->findChild<QRadioButton*>(QStringLiteral("1571"));
    ASSERT_NE(baseMode, nullptr);
    baseMode->click();
    EXPECT_EQ(handler->form().values.mode, 2);
    EXPECT_TRUE(handler->isManipulatorShown());
    // A copy, so the drag cannot change it. The manipulator below is held by reference and shows
    // its new origin after the drag.
    const QxTextureMappingSettings before = handler->form().values;
    const QxAxisManipulator& manipulator = handler->axisManipulator();
    EXPECT_NEAR(manipulator.origin.x, before.baseX, 1e-6);

    // The top view: X to the right. Hover near the X axis's tip (the axes
    // are the shorter view side over 12.5 pixels long).
    Qx3DView& top = *manager.views()[0];
    ASSERT_EQ(top.viewType, 4);
    endToEnd::captureView(top, document);
    double x = 0;
    double y = 0;
    top.camera().worldToScreen(Qx3DPoint(before.baseX, before.baseY, before.baseZ), x, y);
    // In a view of 800 x 600 the axis is 600 / 12.5 = 48 pixels long. Below 150 pixels on the
    // shorter side the minimum of 12 takes over.
    const double axis = std::max(12.0, std::min(top.clientWidth(), top.clientHeight()) / 12.5);
    // A point at 85 percent of the axis is close to the tip but still on it: 40.8 pixels from the
    // origin for a length of 48.
    const double hoverX = x + 0.85 * axis;
    textureMappingStartupMouse(top, QEvent::MouseMove, Qt::NoButton, hoverX, y);
    EXPECT_EQ(manipulator.highlightedPart, QxAxisManipulator::axisX);

    // A diagonal drag moves the base point along X only.
    textureMappingStartupMouse(top, QEvent::MouseButtonPress, Qt::LeftButton, hoverX, y);
    EXPECT_EQ(handler->getCursor(), textureMappingDragCursorId);
    // Screen y grows downwards, so this goes 60 pixels right and 60 up. The upward part would show
    // in Y if the drag were not held to the axis.
    textureMappingStartupMouse(top, QEvent::MouseMove, Qt::LeftButton, hoverX + 60, y - 60);
    textureMappingStartupMouse(top, QEvent::MouseButtonRelease, Qt::NoButton, hoverX + 60, y - 60);
    const QxTextureMappingSettings& after = handler->form().values;
    // Only the direction is checked in X, as the distance depends on the view's scale. Y and Z
    // must be exactly unchanged, hence no tolerance.
    EXPECT_GT(after.baseX, before.baseX);
    EXPECT_EQ(after.baseY, before.baseY);
    EXPECT_EQ(after.baseZ, before.baseZ);
    EXPECT_EQ(handler->getCursor(), textureMappingCursorId);
    EXPECT_NEAR(manipulator.origin.x, after.baseX, 1e-6);
    auto* editX = window->findChild<QLineEdit*>(QStringLiteral("1140"));
    ASSERT_NE(editX, nullptr);
    // The tolerance is wider than for the origin because the value has been through the field's
    // text.
    EXPECT_NEAR(editX->text().toDouble(), after.baseX, 1e-3) << "the window shows the new X";

    // Back to the start and count mode: the manipulator goes.
    window->findChild<QRadioButton*>(QStringLiteral("1570"))->click();
    EXPECT_FALSE(handler->isManipulatorShown());
    // Counted after the drag, so the check at the end is about the single entry that OK adds.
    const int steps = document.undoHistory().count();
    textureMappingStartupButton(*window, 1)->click();
    EXPECT_EQ(manager.currentInteractionMode(), 0);
    EXPECT_EQ(document.undoHistory().count(), steps + 1);
}

TEST_F(TextureMappingStartupTest, DraggedStartIsShownInTheWindowAndKeptWhenTheWindowIsRead) {
    startWithTexturedCandidate();
    Qx3DViewManager& manager = *app.viewManager;
    auto* pane = qobject_cast<QxSelectTextureDlg*>(app.mainFrame->pane(6)->widget());
    pane->selectTextures({0});
    textureMappingStartupButton(*pane, 2209)->click();
    auto* handler = dynamic_cast<QxTextureMappingHandler*>(manager.currentInteractionHandler());
    ASSERT_NE(handler, nullptr);
    QWidget* window = textureMappingStartupWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(handler->form().values.mode, 0);
    Qx3DView& top = *manager.views()[0];
    endToEnd::captureView(top, *app.document);
    const double w = top.clientWidth();
    const double y = top.clientHeight() / 2.0;
    // Half the view width to the left: the horizontal start grows by 0.5.
    textureMappingStartupMouse(top, QEvent::MouseButtonPress, Qt::LeftButton, 0.75 * w, y);
    textureMappingStartupMouse(top, QEvent::MouseMove, Qt::LeftButton, 0.25 * w, y);
    textureMappingStartupMouse(top, QEvent::MouseButtonRelease, Qt::NoButton, 0.25 * w, y);
    EXPECT_NEAR(handler->form().values.startU, 0.5, 1e-3);
    auto* startU = window->findChild<QLineEdit*>(QStringLiteral("1211"));
    ASSERT_NE(startU, nullptr);
    EXPECT_NEAR(startU->text().toDouble(), 0.5, 1e-3);
    // A mode click reads the window back: the dragged start stays.
    window->findChild<QRadioButton*>(QStringLiteral("1570"))->click();
    // Had the drag not reached the window's field, reading the window would put the old start back
    // into the form.
    EXPECT_NEAR(handler->form().values.startU, 0.5, 1e-3);
    // Cancel ends the placement before the fixture shuts the program down.
    textureMappingStartupButton(*window, 2)->click();
}

TEST_F(TextureMappingStartupTest, OkSelectsTheAppliedTextureInTheShownPane) {
    startWithTexturedCandidate();
    auto* pane = qobject_cast<QxSelectTextureDlg*>(app.mainFrame->pane(6)->widget());
    // The second texture takes position 1, after the one from the set-up at 0.
    ASSERT_TRUE(pane->form().createTexture(u"二枚目", 4, 4, 0x0000FF00u));
    app.mainFrame->pane(6)->setVisible(true);
    // The test is about a pane on screen, so it waits until the pane itself reports being shown.
    ASSERT_TRUE(endToEnd::processEventsUntil([pane] { return pane->isShown(); }));
    // "図形に設定" with the second texture, then the first selected in the
    // pane while the placement runs.
    pane->selectTextures({1});
    textureMappingStartupButton(*pane, 2209)->click();
    ASSERT_EQ(app.viewManager->currentInteractionMode(), 28);
    // Moves the pane's selection away from the placement's texture. Without this the selection
    // would already be right, and OK would have nothing to prove.
    pane->selectTextures({0});
    QWidget* window = textureMappingStartupWindow();
    ASSERT_NE(window, nullptr);
    textureMappingStartupButton(*window, 1)->click();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    // Both the selection and the current position must return to the applied texture.
    EXPECT_EQ(pane->form().selectedPositions(), std::vector<int>{1});
    EXPECT_EQ(pane->form().currentPosition(), 1);
}

// The pane passes the main window's shortcut keys on: "A" (33737) in its
// list deselects the figures.
class TextureListPaneKeysExclusiveDisplayTest : public TextureMappingStartupTest {};

TEST_F(TextureListPaneKeysExclusiveDisplayTest, ShortcutKeyInTheListRunsTheMainWindowCommand) {
    startWithTexturedCandidate();
    auto* pane = qobject_cast<QxSelectTextureDlg*>(app.mainFrame->pane(6)->widget());
    app.mainFrame->pane(6)->setVisible(true);
    ASSERT_TRUE(endToEnd::processEventsUntil([pane] { return pane->isShown(); }));
    auto* list = pane->findChild<QTreeWidget*>(QStringLiteral("1219"));
    ASSERT_NE(list, nullptr);
    // Keyboard focus needs an active window, so the pane's window is activated before the list
    // asks for focus.
    ASSERT_TRUE(activateWindowForTest(pane->window()));
    list->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(mesh->isSelected());
    // The key goes to the widget that really has the focus, as a typed key would, and not straight
    // to the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    EXPECT_TRUE(endToEnd::processEventsUntil([this] { return !mesh->isSelected(); }));
}

} // namespace
