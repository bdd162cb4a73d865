#pragma once
// The combined value of the metaball field at a point.
//
// Elements that may not blend with each other (QxMetaElement::blendsWith) are
// never summed together: of every such pair at most one contributes, and the
// largest total over the admissible choices is taken. Elements that blend
// with every other are always summed. The search over the choices is
// exponential in the number of non-blending pairs; fields keep those few.

#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaElement.h"

class QxMetaSurface;

// The combined value of the listed elements at (x, y, z) minus the surface's
// threshold. The list is any set of elements (usually those whose field box
// holds the point); no element gives -threshold.
double evaluateScalarField(const QxMetaSurface& surface, const QxMetaElement* const* elements,
                           int count, float x, float y, float z);
double combineScalarField(double threshold, const QxMetaElement* const* elements, int count,
                          float x, float y, float z);
// A lone element, the usual case away from blends, is combineScalarField's
// value without its calls: the relaxation asks tens of millions of points.
inline double evaluateScalarField(double threshold, const QxMetaElement* const* elements, int count,
                                  float x, float y, float z) {
    if (count == 1 && elements != nullptr)
        return elements[0]->evaluate(x, y, z) - threshold;
    return combineScalarField(threshold, elements, count, x, y, z);
}

// The value as above together with the colour blended by |value| of each
// element taken into the total.
QxMetaSample evaluateFieldSample(double threshold, const QxMetaElement* const* elements, int count,
                                 float x, float y, float z);
