/*
 * Feeds clicked points to the placement form and, when the placement ends, writes the form's
 * position to the joint node. The constructor shows the joint figure before it opens the window,
 * and the destructor hands endPlacement the function that fills in the node.
 */
#include "operations/QxSetFreeMoveRotateJointPositionHandler.h"

#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "interaction/QxInteractionView.h"

#include <utility>

QxSetFreeMoveRotateJointPositionHandler::QxSetFreeMoveRotateJointPositionHandler(
    std::unique_ptr<QxGroupListUndoRecord> record, std::u16string undoName,
    QxViewManagerServices& views, QxGroupNode* node)
    : QxJointPlacementHandler(views, node, std::move(record), std::move(undoName)),
      form_(views, *node) {
    showJointFigure();
    openPlacementWindow(form_);
}

QxSetFreeMoveRotateJointPositionHandler::~QxSetFreeMoveRotateJointPositionHandler() {
    // The function reads form_ and node_, so it is passed on while both still exist. Only the
    // position comes from the user; the axis is fixed to X and the reference direction to Z, which
    // are perpendicular.
    endPlacement(form_, [this] {
        node_->position = form_.positionValue();
        node_->updateJointFigure();
        node_->setJointAxis(Qx3DPoint(1, 0, 0));
        node_->setJointReferenceDirection(Qx3DPoint(0, 0, 1));
    });
}

void QxSetFreeMoveRotateJointPositionHandler::pressOk() {
    pressPlacementOk(form_);
}

void QxSetFreeMoveRotateJointPositionHandler::placeAtPoint(const QxMousePoint& point,
                                                           QxInteractionView& view) {
    // When no point is found under the mouse, p is not used and the form keeps its position.
    Qx3DPoint p;
    if (pointUnder(view, point, p))
        form_.placeAt(p);
}

void QxSetFreeMoveRotateJointPositionHandler::onLButtonDown(QxMousePoint& point,
                                                            QxInteractionView& view) {
    placeAtPoint(point, view);
}

void QxSetFreeMoveRotateJointPositionHandler::onRButtonDown(QxMousePoint& point,
                                                            QxInteractionView& view) {
    placeAtPoint(point, view);
}

void QxSetFreeMoveRotateJointPositionHandler::getHelpText(std::u16string& text) {
    text = u"クリック：関節の位置を指定します。";
}
