#pragma once
// The crease and cusp tools' view side over the view manager and the
// document: drawer lists, redraws, the history floor, the mouse capture, the
// rubber band and the picks in one view, and the end of the tool.

#include "subdivision/QxSDivToolViews.h"

#include <cstdint>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

class QxSDivToolViewAdapter final : public QxSDivToolViews {
public:
    QxSDivToolViewAdapter(CMy3DViewDoc& document, QxViewManagerServices& views)
        : document_(&document), views_(&views) {}

    // The document the next tool works on.
    void bind(CMy3DViewDoc& document) {
        document_ = &document;
        lastView_ = nullptr;
    }

    void setTemporaryDrawers(const std::vector<QxDrawer*>& drawers) override;
    void clearTemporaryDrawers() override;
    void addHandleDrawer(QxDrawer* drawer) override;
    void clearHandleDrawers() override;
    void redraw() override;
    void redrawDrawers(const std::vector<QxDrawer*>& drawers) override;
    void activateUndoFloor() override;
    void deactivateUndoFloor() override;
    void enableUndoHistory(bool enable) override;
    void addUndoRecord(QxUndoRecord* record) override;

    void captureMouse(QxInteractionView& view) override;
    void releaseMouse(QxInteractionView& view) override;
    std::uint64_t addRubberBand(QxInteractionView& view, int x0, int y0, int x1, int y1) override;
    void removeRubberBand(QxInteractionView& view, std::uint64_t band) override;
    std::vector<std::int32_t> pickTemporaryDrawers(QxInteractionView& view,
                                                   const QxSDivPickRegion& region) override;
    std::vector<std::int32_t> pickHandleDrawers(QxInteractionView& view,
                                                const QxSDivPickRegion& region) override;
    // Shift or Ctrl in the view of the last capture or pick.
    bool isAddToSelectionKeyDown() override;
    void endTool() override;

private:
    CMy3DViewDoc* document_;
    QxViewManagerServices* views_;
    QxInteractionView* lastView_ = nullptr;
};

// The adapter of a view manager, made on first use and kept for the view
// manager's later tools (bound to `document` each time).
QxSDivToolViewAdapter& sdivToolViewsFor(QxViewManagerServices& views, CMy3DViewDoc& document);
