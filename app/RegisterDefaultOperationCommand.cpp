/*
 * Adds one command whose handler puts the view manager back into mode 0, and whose check mark is
 * read from the manager at each update.
 */
#include "app/RegisterDefaultOperationCommand.h"

#include "document/QxViewManagerServices.h"
#include "view/QxCommandRegistry.h"

void registerDefaultOperationCommand(QxCommandRegistry& registry, QxViewManagerServices& views) {
    QxViewManagerServices* manager = &views;
    registry.add({defaultOperationCommand, u"標準の操作", u"図形の選択と視点の回転に戻ります。",
                  u"標準の操作", "", [manager] { manager->setInteractionHandler(0); },
                  [manager] { return QxCommandState{true, manager->currentInteractionMode() == 0}; }});
}
