/*
 * Supplies the cone's record name; saving and swapping the values is left to the base record.
 */
#include "metaball/QxMetaConeUndoRecord.h"

#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"

QxMetaConeUndoRecord::QxMetaConeUndoRecord(QxMetaConeFigure& owner) : QxMetaKindUndoRecord(owner) {}

QxMetaConeUndoRecord::~QxMetaConeUndoRecord() = default;

void QxMetaConeUndoRecord::getName(std::u16string& out) const {
    out = u"円錐メタボールの属性の変更";
}
