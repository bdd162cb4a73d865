#include "metaball/QxMetaBoxUndoRecord.h"

#include "metaball/QxMetaBlockUndoRecordImpl.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"

template class QxMetaBlockUndoRecord<QxMetaBoxFigure, QxMetaBoxElement>;

QxMetaBoxUndoRecord::QxMetaBoxUndoRecord(QxMetaBoxFigure& owner) : QxMetaBlockUndoRecord(owner) {}

QxMetaBoxUndoRecord::~QxMetaBoxUndoRecord() = default;

void QxMetaBoxUndoRecord::getName(std::u16string& out) const {
    out = u"直方体メタボールの属性の変更";
}
