#include "metaball/QxMetaCylinderUndoRecord.h"

#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"

QxMetaCylinderUndoRecord::Values QxMetaCylinderUndoRecord::valuesOf(const QxMetaCylinderFigure& f) {
    Values v;
    const QxMetaCylinderElement* e = f.getElement();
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
    v.capTop = e->hasCapTop();
    v.capBottom = e->hasCapBottom();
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
    f.setShapeParameters(values.centre, values.radius, values.height, values.corner,
                         values.angle[0], values.angle[1], values.angle[2]);
    e->setWeight(values.weight);
    e->setSoftness(values.softness);
    e->setCaps(values.capTop, values.capBottom);
    values = kept;
}
