#pragma once
// "制御点の移動": control points of several figures moved by offsets.
//
// Each entry is one move of one figure: the offsets and indices of every
// point the figure reports as moved (linked points it carried included) and
// the carry flag the move used. Undo runs the entries last to first, redo
// first to last with each entry's own flag, so a move that left linked
// points alone is redone without them and one that carried them is undone
// with them.

#include "figures/core/QxUndoRecord.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

class QxModelFigure;

class QxMoveControlPointsUndoRecord : public QxUndoRecord {
public:
    QxMoveControlPointsUndoRecord() = default;

    void getName(std::u16string& out) const override { out = u"制御点の移動"; }

    // Appends one entry: the offsets and indices the figure moved, and the
    // carry flag its move used (true when the caller does not say).
    void addFigure(QxModelFigure* figure, std::vector<Qx3DPoint> figureOffsets,
                   std::vector<int> figureIndices, bool carryLinked = true);

    std::vector<std::vector<Qx3DPoint>> offsets;
    std::vector<std::vector<int>> indices;
    std::vector<QxModelFigure*> figures;
    std::vector<bool> carryLinked;

protected:
    bool doUndo() override;
    bool doRedo() override;
};
