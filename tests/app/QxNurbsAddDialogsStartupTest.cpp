// The running program installs the NURBS add dialogs with their commands in
// "曲線/曲面(&C)" and the group/joint chooser at start-up, and takes them out
// again at exit; the installed chooser lists groups B, A as A, B.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "commands/QxAddFigureCommands.h"
#include "commands/QxAddToGroupForm.h"
#include "commands/nurbs/QxAddNurbsCircleForm.h"
#include "commands/nurbs/QxAddNurbsPlaneForm.h"
#include "commands/nurbs/QxAddNurbsSolidForms.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

namespace {

// Each dialog and command, by command id; the chooser as command 33130.
std::vector<std::pair<int, bool>> nurbsAddDialogsInstalled() {
    const auto both = [](int command, bool dialog) {
        return std::pair<int, bool>(command, dialog && isAddCommandInstalled(command));
    };
    return {
        both(33077, installedFormDialog<QxAddNurbsCircleForm>() != nullptr),
        both(33078, installedFormDialog<QxAddNurbsSphereForm>() != nullptr),
        both(33081, installedFormDialog<QxAddNurbsTorusForm>() != nullptr),
        both(33109, installedFormDialog<QxAddNurbsBoxForm>() != nullptr),
        both(33110, installedFormDialog<QxAddNurbsCylinderForm>() != nullptr),
        both(33111, installedFormDialog<QxAddNurbsConeForm>() != nullptr),
        both(33112, installedFormDialog<QxAddNurbsPyramidForm>() != nullptr),
        both(33233, installedFormDialog<QxAddNurbsPlaneForm>() != nullptr),
        {33130, installedFormDialog<QxAddToGroupForm>() != nullptr},
    };
}

// The items of the menu bar's "曲線/曲面(&C)".
QList<QAction*> nurbsStartupCurveMenuItems(CMainFrame& frame) {
    QList<QAction*> items;
    for (QAction* item : menuWalk::itemsAlong(frame, {"曲線/曲面(&C)"})) {
        // The primitives only: the menu holds the curve and surface
        // commands and their submenus too.
        const int id = item->data().toInt();
        if (item->menu() == nullptr &&
            ((id >= 33077 && id <= 33081 && id != 33079 && id != 33080) ||
             (id >= 33109 && id <= 33112) || id == 33233))
            items.push_back(item);
    }
    return items;
}

TEST(NurbsAddDialogsStartupTest, StartUpInstallsTheDialogsCommandsAndChooserAndExitRemovesThem) {
    WqzTestFolder folder;
    const endToEnd::StartupSettings settings(folder);
    for (const auto& [command, installed] : nurbsAddDialogsInstalled())
        EXPECT_FALSE(installed) << command << " installed before start-up";
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        for (const auto& [command, installed] : nurbsAddDialogsInstalled())
            EXPECT_TRUE(installed) << command << " missing after start-up";

        // The menu starts with the eight commands in order (the other curve
        // and surface commands follow), each with its handler, enabled in the
        // empty document.
        CMainFrame& frame = *app.mainFrame;
        frame.updateCommandStates();
        const struct {
            int id;
            QString text;
        } expected[] = {
            {33077, "円（曲線）(&I)..."},     {33078, "球（曲面）(&H)..."},   {33081, "トーラス（曲面）(&T)..."},
            {33109, "直方体（曲面）(&B)..."}, {33110, "円柱（曲面）(&Y)..."}, {33111, "円錐（曲面）(&N)..."},
            {33112, "四角錐（曲面）(&P)..."}, {33233, "平面（曲面）(&A)..."},
        };
        const QList<QAction*> items = nurbsStartupCurveMenuItems(frame);
        ASSERT_GE(items.size(), static_cast<int>(std::size(expected)));
        for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
            const auto& e = expected[i];
            EXPECT_EQ(items[i]->data().toInt(), e.id);
            EXPECT_EQ(items[i]->text(), e.text);
            EXPECT_TRUE(items[i]->isEnabled()) << e.id;
            ASSERT_NE(frame.commands().find(e.id), nullptr);
            EXPECT_TRUE(frame.commands().find(e.id)->handler) << e.id;
        }
        EXPECT_EQ(frame.action(33233)->statusTip(), QStringLiteral("平面（曲面で表現）の追加"));

        // The installed chooser: groups B, A in that order show as A, B.
        app.document->getGroupList().push_back(new QxGroupNode(u"B", 0));
        app.document->getGroupList().push_back(new QxGroupNode(u"A", 0));
        QStringList shown;
        QTimer::singleShot(0, &frame, [&shown] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("1695"));
            ASSERT_NE(tree, nullptr);
            QTreeWidgetItem* root = tree->topLevelItem(0);
            for (int i = 0; i < root->childCount(); ++i)
                shown << root->child(i)->text(0);
            tree->setCurrentItem(root->child(0));
            dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
        });
        int chosen = 99;
        EXPECT_TRUE(chooseGroupForFigures(*app.document, {}, chosen));
        EXPECT_EQ(shown, (QStringList{"A", "B"}));
        EXPECT_EQ(chosen, 1);

        app.ExitInstance();
        for (const auto& [command, installed] : nurbsAddDialogsInstalled())
            EXPECT_FALSE(installed) << command << " left installed after exit";
    }
}

} // namespace
