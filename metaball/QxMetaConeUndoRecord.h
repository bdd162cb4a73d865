#pragma once
// The undo record of a cone metaball figure's attributes, named
// "円錐メタボールの属性の変更": centre, radius, height, corner, angles, weight,
// softness, warp, material and selection. Undo and redo are the same swap.

#include "metaball/QxMetaAxialValues.h"
#include "metaball/QxMetaKindUndoRecord.h"

#include <string>

class QxMetaConeFigure;

class QxMetaConeUndoRecord : public QxMetaKindUndoRecord<QxMetaConeFigure, QxMetaAxialValues> {
public:
    explicit QxMetaConeUndoRecord(QxMetaConeFigure& figure);
    ~QxMetaConeUndoRecord() override;

    void getName(std::u16string& out) const override;
};
