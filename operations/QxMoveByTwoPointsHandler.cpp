/*
 * Collects two picked points into form_ and shows them with a rubber band and an arrow, while the
 * figures stay put. Left clicks fill the first and second point in turn, and nextIsFirst decides
 * which one a click sets and whether mouse moves draw the band. The collected pair takes effect in
 * the destructor, which runs form_.execute.
 */
#include "operations/QxMoveByTwoPointsHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxMaterial.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxPointMarkerDrawer.h"

QxMoveByTwoPointsHandler::QxMoveByTwoPointsHandler(QxViewManagerServices& views)
    : QxPickedMotionHandler(views), form_(*views.document(), views), marker_(makeArrow(0)) {
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    form_.valuesChanged = [this] {
        if (window_)
            window_->showFormValues();
    };
    form_.focusField = [this](int id) {
        if (window_)
            window_->focusField(id);
    };
    openWindow(form_);
    views_.addTemporaryDrawer(marker_.get());
}

// The marker belongs to this object, so it leaves the view's list before deleteTemporaryDrawers
// runs. Both callbacks are cleared before execute, so the form cannot reach the window through
// them while it moves the figures.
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

void QxMoveByTwoPointsHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    Qx3DPoint normal;
    if (!pickPoint(point, view, p, normal))
        return;
    if (form_.nextIsFirst) {
        form_.setFirstPoint(p);
        form_.firstNormal = normal;
        form_.toggleNextPoint();
        return;
    }
    // The second click completes the pair. The toggle makes a further click start a new pair,
    // whose values replace this one before execute runs.
    rubberBand_.remove();
    form_.setSecondPoint(p);
    form_.secondNormal = normal;
    form_.toggleNextPoint();
    views_.clearTemporaryDrawers();
    marker_->setSegment(Qx3DSegment(form_.getFirstPoint(), form_.getSecondPoint()));
    views_.addTemporaryDrawer(marker_.get());
    views_.redrawMovingFigures({marker_.get()});
}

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
    const std::pair<int, int> first = screenPoint(view, form_.getFirstPoint());
    rubberBand_.showLine(view, first.first, first.second, point.x, point.y);
}

void QxMoveByTwoPointsHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：移動の始点と終点を指定します。右クリック：始点を解除します。";
}
