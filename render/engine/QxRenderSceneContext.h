#pragma once
// The per-render state every part of a render reads besides the scene itself:
// the spot-size reference (how large one image pixel is in the world at a
// point), the footprint per part definition, the pixel angle and the spot the
// plug-in host reports. The render procedure writes it before the scene build;
// the build, the primitives and the host services only read it while the
// workers run. There is one process-wide context (renderSceneContext()).

#include "geometry/Qx3DPoint.h"

#include <limits>
#include <map>

class QxPart;
class QxRenderScene;

// The value that stands for "no footprint": the build then subdivides nothing.
inline constexpr double noPixelFootprint = std::numeric_limits<double>::infinity();

class QxRenderSceneContext {
public:
    // The reference of the footprint: the eye, whether the projection is
    // parallel, the world size of one pixel at the reference distance and the
    // point the eye looks at. A target within 5e-5 of the eye gives no
    // direction to measure depth along: the reference then counts as parallel.
    // A parallel reference keeps the previous target, distance and direction.
    void setSpotSizeReference(const Qx3DPoint& eye, bool parallel, double baseSize,
                              const Qx3DPoint& target);
    // The world size of one image pixel at p: the base size nearer than the
    // reference distance or under a parallel projection, else the base size
    // times the depth along the viewing direction over the reference distance
    // (never below the base size).
    double getSpotSizeAtPoint(const Qx3DPoint& p) const;

    // The footprint the members of a part definition use (the smallest over
    // all references to it, stored by the render procedure); noPixelFootprint
    // when none was stored.
    void setPartFootprint(const QxPart* part, double footprint);
    double getPartFootprint(const QxPart* part) const;
    // Forgets every part footprint (at the end of a render).
    void clearPartFootprints() { partFootprints.clear(); }

    bool isParallel() const noexcept { return parallel; }
    double getBaseSize() const noexcept { return baseSize; }
    double getReferenceDistance() const noexcept { return referenceDistance; }
    const Qx3DPoint& getEye() const noexcept { return eye; }
    const Qx3DPoint& getTarget() const noexcept { return target; }

    // The scene of the rendering under way, whose lights kfm_getLight reports;
    // null outside a render's pixel passes.
    void setCurrentScene(const QxRenderScene* scene) noexcept { currentScene = scene; }
    const QxRenderScene* getCurrentScene() const noexcept { return currentScene; }

    // The angle of one image pixel, set by the background set-up of a render.
    double pixelAngle = 0.0;
    // The spot a plug-in asks about (centre, world size of one pixel, on).
    Qx3DPoint spotCentre{0, 0, 0};
    double spotSize = 0.0;
    bool spotOn = false;

private:
    Qx3DPoint eye{0, 0, 0};
    Qx3DPoint target{0, 0, 0};
    Qx3DPoint direction{0, 0, 1};
    double referenceDistance = 1.0;
    double baseSize = 1.0;
    bool parallel = false;
    const QxRenderScene* currentScene = nullptr;
    std::map<const QxPart*, double> partFootprints;
};

// The program's one render scene context.
QxRenderSceneContext& renderSceneContext();
