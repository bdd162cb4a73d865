#pragma once
// The undo record of a box metaball figure's attributes, named
// "直方体メタボールの属性の変更": centre, widths, corner, angles, weight,
// softness, warp, material and selection. Undo and redo are the same swap.

#include "metaball/QxMetaBlockUndoRecord.h"

#include <string>

class QxMetaBoxFigure;

class QxMetaBoxUndoRecord : public QxMetaBlockUndoRecord<QxMetaBoxFigure> {
public:
    explicit QxMetaBoxUndoRecord(QxMetaBoxFigure& figure);
    ~QxMetaBoxUndoRecord() override;

    void getName(std::u16string& out) const override;
};

extern template struct QxMetaBlockValues<QxMetaBoxFigure>;
