#include "metaball/QxMetaLineUndoRecord.h"

#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"

#include <utility>

QxMetaLineUndoRecord::QxMetaLineUndoRecord(QxMetaLineFigure& owner)
    : selected(owner.isSelected()), start(owner.getStart()), end(owner.getEnd()),
      radiusStart(owner.getStartRadius()), radiusEnd(owner.getEndRadius()), weight(1.0),
      softness(1.0),
      warp(owner.getWarp() ? std::make_unique<QxMetaWarp>(*owner.getWarp()) : nullptr),
      material(owner.getMaterial()), figure(&owner) {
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

bool QxMetaLineUndoRecord::doUndo() {
    swap();
    return true;
}

bool QxMetaLineUndoRecord::doRedo() {
    swap();
    return true;
}

void QxMetaLineUndoRecord::swap() {
    QxMetaLineFigure& f = *figure;
    QxMetaLineElement* element = f.getElement();
    if (element == nullptr)
        return;
    f.reregister(0); // does nothing while suspended
    f.setSuspended(true);

    // The outgoing warp is taken before the setters resize it, so that it keeps
    // the size that belongs to the outgoing end points and radii.
    std::unique_ptr<QxMetaWarp> oldWarp =
        f.getWarp() ? std::make_unique<QxMetaWarp>(*f.getWarp()) : nullptr;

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

    f.setWarp(std::exchange(warp, std::move(oldWarp)));

    material = f.setMaterial(material); // its bracket does nothing while suspended

    const bool wasSelected = f.isSelected();
    f.select(selected);
    selected = wasSelected;

    f.setSuspended(false);
    // Re-added whether or not the figure was in the field.
    f.reregister(1);
}
