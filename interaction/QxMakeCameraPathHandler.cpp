#include "interaction/QxMakeCameraPathHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxMaterial.h"
#include "interaction/QxCameraPathStations.h"
#include "interaction/QxCameraPathsFromPolylines.h"
#include "interaction/QxMakeCameraPathDialog.h"
#include "interaction/QxMeasureHandlerPieces.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxPointMarkerDrawer.h"

#include <utility>

namespace {

QxMakeCameraPathDialogMaker& dialogMaker() {
    static QxMakeCameraPathDialogMaker maker;
    return maker;
}

} // namespace

void installMakeCameraPathDialog(QxMakeCameraPathDialogMaker maker) {
    dialogMaker() = std::move(maker);
}

bool isMakeCameraPathDialogInstalled() { return static_cast<bool>(dialogMaker()); }

QxMakeCameraPathHandler::QxMakeCameraPathHandler(std::vector<int> polylines,
                                                 QxViewManagerServices& views)
    : views_(views), polylines_(std::move(polylines)) {
    if (dialogMaker()) {
        dialog_ = dialogMaker()(*this);
    }
    if (CMy3DViewDoc* document = views_.document()) {
        arrowMaterial_.reset(document->getMaterialByColor(0xFFFFFF, false, false));
    }
    arrow_ = std::make_unique<QxPointMarkerDrawer>(Qx3DSegment(), 0, arrowMaterial_.get());
}

QxMakeCameraPathHandler::~QxMakeCameraPathHandler() {
    band_.remove();
    clearTemporaries();
    views_.redraw(false);
    arrow_.reset();
    arrowMaterial_.reset();
    dialog_.reset();
}

void QxMakeCameraPathHandler::clearTemporaries() {
    views_.deleteTemporaryDrawers();
    views_.clearTemporaryFigures();
    views_.clearTemporaryDrawers();
}

int QxMakeCameraPathHandler::lookMode() const {
    return dialog_ ? dialog_->getLookMode() : cameraLooksAlongPath;
}

void QxMakeCameraPathHandler::cancelPendingPick() {
    if (lookMode() == cameraLooksInDirection && !awaitingFirst_) {
        band_.remove();
    }
    awaitingFirst_ = true;
}

void QxMakeCameraPathHandler::makeCameraPaths() {
    CMy3DViewDoc* document = views_.document();
    if (!document || !dialog_) {
        return;
    }
    makeCameraPathsFromPolylines(*document, polylines_, dialog_->getName(), lookMode(),
                                 dialog_->getLookVector());
}

void QxMakeCameraPathHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    const int mode = lookMode();
    if (mode != cameraLooksInDirection && mode != cameraLooksAtPoint) {
        return;
    }
    Qx3DPoint p;
    Qx3DPoint normal;
    if (pointUnderMouse(view, point, p, normal)) {
        if (mode == cameraLooksInDirection) {
            if (awaitingFirst_) {
                firstPoint_ = p;
            } else {
                dialog_->setLookVectorFromWorld(p - firstPoint_);
                clearTemporaries();
                arrow_->setSegment(Qx3DSegment(firstPoint_, p));
                views_.addTemporaryDrawer(arrow_.get());
                views_.redrawFigures({arrow_.get()});
            }
            awaitingFirst_ = !awaitingFirst_;
        } else {
            const CMy3DViewDoc* document = views_.document();
            dialog_->setLookPoint(document ? document->worldToUcs(p) : p);
            clearTemporaries();
            views_.addTemporaryPoint(p, measureMarkColour);
            views_.redrawTemporaryFigures();
        }
    }
    band_.remove();
}

void QxMakeCameraPathHandler::onLButtonDblClk(QxMousePoint& /*point*/,
                                              QxInteractionView& /*view*/) {
    if (dialog_) {
        dialog_->pressOk();
    }
}

void QxMakeCameraPathHandler::onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) {
    onLButtonDblClk(point, view);
}

void QxMakeCameraPathHandler::onRButtonDown(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {
    if (lookMode() == cameraLooksInDirection && !awaitingFirst_) {
        awaitingFirst_ = true;
        band_.remove();
    }
}

void QxMakeCameraPathHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (lookMode() == cameraLooksInDirection && !awaitingFirst_) {
        band_.showFrom(firstPoint_, point, view);
    }
}

void QxMakeCameraPathHandler::getHelpText(std::u16string& text) {
    switch (lookMode()) {
    case cameraLooksInDirection:
        text = u"左クリック：カメラの向く方向を2点で指定します。右クリック：始点を解除します。";
        break;
    case cameraLooksAtPoint:
        text = u"左クリック：カメラの見る位置を指定します。";
        break;
    default:
        text.clear();
        break;
    }
}

int QxMakeCameraPathHandler::getCursor() {
    return loadOperationCursor();
}
