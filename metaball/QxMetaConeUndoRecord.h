#pragma once
// The undo record of a cone metaball figure's attributes, named
// "円錐メタボールの属性の変更": centre, radius, height, corner, angles, weight,
// softness, warp, material and selection. Undo and redo are the same swap.

#include "metaball/QxMetaAxialValues.h"
#include "metaball/QxMetaUndoRecord.h"

#include <string>

class QxMetaConeFigure;

class QxMetaConeUndoRecord : public QxMetaUndoRecord {
public:
    // Snapshots the figure's current state (its element's values).
    explicit QxMetaConeUndoRecord(QxMetaConeFigure& figure);
    ~QxMetaConeUndoRecord() override;

    void getName(std::u16string& out) const override;
    QxMetaConeFigure* getFigure() const noexcept { return figure; }

protected:
    void swapShape() override;

private:
    QxMetaAxialValues values;
    QxMetaConeFigure* figure;
};
