/*
 * Creates the group list inside a pane and publishes it in the view manager's tool windows, and
 * separately registers the attribute command on the document.
 */
#include "app/RegisterGroupCommands.h"

#include "app/CMainFrame.h"
#include "app/QxFrameAccelerators.h"
#include "app/dialogs/QxSelectGroupDlg.h"
#include "operations/QxGroupAttributesCommand.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

QxSelectGroupDlg* installGroupListPane(Qx3DViewFramePane& pane, Qx3DViewManager& views) {
    auto* list = new QxSelectGroupDlg();
    pane.setContent(list, true);
    installFrameAccelerators(list);
    list->attach(&views);
    views.toolWindows().groupList = list;
    Qx3DViewManager* manager = &views;
    // Clears the published pointer only if it is still this list: once list B has replaced list A,
    // destroying A leaves B published. With the manager as context object, the connection ends
    // when the manager does.
    QObject::connect(list, &QObject::destroyed, manager, [manager, list] {
        if (manager->toolWindows().groupList == list)
            manager->toolWindows().groupList = nullptr;
    });
    return list;
}

void registerGroupJointCommands(QxCommandRegistry& registry, CMy3DViewDoc& document) {
    CMy3DViewDoc* doc = &document;
    registry.add({33227, u"属性...", u"グループ/関節の属性を変更します。", u"属性", "",
                  [doc] { onGroupAttributes(*doc); }, nullptr});
}
