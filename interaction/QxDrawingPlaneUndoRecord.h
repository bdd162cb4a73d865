#pragma once
// "描画平面の設定": a move of the drawing planes' base point. Undo and redo
// both swap: every view's plane moves to the stored origin (keeping its own
// axes) and the record keeps the main view's plane it replaced.

#include "figures/core/QxUndoRecord.h"
#include "geometry/Qx3DTriangle.h"

#include <vector>

class QxInteractionView;
class QxViewManagerServices;

// Every view's plane moved to the origin, its X and Y axis vectors kept.
void moveDrawingPlaneOrigins(const std::vector<QxInteractionView*>& views,
                             const Qx3DPoint& origin);

class QxDrawingPlaneUndoRecord : public QxUndoRecord {
public:
    // frame: the main view's plane before the change (origin, X point, Y point).
    QxDrawingPlaneUndoRecord(QxViewManagerServices& manager, const Qx3DTriangle& frame);

    void getName(std::u16string& out) const override;

protected:
    bool doUndo() override { return swap(); }
    bool doRedo() override { return swap(); }

private:
    bool swap();

    QxViewManagerServices& manager;
    Qx3DTriangle frame;
};
