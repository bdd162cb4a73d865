#pragma once
// The shape of the light figure and at the same time the record of every
// light setting: kind, colour, power, placement, spot cone, attenuation,
// area-light settings and shadows. The renderer, the exchange formats and the
// extension interface read and write it field by field.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"

#include <cstdint>

// Light kinds (the kind field).
enum QxLightKind : int {
    kLightParallel = 0,
    kLightSpot = 1,
    kLightPoint = 2,
    kLightBeam = 3,
    kLightLine = 4,
    kLightArea = 5,
};

class QxLight : public Qx3DFigure {
public:
    // About 30 degrees: one unit in the last place above the double nearest pi/6.
    static constexpr double defaultSpotExtent = 0.5235987755982989;

    // Every field at its default; the colour (black) is for the creator to set.
    QxLight() = default;
    QxLight(std::uint32_t colour, double power, const Qx3DPoint& position, int kind);
    QxLight(const QxLight&) = default;
    QxLight& operator=(const QxLight&) = default;
    ~QxLight() override = default;

    // Moves the position and, except for a point light, the tip position +
    // direction, from which the new direction is taken. Always true.
    bool transform(const Qx3DTMatrix& m) override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    // The position alone for a point light, else the segment to the tip.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // Copies every field.
    void assign(const QxLight& other) { *this = other; }
    // False, nothing changed, for a negative extent.
    bool setSpotExtent(double value);

    // Position + direction.
    Qx3DPoint getTip() const { return position + direction; }
    bool usesDirection() const noexcept { return kind != kLightPoint; }

    std::uint32_t colour = 0;
    double power = 0.0;
    int kind = kLightParallel;
    Qx3DPoint position{0.0, 0.0, 0.0};
    Qx3DPoint direction{1.0, 0.0, 0.0};
    double spotExtent = defaultSpotExtent;
    bool attenuationEnabled = false;
    double attenuation[3] = {1.0, 0.0, 0.0};
    bool spotAttenuationEnabled = false;
    bool squareLight = false;
    double spotAttenuationStartRatio = 0.0;
    double size = 0.0;
    int areaLightPrecision = 3;
    bool shadowing = true;
    // Degrees; the dialog stores its value times 4.5, at most 89.
    double shadowSoftness = 0.0;
};
