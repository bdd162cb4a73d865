// The main window as the program's own start-up builds it: every menu's
// mnemonics, the history bar's icons, the view's context menu, the help
// items and the accelerators.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxFrameAccelerators.h"
#include "app/QxToolBarIcons.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"
#include "figures/core/QxApplicationOptions.h"
#include "interaction/Qx3DCursorState.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QToolBar>
#include <QUrl>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

class QxMainFrameUiStartupTest : public ::testing::Test {
protected:
    QxMainFrameUiStartupTest()
        : settingsFolders(folder), savedOptions(getApplicationOptions()) {}
    ~QxMainFrameUiStartupTest() override {
        if (!exited)
            app.ExitInstance();
        getApplicationOptions() = savedOptions;
    }

    // Runs the command through the frame with a handler that does nothing,
    // so that only the frame's own bookkeeping (the history bar) happens.
    void runQuietly(int id) {
        CMainFrame& frame = *app.mainFrame;
        frame.commands().setHandler(id, [] {});
        frame.commands().setUpdate(id, [] { return QxCommandState{true, false}; });
        frame.updateCommandStates();
        EXPECT_TRUE(frame.OnCommand(id)) << id;
    }

    bool exited = false;
    WqzTestFolder folder;
    endToEnd::SettingsFolders settingsFolders;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
};

// The access key a user reads in an item: the letter after a single "&".
QChar mainFrameMnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

// Every duplicate access key in `menu` and its sub-menus, as
// "menu path: key: item, item".
void collectDuplicateMnemonics(const QList<QAction*>& items, const QString& path,
                               QStringList& duplicates) {
    std::map<QChar, QStringList> byKey;
    for (QAction* item : items) {
        if (item->isSeparator() || !item->isVisible())
            continue;
        const QChar key = mainFrameMnemonicOf(item->text());
        if (!key.isNull())
            byKey[key].append(item->text());
        if (item->menu() != nullptr)
            collectDuplicateMnemonics(item->menu()->actions(), path + QStringLiteral(" > ") + item->text(),
                                      duplicates);
    }
    for (const auto& [key, texts] : byKey)
        if (texts.size() > 1)
            duplicates.append(path + QStringLiteral(": ") + key + QStringLiteral(": ") +
                              texts.join(QStringLiteral(", ")));
}

TEST_F(QxMainFrameUiStartupTest, NoMenuHasOneAccessKeyTwice) {
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.mainFrame;
    QStringList duplicates;
    collectDuplicateMnemonics(frame.menuBar()->actions(), QStringLiteral("menu bar"), duplicates);
    // Every item of a menu has a key of its own.
    EXPECT_TRUE(duplicates.isEmpty()) << duplicates.join(u'\n').toStdString();
    // The walk reached the menus named in the reports.
    int menus = 0;
    std::function<void(const QList<QAction*>&)> count = [&](const QList<QAction*>& items) {
        for (QAction* item : items)
            if (item->menu() != nullptr) {
                ++menus;
                count(item->menu()->actions());
            }
    };
    count(frame.menuBar()->actions());
    EXPECT_GT(menus, 30);
}

// The history bar shows each command's own icon; a command without one keeps
// the neutral icon of its kind.
TEST_F(QxMainFrameUiStartupTest, HistoryBarButtonsShowTheirCommandsIcons) {
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.mainFrame;
    const auto picture = [](const QIcon& icon) { return icon.pixmap(24, 24).toImage(); };
    // 直方体 and 球 have icons of their own; 32814 (the deletion) has none.
    const std::vector<int> commands = {32877, 32875};
    for (int id : commands)
        runQuietly(id);
    runQuietly(32814);
    QToolBar* history = frame.toolBar(5);
    ASSERT_NE(history, nullptr);
    std::map<int, QImage> shown;
    for (QAction* button : history->actions())
        shown[button->data().toInt()] = picture(button->icon());
    ASSERT_EQ(shown.size(), 3u);
    for (int id : commands) {
        ASSERT_FALSE(toolBarIconPath(id).isEmpty()) << id;
        EXPECT_EQ(shown[id], picture(QIcon(toolBarIconPath(id)))) << id;
    }
    EXPECT_NE(shown[32877], shown[32875]);
    EXPECT_EQ(shown[32814], picture(toolBarIcon(32814, false)));
}

// "直前の操作を実行" names the last command by the tool-tip half of its
// text, or by its menu text when the text has no tool-tip half.
TEST_F(QxMainFrameUiStartupTest, RepeatLastItemOfTheViewMenuNamesTheCommand) {
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.mainFrame;
    const struct {
        int id;
        QString text;
    } cases[] = {
        {33240, QStringLiteral("直前の操作を実行(ー面図/四面図の切り替え)")},
        {32814, QStringLiteral("直前の操作を実行(選択された図形の削除)")},
    };
    for (const auto& c : cases) {
        runQuietly(c.id);
        std::unique_ptr<QMenu> menu = app.viewManager->buildContextMenu(&frame);
        QString text;
        for (QAction* item : menu->actions())
            if (item->data().toInt() == 33208)
                text = item->text();
        EXPECT_EQ(text, c.text) << c.id;
        QString button;
        for (QAction* item : frame.toolBar(5)->actions())
            if (item->data().toInt() == c.id)
                button = item->text();
        EXPECT_FALSE(button.contains(u'。')) << button.toStdString();
    }
}

// With the build's default (empty) addresses the help items open the help
// shipped with the program: a local page that exists.
TEST_F(QxMainFrameUiStartupTest, HelpItemsOpenTheLocalHelpWithDefaultSettings) {
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.mainFrame;
    std::vector<QUrl> opened;
    frame.urlOpener = [&](const QUrl& url) { opened.push_back(url); };
    frame.updateCommandStates();
    const auto expectLocalPage = [](const QUrl& url) {
        EXPECT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        EXPECT_TRUE(QFileInfo(url.toLocalFile()).isFile()) << url.toString().toStdString();
    };
    for (int id : {33136, 33647, 33676}) {
        QAction* item = frame.action(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->isEnabled()) << id;
        opened.clear();
        item->trigger();
        ASSERT_EQ(opened.size(), 1u) << id;
        expectLocalPage(opened.front());
    }
    // Click help, and F1 in a dialog (a resource help id).
    ASSERT_NE(frame.action(57669), nullptr);
    EXPECT_TRUE(frame.action(57669)->isEnabled());
    for (std::uint32_t helpId : {0x10000u + 32820u, 0x20000u + 225u}) {
        opened.clear();
        frame.showContextHelp(helpId);
        ASSERT_EQ(opened.size(), 1u) << helpId;
        expectLocalPage(opened.front());
    }
}

// Delete deletes the selected figures, as 編集 > 選択された図形の削除 does.
TEST_F(QxMainFrameUiStartupTest, DeleteKeyIsTheKeyOfDeletingTheSelectedFigures) {
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.mainFrame;
    QAction* item = frame.action(32814);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(frameAcceleratorTable().find(QKeyCombination(Qt::Key_Delete)), 32814);
}

// A clean exit leaves no autosave lock file behind.
TEST_F(QxMainFrameUiStartupTest, CleanExitRemovesTheAutosaveLockFile) {
    ASSERT_TRUE(app.InitInstance({}));
    // The document named as after "名前をつけて保存".
    app.document->setPathName(folder.file("scene.kme"));
    const QDir autosave(QString::fromStdString(folder.file("state")) +
                        QStringLiteral("/KalvenModeller/autosave"));
    const QStringList locks = {QStringLiteral("*.lock")};
    EXPECT_FALSE(autosave.entryList(locks, QDir::Files | QDir::Hidden).isEmpty())
        << "the running program holds its document's lock";
    app.ExitInstance();
    exited = true;
    EXPECT_TRUE(autosave.entryList(locks, QDir::Files | QDir::Hidden).isEmpty())
        << autosave.entryList(locks, QDir::Files | QDir::Hidden).join(u' ').toStdString();
}

// 表示 > 図形にフィット puts the 3D cursor around the chosen box only, so the
// next box proposes that box's size.
TEST_F(QxMainFrameUiStartupTest, FitToFiguresTakesTheChosenBoxOnly) {
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.mainFrame;
    CMy3DViewDoc& document = *app.document;
    QxMaterial* material = document.getMaterialList()[0];
    document.addFigure(endToEnd::makeCubeFigure({0, 0, 0}, 1, material));
    document.addFigure(endToEnd::makeCubeFigure({10, 4, 0}, 3, material));
    document.getFigureList()[0]->select(true);
    const QxCommand* fit = frame.commands().find(33170);
    ASSERT_NE(fit, nullptr);
    ASSERT_TRUE(fit->handler);
    int dialogs = 0;
    dialogTest::whenShown([&](QWidget* dialog) {
        ++dialogs;
        static_cast<QDialog*>(dialog)->accept();
    });
    fit->handler();
    EXPECT_EQ(dialogs, 1);
    const Qx3DCursorState cursor = Qx3DCursorState::read(*app.viewManager);
    EXPECT_NEAR(cursor.centre.x, 0, 1e-9);
    EXPECT_NEAR(cursor.centre.y, 0, 1e-9);
    EXPECT_NEAR(cursor.centre.z, 0, 1e-9);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(cursor.sizes[k], 2.0, 1e-9) << k;
}

} // namespace
