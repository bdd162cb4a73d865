/*
 * Collects a joint's position and direction from two clicks or from typed values, and writes them
 * to the node when the placement ends. While the form waits for the second point, mouse moves
 * stretch a line from the first one; a left click that finds a point, a right click that drops one
 * and the destructor all remove that line.
 */
#include "operations/QxSetJointAxisHandler.h"

#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"

#include <utility>

QxSetJointAxisHandler::QxSetJointAxisHandler(std::unique_ptr<QxGroupListUndoRecord> record,
                                             std::u16string undoName,
                                             QxViewManagerServices& views, QxGroupNode* node)
    : QxJointPlacementHandler(views, node, std::move(record), std::move(undoName)),
      form_(views, *node) {
    showJointFigure();
    openPlacementWindow(form_);
}

QxSetJointAxisHandler::~QxSetJointAxisHandler() {
    rubberBand_.remove();
    // Position and figure are set before the joint is aimed along the form's direction.
    endPlacement(form_, [this] {
        node_->position = form_.positionValue();
        node_->updateJointFigure();
        aimCommittedJoint(*node_, form_.directionValue());
    });
}

void QxSetJointAxisHandler::pressOk() {
    pressPlacementOk(form_);
}

void QxSetJointAxisHandler::onViewRepainted(QxInteractionView& view) { rubberBand_.forget(view); }

void QxSetJointAxisHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    // A click that finds no point changes nothing: a pending first point and its line stay.
    Qx3DPoint q;
    if (!pointUnder(view, point, q))
        return;
    rubberBand_.remove();
    form_.addPoint(q);
}

void QxSetJointAxisHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (!form_.firstPending)
        return;
    rubberBand_.remove();
    form_.dropFirstPoint();
}

void QxSetJointAxisHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!form_.firstPending)
        return;
    double x = 0;
    double y = 0;
    // The first point is projected again on each move, so the line starts at the right place in
    // whichever view the mouse is over. The casts drop the fraction: 120.9 becomes 120.
    view.camera().worldToScreen(form_.firstPoint(), x, y);
    rubberBand_.showLine(view, static_cast<int>(x), static_cast<int>(y), point.x, point.y);
}

void QxSetJointAxisHandler::getHelpText(std::u16string& text) {
    // For any other kind, text keeps what the caller put in it.
    switch (node_->getKind()) {
    case 1:
        text = u"左クリック：2点で移動方向の軸を指定します。右クリック：1点目をキャンセルします。";
        break;
    case 2:
        text = u"左クリック：2点で回転軸を指定します。右クリック：1点目をキャンセルします。";
        break;
    case 3:
        text = u"左クリック：2点で拡大方向の軸を指定します。右クリック：1点目をキャンセルします。";
        break;
    case 4:
        text = u"左クリック：2点で回転の基準となる軸を指定します。右クリック：1点目をキャンセルします。";
        break;
    default:
        break;
    }
}
