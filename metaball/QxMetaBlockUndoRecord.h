#pragma once
// The attribute undo record of a metaball kind placed as a block (box and
// pyramid): centre, the three sizes, corner, angles, weight and softness
// beside what QxMetaUndoRecord keeps. Undo and redo are the same swap. The
// values' members are defined in QxMetaBlockUndoRecordImpl.h; each kind
// instantiates its values there.

#include "metaball/QxMetaBlockElement.h"
#include "metaball/QxMetaKindUndoRecord.h"

template <class Figure> struct QxMetaBlockValues : QxMetaBlockShape {
    static QxMetaBlockValues of(const Figure& figure);
    void applyTo(Figure& figure) const;
};

template <class Figure>
using QxMetaBlockUndoRecord = QxMetaKindUndoRecord<Figure, QxMetaBlockValues<Figure>>;
