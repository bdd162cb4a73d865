#include "metaball/QxMetaBoxUndoRecord.h"

#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"

namespace {

struct BoxValues {
    Qx3DPoint centre;
    double width[3];
    double corner;
    double angle[3];
    double weight;
    double softness;
};

BoxValues valuesOf(const QxMetaBoxElement& e) {
    return {e.getCentrePoint(), {e.getWidthX(), e.getWidthY(), e.getWidthZ()},
            e.getCorner(),      {e.getAngleX(), e.getAngleY(), e.getAngleZ()},
            e.getWeight(),      e.getSoftness()};
}

} // namespace

QxMetaBoxUndoRecord::QxMetaBoxUndoRecord(QxMetaBoxFigure& owner)
    : QxMetaUndoRecord(owner),
      centre(owner.getCentre()), width{owner.getWidthX(), owner.getWidthY(), owner.getWidthZ()},
      corner(owner.getCorner()), angle{owner.getAngleX(), owner.getAngleY(), owner.getAngleZ()},
      figure(&owner) {
    if (const QxMetaBoxElement* e = owner.getElement()) {
        const BoxValues v = valuesOf(*e);
        centre = v.centre;
        for (int i = 0; i < 3; ++i) {
            width[i] = v.width[i];
            angle[i] = v.angle[i];
        }
        corner = v.corner;
        weight = v.weight;
        softness = v.softness;
    }
}

QxMetaBoxUndoRecord::~QxMetaBoxUndoRecord() = default;

void QxMetaBoxUndoRecord::getName(std::u16string& out) const {
    out = u"直方体メタボールの属性の変更";
}

void QxMetaBoxUndoRecord::swapShape() {
    QxMetaBoxFigure& f = *figure;
    QxMetaBoxElement* e = f.getElement();
    const BoxValues kept = valuesOf(*e);
    f.setShapeParameters(centre, width[0], width[1], width[2], corner, angle[0], angle[1],
                         angle[2]);
    e->setWeight(weight);
    e->setSoftness(softness);
    centre = kept.centre;
    for (int i = 0; i < 3; ++i) {
        width[i] = kept.width[i];
        angle[i] = kept.angle[i];
    }
    corner = kept.corner;
    weight = kept.weight;
    softness = kept.softness;
}
