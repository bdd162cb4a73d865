#include "render/engine/QxRenderSceneContext.h"

namespace {

// Below this distance from the eye a target gives no viewing direction.
constexpr double spotTolerance = 5e-5;

} // namespace

void QxRenderSceneContext::setSpotSizeReference(const Qx3DPoint& newEye, bool isParallel,
                                                double newBaseSize, const Qx3DPoint& newTarget) {
    eye = newEye;
    parallel = isParallel;
    baseSize = newBaseSize;
    if (parallel) {
        return; // target, distance and direction keep their old values
    }
    const Qx3DPoint towards = newTarget - newEye;
    const double distance = towards.length();
    if (distance < spotTolerance) {
        // No direction to measure depth along: the base size everywhere
        // instead of a division by zero.
        parallel = true;
        return;
    }
    target = newTarget;
    referenceDistance = distance;
    direction = towards * (1.0 / distance);
}

double QxRenderSceneContext::getSpotSizeAtPoint(const Qx3DPoint& p) const {
    if (parallel) {
        return baseSize;
    }
    const Qx3DPoint v = p - eye;
    if (v.length() < referenceDistance) {
        return baseSize;
    }
    const double depth = Qx3DPoint::dot(direction, v) / referenceDistance;
    return depth < 1.0 ? baseSize : depth * baseSize;
}

void QxRenderSceneContext::setPartFootprint(const QxPart* part, double footprint) {
    partFootprints[part] = footprint;
}

double QxRenderSceneContext::getPartFootprint(const QxPart* part) const {
    const auto found = partFootprints.find(part);
    return found != partFootprints.end() ? found->second : noPixelFootprint;
}

QxRenderSceneContext& renderSceneContext() {
    static QxRenderSceneContext context;
    return context;
}
