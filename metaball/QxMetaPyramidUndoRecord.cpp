#include "metaball/QxMetaPyramidUndoRecord.h"

#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"

QxMetaPyramidUndoRecord::QxMetaPyramidUndoRecord(QxMetaPyramidFigure& owner)
    : QxMetaUndoRecord(owner), centre(owner.getCentre()), bottomWidth(owner.getBottomWidth()),
      bottomHeight(owner.getBottomHeight()), height(owner.getHeight()), corner(owner.getCorner()),
      angleX(owner.getAngleX()), angleY(owner.getAngleY()), angleZ(owner.getAngleZ()),
      figure(&owner) {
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

void QxMetaPyramidUndoRecord::swapShape() {
    QxMetaPyramidFigure& f = *figure;
    QxMetaPyramidElement* e = f.getElement();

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
}
