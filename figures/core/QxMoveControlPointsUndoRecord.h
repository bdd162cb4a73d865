#pragma once
// "制御点の移動": control points of several figures moved by offsets.

#include "figures/core/QxUndoRecord.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

class QxModelFigure;

class QxMoveControlPointsUndoRecord : public QxUndoRecord {
public:
    QxMoveControlPointsUndoRecord() = default;

    void getName(std::u16string& out) const override { out = u"制御点の移動"; }

    // One entry per figure: the offsets and indices handed to its move.
    void addFigure(QxModelFigure* figure, std::vector<Qx3DPoint> figureOffsets,
                   std::vector<int> figureIndices);

    std::vector<std::vector<Qx3DPoint>> offsets;
    std::vector<std::vector<int>> indices;
    std::vector<QxModelFigure*> figures;

protected:
    bool doUndo() override;
    bool doRedo() override;
};
