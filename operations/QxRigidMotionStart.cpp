/*
 * Checks a command number against the table of rigid motions and runs it only when it is listed
 * and a document exists.
 */
#include "operations/QxRigidMotionStart.h"

#include "document/QxViewManagerServices.h"
#include "operations/QxOperationCommands.h"

bool startRigidMotion(QxViewManagerServices& views, int commandId) {
    bool known = false;
    for (const QxRigidMotionCommand& c : rigidMotionCommands)
        known = known || c.commandId == commandId;
    CMy3DViewDoc* document = views.document();
    return known && document != nullptr && runOperationCommand(*document, views, commandId);
}
