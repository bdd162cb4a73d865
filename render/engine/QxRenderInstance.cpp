/*
 * Builds a private scene over the primitives it is given and passes each hit query straight to
 * that scene. The constructor takes ownership of the primitives, computes their bounds and only
 * then builds the hierarchies.
 */
#include "render/engine/QxRenderInstance.h"

#include "render/primitives/QxRenderCameraValues.h"
#include "render/engine/QxRenderScene.h"

QxRenderInstance::QxRenderInstance(std::vector<QxRayPrimitivePtr> list)
    : scene(std::make_unique<QxRenderScene>()), proxies(std::move(list)) {
    // The scene works on bare addresses, while proxies stays the owner of the primitives until the
    // destructor.
    std::vector<QxRayPrimitive*> pointers;
    pointers.reserve(proxies.size());
    for (const QxRayPrimitivePtr& proxy : proxies) {
        pointers.push_back(proxy.get());
    }
    scene->computeBounds(pointers);
    // A fixed view: only the hierarchies matter, no screen grid is made.
    QxRenderCameraValues view;
    view.cornerDepth = {0.5, 0.5, 0.5, 0.5};
    view.window = {0.0, 0.0, 100.0, 100.0};
    // The indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix.
    for (int i = 0; i < 4; ++i) {
        view.projection[static_cast<std::size_t>(5 * i)] = 1.0;
    }
    view.nearValue = 0.0;
    view.cornerRays = {Qx3DSegment({0, 0, 0}, {0, 0, 100}), Qx3DSegment({100, 0, 0}, {100, 0, 100}),
                       Qx3DSegment({0, 100, 0}, {0, 100, 100}),
                       Qx3DSegment({100, 100, 0}, {100, 100, 100})};
    view.width = 200.0;
    view.height = 200.0;
    scene->build(view, false);
}

const QxRayPrimitive* QxRenderInstance::findNearestHit(
    const Qx3DPoint& origin, const Qx3DPoint& direction, int rayLevel, Qx3DPoint& hitPoint,
    Qx3DPoint& shadingNormal, Qx3DPoint& geometricNormal, QxSurfaceSample& sample,
    QxMaterial*& material, std::unique_ptr<QxHitContext>& context) const {
    return scene->findNearestHit(origin, direction, rayLevel, hitPoint, shadingNormal,
                                 geometricNormal, sample, material, context);
}

QxRenderInstance::~QxRenderInstance() {
    // Left to the language, proxies, declared after scene, would be destroyed first; the explicit
    // reset turns that order round.
    scene.reset();
    proxies.clear();
}
