#pragma once
// What the kinds placed by a centre and three angles (degrees, local frame
// Rz * Ry * Rx) are made from beside their sizes, and what their undo records
// swap: the placement, the weight and the softness.

#include "geometry/Qx3DPoint.h"

struct QxMetaTurnedValues {
    Qx3DPoint centre;
    double angle[3] = {0, 0, 0};
    double weight = 1.0;
    double softness = 1.0;

    // The element's values (an element of the kinds placed so).
    template <class Element> static QxMetaTurnedValues of(const Element& element) {
        return {element.getCentrePoint(),
                {element.getAngleX(), element.getAngleY(), element.getAngleZ()},
                element.getWeight(),
                element.getSoftness()};
    }
    // The figure's own placement; weight and softness 1.
    template <class Figure> static QxMetaTurnedValues ofFigure(const Figure& figure) {
        return {figure.getCentre(), {figure.getAngleX(), figure.getAngleY(), figure.getAngleZ()}};
    }
    template <class Element> void applyWeightAndSoftness(Element& element) const {
        element.setWeight(weight);
        element.setSoftness(softness);
    }
};
