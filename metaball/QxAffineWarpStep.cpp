#include "metaball/QxAffineWarpStep.h"

std::unique_ptr<QxDeformer> QxAffineWarpStep::clone() const {
    return std::make_unique<QxAffineWarpStep>(toElement, toWorld);
}
