/*
 * Two clicks drive a small state machine around awaitingFirst_: the first stores firstPoint_, the
 * second turns the difference into the form's vector and moves the arrow, and then the next pair
 * can start. Between them, mouse moves stretch a rubber band from the first point. The constructor
 * seeds form and arrow from the main view's direction, and the destructor stores the form's vector
 * there if it was accepted.
 */
#include "interaction/QxMoveDirectionPickHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxMaterial.h"
#include "interaction/Qx3DCursorAccess.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOperationSupport.h"
#include "interaction/QxPointMarkerDrawer.h"

namespace {
constexpr std::uint32_t moveDirectionPickHandlerWhite = 0xFFFFFF;
}

QxMoveDirectionPickHandler::QxMoveDirectionPickHandler(QxViewManagerServices& viewManager)
    : viewManager_(viewManager), form_(currentSystemOf(*viewManager.document())) {
    form_.endOperation = [&viewManager] { viewManager.resetToDefaultInteraction(); };
    form_.cursorZAxis = [&viewManager] { return cursorZAxis(Qx3DCursorState::read(viewManager)); };
    Qx3DPoint direction(0, 0, 0);
    if (QxInteractionView* main = mainViewOf(viewManager_))
        direction = main->specifiedDirection;
    form_.setVector(direction);
    // material_ takes ownership of the returned material, and the arrow only borrows it.
    material_.reset(viewManager_.document()->getMaterialByColor(moveDirectionPickHandlerWhite, false, false));
    arrow_ = std::make_unique<QxPointMarkerDrawer>(Qx3DSegment(Qx3DPoint(0, 0, 0), direction), 0,
                                                   material_.get());
    viewManager_.addTemporaryDrawer(arrow_.get());
    viewManager_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
    viewManager_.redrawMovingFigures({arrow_.get()});
}

QxMoveDirectionPickHandler::~QxMoveDirectionPickHandler() {
    // Order matters: the view manager was given a raw pointer to the arrow, so its temporary
    // drawers go before arrow_ is freed, and the arrow goes before the material it points to.
    viewManager_.deleteTemporaryDrawers();
    band_.remove();
    arrow_.reset();
    material_.reset();
    if (form_.accepted) {
        if (QxInteractionView* main = mainViewOf(viewManager_))
            main->specifiedDirection = form_.getVector();
    }
    // Redraws after Cancel too, since the arrow has to disappear either way.
    viewManager_.redraw(false);
    window_.reset();
}

void QxMoveDirectionPickHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    if (pointUnderMouse(view, point, p)) {
        if (awaitingFirst_) {
            firstPoint_ = p;
        } else {
            // With a first click at (1, 2, 3) and a second at (4, 6, 3) the world vector is (3, 4,
            // 0); its length is kept, not normalised here.
            form_.setVector(p - firstPoint_);
            if (window_)
                window_->showFormValues();
            arrow_->setSegment(Qx3DSegment(firstPoint_, p));
            viewManager_.redrawMovingFigures({arrow_.get()});
        }
        // Flips only when a point was found, so a click that misses leaves the pending start as it
        // was.
        awaitingFirst_ = !awaitingFirst_;
    }
    // Also runs after a miss; if a start is still pending, the next mouse move draws the band
    // again.
    band_.remove();
}

void QxMoveDirectionPickHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

// Takes back only the pending start; the form's vector and the arrow keep the last completed pair.
void QxMoveDirectionPickHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (awaitingFirst_)
        return;
    awaitingFirst_ = true;
    band_.remove();
}

void QxMoveDirectionPickHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (awaitingFirst_)
        return;
    // The start is projected anew on each move, so the band begins at the right pixel even if the
    // camera has changed or the mouse is now in another view.
    const auto [x, y] = screenPixel(view, firstPoint_);
    band_.showLine(view, x, y, point.x, point.y);
}

void QxMoveDirectionPickHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：移動方向を2点で指定します。右クリック：始点を解除します。";
}

int QxMoveDirectionPickHandler::getCursor() { return loadOperationCursor(); }
