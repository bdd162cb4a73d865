/*
 * Drives the shared cutting line from mouse events to the derived tool's cut. runCut takes down
 * the band, reads the window's options, calls cutAlongLine and resets the line. The undo history
 * is disabled from construction to the first runCut, and its floor stays until destruction.
 */
#include "operations/QxCutLineHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "document/QxViewManagerServices.h"

QxCutLineHandler::QxCutLineHandler(QxViewManagerServices& views, QxCutLineForm& form)
    : views_(views), document_(*views.document()), form_(form) {
    document_.undoHistory().setUndoFloor();
    document_.undoHistory().enableUndoHistory(false);
}

void QxCutLineHandler::prepareForm() {
    form_.endOperation = [this] { views_.resetToDefaultInteraction(); };
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    line_.snapToGrid = form_.options.snapToGrid;
    line_.enableCut = [this](bool on) {
        form_.cutEnabled = on;
        showForm();
    };
}

void QxCutLineHandler::closeWindow() {
    // The line must not reach the form once the window is going; windowClosed_ lets the options be
    // stored only once.
    line_.enableCut = nullptr;
    if (window_) {
        window_.reset();
    }
    if (!windowClosed_) {
        windowClosed_ = true;
        form_.windowClosed();
    }
}

QxCutLineHandler::~QxCutLineHandler() {
    // form_ refers to a member of the derived class that is already destroyed here, so it must not
    // be used.
    line_.enableCut = nullptr;
    window_.reset();
    document_.undoHistory().clearUndoFloor();
    document_.undoHistory().enableUndoHistory(true);
    line_.removeBand();
}

void QxCutLineHandler::setFigures(const std::vector<int>& figureIndices) {
    figures_.insert(figures_.end(), figureIndices.begin(), figureIndices.end());
}

void QxCutLineHandler::showForm() {
    if (window_)
        window_->showFormValues();
}

void QxCutLineHandler::runCut(QxInteractionView* view) {
    line_.removeBand();
    // Must come before the cut, because the derived tool takes its options from the form.
    form_.readControls();
    if (view != nullptr)
        cutAlongLine(*view);
    finishCut();
    form_.cutEnabled = false;
    showForm();
}

void QxCutLineHandler::finishCut() {
    line_.clearPoints();
    // The grid option read with the window's values takes effect now.
    line_.snapToGrid = form_.options.snapToGrid;
    // The history opens after the first attempt, even if nothing was cut.
    if (firstCutPending_) {
        firstCutPending_ = false;
        document_.undoHistory().enableUndoHistory(true);
    }
}

void QxCutLineHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    line_.press(point, view);
}

void QxCutLineHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView& view) {
    if (line_.pointCount() >= 2)
        runCut(&view);
}

void QxCutLineHandler::onRButtonDown(QxMousePoint&, QxInteractionView& view) {
    line_.dropLastPoint(view);
}

void QxCutLineHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    line_.move(point, view);
}
