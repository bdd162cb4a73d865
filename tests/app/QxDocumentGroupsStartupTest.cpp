// The running program registers the group, deletion and parts commands with
// their menus and rules, installs the parts list and takes it out at exit;
// the parts list opens from its menu item.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/RegisterDocumentGroupsCommands.h"
#include "commands/QxAddToGroupForm.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxPartDialogForms.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxReplacePartUndoRecord.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the started program and checks seven group, deletion and parts commands: their menu place,
// their rules and the parts list window. The table of ids, menu paths and texts serves the
// placement test, while the rule test steps through document states by hand. Each test starts the
// program itself, and the fixture's helper refreshes the counts and rules before it reads an
// action. The last test opens the modal parts list and closes it from a timer.
struct DocumentGroupsMenuItem {
    int id;
    std::vector<QString> path;
    QString text;
};

// Built on the first call and shared afterwards; the literals are read as UTF-8 when they turn
// into QString.
const std::vector<DocumentGroupsMenuItem>& documentGroupsMenuItems() {
    static const std::vector<DocumentGroupsMenuItem> items{
        {32810, {"編集(&E)", "グループ/関節(&G)"}, "グループ化(&G)..."},
        {33130, {"編集(&E)", "グループ/関節(&G)"}, "グループ/関節に追加(&A)..."},
        {32811, {"編集(&E)", "グループ/関節(&G)"}, "グループ/関節から削除(&R)"},
        {32814, {"編集(&E)"}, "選択された図形の削除(&E)"},
        {33244, {"編集(&E)", "パーツ(&T)"}, "パーツ作成(&P)..."},
        {33247, {"編集(&E)", "パーツ(&T)"}, "パーツ一覧(&L)..."},
        {33249, {"編集(&E)", "パーツ(&T)"}, "パーツの置き換え(&S)..."},
    };
    return items;
}

class DocumentGroupsStartupTest : public ProgramStartupTest {
protected:
    // Recounts the figures and asks every rule again.
    bool enabled(int id) {
        // A figure added or hidden directly changes no action by itself, so the tests ask through
        // this helper after each change. The recount has to precede the rules that depend on it.
        app.document->updateFigureStatistics();
        app.mainFrame->updateCommandStates();
        return app.mainFrame->action(id)->isEnabled();
    }
};

TEST_F(DocumentGroupsStartupTest, EveryCommandIsRegisteredAndPlacedInItsMenu) {
    ASSERT_TRUE(app.InitInstance({}));
    // Set only after InitInstance succeeded, since the ASSERT above leaves the test on failure.
    started = true;
    ASSERT_NE(app.mainFrame, nullptr);
    // A command registered without a row in the table fails here; the loop alone would pass over
    // it, as it visits just the table's ids.
    ASSERT_EQ(documentGroupsCommandIds().size(), documentGroupsMenuItems().size());
    for (const DocumentGroupsMenuItem& item : documentGroupsMenuItems()) {
        const QxCommand* command = app.mainFrame->commands().find(item.id);
        ASSERT_NE(command, nullptr) << item.id;
        EXPECT_TRUE(command->handler) << item.id;
        QAction* action = menuWalk::itemAlong(*app.mainFrame, item.path, item.id);
        ASSERT_NE(action, nullptr) << item.id;
        EXPECT_EQ(action->text(), item.text) << item.id;
    }
}

TEST_F(DocumentGroupsStartupTest, TheRulesFollowTheDocumentAndTheInstalledDialogs) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    CMy3DViewDoc& document = *app.document;
    for (const int id : documentGroupsCommandIds())
        EXPECT_FALSE(enabled(id)) << id << " enabled in an empty document";

    document.addFigure(new QxPointFigure(Qx3DPoint{0, 0, 0}));
    // Compared with the installed state instead of plain true: the command must be on exactly when
    // its windows are there, so the check holds in both cases.
    EXPECT_EQ(enabled(32810), commandDialogs() != nullptr);
    EXPECT_TRUE(enabled(32811));
    EXPECT_TRUE(enabled(32814));
    EXPECT_FALSE(enabled(33130)) << "no group yet";
    EXPECT_EQ(enabled(33244), isCommandFormInstalled<QxCreateBlockForm>());
    EXPECT_FALSE(enabled(33247)) << "no part yet";
    EXPECT_FALSE(enabled(33249)) << "no part yet";

    // The figure from above is still visible, so the group was the one thing 33130 lacked.
    document.getGroupList().push_back(new QxGroupNode(u"一", 0));
    EXPECT_TRUE(enabled(33130));
    auto part = std::make_unique<QxPart>();
    part->name = u"パーツ1";
    // release() leaves the unique_ptr empty, so this test no longer deletes the part.
    document.getPartList().push_back(part.release());
    EXPECT_TRUE(enabled(33247));
    // Replacing needs the form and the undo record maker together; with either one absent the
    // command has to stay off even though a part exists.
    EXPECT_EQ(enabled(33249), isCommandFormInstalled<QxReplaceBlockForm>() &&
                                  isReplacePartUndoRecordMakerInstalled());

    // Hidden figures do not count.
    document.getFigureList()[0]->setVisible(false);
    EXPECT_FALSE(enabled(32814));
    // The group is still in its list, so this shows that 33130 needs a visible figure as well as a
    // group.
    EXPECT_FALSE(enabled(33130));
}

TEST_F(DocumentGroupsStartupTest, StartUpInstallsThePartsListAndExitRemovesIt) {
    EXPECT_FALSE(isCommandFormInstalled<QxBlockTableForm>());
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    EXPECT_TRUE(isCommandFormInstalled<QxBlockTableForm>());
    EXPECT_TRUE(installedFormDialog<QxAddToGroupForm>() != nullptr);
    app.ExitInstance();
    EXPECT_FALSE(isCommandFormInstalled<QxBlockTableForm>());
}

TEST_F(DocumentGroupsStartupTest, ThePartsListOpensFromItsMenuItem) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    auto part = std::make_unique<QxPart>();
    part->name = u"パーツ1";
    app.document->getPartList().push_back(part.release());
    ASSERT_TRUE(enabled(33247));
    QAction* item = menuWalk::itemAlong(*app.mainFrame, {"編集(&E)", "パーツ(&T)"}, 33247);
    ASSERT_NE(item, nullptr);
    QString title;
    // Armed before trigger(), which does not return until the modal dialog closes. The zero timer
    // then fires in the dialog's own event loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, app.mainFrame, [&title] {
        QWidget* dialog = QApplication::activeModalWidget();
        // A failure here leaves only the lambda; title then stays empty and the comparison at the
        // end of the test fails too.
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        // Ends the modal loop, without which trigger() would never come back.
        dialog->close();
    });
    item->trigger();
    EXPECT_EQ(title, QStringLiteral("パーツ一覧"));
}

} // namespace
