/*
 * Connects a crease or cusp tool to the views and to its dialog. Calls from the tool are passed on
 * to views_, button presses come back through pressSet and pressClear, and the only state kept
 * here is the dialog and the current rubber band.
 */
#include "subdivision/QxSDivToolHandler.h"

QxSDivToolHandler::QxSDivToolHandler(QxSDivToolViews& views, QxSDivToolKind kind) : views_(views) {
    // An opener that was not installed tests false, and dialog_ then stays null.
    if (const QxSDivToolDialogOpener& open = getSDivToolDialogOpener()) {
        QxSDivToolDialogActions actions;
        // The actions capture this, so they are valid only while the handler lives. pressSet and
        // pressClear are pure virtual here and must not be called by the opener itself, before the
        // derived handler is constructed.
        actions.set = [this] { pressSet(); };
        actions.clear = [this] { pressClear(); };
        // Ending the tool deletes this handler, so nothing may follow the call.
        actions.close = [this] { views_.endTool(); };
        dialog_ = open(kind, std::move(actions));
    }
}

QxSDivToolHandler::~QxSDivToolHandler() {
    removeBand();
}

void QxSDivToolHandler::showBand(QxInteractionView& view, int x0, int y0, int x1, int y1) {
    removeBand();
    band_ = views_.addRubberBand(view, x0, y0, x1, y1);
    bandView_ = &view;
}

// Clearing both members makes a second call harmless, which showBand and the destructor rely on
// when no band is shown.
void QxSDivToolHandler::removeBand() {
    if (band_ != 0 && bandView_ != nullptr)
        views_.removeRubberBand(*bandView_, band_);
    band_ = 0;
    bandView_ = nullptr;
}

void QxSDivToolHandler::setTemporaryDrawers(const std::vector<QxDrawer*>& drawers) {
    views_.setTemporaryDrawers(drawers);
}

void QxSDivToolHandler::clearTemporaryDrawers() {
    views_.clearTemporaryDrawers();
}

void QxSDivToolHandler::addHandleDrawer(QxDrawer* drawer) {
    views_.addHandleDrawer(drawer);
}

void QxSDivToolHandler::clearHandleDrawers() {
    views_.clearHandleDrawers();
}

void QxSDivToolHandler::redraw() {
    views_.redraw();
}

void QxSDivToolHandler::redrawDrawers(const std::vector<QxDrawer*>& drawers) {
    views_.redrawDrawers(drawers);
}

void QxSDivToolHandler::activateUndoFloor() {
    views_.activateUndoFloor();
}

void QxSDivToolHandler::deactivateUndoFloor() {
    views_.deactivateUndoFloor();
}

void QxSDivToolHandler::enableUndoHistory(bool enable) {
    views_.enableUndoHistory(enable);
}

void QxSDivToolHandler::addUndoRecord(QxUndoRecord* record) {
    views_.addUndoRecord(record);
}

// Without a dialog the request is dropped.
void QxSDivToolHandler::enableButtons(bool setButton, bool clearButton) {
    if (dialog_ != nullptr)
        dialog_->enableButtons(setButton, clearButton);
}
