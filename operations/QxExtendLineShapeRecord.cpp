/*
 * Exchanges the curve's shape through the base record, then, if the running interaction is the
 * line extension, has its handler pull the curve guides onto the exchanged ends.
 */
#include "operations/QxExtendLineShapeRecord.h"

#include "document/QxViewManagerServices.h"
#include "operations/QxExtendLineHandler.h"

QxExtendLineShapeRecord::QxExtendLineShapeRecord(QxModelFigure* figure, QxViewManagerServices* views)
    : QxShapeBackupRecord(figure), views_(views) {}

bool QxExtendLineShapeRecord::doUndo() {
    QxShapeBackupRecord::doUndo();
    if (views_ != nullptr && views_->currentInteractionMode() == QxExtendLineHandler::mode) {
        if (auto* handler = dynamic_cast<QxExtendLineHandler*>(views_->currentInteractionHandler()))
            handler->refreshCurveGuides();
    }
    return true;
}
