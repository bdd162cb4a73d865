#include "metaball/QxMetaPyramidUndoRecord.h"

#include "metaball/QxMetaBlockUndoRecordImpl.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"

template class QxMetaBlockUndoRecord<QxMetaPyramidFigure, QxMetaPyramidElement>;

QxMetaPyramidUndoRecord::QxMetaPyramidUndoRecord(QxMetaPyramidFigure& owner)
    : QxMetaBlockUndoRecord(owner) {}

QxMetaPyramidUndoRecord::~QxMetaPyramidUndoRecord() = default;

void QxMetaPyramidUndoRecord::getName(std::u16string& out) const {
    out = u"四角錐メタボールの属性の変更";
}
