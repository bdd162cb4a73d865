#include "operations/QxMoveByTwoPointsHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxPointMarkerDrawer.h"

#include <cmath>

QxMoveByTwoPointsHandler::QxMoveByTwoPointsHandler(QxViewManagerServices& views)
    : views_(views), form_(*views.document(), views),
      material_(views.document()->getMaterialByColor(0xffffffu, false, false)),
      marker_(std::make_unique<QxPointMarkerDrawer>(Qx3DSegment({0, 0, 0}, {0, 0, 0}), 0,
                                                    material_.get())) {
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    form_.valuesChanged = [this] {
        if (window_)
            window_->showFormValues();
    };
    form_.focusField = [this](int id) {
        if (window_)
            window_->focusField(id);
    };
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
    views_.addTemporaryDrawer(marker_.get());
}

QxMoveByTwoPointsHandler::~QxMoveByTwoPointsHandler() {
    rubberBand_.remove();
    views_.removeTemporaryDrawer(marker_.get());
    views_.deleteTemporaryDrawers();
    form_.focusField = nullptr;
    form_.valuesChanged = nullptr;
    form_.execute(figureIndices_);
    window_.reset();
    marker_.reset();
    material_.reset();
}

void QxMoveByTwoPointsHandler::pressOk() {
    if (window_)
        window_->pressOk();
    else
        form_.pressOk();
}

void QxMoveByTwoPointsHandler::onViewRepainted(QxInteractionView& view) {
    rubberBand_.forget(view);
}

void QxMoveByTwoPointsHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p{0, 0, 0};
    Qx3DPoint normal{0, 0, 1};
    int figure = -1;
    int part = 0;
    if (!view.get3DPointByMouse(p, normal, figure, part, point.x, point.y))
        return;
    if (form_.nextIsFirst) {
        form_.setFirstPoint(p);
        form_.firstNormal = normal;
        form_.toggleNextPoint();
        return;
    }
    rubberBand_.remove();
    form_.setSecondPoint(p);
    form_.secondNormal = normal;
    form_.toggleNextPoint();
    views_.clearTemporaryDrawers();
    marker_->setSegment(Qx3DSegment(form_.getFirstPoint(), form_.getSecondPoint()));
    views_.addTemporaryDrawer(marker_.get());
    views_.redrawMovingFigures({marker_.get()});
}

void QxMoveByTwoPointsHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) { pressOk(); }

void QxMoveByTwoPointsHandler::onRButtonDblClk(QxMousePoint&, QxInteractionView&) { pressOk(); }

void QxMoveByTwoPointsHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (form_.nextIsFirst)
        return;
    views_.clearTemporaryDrawers();
    form_.toggleNextPoint();
    rubberBand_.remove();
}

void QxMoveByTwoPointsHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (form_.nextIsFirst)
        return;
    double x = 0;
    double y = 0;
    view.camera().worldToScreen(form_.getFirstPoint(), x, y);
    rubberBand_.showLine(view, static_cast<int>(x), static_cast<int>(y), point.x, point.y);
}

void QxMoveByTwoPointsHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：移動の始点と終点を指定します。右クリック：始点を解除します。";
}
