#pragma once
// The undo record of a ball metaball figure's attributes, named
// "メタボールの属性の変更": a snapshot of centre, radius, weight, softness, warp, material and
// selection. Undo and redo are the same swap, so any number of steps alternate
// between the two states; the element is re-added at the end of every swap.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaUndoRecord.h"

#include <string>

class QxMetaBallFigure;

class QxMetaBallUndoRecord : public QxMetaUndoRecord {
public:
    // Snapshots the figure's current state (its element's values).
    explicit QxMetaBallUndoRecord(QxMetaBallFigure& figure);
    ~QxMetaBallUndoRecord() override;

    void getName(std::u16string& out) const override;

    QxMetaBallFigure* getFigure() const noexcept { return figure; }

protected:
    void swapShape() override;

private:
    Qx3DPoint centre;
    double radius;
    double weight;
    double softness;
    QxMetaBallFigure* figure;
};
