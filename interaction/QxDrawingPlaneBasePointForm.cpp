/*
 * Holds the state behind the base point window and passes button presses on to the operation
 * through callbacks. The fields are in user coordinates while the callbacks speak in world points,
 * so conversion happens here, and without a document the two are taken as equal. Mode and
 * collapsed state travel from one form to the next through a shared static record.
 */
#include "interaction/QxDrawingPlaneBasePointForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "interaction/QxOptionWindow.h"

namespace {
struct DrawingPlaneBasePointFormRemembered {
    int mode = QxDrawingPlaneBasePointForm::moveMode;
    bool collapsed = true;
};
DrawingPlaneBasePointFormRemembered& drawingPlaneBasePointFormRemembered() {
    static DrawingPlaneBasePointFormRemembered values;
    return values;
}
} // namespace

QxDrawingPlaneBasePointForm::QxDrawingPlaneBasePointForm(QxViewManagerServices& viewManager)
    : mode(drawingPlaneBasePointFormRemembered().mode), collapsed(drawingPlaneBasePointFormRemembered().collapsed), manager(viewManager) {}

// Runs after OK and Cancel alike, so both settings outlive a cancelled move.
QxDrawingPlaneBasePointForm::~QxDrawingPlaneBasePointForm() {
    drawingPlaneBasePointFormRemembered() = {mode, collapsed};
}

void QxDrawingPlaneBasePointForm::resetRemembered() { drawingPlaneBasePointFormRemembered() = {}; }

Qx3DPoint QxDrawingPlaneBasePointForm::getBasePoint() const {
    const Qx3DPoint user(fields[0], fields[1], fields[2]);
    const CMy3DViewDoc* document = manager.document();
    return document != nullptr ? document->ucsToWorld(user) : user;
}

// Only fills the fields and does not call moveBasePoint, so the operation can report a drag here
// without starting another move.
void QxDrawingPlaneBasePointForm::setBasePoint(const Qx3DPoint& world) {
    const CMy3DViewDoc* document = manager.document();
    const Qx3DPoint user = document != nullptr ? document->worldToUcs(world) : world;
    fields[0] = user.x;
    fields[1] = user.y;
    fields[2] = user.z;
    if (window != nullptr) {
        window->showFormValues();
    }
}

void QxDrawingPlaneBasePointForm::chooseMode(int newMode) {
    if (newMode == mode) {
        return;
    }
    // Stored before the callback, which reads mode to decide what to show.
    mode = newMode;
    if (modeChanged) {
        modeChanged();
    }
}

void QxDrawingPlaneBasePointForm::apply() {
    if (moveBasePoint) {
        moveBasePoint(getBasePoint());
    }
}

void QxDrawingPlaneBasePointForm::backToOpening() {
    if (moveBasePoint && openingOrigin) {
        const Qx3DPoint origin = openingOrigin();
        moveBasePoint(origin);
        setBasePoint(origin);
    }
}

void QxDrawingPlaneBasePointForm::pressOk() {
    // Set before the operation ends, because the handler's destructor reads the flag.
    keepChanges = true;
    manager.resetToDefaultInteraction();
}

void QxDrawingPlaneBasePointForm::pressCancel() {
    keepChanges = false;
    manager.resetToDefaultInteraction();
}
