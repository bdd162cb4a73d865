/*
 * Moves the drawing planes of all views while the operation runs and settles the result when it is
 * destroyed. Drags, clicks and the form's buttons all end in setBasePoint, which moves the planes,
 * the arrow and the manipulator together. The main view's plane at the start is kept as the fixed
 * reference for the arrow, for going back and for undo. The view manager holds plain pointers to
 * drawers owned here, so they must be taken off it before they are freed.
 */
#include "interaction/QxDrawingPlaneBasePointHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxMaterial.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxDrawingPlaneUndoRecord.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxPointMarkerDrawer.h"

namespace {
constexpr int openHandCursor = 154;
constexpr int closedHandCursor = 155;
constexpr std::uint32_t white = 0xFFFFFF;
} // namespace

QxDrawingPlaneBasePointHandler::QxDrawingPlaneBasePointHandler(QxViewManagerServices& viewManager)
    : baseForm(std::make_unique<QxDrawingPlaneBasePointForm>(viewManager)), manager(viewManager) {
    // Without a main view openingFrame keeps its default value, and that value's first vertex
    // serves as the origin.
    QxInteractionView* main = manager.getMainInteractionView();
    if (main != nullptr) {
        openingFrame = main->getDrawingPlane();
    }
    const Qx3DPoint origin = openingFrame.getVertex0();
    // The callbacks are in place before the window opens, so its buttons find them set.
    baseForm->moveBasePoint = [this](const Qx3DPoint& p) { setBasePoint(p); };
    baseForm->openingOrigin = [this] { return openingFrame.getVertex0(); };
    baseForm->modeChanged = [this] {
        std::u16string help;
        getHelpText(help);
        manager.setStatusMessage(help);
        if (baseForm->mode == QxDrawingPlaneBasePointForm::directMode) {
            manager.clearOverlayDrawers();
            manager.redraw(true);
        } else {
            manager.addOverlayDrawer(manipulator.get());
            manager.drawOverlaysNow();
        }
    };
    window = openOptionWindow(*baseForm);
    // The form needs its window before setBasePoint, which otherwise fills the fields without
    // showing them.
    baseForm->window = window.get();
    baseForm->setBasePoint(origin);

    if (CMy3DViewDoc* document = manager.document()) {
        arrowMaterial.reset(document->getMaterialByColor(white, false, false));
    }
    // Covers both a missing document and a document that returns no material, so the arrow has a
    // material in either case.
    if (!arrowMaterial) {
        arrowMaterial = std::make_unique<QxMaterial>();
        arrowMaterial->setDiffuse(white);
    }
    arrow = std::make_unique<QxPointMarkerDrawer>(Qx3DSegment(origin, origin), 0,
                                                  arrowMaterial.get());
    manager.addTemporaryDrawer(arrow.get());

    manipulator = std::make_unique<QxAxisManipulator>(main);
    const CMy3DViewDoc* document = manager.document();
    manipulator->origin = document != nullptr ? document->worldToUcs(origin) : origin;
    if (baseForm->mode == QxDrawingPlaneBasePointForm::moveMode) {
        manager.addOverlayDrawer(manipulator.get());
    }
}

// Cancel returns to the opening origin; OK or an end from elsewhere keeps the point in the form's
// fields, so a typed value takes effect even if it was not applied first. The undo record gets the
// opening frame, not the current one, so one undo step spans all moves made in between.
QxDrawingPlaneBasePointHandler::~QxDrawingPlaneBasePointHandler() {
    manager.clearTemporaryDrawers();
    Qx3DPoint finalPoint = openingFrame.getVertex0();
    if (baseForm->keepChanges) {
        if (CMy3DViewDoc* document = manager.document()) {
            document->addUndoRecord(new QxDrawingPlaneUndoRecord(manager, openingFrame));
        }
        finalPoint = baseForm->getBasePoint();
    }
    setBasePoint(finalPoint);
    // The arrow points at the material and the window was opened on the form, so in each pair the
    // user goes before what it uses.
    arrow.reset();
    arrowMaterial.reset();
    window.reset();
    baseForm.reset();
    // The overlay list still holds the manipulator's pointer in move mode, so it is emptied before
    // the manipulator is freed.
    manager.clearOverlayDrawers();
    manipulator.reset();
    manager.redraw(true);
}

void QxDrawingPlaneBasePointHandler::setBasePoint(const Qx3DPoint& world) {
    moveDrawingPlaneOrigins(manager.getInteractionViews(), world);
    // The arrow and the manipulator are checked because the constructor opens the window, whose
    // callbacks lead here, before creating them.
    if (arrow) {
        arrow->setSegment(Qx3DSegment(openingFrame.getVertex0(), world));
    }
    if (manipulator) {
        const CMy3DViewDoc* document = manager.document();
        manipulator->origin = document != nullptr ? document->worldToUcs(world) : world;
    }
    manager.redraw(true);
}

void QxDrawingPlaneBasePointHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (baseForm->mode == QxDrawingPlaneBasePointForm::directMode) {
        Qx3DPoint p;
        if (pointUnderMouse(view, point, p)) {
            setBasePoint(p);
            baseForm->setBasePoint(p);
        }
        return;
    }
    // The drag starts from the form's fields, so typed values not yet applied become its starting
    // point.
    pressOrigin = baseForm->getBasePoint();
    press = point;
    // Set before the cursor update, since getCursor picks the closed hand from it.
    dragging = true;
    view.updateViewCursor();
    view.captureMouse();
}

void QxDrawingPlaneBasePointHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    onLButtonDown(point, view);
}

void QxDrawingPlaneBasePointHandler::onLButtonUp(QxMousePoint& /*point*/, QxInteractionView& view) {
    if (baseForm->mode != QxDrawingPlaneBasePointForm::moveMode || !dragging) {
        return;
    }
    // Cleared before the capture is released, so a capture-lost report arriving through
    // onCaptureLost finds no drag and returns at once.
    dragging = false;
    if (view.hasMouseCapture()) {
        view.releaseMouseCapture();
    }
}

void QxDrawingPlaneBasePointHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    onLButtonUp(point, view);
}

void QxDrawingPlaneBasePointHandler::onCaptureLost(QxInteractionView& view) {
    QxMousePoint origin;
    onLButtonUp(origin, view);
}

void QxDrawingPlaneBasePointHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (baseForm->mode != QxDrawingPlaneBasePointForm::moveMode) {
        return;
    }
    // The highlighted part is looked up only between drags, so the axis grabbed at the press stays
    // in force until the button comes up.
    if (!dragging) {
        if (manipulator->highlightPartAt(point, view))
            manager.drawOverlaysNow();
        return;
    }
    // The restriction belongs to the view, so the highlighted part replaces it for this one call
    // and the old value is put back.
    const int saved = view.moveRestriction;
    if (manipulator->highlightedPart != QxAxisManipulator::noPart) {
        view.moveRestriction = manipulator->highlightedPart;
    }
    Qx3DPoint vector(0, 0, 0);
    view.get3DVectorByMouseMove(vector, point.x - press.x, point.y - press.y,
                                openingFrame.getVertex0());
    view.moveRestriction = saved;
    // The vector covers the whole way from the press, not the last step. With the press at x =
    // 100, moves to 110 and then 120 pass 10 and then 20, each added to the unchanged pressOrigin,
    // so steps do not pile up.
    const Qx3DPoint base = pressOrigin + vector;
    setBasePoint(base);
    baseForm->setBasePoint(base);
}

void QxDrawingPlaneBasePointHandler::getHelpText(std::u16string& text) {
    text = baseForm->mode == QxDrawingPlaneBasePointForm::directMode
               ? u"左クリック：描画平面の原点を直接指定します。"
               : u"ドラッグ：描画平面の原点を指定方向に移動します。";
}

int QxDrawingPlaneBasePointHandler::getCursor() {
    if (baseForm->mode == QxDrawingPlaneBasePointForm::directMode) {
        return loadOperationCursor();
    }
    return dragging ? closedHandCursor : openHandCursor;
}
