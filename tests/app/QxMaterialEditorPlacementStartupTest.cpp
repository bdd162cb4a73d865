// The material editor's windows in the running program: dialogs run over the
// floating pane editor ("拡散色", "追加...", an effect's "設定...") keep its
// pane opaque while they are open, ">>" fits the floating pane to the editor, and a chooser's popup
// editor near the screen's edge moves back onto the screen when its right
// part opens.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxFloatingPaneTranslucency.h"
#include "app/materials/QxPopupScreenPlacement.h"
#include "app/materials/QxSelectMaterialDlg.h"
#include "app/materials/QxSetupMaterialDlg.h"
#include "commands/document/QxMaterialCommands.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/program_startup_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace {

// Checks the popup clamping as plain rectangle arithmetic, then drives the material editor inside
// the started program. The fixture's start() has to succeed before anything else, since it finds
// the editor that the other steps click in, and floatEditorPane() then turns pane 4 into a window
// of its own. A dialog is answered by a callback given to whenShown before the click that opens
// it, because the click returns only once the dialog is closed. Flags and recorded turns, checked
// after the click, show that the callbacks really ran.
struct PopupPlacementCase {
    QRect frame;
    // Only the top left corner is compared, as clamping moves a frame and does not resize it.
    QPoint expected;
};

TEST(PopupScreenPlacementTest, FramesAreClampedOntoTheScreen) {
    const QRect screen(0, 0, 1280, 1024);
    // The limits come from the screen size less the frame size: 1280 - 300 = 980 across and 1024 -
    // 200 = 824 down. For the oversized frame that would give 1280 - 1400 = -120, so the left and
    // top edges win and the result is 0,0.
    const PopupPlacementCase cases[] = {
        {QRect(100, 100, 300, 200), QPoint(100, 100)},   // inside: stays
        {QRect(1100, 100, 300, 200), QPoint(980, 100)},  // past the right edge
        {QRect(100, 900, 300, 200), QPoint(100, 824)},   // past the bottom
        {QRect(-40, -10, 300, 200), QPoint(0, 0)},       // past the left and top
        {QRect(1200, 950, 300, 200), QPoint(980, 824)},  // past a corner
        {QRect(500, 500, 1400, 1100), QPoint(0, 0)},     // larger than the screen
    };
    for (const PopupPlacementCase& c : cases)
        EXPECT_EQ(keepFrameOnScreen(c.frame, screen), c.expected) << c.frame.x() << "," << c.frame.y();
    // A second screen to the right keeps its own origin.
    EXPECT_EQ(keepFrameOnScreen(QRect(2500, 10, 300, 200), QRect(1280, 0, 1280, 1024)), QPoint(2260, 10));
}

class MaterialEditorPlacementStartupTest : public ProgramStartupTest {
protected:
    // Runs even when an ASSERT ends a test early, so a test that turned composition on does not
    // pass it on to the next one.
    ~MaterialEditorPlacementStartupTest() override { setCompositionAtStart(false); }

    // Reports failure by its result, so each test wraps it in ASSERT_TRUE and stops before using a
    // null editor.
    bool start() {
        started = app.InitInstance({});
        if (!started || app.mainFrame == nullptr) return false;
        editor = qobject_cast<QxSetupMaterialDlg*>(app.mainFrame->pane(4)->widget());
        return editor != nullptr;
    }
    // Expects rather than asserts that the window is exposed, because a gtest ASSERT cannot be
    // used in a function that returns a value. The events are processed so that queued layout work
    // is done before a caller measures the pane.
    Qx3DViewFramePane& floatEditorPane() {
        Qx3DViewFramePane* pane = app.mainFrame->pane(4);
        pane->setFloating(true);
        pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane));
        QApplication::processEvents();
        return *pane;
    }
    // Sends the event straight to the window, so the pane sees a deactivation without depending on
    // which window the desktop has made active.
    static void deactivate(QWidget& window) {
        QEvent event(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&window, &event);
    }

    // Null until start() succeeds; the widget belongs to pane 4, not to the fixture.
    QxSetupMaterialDlg* editor = nullptr;
};

TEST_F(MaterialEditorPlacementStartupTest, DialogsOverTheFloatingEditorKeepItsPaneOpaque) {
    ASSERT_TRUE(start());
    setCompositionAtStart(true);
    Qx3DViewFramePane& pane = floatEditorPane();
    applyFloatingPaneTranslucency(true);
    deactivate(pane);
    Qx3DViewFramePaneFrameWnd* frame = Qx3DViewFramePaneFrameWnd::of(&pane);
    ASSERT_NE(frame, nullptr);
    // The starting point has to be below 1.0, or the opacity of 1.0 seen inside the dialogs would
    // prove nothing.
    ASSERT_LT(pane.windowOpacity(), 1.0) << "an inactive floating pane is translucent";

    // (button, the dialog's cancel) for "拡散色" and "追加...".
    const std::pair<int, int> runs[] = {{1094, 0}, {1701, 2}};
    for (const auto& [button, cancel] : runs) {
        // The expectations sit inside the callback, so without this flag a button that opened no
        // dialog would pass unnoticed.
        bool ran = false;
        // The init-capture copies the cancel value because C++17 does not let a lambda capture a
        // structured binding directly.
        dialogTest::whenShown([&, cancel = cancel](QWidget* dialog) {
            ran = true;
            EXPECT_FALSE(frame->allowTranslucency());
            EXPECT_DOUBLE_EQ(pane.windowOpacity(), 1.0);
            // A cancel value of 0 means the dialog is closed through reject(); any other value is
            // the id of the button to click, here 2 for the dialog of button 1701.
            if (cancel == 0)
                static_cast<QDialog*>(dialog)->reject();
            else
                dialogTest::child<QPushButton>(*dialog, cancel)->click();
        });
        dialogTest::child<QPushButton>(*editor, button)->click();
        EXPECT_TRUE(ran) << button;
        EXPECT_TRUE(frame->allowTranslucency()) << button << ": allowed again afterwards";
    }

    // Docked, a dialog leaves the pane's switch alone.
    pane.setFloating(false);
    QApplication::processEvents();
    // The same button as in the first run, but now the switch has to stay on while the dialog is
    // open, where the floating pane had it off.
    dialogTest::whenShown([frame](QWidget* dialog) {
        EXPECT_TRUE(frame->allowTranslucency());
        static_cast<QDialog*>(dialog)->reject();
    });
    dialogTest::child<QPushButton>(*editor, 1094)->click();
}

TEST_F(MaterialEditorPlacementStartupTest, AnEffectsSettingsKeepTheFloatingPaneOpaqueWhileTheyRun) {
    const std::string userFolder = folder.file("data") + "/KalvenModeller/FunctionalMaterials/";
    std::filesystem::create_directories(userFolder);
    std::filesystem::copy_file(std::string(KM_FIXTURE_PLUGIN_DIR) + "/valid.kfm", userFolder + "effect.kfm");
    // Empties the process-wide registry before the program starts, so that an entry left by an
    // earlier test cannot answer for km.test.
    QxPluginRegistry::instance().clear();
    ASSERT_TRUE(start());
    setCompositionAtStart(true);
    Qx3DViewFramePane& pane = floatEditorPane();
    applyFloatingPaneTranslucency(true);
    Qx3DViewFramePaneFrameWnd* frame = Qx3DViewFramePaneFrameWnd::of(&pane);
    ASSERT_NE(frame, nullptr);

    QxMaterial* material = editor->material();
    ASSERT_NE(material, nullptr);
    auto binding = std::make_unique<QxFunctionalMaterial>();
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", *binding));
    // RTLD_NOLOAD gives a handle only if the library is already loaded, so a non-null result shows
    // that binding loaded this very copy. The mode set through it therefore reaches the plug-in
    // the editor calls. The handle adds a reference, which the dlclose at the end gives back.
    void* plugin = dlopen((userFolder + "effect.kfm").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(plugin, nullptr);
    auto setSetupMode = reinterpret_cast<void (*)(int)>(dlsym(plugin, "fixture_setSetupMode"));
    ASSERT_NE(setSetupMode, nullptr);
    material->addEffect(std::move(binding));
    auto missing = std::make_unique<QxFunctionalMaterial>();
    // Set by hand instead of through bindById, which leaves an effect whose plug-in cannot be
    // found. It is added second, so it is row 1 of the effect list and the bound effect is row 0.
    missing->identifier = u"km.missing";
    material->addEffect(std::move(missing));
    editor->onMaterialChanged(material);

    // The plug-in's dialog runs inside its own call: the switch is watched
    // as the editor turns it, the frame's state read right after each turn.
    std::vector<std::pair<bool, bool>> turns; // (allowed, the frame's state afterwards)
    QPointer<QDockWidget> watchedPane(&pane);
    // Replaces the editor's switch with one that still does the real work, then notes the value
    // asked for and the state the frame ended in. A dialog that runs and closes thus gives {false,
    // false} followed by {true, true}. The QPointer turns null if the pane is destroyed, and the
    // call is then skipped.
    editor->setPaneTranslucencySwitch([&turns, watchedPane, frame](bool allow) {
        if (watchedPane) setFloatingPaneTransparency(watchedPane.data(), allow);
        turns.emplace_back(allow, frame->allowTranslucency());
    });

    auto* effects = dialogTest::child<QListWidget>(*editor, 1699);
    auto* settings = dialogTest::child<QPushButton>(*editor, 1703);
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(settings, nullptr);
    struct PlacementSetupCase {
        const char* what;
        int row;
        int mode; // the fixture's answer: 3 cancels, 0 hands back a new block
        std::vector<std::pair<bool, bool>> expected;
    };
    const PlacementSetupCase cases[] = {
        {"cancelled", 0, 3, {{false, false}, {true, true}}},
        {"accepted", 0, 0, {{false, false}, {true, true}}},
        {"plug-in missing: no dialog, the switch untouched", 1, 0, {}},
    };
    for (const PlacementSetupCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The turns are collected across clicks, so each case starts from an empty record.
        turns.clear();
        setSetupMode(c.mode);
        effects->setCurrentRow(c.row);
        settings->click();
        EXPECT_EQ(turns, c.expected);
        EXPECT_TRUE(frame->allowTranslucency());
    }
    // The effects go before the handle is dropped, and the editor is told, so neither the material
    // nor the list still holds an effect of the plug-in.
    material->clearEffects();
    editor->onMaterialChanged(material);
    dlclose(plugin);
}

TEST_F(MaterialEditorPlacementStartupTest, ExpandButtonFitsTheFloatingPaneToTheEditor) {
    ASSERT_TRUE(start());
    Qx3DViewFramePane& pane = floatEditorPane();
    auto* expand = dialogTest::child<QPushButton>(*editor, 1061);
    // The state the last editor left (process-wide) decides how it opens.
    if (!editor->rightPartShown()) {
        // Opens the right part first when needed, so the clicks below run in a known order: close,
        // then open.
        expand->click();
        QApplication::processEvents();
    }
    ASSERT_TRUE(editor->rightPartShown());
    const int wide = pane.width();
    expand->click();
    QApplication::processEvents();
    EXPECT_FALSE(editor->rightPartShown());
    const int narrow = pane.width();
    EXPECT_LT(narrow, wide) << "the pane shrinks with the editor";
    expand->click();
    QApplication::processEvents();
    EXPECT_TRUE(editor->rightPartShown());
    EXPECT_GT(pane.width(), narrow) << "and grows with it again";
    // Being wider than before is not enough: the editor must have exactly the width it asks for,
    // with no slack left from the pane.
    EXPECT_EQ(editor->width(), editor->sizeHint().width());
}

TEST_F(MaterialEditorPlacementStartupTest, PopupEditorNearTheScreenEdgeMovesBackOntoIt) {
    ASSERT_TRUE(start());
    app.document->getMaterialList().push_back(new QxMaterial(u"second"));
    bool checked = false;
    // An ASSERT in a lambda leaves only the lambda, so the checked flag, set near its end, is what
    // tells the test that no step was cut short.
    dialogTest::whenShown([&checked](QWidget* dialog) {
        auto* chooser = qobject_cast<QxSelectMaterialDlg*>(dialog);
        ASSERT_NE(chooser, nullptr);
        QxSetupMaterialDlg* popup = chooser->ownEditor();
        ASSERT_NE(popup, nullptr);
        popup->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        // Closes the right part so that the narrow frame can be measured and the click below opens
        // it.
        popup->showPreviewPane(false, true);
        QApplication::processEvents();
        const QRect screen = popup->screen()->geometry();
        // QRect::right() is the last column inside, not the width. On a screen 1280 wide a popup
        // of 300 goes to 1279 - 300 - 2 = 977 and ends at column 1276, so widening it by more than
        // 3 pixels in place would cross the edge.
        const QRect narrow = popup->frameGeometry();
        // Its right and bottom edges just inside the screen's.
        popup->move(screen.right() - narrow.width() - 2, screen.bottom() - narrow.height() - 2);
        QApplication::processEvents();
        dialogTest::child<QPushButton>(*popup, 1061)->click();
        QApplication::processEvents();
        EXPECT_TRUE(popup->rightPartShown());
        const QRect wide = popup->frameGeometry();
        EXPECT_GT(wide.width(), narrow.width()) << "the right part widens the popup";
        EXPECT_TRUE(screen.contains(wide)) << wide.x() << "," << wide.y() << " " << wide.width()
                                           << "x" << wide.height();
        checked = true;
        dialogTest::clickOk(*chooser);
    });
    int chosen = -1;
    ASSERT_NE(selectionMaterialChooser(), nullptr);
    // Returns once the callback has clicked OK in the chooser, so the flag below is read after all
    // its steps.
    ASSERT_TRUE(selectionMaterialChooser()->chooseMaterial(1, chosen));
    EXPECT_TRUE(checked);
}

} // namespace
