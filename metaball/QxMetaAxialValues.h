#pragma once
// The attribute values the cone and cylinder undo records swap: what their
// elements share (centre, radius, height, corner, angles, weight, softness).

#include "metaball/QxMetaAxialElement.h"

struct QxMetaAxialValues : QxMetaAxialShape {
    // The element's values; the defaults without one.
    static QxMetaAxialValues ofElement(const QxMetaAxialElement* e) {
        if (e == nullptr)
            return {};
        return {{QxMetaTurnedValues::of(*e), e->getRadius(), e->getHeight(), e->getCorner()}};
    }
    template <class Figure> static QxMetaAxialValues of(const Figure& figure) {
        return ofElement(figure.getElement());
    }
    // The figure's shape parameters (element and copies), then the element's
    // weight and softness.
    template <class Figure> void applyTo(Figure& figure) const {
        const double* angle = placed.angle;
        figure.setShapeParameters(placed.centre, radius, height, corner, angle[0], angle[1],
                                  angle[2]);
        placed.applyWeightAndSoftness(*figure.getElement());
    }
};
