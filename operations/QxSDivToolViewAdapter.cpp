/*
 * Forwards the tools' requests to the view manager, to the document's undo history or to the view
 * the mouse acts in. The adapter remembers the view of the last capture or pick, because the
 * question about the selection keys names no view. sdivToolViewsFor() hands out one adapter per
 * view manager and binds it to the given document on each call.
 */
#include "operations/QxSDivToolViewAdapter.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "document/QxViewManagerServices.h"
#include "interaction/QxInteractionView.h"

#include <map>
#include <memory>

void QxSDivToolViewAdapter::setTemporaryDrawers(const std::vector<QxDrawer*>& drawers) {
    // The list is replaced, not extended, so an empty vector simply clears it.
    views_->clearTemporaryDrawers();
    for (QxDrawer* drawer : drawers)
        views_->addTemporaryDrawer(drawer);
}

void QxSDivToolViewAdapter::clearTemporaryDrawers() { views_->clearTemporaryDrawers(); }

void QxSDivToolViewAdapter::addHandleDrawer(QxDrawer* drawer) { views_->addHandleDrawer(drawer); }

void QxSDivToolViewAdapter::clearHandleDrawers() { views_->clearHandleDrawers(); }

void QxSDivToolViewAdapter::redraw() { views_->redraw(true); }

void QxSDivToolViewAdapter::redrawDrawers(const std::vector<QxDrawer*>& drawers) {
    views_->redrawFigures(drawers);
}

void QxSDivToolViewAdapter::activateUndoFloor() { document_->undoHistory().setUndoFloor(); }

void QxSDivToolViewAdapter::deactivateUndoFloor() { document_->undoHistory().clearUndoFloor(); }

void QxSDivToolViewAdapter::enableUndoHistory(bool enable) {
    document_->undoHistory().enableUndoHistory(enable);
}

void QxSDivToolViewAdapter::addUndoRecord(QxUndoRecord* record) { document_->addUndoRecord(record); }

void QxSDivToolViewAdapter::captureMouse(QxInteractionView& view) {
    // Kept for isAddToSelectionKeyDown(), which is given no view.
    lastView_ = &view;
    view.captureMouse();
}

void QxSDivToolViewAdapter::releaseMouse(QxInteractionView& view) { view.releaseMouseCapture(); }

std::uint64_t QxSDivToolViewAdapter::addRubberBand(QxInteractionView& view, int x0, int y0, int x1,
                                                   int y1) {
    // The handle travels as a plain integer, which removeRubberBand() turns back into a handle; 0
    // counts there as no band.
    return reinterpret_cast<std::uintptr_t>(view.addRubberBandRect(x0, y0, x1, y1));
}

void QxSDivToolViewAdapter::removeRubberBand(QxInteractionView& view, std::uint64_t band) {
    if (band != 0)
        view.removeRubberBand(reinterpret_cast<QxRubberBandHandle>(static_cast<std::uintptr_t>(band)));
}

std::vector<std::int32_t> QxSDivToolViewAdapter::pickTemporaryDrawers(QxInteractionView& view,
                                                                      const QxSDivPickRegion& region) {
    lastView_ = &view;
    std::vector<std::int32_t> names;
    view.pickFigureParts(names, region.width, region.height, true, region.centreX, region.centreY);
    return names;
}

std::vector<std::int32_t> QxSDivToolViewAdapter::pickHandleDrawers(QxInteractionView& view,
                                                                   const QxSDivPickRegion& region) {
    lastView_ = &view;
    std::vector<std::int32_t> modes;
    view.pickControlPoints(modes, region.width, region.height, region.centreX, region.centreY);
    return modes;
}

bool QxSDivToolViewAdapter::isAddToSelectionKeyDown() {
    // Until the first capture or pick after a bind no view is known, and the answer is false even
    // with Shift held.
    return lastView_ != nullptr && (lastView_->isShiftDown() || lastView_->isCtrlDown());
}

void QxSDivToolViewAdapter::endTool() { views_->resetToDefaultInteraction(); }

QxSDivToolViewAdapter& sdivToolViewsFor(QxViewManagerServices& views, CMy3DViewDoc& document) {
    static std::map<const QxViewManagerServices*, std::unique_ptr<QxSDivToolViewAdapter>> adapters;
    // A new view manager gets an empty entry here, filled in place below. The map holds pointers,
    // so references handed out earlier stay valid as it grows.
    std::unique_ptr<QxSDivToolViewAdapter>& adapter = adapters[&views];
    if (!adapter)
        adapter = std::make_unique<QxSDivToolViewAdapter>(document, views);
    // Binding also forgets the last view, so a key test cannot reach the view of an earlier tool.
    adapter->bind(document);
    return *adapter;
}
