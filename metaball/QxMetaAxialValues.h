#pragma once
// The attribute values the cone and cylinder undo records swap: what their
// elements share (centre, radius, height, corner, angles, weight, softness).

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaAxialElement.h"

struct QxMetaAxialValues {
    Qx3DPoint centre;
    double radius = 0.0;
    double height = 0.0;
    double corner = 0.0;
    double angle[3] = {0, 0, 0};
    double weight = 1.0;
    double softness = 1.0;

    // The element's values; the defaults without one.
    static QxMetaAxialValues of(const QxMetaAxialElement* e) {
        QxMetaAxialValues v;
        if (e == nullptr)
            return v;
        v.centre = e->getCentrePoint();
        v.radius = e->getRadius();
        v.height = e->getHeight();
        v.corner = e->getCorner();
        v.angle[0] = e->getAngleX();
        v.angle[1] = e->getAngleY();
        v.angle[2] = e->getAngleZ();
        v.weight = e->getWeight();
        v.softness = e->getSoftness();
        return v;
    }
    // The figure's shape parameters (element and copies), then the element's
    // weight and softness.
    template <class Figure> void applyTo(Figure& figure, QxMetaAxialElement& element) const {
        figure.setShapeParameters(centre, radius, height, corner, angle[0], angle[1], angle[2]);
        element.setWeight(weight);
        element.setSoftness(softness);
    }
};
