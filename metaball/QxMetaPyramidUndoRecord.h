#pragma once
// The undo record of a pyramid metaball figure's attributes, named
// "四角錐メタボールの属性の変更". Undo and redo are the same swap.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaUndoRecord.h"

#include <string>

class QxMetaPyramidFigure;

class QxMetaPyramidUndoRecord : public QxMetaUndoRecord {
public:
    // Snapshots the figure's current state (its element's values).
    explicit QxMetaPyramidUndoRecord(QxMetaPyramidFigure& figure);
    ~QxMetaPyramidUndoRecord() override;

    void getName(std::u16string& out) const override;
    QxMetaPyramidFigure* getFigure() const noexcept { return figure; }

protected:
    void swapShape() override;

private:
    Qx3DPoint centre;
    double bottomWidth = 0.0;
    double bottomHeight = 0.0;
    double height = 0.0;
    double corner = 0.0;
    double angleX = 0.0;
    double angleY = 0.0;
    double angleZ = 0.0;
    double weight = 1.0;
    double softness = 1.0;
    QxMetaPyramidFigure* figure;
};
