#include "interaction/QxOperationPieces.h"

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"

int loadOperationCursor() { return placementCursorId; }

void confirmOptionDialog(QxOptionWindow* window) {
    if (window != nullptr) {
        window->pressOk();
    }
}
