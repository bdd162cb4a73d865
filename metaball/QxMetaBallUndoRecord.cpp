#include "metaball/QxMetaBallUndoRecord.h"

#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"

#include <utility>

QxMetaBallUndoRecord::QxMetaBallUndoRecord(QxMetaBallFigure& owner)
    : selected(owner.isSelected()), centre(owner.getCentre()), radius(owner.getRadius()),
      weight(1.0), softness(1.0),
      warp(owner.getWarp() ? std::make_unique<QxMetaWarp>(*owner.getWarp()) : nullptr),
      material(owner.getMaterial()), figure(&owner) {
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

bool QxMetaBallUndoRecord::doUndo() {
    swap();
    return true;
}

bool QxMetaBallUndoRecord::doRedo() {
    swap();
    return true;
}

void QxMetaBallUndoRecord::swap() {
    QxMetaBallFigure& f = *figure;
    QxMetaBallElement* element = f.getElement();
    if (element == nullptr)
        return;
    f.reregister(0); // does nothing while suspended
    f.setSuspended(true);

    const Qx3DPoint oldCentre = element->getCentrePoint();
    f.setCentre(centre);
    centre = oldCentre;

    // The outgoing warp is taken before setRadius resizes it, so that it keeps
    // the size that belongs to the outgoing radius.
    std::unique_ptr<QxMetaWarp> oldWarp =
        f.getWarp() ? std::make_unique<QxMetaWarp>(*f.getWarp()) : nullptr;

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

    f.setWarp(std::exchange(warp, std::move(oldWarp)));

    material = f.setMaterial(material); // its bracket does nothing while suspended

    const bool wasSelected = f.isSelected();
    f.select(selected);
    selected = wasSelected;

    f.setSuspended(false);
    // Re-added whether or not the figure was in the field.
    f.reregister(1);
}
