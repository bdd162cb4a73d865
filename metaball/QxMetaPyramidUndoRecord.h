#pragma once
// The undo record of a pyramid metaball figure's attributes, named
// "四角錐メタボールの属性の変更". Undo and redo are the same swap.

#include "metaball/QxMetaBlockUndoRecord.h"

#include <string>

class QxMetaPyramidFigure;

class QxMetaPyramidUndoRecord
    : public QxMetaBlockUndoRecord<QxMetaPyramidFigure> {
public:
    explicit QxMetaPyramidUndoRecord(QxMetaPyramidFigure& figure);
    ~QxMetaPyramidUndoRecord() override;

    void getName(std::u16string& out) const override;
};

extern template struct QxMetaBlockValues<QxMetaPyramidFigure>;
