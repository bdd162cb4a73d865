#pragma once
// The undo record of a box metaball figure's attributes, named
// "直方体メタボールの属性の変更": centre, widths, corner, angles, weight,
// softness, warp, material and selection. Undo and redo are the same swap.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaUndoRecord.h"

#include <string>

class QxMetaBoxFigure;

class QxMetaBoxUndoRecord : public QxMetaUndoRecord {
public:
    // Snapshots the figure's current state (its element's values).
    explicit QxMetaBoxUndoRecord(QxMetaBoxFigure& figure);
    ~QxMetaBoxUndoRecord() override;

    void getName(std::u16string& out) const override;
    QxMetaBoxFigure* getFigure() const noexcept { return figure; }

protected:
    void swapShape() override;

private:
    Qx3DPoint centre;
    double width[3] = {0, 0, 0};
    double corner = 0.0;
    double angle[3] = {0, 0, 0};
    double weight = 1.0;
    double softness = 1.0;
    QxMetaBoxFigure* figure;
};
