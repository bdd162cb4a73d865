#pragma once
// The undo record of a segment metaball figure's attributes, named
// "線分メタボールの属性の変更": a snapshot of both end points, both radii,
// weight, softness, warp, material and selection. Undo and redo are the same
// swap; the element is re-added at the end of every swap.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaUndoRecord.h"

#include <string>

class QxMetaLineFigure;

class QxMetaLineUndoRecord : public QxMetaUndoRecord {
public:
    // Snapshots the figure's current state (its element's values).
    explicit QxMetaLineUndoRecord(QxMetaLineFigure& figure);
    ~QxMetaLineUndoRecord() override;

    void getName(std::u16string& out) const override;

    QxMetaLineFigure* getFigure() const noexcept { return figure; }

protected:
    void swapShape() override;

private:
    Qx3DPoint start;
    Qx3DPoint end;
    double radiusStart;
    double radiusEnd;
    double weight;
    double softness;
    QxMetaLineFigure* figure;
};
