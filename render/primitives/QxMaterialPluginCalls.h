#pragma once
// The functional-material calls a primitive makes at a hit: one record per
// operation, filled once on the caller's stack (its unnamed bytes zeroed),
// then every binding of the material that has the entry point is called in
// list order, each seeing what the previous ones left. Without such a binding
// no record is built and the primitive's own values stand.
//
// The record head describes the figure: its box (under the group's
// world-to-group transform when it belongs to a group node, with the two
// group matrices and has-transform 1), otherwise its own box.

#include "figures/materials/QxFunctionalMaterial.h"
#include "interfaces/QxPluginRecords.h"
#include "render/primitives/QxRayPrimitive.h"

class QxModelFigure;

// Which box a record head gives for a figure of a group node (without a group
// node every kind gives the figure's own box, has-transform 0):
// - figureBox: the figure's box under the group's world-to-group transform;
// - worldRenderBox: the figure's single-precision world render box, widened;
// - pointCentre: the point figure's centre alone under the group's transform
//   (and, without a group, the centre grown by the point's radius);
// - ownBox: the figure's own box (with the group's matrices all the same).
enum class QxRecordBox { figureBox, worldRenderBox, pointCentre, ownBox };

// The figure a record head describes and how its box is taken. Converts
// implicitly from a figure (figureBox).
struct QxRecordHeadSource {
    QxRecordHeadSource(const QxModelFigure& f, QxRecordBox b = QxRecordBox::figureBox)
        : figure(&f), box(b) {}
    const QxModelFigure* figure;
    QxRecordBox box;
};

// True when some binding of the material (null: none) has the entry point.
bool hasMaterialEntry(const QxMaterial* material, QxPluginEntryPoint QxFunctionalMaterial::*entry);

// Zeroes the head and fills box, has-transform and matrices from the figure.
void fillShadingRecordHead(QxShadingRecord& head, const QxRecordHeadSource& source);

// View ray: lets kfm_getCrossMaterial change the sample and the shading
// normal (never the geometric one). False when a binding reports a hole: the
// later bindings are not called and the hit is refused.
bool applyCrossMaterials(const QxRecordHeadSource& figure, const QxMaterial* material,
                         const Qx3DPoint& hitPoint, const Qx3DPoint& origin,
                         const Qx3DPoint& direction, QxSurfaceSample& sample,
                         Qx3DPoint& shadingNormal);

// What a shadow ray crossing a surface starts from, before the plug-ins.
struct QxLightCrossState {
    float filter[3];        // starts as the diffuse colour (or the texel's)
    double opacity;
    double refractiveIndex; // written back to the caller's output
    Qx3DPoint shadingNormal;
};

// Shadow ray: kfm_getLightCrossParams may change the state and the
// transmission; then (unless attenuate is false: a caller that blends several
// crossings attenuates once itself with attenuateCrossedLight) an opacity
// above 0.9999 blocks the light, and below it attenuateShadowLight scales the
// transmission by the filter, the opacity and, with quasi-caustics on, the
// angle factor.
void applyLightCross(const QxRecordHeadSource& figure, const QxMaterial* material,
                     const QxSurfaceSample& sample, QxLightCrossState& state,
                     double transmission[3], const Qx3DPoint& crossing, const Qx3DPoint& origin,
                     const Qx3DPoint& segment, const Qx3DPoint& lightDirection,
                     const float lightColor[3], std::uint8_t atInfinity,
                     std::uint8_t quasiCaustics, const double* quasiCausticsStrength,
                     bool attenuate = true);

// The state a shadow ray crossing a surface of this sample starts from: the
// sample's diffuse colour as the filter, its opacity and index, and the
// shading normal.
QxLightCrossState startLightCross(const QxSurfaceSample& sample, const Qx3DPoint& shadingNormal);

// applyLightCross of the shadow segment at point on the crossing's
// transmission; the state's shading normal and index become the crossing's.
void crossLightAt(const QxRecordHeadSource& figure, const QxMaterial* material,
                  const QxSurfaceSample& sample, QxLightCrossState& state,
                  const QxLightRayQuery& query, QxLightCrossing& crossing, const Qx3DPoint& point);

// True when a shadow ray crossing a surface of the material (null: none) is
// always blocked by applyLightCross: its sample's opacity is above 0.9999
// and no binding has kfm_getLightCrossParams. What the primitive does
// before (textures that change the state's opacity) is its own to check.
bool materialStopsCrossingLight(QxMaterial* material);

// The final step of applyLightCross on its own.
void attenuateCrossedLight(const QxLightCrossState& state, double transmission[3],
                           const Qx3DPoint& lightDirection, std::uint8_t quasiCaustics,
                           const double* quasiCausticsStrength);

// The shading of a hit: the built-in shader (currentShadingFunction) unless a
// binding has kfm_brdf; then only the bindings' brdf entries add to color.
void shadeWithMaterials(const QxRecordHeadSource& figure, const QxMaterial* material,
                        double color[3], const Qx3DPoint& point,
                        const Qx3DPoint& shadingNormal, const QxShadeLights& lights,
                        const Qx3DPoint& rayOrigin, const Qx3DPoint& rayDirection,
                        const QxSurfaceSample& sample, const float ambientLight[3]);

// Volume effect along a view-ray segment: nothing without a binding that has
// kfm_getVolumeEffect; stayInside is or-ed over the calls, never cleared.
void applyVolumeEffects(const QxRecordHeadSource& figure, const QxMaterial* material,
                        double color[3], double opacity[3], bool& stayInside,
                        const QxRayPrimitive* farPrimitive, const Qx3DPoint& p1,
                        const Qx3DPoint& p2, const Qx3DPoint& p3, const Qx3DPoint& p4,
                        const Qx3DPoint& p5);

// Volume shadow along a shadow-ray segment: as the volume effect, with
// kfm_getVolumeShadow and the transmission.
void applyVolumeShadows(const QxRecordHeadSource& figure, const QxMaterial* material,
                        double transmission[3], bool& stayInside, const QxRayPrimitive* crossed,
                        const Qx3DPoint& p1, const Qx3DPoint& p2, const Qx3DPoint& p3,
                        const float color[3], const Qx3DPoint& p4, const Qx3DPoint& p5,
                        bool flag);
