/*
 * Supplies the pyramid's undo step with its display name and emits its value template; holding and
 * swapping the values is left to the base record.
 */
#include "metaball/QxMetaPyramidUndoRecord.h"

#include "metaball/QxMetaBlockUndoRecordImpl.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"

template struct QxMetaBlockValues<QxMetaPyramidFigure>;

QxMetaPyramidUndoRecord::QxMetaPyramidUndoRecord(QxMetaPyramidFigure& owner)
    : QxMetaKindUndoRecord(owner) {}

QxMetaPyramidUndoRecord::~QxMetaPyramidUndoRecord() = default;

void QxMetaPyramidUndoRecord::getName(std::u16string& out) const {
    out = u"四角錐メタボールの属性の変更";
}
