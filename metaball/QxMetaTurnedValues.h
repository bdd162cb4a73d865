#pragma once
// What the undo records of the kinds placed by a centre and three angles
// swap beside their sizes: the placement, the weight and the softness.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaTurnedElement.h"

struct QxMetaTurnedValues {
    Qx3DPoint centre;
    double angle[3] = {0, 0, 0};
    double weight = 1.0;
    double softness = 1.0;

    static QxMetaTurnedValues of(const QxMetaTurnedElement& element) {
        return {element.getCentrePoint(),
                {element.getAngleX(), element.getAngleY(), element.getAngleZ()},
                element.getWeight(),
                element.getSoftness()};
    }
    // The figure's own placement; weight and softness 1.
    template <class Figure> static QxMetaTurnedValues ofFigure(const Figure& figure) {
        return {figure.getCentre(), {figure.getAngleX(), figure.getAngleY(), figure.getAngleZ()}};
    }
    void applyWeightAndSoftness(QxMetaTurnedElement& element) const {
        element.setWeight(weight);
        element.setSoftness(softness);
    }
};
