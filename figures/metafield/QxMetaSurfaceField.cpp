// Field evaluation members of the metaball surface.

#include "figures/metafield/QxMetaFieldEvaluation.h"
#include "figures/metafield/QxMetaSurface.h"

#include <vector>

// Evaluates the field against the surface's own threshold, either over elements the caller has
// gathered or, in valueAt, over those the element index finds for the point.
double evaluateScalarField(const QxMetaSurface& surface, const QxMetaElement* const* elements,
                           int count, float x, float y, float z) {
    return evaluateScalarField(surface.getThreshold(), elements, count, x, y, z);
}

// The caller must pass every element that matters at this corner, since the index is not consulted
// here.
QxMetaSample QxMetaSurface::evaluateCorner(float x, float y, float z,
                                           const QxMetaElement* const* elements, int count) const {
    return evaluateFieldSample(threshold_, elements, count, x, y, z);
}

double QxMetaSurface::valueAt(float x, float y, float z) const {
    // Reused per thread: the relaxation asks millions of points.
    thread_local std::vector<const QxMetaElement*> elements;
    const int count = getElementIndex().queryPoint(elements, x, y, z);
    // The result is signed: negative counts as outside, and zero lies on the surface.
    return evaluateScalarField(threshold_, elements.data(), count, x, y, z);
}
