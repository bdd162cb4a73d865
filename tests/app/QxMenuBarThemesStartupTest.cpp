// The running program's menu bar and tool bars: the top menus in their
// order, every button with an icon of its own and its command's tool tip,
// the buttons of each bar's theme, and the default-operation button.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "app/QxToolBarIcons.h"
#include "app/QxToolBarThemes.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QToolBar>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Checks the started program's menu bar and tool bars against the tables they are built from.
// SetUp() starts the program and brings the command states up to date; the tests then find buttons
// by the command id stored in each action's data, with the theme's enum value serving as the bar's
// number. Bars and tables are compared in both directions, so stray buttons are noticed as well as
// missing ones. Check marks follow the interaction mode only after updateCommandStates(), which is
// why it is called again after a change of mode.
constexpr int defaultOperationButton = 32899;

class MenuBarThemesStartupTest : public ProgramStartupTest {
protected:
    // A failed assertion in here keeps the test's body from running, so the tests can use the main
    // frame without checking it again.
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance({}));
        started = true;
        app.mainFrame->show();
        QApplication::processEvents();
        app.mainFrame->updateCommandStates();
    }

    // Returns null when the bar has no such button, which the tests use as the answer for a
    // missing one. Separators are passed over, since an action without data would read as id 0.
    QAction* buttonOf(int bar, int id) const {
        for (QAction* button : app.mainFrame->toolBar(bar)->actions())
            if (!button->isSeparator() && button->data().toInt() == id)
                return button;
        return nullptr;
    }
};

TEST_F(MenuBarThemesStartupTest, TopMenusRunInTheirOrder) {
    QStringList titles;
    for (QAction* menu : app.mainFrame->menuBar()->actions())
        titles.push_back(menu->text());
    // The comparison covers length, order and the access keys after the ampersand, so an added top
    // menu fails here as well as a moved one.
    const QStringList expected{
        QStringLiteral("ファイル(&F)"),       QStringLiteral("編集(&E)"),
        QStringLiteral("表示(&V)"),           QStringLiteral("追加(&A)"),
        QStringLiteral("図形編集(&Z)"),       QStringLiteral("曲線/曲面(&C)"),
        QStringLiteral("細分割曲面(&D)"),     QStringLiteral("メタボール(&M)"),
        QStringLiteral("アニメーション(&N)"), QStringLiteral("操作(&O)"),
        QStringLiteral("設定(&S)"),           QStringLiteral("ヘルプ(&H)")};
    EXPECT_EQ(titles, expected);
}

TEST_F(MenuBarThemesStartupTest, EveryButtonHasItsOwnIconAndATipAndSitsOnItsThemesBar) {
    const QxToolBarTheme themed[] = {QxToolBarTheme::main, QxToolBarTheme::utility,
                                     QxToolBarTheme::addFigure, QxToolBarTheme::cursor3D,
                                     QxToolBarTheme::mouse};
    int buttons = 0;
    for (const QxToolBarTheme theme : themed) {
        const int bar = static_cast<int>(theme);
        SCOPED_TRACE(bar);
        QToolBar* toolBar = app.mainFrame->toolBar(bar);
        ASSERT_NE(toolBar, nullptr);
        for (QAction* button : toolBar->actions()) {
            // Separators, and the history bar's combo box on the main bar.
            if (button->isSeparator() || qobject_cast<QWidgetAction*>(button) != nullptr)
                continue;
            ++buttons;
            const int id = button->data().toInt();
            EXPECT_FALSE(toolBarIconPath(id).isEmpty()) << id << " has no icon of its own";
            EXPECT_FALSE(button->icon().isNull()) << id;
            // An icon object can exist and still deliver no picture, so a small pixmap is asked
            // for too.
            EXPECT_FALSE(button->icon().pixmap(16, 16).isNull()) << id << " icon does not draw";
            EXPECT_FALSE(button->toolTip().isEmpty()) << id;
            EXPECT_EQ(toolBarThemeOf(id, theme), theme) << id << " on another theme's bar";
        }
        // Every registered command of the theme has its button there.
        for (const int id : toolBarThemeCommands(theme)) {
            if (app.mainFrame->commands().contains(id)) {
                EXPECT_NE(buttonOf(bar, id), nullptr) << id << " missing";
            }
        }
    }
    // With empty bars the loop above would check nothing and still pass.
    EXPECT_GT(buttons, 0);

    // The main bar keeps the file, undo, copy and paste buttons.
    for (const int id : {57600, 32832, 32833, 57634, 57637, defaultOperationButton})
        EXPECT_NE(buttonOf(static_cast<int>(QxToolBarTheme::main), id), nullptr) << id;
}

TEST_F(MenuBarThemesStartupTest, TheDefaultOperationButtonIsCheckedInModeZero) {
    CMainFrame& frame = *app.mainFrame;
    Qx3DViewManager& manager = frame.viewManager();
    QAction* button = buttonOf(static_cast<int>(QxToolBarTheme::main), defaultOperationButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(findMenuPlacement(defaultOperationButton), nullptr) << "a button without a menu item";
    ASSERT_EQ(manager.currentInteractionMode(), 0);
    EXPECT_TRUE(button->isChecked());

    // Another operation: the button is released, and pressing it ends that
    // operation.
    ASSERT_TRUE(frame.commands().execute(32784));
    // Proves that the command really started another operation. Were the mode still 0, the return
    // to 0 below would show nothing.
    ASSERT_NE(manager.currentInteractionMode(), 0);
    frame.updateCommandStates();
    EXPECT_FALSE(button->isChecked());
    // trigger() acts like a press by the user, and the button's command has to bring the mode back
    // to 0, not just set the check mark.
    button->trigger();
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 0);
    frame.updateCommandStates();
    EXPECT_TRUE(button->isChecked());
}

} // namespace
