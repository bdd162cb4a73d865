#include "metaball/QxMetaLineUndoRecord.h"

#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"

QxMetaLineUndoRecord::QxMetaLineUndoRecord(QxMetaLineFigure& owner)
    : QxMetaUndoRecord(owner), start(owner.getStart()), end(owner.getEnd()),
      radiusStart(owner.getStartRadius()), radiusEnd(owner.getEndRadius()), weight(1.0),
      softness(1.0), figure(&owner) {
    if (const QxMetaLineElement* element = owner.getElement()) {
        start = element->getStart();
        end = element->getEnd();
        radiusStart = element->getRadiusStart();
        radiusEnd = element->getRadiusEnd();
        weight = element->getWeight();
        softness = element->getSoftness();
    }
}

QxMetaLineUndoRecord::~QxMetaLineUndoRecord() = default;

void QxMetaLineUndoRecord::getName(std::u16string& out) const {
    out = u"線分メタボールの属性の変更";
}

void QxMetaLineUndoRecord::swapShape() {
    QxMetaLineFigure& f = *figure;
    QxMetaLineElement* element = f.getElement();

    const Qx3DPoint oldStart = element->getStart();
    const Qx3DPoint oldEnd = element->getEnd();
    f.setStart(start);
    f.setEnd(end);
    start = oldStart;
    end = oldEnd;

    const double oldRadiusStart = element->getRadiusStart();
    const double oldRadiusEnd = element->getRadiusEnd();
    f.setStartRadius(radiusStart);
    f.setEndRadius(radiusEnd);
    radiusStart = oldRadiusStart;
    radiusEnd = oldRadiusEnd;

    const double oldWeight = element->getWeight();
    element->setWeight(weight);
    weight = oldWeight;
    const double oldSoftness = element->getSoftness();
    element->setSoftness(softness);
    softness = oldSoftness;
}
