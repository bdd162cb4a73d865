/*
 * Supplies what is specific to boxes in the shared undo swap: the instantiated block values and
 * the name reported for the change.
 */
#include "metaball/QxMetaBoxUndoRecord.h"

#include "metaball/QxMetaBlockUndoRecordImpl.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"

template struct QxMetaBlockValues<QxMetaBoxFigure>;

QxMetaBoxUndoRecord::QxMetaBoxUndoRecord(QxMetaBoxFigure& owner) : QxMetaKindUndoRecord(owner) {}

QxMetaBoxUndoRecord::~QxMetaBoxUndoRecord() = default;

void QxMetaBoxUndoRecord::getName(std::u16string& out) const {
    out = u"直方体メタボールの属性の変更";
}
