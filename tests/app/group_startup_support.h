#pragma once
// The fixture of the start-up tests of the group list pane and the joints:
// the program's folders in a temporary home, the options and a form's
// remembered values restored around each test, and the running program.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxSelectGroupDlg.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>

template <typename RememberedForm> class GroupStartupTest : public ::testing::Test {
protected:
    GroupStartupTest()
        : userFolders(folder), savedOptions(getApplicationOptions()) {
        RememberedForm::resetRemembered();
    }
    ~GroupStartupTest() override {
        app.ExitInstance();
        getApplicationOptions() = savedOptions;
        RememberedForm::resetRemembered();
    }

    // Starts the program and shows pane 3; gives the list.
    QxSelectGroupDlg* start() {
        EXPECT_TRUE(app.InitInstance({}));
        if (app.mainFrame == nullptr)
            return nullptr;
        app.mainFrame->pane(3)->show();
        QApplication::processEvents();
        return qobject_cast<QxSelectGroupDlg*>(app.mainFrame->pane(3)->widget());
    }
    // A new node of the kind in the document's group list, under parent if given.
    QxGroupNode* addNode(const std::u16string& name, int kind, QxGroupNode* parent = nullptr) {
        auto* node = new QxGroupNode(name, kind);
        app.document->getGroupList().push_back(node);
        if (parent != nullptr) {
            parent->addChild(node);
            node->setParent(parent);
        }
        return node;
    }
    // The name of the undo history's last record; empty without one.
    std::u16string lastEntry() {
        std::u16string name;
        const QxUndoHistory& history = app.document->undoHistory();
        if (history.count() > 0)
            history.record(history.count() - 1)->getName(name);
        return name;
    }

    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
};
