#include "metaball/QxMetaTorusUndoRecord.h"

#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"

QxMetaTorusUndoRecord::QxMetaTorusUndoRecord(QxMetaTorusFigure& owner)
    : QxMetaUndoRecord(owner), centre(owner.getCentre()), outerRadius(owner.getOuterRadius()),
      innerRadius(owner.getInnerRadius()), angleX(owner.getAngleX()), angleY(owner.getAngleY()),
      angleZ(owner.getAngleZ()), weight(1.0), softness(1.0), figure(&owner) {
    if (const QxMetaTorusElement* element = owner.getElement()) {
        centre = element->getCentrePoint();
        outerRadius = element->getOuterRadius();
        innerRadius = element->getInnerRadius();
        angleX = element->getAngleX();
        angleY = element->getAngleY();
        angleZ = element->getAngleZ();
        weight = element->getWeight();
        softness = element->getSoftness();
    }
}

QxMetaTorusUndoRecord::~QxMetaTorusUndoRecord() = default;

void QxMetaTorusUndoRecord::getName(std::u16string& out) const {
    out = u"トーラスメタボールの属性の変更";
}

void QxMetaTorusUndoRecord::swapShape() {
    QxMetaTorusFigure& f = *figure;
    QxMetaTorusElement* element = f.getElement();

    const Qx3DPoint oldCentre = element->getCentrePoint();
    const double oldOuter = element->getOuterRadius();
    const double oldInner = element->getInnerRadius();
    const double oldAngles[3] = {element->getAngleX(), element->getAngleY(), element->getAngleZ()};
    const double oldWeight = element->getWeight();
    const double oldSoftness = element->getSoftness();

    f.setShapeParameters(outerRadius, innerRadius, angleX, angleY, angleZ, centre);
    element->setWeight(weight);
    element->setSoftness(softness);

    centre = oldCentre;
    outerRadius = oldOuter;
    innerRadius = oldInner;
    angleX = oldAngles[0];
    angleY = oldAngles[1];
    angleZ = oldAngles[2];
    weight = oldWeight;
    softness = oldSoftness;
}
