#pragma once
// What the crease and cusp tools need of the views, the document's history
// and their dialog. The interaction handlers that drive the tools implement
// it; the tools themselves never touch a window, so their logic runs headless.
// The host outlives the tool (the tool's teardown still calls it).

#include <cstdint>
#include <vector>

class QxDrawer;
class QxUndoRecord;

// The views' drawer lists and the document's history, as the tools use them.
class QxSDivToolServices {
public:
    virtual ~QxSDivToolServices() = default;

    // The views' drawer lists (the tool keeps owning the drawers).
    virtual void setTemporaryDrawers(const std::vector<QxDrawer*>& drawers) = 0;
    virtual void clearTemporaryDrawers() = 0;
    virtual void addHandleDrawer(QxDrawer* drawer) = 0;
    virtual void clearHandleDrawers() = 0;
    // Every view, or only the listed drawers.
    virtual void redraw() = 0;
    virtual void redrawDrawers(const std::vector<QxDrawer*>& drawers) = 0;

    // The document's history: while the tool runs, undo stops at the step
    // that was current when it started (the floor).
    virtual void activateUndoFloor() = 0;
    virtual void deactivateUndoFloor() = 0;
    virtual void enableUndoHistory(bool enable) = 0;
    // Takes ownership.
    virtual void addUndoRecord(QxUndoRecord* record) = 0;
};

class QxSDivToolHost : public QxSDivToolServices {
public:
    // The dialog's two action buttons (set, clear).
    virtual void enableButtons(bool setButton, bool clearButton) = 0;
};

// The rectangle a button release picks in: the integer mean of the drag start
// and the release point as centre, the drag's extent, each side at least the
// tool's minimum.
struct QxSDivPickRegion {
    int centreX = 0;
    int centreY = 0;
    int width = 0;
    int height = 0;
};

inline QxSDivPickRegion makeSDivPickRegion(int startX, int startY, int x, int y, int minimumSize) {
    QxSDivPickRegion r;
    r.centreX = (startX + x) / 2;
    r.centreY = (startY + y) / 2;
    r.width = startX > x ? startX - x : x - startX;
    r.height = startY > y ? startY - y : y - startY;
    if (r.width < minimumSize)
        r.width = minimumSize;
    if (r.height < minimumSize)
        r.height = minimumSize;
    return r;
}
