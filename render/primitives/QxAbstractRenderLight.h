#pragma once
// What the ray tracer asks of a light during one render: where it lies from a
// point, how it is sampled for soft shadows, what one sample delivers, and how
// it emits photons. QxRenderLight is the implementation for light figures; the
// base answers the optional questions with "no".

#include "geometry/Qx3DPoint.h"

#include <vector>

class QxAbstractRenderLight {
public:
    virtual ~QxAbstractRenderLight() = default;

    // The colour and intensity one sample delivers at point. samplePoint is an
    // entry of the sample list (the point itself for an unsampled light) and
    // sampleCount the list's length (1 when unsampled). False when the point
    // is not lit.
    virtual bool getIllumination(float color[3], double& intensity, const Qx3DPoint& point,
                                 const Qx3DPoint& samplePoint, int sampleCount) const = 0;
    // The vector from point towards the light (not normalised; for a light at
    // infinity its reversed direction). False for an unknown kind.
    virtual bool getDirectionTo(bool& atInfinity, Qx3DPoint& toLight,
                                const Qx3DPoint& point) const = 0;
    // Whether the light is sampled over several points; lineOrArea tells line
    // and area lights from blurred ones.
    virtual bool isSampled(bool& lineOrArea) const {
        lineOrArea = false;
        return false;
    }
    // Appends the sample positions seen from point (n rows of equal length,
    // precision = n). False, nothing appended, for an unsampled light.
    virtual bool getSamplePoints(std::vector<Qx3DPoint>&, int&, const Qx3DPoint&) const {
        return false;
    }
    // Whether the light casts shadows.
    virtual bool isShadowing() const { return true; }
    // Frames the photon emission for the scene box (maximum x, y, z, then
    // minimum); once per render, before any emitPhoton, on the render thread.
    virtual void preparePhotonEmission(const double (&)[6]) {}
    // The light's share of the photons.
    virtual double getPhotonWeight() const { return 0.0; }
    // One photon: start, unit direction and power.
    virtual void emitPhoton(Qx3DPoint&, Qx3DPoint&, float[3]) const {}
    // The factor a photon's power takes once when it lands at hit, having
    // started at origin.
    virtual double getPhotonDistanceFactor(const Qx3DPoint&, const Qx3DPoint&) const {
        return 0.0;
    }

protected:
    QxAbstractRenderLight() = default;
    QxAbstractRenderLight(const QxAbstractRenderLight&) = default;
    QxAbstractRenderLight& operator=(const QxAbstractRenderLight&) = default;
};
