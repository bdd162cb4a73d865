#include "metaball/QxMetaConeUndoRecord.h"

#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"

QxMetaConeUndoRecord::Values QxMetaConeUndoRecord::valuesOf(const QxMetaConeFigure& f) {
    Values v;
    const QxMetaConeElement* e = f.getElement();
    if (e == nullptr)
        return v;
    v.centre = e->getCentrePoint();
    v.radius = e->getRadius();
    v.height = e->getHeight();
    v.corner = e->getCorner();
    v.angle[0] = e->getAngleX();
    v.angle[1] = e->getAngleY();
    v.angle[2] = e->getAngleZ();
    v.weight = e->getWeight();
    v.softness = e->getSoftness();
    return v;
}

QxMetaConeUndoRecord::QxMetaConeUndoRecord(QxMetaConeFigure& owner)
    : QxMetaUndoRecord(owner), values(valuesOf(owner)), figure(&owner) {}

QxMetaConeUndoRecord::~QxMetaConeUndoRecord() = default;

void QxMetaConeUndoRecord::getName(std::u16string& out) const {
    out = u"円錐メタボールの属性の変更";
}

void QxMetaConeUndoRecord::swapShape() {
    QxMetaConeFigure& f = *figure;
    QxMetaConeElement* e = f.getElement();
    const Values kept = valuesOf(f);
    f.setShapeParameters(values.centre, values.radius, values.height, values.corner,
                         values.angle[0], values.angle[1], values.angle[2]);
    e->setWeight(values.weight);
    e->setSoftness(values.softness);
    values = kept;
}
