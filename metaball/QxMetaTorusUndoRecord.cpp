#include "metaball/QxMetaTorusUndoRecord.h"

#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"

#include <utility>

QxMetaTorusUndoRecord::QxMetaTorusUndoRecord(QxMetaTorusFigure& owner)
    : selected(owner.isSelected()), centre(owner.getCentre()), outerRadius(owner.getOuterRadius()),
      innerRadius(owner.getInnerRadius()), angleX(owner.getAngleX()), angleY(owner.getAngleY()),
      angleZ(owner.getAngleZ()), weight(1.0), softness(1.0),
      warp(owner.getWarp() ? std::make_unique<QxMetaWarp>(*owner.getWarp()) : nullptr),
      material(owner.getMaterial()), figure(&owner) {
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

bool QxMetaTorusUndoRecord::doUndo() {
    swap();
    return true;
}

bool QxMetaTorusUndoRecord::doRedo() {
    swap();
    return true;
}

void QxMetaTorusUndoRecord::swap() {
    QxMetaTorusFigure& f = *figure;
    QxMetaTorusElement* element = f.getElement();
    if (element == nullptr)
        return;
    f.reregister(0); // does nothing while suspended
    f.setSuspended(true);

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

    std::unique_ptr<QxMetaWarp> oldWarp =
        f.getWarp() ? std::make_unique<QxMetaWarp>(*f.getWarp()) : nullptr;
    f.setWarp(std::exchange(warp, std::move(oldWarp)));

    material = f.setMaterial(material); // its bracket does nothing while suspended

    const bool wasSelected = f.isSelected();
    f.select(selected);
    selected = wasSelected;

    f.setSuspended(false);
    // Re-added whether or not the figure was in the field.
    f.reregister(1);
}
