#pragma once
// A part definition rendered once and placed many times: a render scene of
// its own over the definition's member primitives (each a proxy that knows
// its member figure), built under a fixed view without a screen grid. Part
// primitives carry rays into the definition's coordinates and ask this scene.
// The scene build sizes it against the memory budget by the proxies before
// making one (render/engine/QxFigurePrimitiveBuild.h).

#include "render/primitives/QxInstanceScene.h"
#include "render/primitives/QxPrimitiveAllocation.h"

#include <memory>
#include <vector>

class QxRenderScene;

class QxRenderInstance final : public QxInstanceScene {
public:
    // Takes the proxies (QxRayPrimitiveProxy each) and builds the scene.
    explicit QxRenderInstance(std::vector<QxRayPrimitivePtr> proxies);
    // The scene first, then each proxy with its target.
    ~QxRenderInstance();
    QxRenderInstance(const QxRenderInstance&) = delete;
    QxRenderInstance& operator=(const QxRenderInstance&) = delete;

    const QxRenderScene& getScene() const { return *scene; }
    std::size_t getProxyCount() const { return proxies.size(); }

    // The scene's nearest hit.
    const QxRayPrimitive* findNearestHit(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                         int rayLevel, Qx3DPoint& hitPoint,
                                         Qx3DPoint& shadingNormal, Qx3DPoint& geometricNormal,
                                         QxSurfaceSample& sample, QxMaterial*& material,
                                         std::unique_ptr<QxHitContext>& context) const override;

private:
    std::unique_ptr<QxRenderScene> scene;
    std::vector<QxRayPrimitivePtr> proxies;
};
