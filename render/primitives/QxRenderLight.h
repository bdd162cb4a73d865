#pragma once
// The render light of a light figure: every call reads the figure's current
// light settings (QxLight); only matrices, the unit direction, the blur
// directions of a blurred parallel light and the photon emission frame are
// kept. Every operation but construction and preparePhotonEmission only reads,
// so all render threads use one light at once; a call allocates nothing
// beyond appending to the caller's sample list.
//
// Limits of this implementation: the precision (samples per row) is taken as
// at most maxPrecision; a precision below 1 gives an empty sample list, which
// callers count as one sample.

#include "geometry/Qx3DTMatrix.h"
#include "render/primitives/QxAbstractRenderLight.h"

class QxLight;
class QxLightFigure;

class QxRenderLight : public QxAbstractRenderLight {
public:
    // Samples per row are capped here: n^2 shadow rays per shaded point.
    static constexpr int maxPrecision = 64;

    // The figure is not owned and must outlive the light.
    explicit QxRenderLight(QxLightFigure* figure);

    bool getIllumination(float color[3], double& intensity, const Qx3DPoint& point,
                         const Qx3DPoint& samplePoint, int sampleCount) const override;
    bool getDirectionTo(bool& atInfinity, Qx3DPoint& toLight,
                        const Qx3DPoint& point) const override;
    bool isSampled(bool& lineOrArea) const override;
    bool getSamplePoints(std::vector<Qx3DPoint>& points, int& precision,
                         const Qx3DPoint& point) const override;
    bool isShadowing() const override;
    void preparePhotonEmission(const double (&sceneBox)[6]) override;
    double getPhotonWeight() const override;
    // Draws from the calling thread's render random numbers and, for line and
    // area lights, the process-wide quasi-random sequences.
    void emitPhoton(Qx3DPoint& position, Qx3DPoint& direction, float power[3]) const override;
    double getPhotonDistanceFactor(const Qx3DPoint& hit, const Qx3DPoint& origin) const override;

    // The light's precision as used: areaLightPrecision, at most maxPrecision.
    int getPrecision() const;
    double getEmissionMeasure() const { return emissionMeasure; }
    const std::vector<Qx3DPoint>& getSpreadDirections() const { return spreadDirections; }
    const QxLight& getLight() const;

private:
    // Distance attenuation A(d), kept away from 0 by 5e-5.
    double attenuate(double distance) const;
    // The edge fall-off of a ratio (1 unless both attenuation switches are on).
    double falloff(double ratio) const;
    // The samples of a spot or point (rotation from the point's own view) or
    // of a beam (the blur rotation).
    void appendSphereSamples(std::vector<Qx3DPoint>& points, const Qx3DPoint& point,
                             const Qx3DPoint& axis, double length, bool useSpreadRotation) const;

    QxLightFigure* figure;
    Qx3DTMatrix lightSpaceMatrix;
    Qx3DPoint unitDirection;
    Qx3DTMatrix spreadRotation;
    double spreadTangent = 0.0;
    std::vector<Qx3DPoint> spreadDirections;
    Qx3DPoint emissionOrigin;
    Qx3DPoint emissionAxisU;
    Qx3DPoint emissionAxisV;
    double emissionMeasure = 0.0;
};
