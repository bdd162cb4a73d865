#pragma once
// The attribute undo record of one metaball kind: a snapshot of the kind's
// Values beside what QxMetaUndoRecord keeps (warp, material, selection). Undo
// and redo are the same swap: the figure takes the kept values and the record
// keeps the figure's. Values gives
//   static Values of(const Figure&): the element's values, the figure's own
//       copies (weight and softness 1) when it has no element;
//   void applyTo(Figure&) const: sets them on the figure and its element.

#include "metaball/QxMetaUndoRecord.h"

template <class Figure, class Values> class QxMetaKindUndoRecord : public QxMetaUndoRecord {
public:
    Figure* getFigure() const noexcept { return figure; }

protected:
    // Snapshots the figure's current state.
    explicit QxMetaKindUndoRecord(Figure& owner)
        : QxMetaUndoRecord(owner), values(Values::of(owner)), figure(&owner) {}

    void swapShape() override {
        const Values kept = Values::of(*figure);
        values.applyTo(*figure);
        values = kept;
    }

private:
    Values values;
    Figure* figure;
};
