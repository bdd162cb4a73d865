#include "metaball/QxMetaPyramidUndoRecord.h"

#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"

#include <utility>

QxMetaPyramidUndoRecord::QxMetaPyramidUndoRecord(QxMetaPyramidFigure& owner)
    : selected(owner.isSelected()), centre(owner.getCentre()), bottomWidth(owner.getBottomWidth()),
      bottomHeight(owner.getBottomHeight()), height(owner.getHeight()), corner(owner.getCorner()),
      angleX(owner.getAngleX()), angleY(owner.getAngleY()), angleZ(owner.getAngleZ()),
      warp(owner.getWarp() ? std::make_unique<QxMetaWarp>(*owner.getWarp()) : nullptr),
      material(owner.getMaterial()), figure(&owner) {
    if (const QxMetaPyramidElement* e = owner.getElement()) {
        centre = e->getCentrePoint();
        bottomWidth = e->getBottomWidth();
        bottomHeight = e->getBottomHeight();
        height = e->getHeight();
        corner = e->getCorner();
        angleX = e->getAngleX();
        angleY = e->getAngleY();
        angleZ = e->getAngleZ();
        weight = e->getWeight();
        softness = e->getSoftness();
    }
}

QxMetaPyramidUndoRecord::~QxMetaPyramidUndoRecord() = default;

void QxMetaPyramidUndoRecord::getName(std::u16string& out) const {
    out = u"四角錐メタボールの属性の変更";
}

bool QxMetaPyramidUndoRecord::doUndo() {
    swap();
    return true;
}

bool QxMetaPyramidUndoRecord::doRedo() {
    swap();
    return true;
}

void QxMetaPyramidUndoRecord::swap() {
    QxMetaPyramidFigure& f = *figure;
    QxMetaPyramidElement* e = f.getElement();
    if (e == nullptr)
        return;
    f.reregister(0); // does nothing while suspended
    f.setSuspended(true);

    const QxMetaPyramidElement saved = *e;
    f.setShape(bottomWidth, bottomHeight, height, corner, angleX, angleY, angleZ, centre);
    e->setWeight(weight);
    e->setSoftness(softness);
    centre = saved.getCentrePoint();
    bottomWidth = saved.getBottomWidth();
    bottomHeight = saved.getBottomHeight();
    height = saved.getHeight();
    corner = saved.getCorner();
    angleX = saved.getAngleX();
    angleY = saved.getAngleY();
    angleZ = saved.getAngleZ();
    weight = saved.getWeight();
    softness = saved.getSoftness();

    material = f.setMaterial(material); // its bracket does nothing while suspended

    std::unique_ptr<QxMetaWarp> oldWarp =
        f.getWarp() ? std::make_unique<QxMetaWarp>(*f.getWarp()) : nullptr;
    f.setWarp(std::exchange(warp, std::move(oldWarp)));

    const bool wasSelected = f.isSelected();
    f.select(selected);
    selected = wasSelected;

    f.setSuspended(false);
    // Re-added whether or not the figure was in the field.
    f.reregister(1);
}
