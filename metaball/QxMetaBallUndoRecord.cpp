#include "metaball/QxMetaBallUndoRecord.h"

#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"

QxMetaBallUndoRecord::QxMetaBallUndoRecord(QxMetaBallFigure& owner)
    : QxMetaUndoRecord(owner), centre(owner.getCentre()), radius(owner.getRadius()), weight(1.0),
      softness(1.0), figure(&owner) {
    if (const QxMetaBallElement* element = owner.getElement()) {
        centre = element->getCentrePoint();
        radius = element->getRadius();
        weight = element->getWeight();
        softness = element->getSoftness();
    }
}

QxMetaBallUndoRecord::~QxMetaBallUndoRecord() = default;

void QxMetaBallUndoRecord::getName(std::u16string& out) const {
    out = u"メタボールの属性の変更";
}

void QxMetaBallUndoRecord::swapShape() {
    QxMetaBallFigure& f = *figure;
    QxMetaBallElement* element = f.getElement();

    const Qx3DPoint oldCentre = element->getCentrePoint();
    f.setCentre(centre);
    centre = oldCentre;

    const double oldRadius = element->getRadius();
    f.setRadius(radius);
    radius = oldRadius;

    const double oldWeight = element->getWeight();
    element->setWeight(weight);
    element->updateSimpleFlag();
    weight = oldWeight;
    const double oldSoftness = element->getSoftness();
    element->setSoftness(softness);
    element->updateSimpleFlag();
    softness = oldSoftness;
}
