/*
 * Runs the arc operation: mouse events feed points to the form, a rubber band shows the points
 * taken so far, and a temporary figure shows the arc. The form calls back when its arc changes,
 * and updatePreview then rebuilds the figure for the current output kind. The arc enters the
 * document only in the destructor, when commitPending is set. band_ and bandView_ are set and
 * cleared together, for one view at a time.
 */
#include "interaction/QxAddArcHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "geometry/QxArc.h"
#include "geometry/QxCamera.h"
#include "geometry/QxPointList.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOptionWindow.h"

QxAddArcHandler::QxAddArcHandler(QxViewManagerServices& viewManager)
    : viewManager_(viewManager), document_(*viewManager.document()),
      form_(std::make_unique<QxAddArcForm>(document_)) {
    // updatePreview dereferences the preview figures made further down, so arcChanged must not
    // fire until both exist.
    form_->arcChanged = [this] { updatePreview(); };
    form_->helpChanged = [this] { viewManager_.showInteractionHelp(); };
    form_->endOperation = [this] { viewManager_.resetToDefaultInteraction(); };
    window_ = openOptionWindow(*form_);
    form_->window = window_.get();

    const Qx3DPoint zero{0, 0, 0};
    // Zero vectors serve as a placeholder shape until updatePreview sets one built from the form.
    arcPreview_ = std::make_unique<QxArcFigure>(QxArc(zero, zero, zero, 0.0), form_->material);
    polylinePreview_ = std::make_unique<QxPolylineFigure>();
    polylinePreview_->setShape(new QxPointListShape);
    polylinePreview_->setMaterial(form_->material);
    viewManager_.addTemporaryDrawer(previewOfOutputKind().getDrawer());
    viewManager_.redraw(false);
}

QxAddArcHandler::~QxAddArcHandler() {
    // Done first, because the preview figure whose drawer is registered here may become the
    // document's own figure below.
    viewManager_.clearTemporaryDrawers();
    if (form_->commitPending) {
        std::unique_ptr<QxModelFigure> figure;
        if (form_->outputKind == 0) {
            figure = std::move(arcPreview_);
        } else {
            figure = std::move(polylinePreview_);
        }
        // Built anew from the form, since its fields can be edited without arcChanged being
        // called. release passes the shape on to the figure.
        figure->setShape(form_->buildShape().release());
        figure->setMaterial(form_->material);
        auto* record = new QxFigureListUndoRecord(&document_);
        record->name = u"円/円弧の追加";
        viewManager_.lockDrawing();
        document_.addFigure(figure.release());
        // Relies on addFigure appending to the list: with 5 figures before, the new one has index
        // 5.
        record->recordAddedFigure(static_cast<int>(document_.getFigureList().size()) - 1);
        document_.addUndoRecord(record);
        document_.setModified();
        document_.setSceneChanged();
        viewManager_.unlockDrawing();
    }
    // Cleared before the window is destroyed, so that showValues can no longer reach it.
    form_->window = nullptr;
    window_.reset();
    viewManager_.redraw(false);
    arcPreview_.reset();
    polylinePreview_.reset();
    removeBand();
}

QxModelFigure& QxAddArcHandler::previewOfOutputKind() {
    if (form_->outputKind == 0) {
        return *arcPreview_;
    }
    return *polylinePreview_;
}

void QxAddArcHandler::updatePreview() {
    // All temporary drawers go first, as the output kind may have switched from one preview figure
    // to the other and the old one must not stay on view.
    viewManager_.clearTemporaryDrawers();
    viewManager_.lockDrawing();
    QxModelFigure& preview = previewOfOutputKind();
    preview.setShape(form_->buildShape().release());
    viewManager_.addTemporaryDrawer(preview.getDrawer());
    preview.setMaterial(form_->material);
    viewManager_.unlockDrawing();
    viewManager_.redraw(false);
}

std::pair<int, int> QxAddArcHandler::pixelOf(QxInteractionView& view, const Qx3DPoint& p) const {
    double x = 0;
    double y = 0;
    view.camera().worldToScreen(p, x, y);
    // The cast drops the fraction: 12.9 becomes 12.
    return {static_cast<int>(x), static_cast<int>(y)};
}

void QxAddArcHandler::showBand(QxInteractionView& view, const Pixels& pixels) {
    removeBand();
    band_ = view.addRubberBand(pixels);
    // addRubberBand may give no handle; bandView_ is then null as well, so removeBand has nothing
    // to remove.
    bandView_ = band_ ? &view : nullptr;
}

void QxAddArcHandler::removeBand() {
    if (band_ && bandView_) {
        bandView_->removeRubberBand(band_);
    }
    band_ = nullptr;
    bandView_ = nullptr;
}

void QxAddArcHandler::onViewRepainted(QxInteractionView& view) {
    if (&view == bandView_) {
        removeBand();
    }
}

void QxAddArcHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    if (!pointUnderMouse(view, point, p)) {
        return;
    }
    // addPoint changes pointCount, so the earlier value is kept to tell which click of the
    // sequence this was.
    const int before = form_->pointCount;
    const bool taken = form_->addPoint(p);
    if (before == 1 && taken) {
        if (band_) {
            bandView_->updateRubberBand(point.x, point.y, band_);
        } else {
            // There may be no band yet, for instance when the mouse has not moved since the first
            // click. The new one holds the click twice: once as the fixed second point and once as
            // the end that will follow the mouse.
            const std::pair<int, int> click{point.x, point.y};
            const std::pair<int, int> first = pixelOf(view, form_->points[0]);
            showBand(view, form_->inputMode == 0 ? Pixels{first, click, click}
                                                 : Pixels{click, first, click});
        }
    } else if (before == 2 && !taken) {
        removeBand();
    }
}

void QxAddArcHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    const std::pair<int, int> mouse{point.x, point.y};
    switch (form_->pointCount) {
    case 1:
        showBand(view, {pixelOf(view, form_->points[0]), mouse});
        break;
    case 2: {
        const auto first = pixelOf(view, form_->points[0]);
        const auto second = pixelOf(view, form_->points[1]);
        // The band bends at the second point in three-point mode, but at the centre, points[0], in
        // the other mode, where it shows two radii.
        showBand(view, form_->inputMode == 0 ? Pixels{first, second, mouse}
                                             : Pixels{second, first, mouse});
        break;
    }
    default:
        break;
    }
}

void QxAddArcHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    switch (form_->pointCount) {
    case 1:
        removeBand();
        form_->pointCount = 0;
        break;
    case 2:
        showBand(view, {pixelOf(view, form_->points[0]), {point.x, point.y}});
        // Stepping back only lowers the count; the next click overwrites points[1].
        form_->pointCount = 1;
        break;
    default:
        break;
    }
}

void QxAddArcHandler::onLButtonDblClk(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {
    // With a window, OK goes through it like a press of its button; without one the form is
    // accepted directly.
    if (window_) {
        window_->pressOk();
    } else {
        form_->accept();
    }
}

void QxAddArcHandler::onMaterialsChanged() { form_->recheckMaterial(); }

void QxAddArcHandler::getHelpText(std::u16string& text) { text = form_->helpText(); }

int QxAddArcHandler::getCursor() { return placementCursorId; }
