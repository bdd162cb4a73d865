#include "metaball/QxMetaCylinderUndoRecord.h"

#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"

QxMetaCylinderUndoRecord::Values QxMetaCylinderUndoRecord::valuesOf(const QxMetaCylinderFigure& f) {
    Values v;
    const QxMetaCylinderElement* e = f.getElement();
    v.axial = QxMetaAxialValues::of(e);
    if (e != nullptr) {
        v.capTop = e->hasCapTop();
        v.capBottom = e->hasCapBottom();
    }
    return v;
}

QxMetaCylinderUndoRecord::QxMetaCylinderUndoRecord(QxMetaCylinderFigure& owner)
    : QxMetaUndoRecord(owner), values(valuesOf(owner)), figure(&owner) {}

QxMetaCylinderUndoRecord::~QxMetaCylinderUndoRecord() = default;

void QxMetaCylinderUndoRecord::getName(std::u16string& out) const {
    out = u"円柱メタボールの属性の変更";
}

void QxMetaCylinderUndoRecord::swapShape() {
    QxMetaCylinderFigure& f = *figure;
    QxMetaCylinderElement* e = f.getElement();
    const Values kept = valuesOf(f);
    values.axial.applyTo(f, *e);
    e->setCaps(values.capTop, values.capBottom);
    values = kept;
}
