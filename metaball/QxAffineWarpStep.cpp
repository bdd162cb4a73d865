#include "metaball/QxAffineWarpStep.h"

#include <new>

std::unique_ptr<QxDeformer> QxAffineWarpStep::clone() const {
    // Null when the copy cannot be allocated; the warp then keeps no step.
    return std::unique_ptr<QxDeformer>(new (std::nothrow) QxAffineWarpStep(toElement, toWorld));
}
