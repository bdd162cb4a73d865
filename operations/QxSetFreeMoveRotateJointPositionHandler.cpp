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
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    form_.valuesChanged = [this] {
        if (window_)
            window_->showFormValues();
    };
    views.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    showJointFigure();
    window_ = openOptionWindow(form_);
}

QxSetFreeMoveRotateJointPositionHandler::~QxSetFreeMoveRotateJointPositionHandler() {
    form_.valuesChanged = nullptr;
    form_.endOperation = nullptr;
    if (form_.accepted) {
        node_->position = form_.positionValue();
        node_->updateJointFigure();
        node_->setJointAxis(Qx3DPoint(1, 0, 0));
        node_->setJointReferenceDirection(Qx3DPoint(0, 0, 1));
        window_.reset();
        hideJointFigure();
        refreshBoneAncestors();
        commitEntry(openEntry());
    } else {
        window_.reset();
        hideJointFigure();
        cancelPlacement();
    }
}

void QxSetFreeMoveRotateJointPositionHandler::pressOk() {
    if (window_)
        window_->pressOk();
    else
        form_.pressOk();
}

void QxSetFreeMoveRotateJointPositionHandler::placeAtPoint(const QxMousePoint& point,
                                                           QxInteractionView& view) {
    Qx3DPoint p;
    Qx3DPoint normal;
    int figureIndex = -1;
    int partKind = 0;
    if (view.get3DPointByMouse(p, normal, figureIndex, partKind, point.x, point.y))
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

void QxSetFreeMoveRotateJointPositionHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) {
    pressOk();
}

void QxSetFreeMoveRotateJointPositionHandler::onRButtonDblClk(QxMousePoint&, QxInteractionView&) {
    pressOk();
}

void QxSetFreeMoveRotateJointPositionHandler::getHelpText(std::u16string& text) {
    text = u"クリック：関節の位置を指定します。";
}
