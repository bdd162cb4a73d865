#pragma once
// The colour of every ray that leaves the scene: the document's sky-sphere
// image wrapped round the scene (longitude/latitude, z up), then every
// background plug-in in turn. One per render; filled before any ray, then
// only read, so getColor runs on all render threads at once.

#include "geometry/Qx3DPoint.h"
#include "interfaces/QxPluginRecords.h"

#include <array>
#include <memory>
#include <vector>

class QxFunctionalBackground;
class QxImageBuffer;

class QxRenderBackground {
public:
    QxRenderBackground() = default;
    QxRenderBackground(const QxRenderBackground&) = delete;
    QxRenderBackground& operator=(const QxRenderBackground&) = delete;
    virtual ~QxRenderBackground();

    // Keeps the binding list (not owned) and prepares the plug-ins' record:
    // the scene box, the eye vector (eye point, or the unit viewing direction
    // of a parallel camera), the image corners (upper left, upper right, lower
    // left, lower right) and the image size.
    void setup(std::vector<const QxFunctionalBackground*> backgroundBindings,
               const std::array<Qx3DPoint, 4>& corners, const Qx3DPoint& boxMax,
               const Qx3DPoint& boxMin, const Qx3DPoint& eye, bool parallel, int imageWidth,
               int imageHeight);

    // The caller sets red, green, blue to its plain background colour; the
    // sky image replaces it where it applies (level 0 with showForPrimaryRays,
    // deeper levels with showForSecondaryRays), then each plug-in may change it.
    virtual void getColor(double& red, double& green, double& blue, const Qx3DPoint& origin,
                          const Qx3DPoint& direction, int level) const;

    // The sky image's coordinates of a direction: u round the horizon (count
    // and start applied, wrapped into [0, 1]), v from 0 straight up to 1
    // straight down.
    void getSkyCoordinates(const Qx3DPoint& direction, double& u, double& v) const;

    // Not owned; 24-bit, rows bottom-up.
    const QxImageBuffer* skyImage = nullptr;
    double skyStart = 0.0; // subtracted from u
    double skyCount = 1.0; // repetitions round the horizon
    bool showForPrimaryRays = true;
    bool showForSecondaryRays = true;
    bool interpolate = false;

private:
    void getSkyColor(double& red, double& green, double& blue, const Qx3DPoint& direction) const;

    std::vector<const QxFunctionalBackground*> bindings;
    std::unique_ptr<QxBackgroundRecord> record;
};
