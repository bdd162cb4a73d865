#pragma once
// The undo record of a ball metaball figure's attributes, named
// "メタボールの属性の変更": a snapshot of centre, radius, weight, softness, warp, material and
// selection. Undo and redo are the same swap, so any number of steps alternate
// between the two states; the element is re-added at the end of every swap.

#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaKindUndoRecord.h"

#include <string>

class QxMetaBallFigure;

struct QxMetaBallValues : QxMetaBallShape {
    static QxMetaBallValues of(const QxMetaBallFigure& figure);
    // The simple flag is brought up to date after the weight and the softness.
    void applyTo(QxMetaBallFigure& figure) const;
};

class QxMetaBallUndoRecord : public QxMetaKindUndoRecord<QxMetaBallFigure, QxMetaBallValues> {
public:
    explicit QxMetaBallUndoRecord(QxMetaBallFigure& figure);
    ~QxMetaBallUndoRecord() override;

    void getName(std::u16string& out) const override;
};
