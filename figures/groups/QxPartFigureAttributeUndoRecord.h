#pragma once
// "パーツ図形の属性の変更": a part figure's referenced part, boxOnly, placement
// and selection, swapped with the live ones on undo and redo.

#include "figures/core/QxUndoRecord.h"

#include <cstdint>

class QxPart;
class QxPartFigure;

class QxPartFigureAttributeUndoRecord : public QxUndoRecord {
public:
    // Captures the figure's state before a change.
    explicit QxPartFigureAttributeUndoRecord(QxPartFigure* target);

    void getName(std::u16string& out) const override { out = u"パーツ図形の属性の変更"; }

protected:
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    bool exchange();

    bool selected;
    QxPart* part = nullptr;
    std::int32_t boxOnly;
    double placement[9] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
    QxPartFigure* figure;
};
