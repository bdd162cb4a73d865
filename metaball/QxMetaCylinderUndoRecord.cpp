/*
 * Captures a cylinder figure's axial values and caps and writes them back, which gives the shared
 * undo record its cylinder-specific part.
 */
#include "metaball/QxMetaCylinderUndoRecord.h"

#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"

QxMetaCylinderValues QxMetaCylinderValues::of(const QxMetaCylinderFigure& f) {
    QxMetaCylinderValues v;
    const QxMetaCylinderElement* e = f.getElement();
    v.axial = QxMetaAxialValues::ofElement(e);
    // Without an element both caps keep their default, true.
    if (e != nullptr) {
        v.capTop = e->hasCapTop();
        v.capBottom = e->hasCapBottom();
    }
    return v;
}

void QxMetaCylinderValues::applyTo(QxMetaCylinderFigure& f) const {
    axial.applyTo(f);
    // Dereferenced unchecked: the figure must have an element here.
    f.getElement()->setCaps(capTop, capBottom);
}

QxMetaCylinderUndoRecord::QxMetaCylinderUndoRecord(QxMetaCylinderFigure& owner)
    : QxMetaKindUndoRecord(owner) {}

QxMetaCylinderUndoRecord::~QxMetaCylinderUndoRecord() = default;

void QxMetaCylinderUndoRecord::getName(std::u16string& out) const {
    out = u"円柱メタボールの属性の変更";
}
