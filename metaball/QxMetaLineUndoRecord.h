#pragma once
// The undo record of a segment metaball figure's attributes, named
// "線分メタボールの属性の変更": a snapshot of both end points, both radii,
// weight, softness, warp, material and selection. Undo and redo are the same
// swap; the element is re-added at the end of every swap.

#include "metaball/QxMetaKindUndoRecord.h"
#include "metaball/QxMetaLineElement.h"

#include <string>

class QxMetaLineFigure;

struct QxMetaLineValues : QxMetaLineShape {
    static QxMetaLineValues of(const QxMetaLineFigure& figure);
    void applyTo(QxMetaLineFigure& figure) const;
};

class QxMetaLineUndoRecord : public QxMetaKindUndoRecord<QxMetaLineFigure, QxMetaLineValues> {
public:
    explicit QxMetaLineUndoRecord(QxMetaLineFigure& figure);
    ~QxMetaLineUndoRecord() override;

    void getName(std::u16string& out) const override;
};
