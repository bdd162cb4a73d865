#include "metaball/QxMetaEllipsoidUndoRecord.h"

#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"

namespace {

struct EllipsoidState {
    Qx3DPoint centre;
    double radius[3];
    double angle[3];
    double exponent[3];
    double weight;
    double softness;
};

EllipsoidState readState(const QxMetaEllipsoidElement& e) {
    return {e.getCentrePoint(),
            {e.getRadius(0), e.getRadius(1), e.getRadius(2)},
            {e.getAngleX(), e.getAngleY(), e.getAngleZ()},
            {double(e.getExponent(0)), double(e.getExponent(1)), double(e.getExponent(2))},
            e.getWeight(),
            e.getSoftness()};
}

} // namespace

QxMetaEllipsoidUndoRecord::QxMetaEllipsoidUndoRecord(QxMetaEllipsoidFigure& owner)
    : QxMetaUndoRecord(owner), centre(owner.getCentre()),
      radius{owner.getRadius(0), owner.getRadius(1), owner.getRadius(2)},
      angle{owner.getAngleX(), owner.getAngleY(), owner.getAngleZ()}, exponent{2.0, 2.0, 2.0},
      weight(1.0), softness(1.0), figure(&owner) {
    if (const QxMetaEllipsoidElement* element = owner.getElement()) {
        const EllipsoidState s = readState(*element);
        centre = s.centre;
        for (int k = 0; k < 3; ++k) {
            radius[k] = s.radius[k];
            angle[k] = s.angle[k];
            exponent[k] = s.exponent[k];
        }
        weight = s.weight;
        softness = s.softness;
    }
}

QxMetaEllipsoidUndoRecord::~QxMetaEllipsoidUndoRecord() = default;

void QxMetaEllipsoidUndoRecord::getName(std::u16string& out) const {
    out = u"楕球メタボールの属性の変更";
}

void QxMetaEllipsoidUndoRecord::swapShape() {
    QxMetaEllipsoidFigure& f = *figure;
    QxMetaEllipsoidElement* element = f.getElement();
    const EllipsoidState old = readState(*element);

    f.setShapeParameters(radius, exponent, angle[0], angle[1], angle[2], centre);
    element->setWeight(weight);
    element->setSoftness(softness);

    centre = old.centre;
    for (int k = 0; k < 3; ++k) {
        radius[k] = old.radius[k];
        angle[k] = old.angle[k];
        exponent[k] = old.exponent[k];
    }
    weight = old.weight;
    softness = old.softness;
}
