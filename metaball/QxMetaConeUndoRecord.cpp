#include "metaball/QxMetaConeUndoRecord.h"

#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"

QxMetaConeUndoRecord::QxMetaConeUndoRecord(QxMetaConeFigure& owner)
    : QxMetaUndoRecord(owner), values(QxMetaAxialValues::of(owner.getElement())), figure(&owner) {}

QxMetaConeUndoRecord::~QxMetaConeUndoRecord() = default;

void QxMetaConeUndoRecord::getName(std::u16string& out) const {
    out = u"円錐メタボールの属性の変更";
}

void QxMetaConeUndoRecord::swapShape() {
    QxMetaConeFigure& f = *figure;
    const QxMetaAxialValues kept = QxMetaAxialValues::of(f.getElement());
    values.applyTo(f, *f.getElement());
    values = kept;
}
