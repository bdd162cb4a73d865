/*
 * Carries a hit's values to a material's plug-in bindings and back. An operation first asks
 * hasMaterialEntry whether some binding takes part, then zeroes a record, fills its head from the
 * figure, copies the caller's values in, runs the bindings through forEachBinding and copies
 * selected fields back. Sharing one record between the calls lets a binding build on the previous
 * result. Shadow rays go from startLightCross through applyLightCross to attenuateCrossedLight,
 * which needs no plug-in; shading falls back to the built-in shader when no binding has a BRDF
 * entry.
 */
#include "render/primitives/QxMaterialPluginCalls.h"

#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "render/primitives/QxPluginCalls.h"
#include "render/primitives/QxPrimitiveSupport.h"
#include "render/primitives/QxShading.h"
#include "render/primitives/QxSurfaceSample.h"

#include <cstring>
#include <vector>

namespace {

template <class Record>
void zeroRecord(Record& record) {
    // sizeof(Record) covers padding too, so no indeterminate bytes are handed over. This suits
    // plain-data records only; a member with a constructor or a virtual table would be
    // overwritten.
    std::memset(static_cast<void*>(&record), 0, sizeof(Record));
}

void putPoint(double out[3], const Qx3DPoint& p) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

Qx3DPoint getPoint(const double in[3]) {
    return {in[0], in[1], in[2]};
}

void putColor(float out[3], const float in[3]) {
    std::memcpy(out, in, 3 * sizeof(float));
}

// The sample's colours and surface values into a record that carries them
// all under the sample's names (the cross-material and BRDF records).
template <class Record>
void putSurfaceSample(Record& record, const QxSurfaceSample& sample) {
    // applyCrossMaterials reads these same fields back one by one. A field added here needs its
    // counterpart there, or a binding's change to it is lost.
    putColor(record.ambient, sample.ambient);
    putColor(record.diffuse, sample.diffuse);
    putColor(record.specular, sample.specular);
    putColor(record.emission, sample.getEmissionColor());
    record.shininess = sample.shininess;
    record.opacity = sample.opacity;
    record.reflectance = sample.reflectance;
    record.refractiveIndex = sample.refractiveIndex;
    record.emissionPower = sample.getEmissionPower();
    record.roughness = sample.roughness;
}

// Calls f(binding) for each binding of the material in list order until f
// answers false.
template <class F>
void forEachBinding(const QxMaterial& material, F&& f) {
    for (int i = 0; i < material.getEffectCount(); ++i) {
        const QxFunctionalMaterial* binding = material.getEffect(i);
        // Empty slots are skipped without ending the walk; only a false answer from f ends it.
        if (binding != nullptr && !f(*binding)) {
            return;
        }
    }
}

bool sameMaterial(const QxRayPrimitive* other, const QxMaterial* material) {
    // Materials are compared by address, so two separate materials with equal values count as
    // different, and a missing primitive matches nothing.
    return other != nullptr && other->getMaterial() == material;
}

} // namespace

bool hasMaterialEntry(const QxMaterial* material, QxPluginEntryPoint QxFunctionalMaterial::*entry) {
    // The noSingleMaterial() marker is treated like null, before its effect list is touched.
    if (material == nullptr || material == noSingleMaterial()) {
        return false;
    }
    bool found = false;
    forEachBinding(*material, [&](const QxFunctionalMaterial& binding) {
        // found is overwritten on each pass, so the walk must stop at the first match; otherwise a
        // later binding without the entry would reset it to false.
        found = binding.*entry != nullptr;
        return !found;
    });
    return found;
}

void fillShadingRecordHead(QxShadingRecord& head, const QxRecordHeadSource& source) {
    zeroRecord(head);
    const QxModelFigure& figure = *source.figure;
    double max[3];
    double min[3];
    const QxGroupNode* group = figure.getGroup();
    // The cast below is unchecked: pointCentre may be asked for only when the figure really is a
    // QxPointFigure.
    if (source.box == QxRecordBox::pointCentre) {
        const auto& point = static_cast<const QxPointFigure&>(figure);
        const Qx3DPoint& centre = point.getPoint();
        if (group != nullptr) {
            const Qx3DPoint posed = centre.transformed(group->worldToPosed);
            // Under a group the box shrinks to a single point: min equals max and the radius is
            // not used.
            max[0] = min[0] = posed.x;
            max[1] = min[1] = posed.y;
            max[2] = min[2] = posed.z;
        } else {
            // A centre of (1, 2, 3) with radius 0.5 gives min (0.5, 1.5, 2.5) and max (1.5, 2.5,
            // 3.5).
            const double r = point.getRadius();
            const double c[3] = {centre.x, centre.y, centre.z};
            for (int k = 0; k < 3; ++k) {
                max[k] = c[k] + r;
                min[k] = c[k] - r;
            }
        }
    } else if (group != nullptr && source.box == QxRecordBox::worldRenderBox) {
        float fmax[3];
        float fmin[3];
        figure.getWorldBoundingBox(fmax, fmin);
        for (int k = 0; k < 3; ++k) {
            max[k] = fmax[k];
            min[k] = fmin[k];
        }
    } else if (group != nullptr && source.box != QxRecordBox::ownBox) {
        figure.getTransformedBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2],
                                         group->worldToPosed);
    } else {
        // Reached for ownBox, and for figureBox and worldRenderBox when the figure has no group.
        figure.getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
    }
    if (group != nullptr) {
        head.hasTransform = 1;
        const double* pattern = group->worldToPosed.data();
        std::memcpy(head.patternMatrix, pattern, sizeof head.patternMatrix);
        const double* normal = group->posedToWorld.data();
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Takes the leading 3x3 part of the 4x4 matrix with its indices swapped: row 1,
                // column 2 reads element 6 and writes element 7. Elements 3, 7, 11 and 12 to 15
                // are left out.
                head.normalMatrix[3 * column + row] = normal[4 * row + column];
            }
        }
    }
    std::memcpy(head.boxMin, min, sizeof min);
    std::memcpy(head.boxMax, max, sizeof max);
}

bool applyCrossMaterials(const QxRecordHeadSource& figure, const QxMaterial* material,
                         const Qx3DPoint& hitPoint, const Qx3DPoint& origin,
                         const Qx3DPoint& direction, QxSurfaceSample& sample,
                         Qx3DPoint& shadingNormal) {
    if (!hasMaterialEntry(material, &QxFunctionalMaterial::getCrossMaterial)) {
        return true;
    }
    QxCrossMaterialRecord record;
    zeroRecord(record);
    fillShadingRecordHead(record.head, figure);
    putPoint(record.hitPoint, hitPoint);
    putPoint(record.rayOrigin, origin);
    putPoint(record.rayDirection, direction);
    putSurfaceSample(record, sample);
    putPoint(record.shadingNormal, shadingNormal);

    bool hole = false;
    forEachBinding(*material, [&](const QxFunctionalMaterial& binding) {
        // A hole counts only when the call itself succeeded; the hole field is not looked at after
        // a call that returned false.
        hole = callCrossMaterial(binding, record) && record.hole != 0;
        return !hole;
    });
    // Leaving before the copy back keeps the caller's sample and shading normal as they were, even
    // if earlier bindings changed the record.
    if (hole) {
        return false;
    }
    // The hit point and the ray are input only and are not read back.
    shadingNormal = getPoint(record.shadingNormal);
    putColor(sample.ambient, record.ambient);
    putColor(sample.diffuse, record.diffuse);
    putColor(sample.specular, record.specular);
    sample.shininess = record.shininess;
    sample.opacity = record.opacity;
    sample.reflectance = record.reflectance;
    sample.refractiveIndex = record.refractiveIndex;
    sample.setEmissionColor(record.emission[0], record.emission[1], record.emission[2]);
    sample.setEmissionPower(record.emissionPower);
    sample.roughness = record.roughness;
    return true;
}

void applyLightCross(const QxRecordHeadSource& figure, const QxMaterial* material,
                     const QxSurfaceSample& sample, QxLightCrossState& state,
                     double transmission[3], const Qx3DPoint& crossing, const Qx3DPoint& origin,
                     const Qx3DPoint& segment, const Qx3DPoint& lightDirection,
                     const float lightColor[3], std::uint8_t atInfinity,
                     std::uint8_t quasiCaustics, const double* quasiCausticsStrength,
                     bool attenuate) {
    if (hasMaterialEntry(material, &QxFunctionalMaterial::getLightCrossParams)) {
        QxLightCrossRecord record;
        zeroRecord(record);
        fillShadingRecordHead(record.head, figure);
        putPoint(record.hitPoint, crossing);
        putColor(record.lightColor, lightColor);
        putPoint(record.rayOrigin, origin);
        putPoint(record.rayDirection, segment);
        record.atInfinity = atInfinity;
        // These sample values are for the bindings to read. The sample is const here, so changes
        // to them do not outlive the record, unlike the state and transmission fields filled
        // below.
        putColor(record.ambient, sample.ambient);
        putColor(record.specular, sample.specular);
        putColor(record.emission, sample.getEmissionColor());
        record.shininess = sample.shininess;
        record.reflectance = sample.reflectance;
        record.emissionPower = sample.getEmissionPower();
        record.roughness = sample.roughness;
        putPoint(record.shadingNormal, state.shadingNormal);
        // The filter takes the place of the diffuse colour, which this record is not given
        // separately.
        putColor(record.filterColor, state.filter);
        record.opacity = state.opacity;
        record.refractiveIndex = state.refractiveIndex;
        putPoint(record.transmission, Qx3DPoint(transmission[0], transmission[1], transmission[2]));
        // The result of each call is ignored and the walk goes on: a crossing has no hole that
        // could end it early.
        forEachBinding(*material, [&](const QxFunctionalMaterial& binding) {
            callLightCross(binding, record);
            return true;
        });
        state.shadingNormal = getPoint(record.shadingNormal);
        // The length comes from the record's array because transmission is a pointer here and its
        // sizeof would be that of a pointer. The caller must supply three doubles.
        std::memcpy(transmission, record.transmission, sizeof record.transmission);
        state.opacity = record.opacity;
        state.refractiveIndex = record.refractiveIndex;
        putColor(state.filter, record.filterColor);
    }
    // Must follow the copy back, so that the opacity, filter, normal and index left by the
    // bindings decide the attenuation.
    if (attenuate) {
        attenuateCrossedLight(state, transmission, lightDirection, quasiCaustics,
                              quasiCausticsStrength);
    }
}

QxLightCrossState startLightCross(const QxSurfaceSample& sample, const Qx3DPoint& shadingNormal) {
    QxLightCrossState state{};
    state.opacity = sample.opacity;
    state.refractiveIndex = sample.refractiveIndex;
    for (int c = 0; c < 3; ++c) {
        state.filter[c] = sample.diffuse[c];
    }
    state.shadingNormal = shadingNormal;
    return state;
}

void crossLightAt(const QxRecordHeadSource& figure, const QxMaterial* material,
                  const QxSurfaceSample& sample, QxLightCrossState& state,
                  const QxLightRayQuery& query, QxLightCrossing& crossing, const Qx3DPoint& point) {
    // Attenuation is left at its default of true, so crossing.transmission is already reduced on
    // return and must not be attenuated again for this crossing.
    applyLightCross(figure, material, sample, state, crossing.transmission, point, query.origin,
                    query.segment, query.lightDirection, query.lightColor, query.atInfinity,
                    query.quasiCaustics, query.quasiCausticsStrength);
    crossing.shadingNormal = state.shadingNormal;
    crossing.refractiveIndex = state.refractiveIndex;
}

bool materialStopsCrossingLight(QxMaterial* material) {
    // The limit has to match the one in attenuateCrossedLight, or this shortcut would disagree
    // with the full calculation. The entry test is needed because a binding may lower the opacity
    // before the light is blocked.
    return copyRenderSample(material).opacity > 0.9999 &&
           !hasMaterialEntry(material, &QxFunctionalMaterial::getLightCrossParams);
}

void attenuateCrossedLight(const QxLightCrossState& state, double transmission[3],
                           const Qx3DPoint& lightDirection, std::uint8_t quasiCaustics,
                           const double* quasiCausticsStrength) {
    // The comparison is strict: 0.99995 blocks the light completely, while exactly 0.9999 still
    // goes to attenuateShadowLight.
    if (state.opacity > 0.9999) {
        transmission[0] = transmission[1] = transmission[2] = 0.0;
        return;
    }
    // The strength is optional; a null pointer counts as 0.
    const double strength = quasiCausticsStrength != nullptr ? *quasiCausticsStrength : 0.0;
    attenuateShadowLight(state.filter, state.shadingNormal, transmission, state.opacity,
                         lightDirection, state.refractiveIndex, quasiCaustics != 0, strength);
}

void shadeWithMaterials(const QxRecordHeadSource& figure, const QxMaterial* material,
                        double color[3], const Qx3DPoint& point,
                        const Qx3DPoint& shadingNormal, const QxShadeLights& lights,
                        const Qx3DPoint& rayOrigin, const Qx3DPoint& rayDirection,
                        const QxSurfaceSample& sample, const float ambientLight[3]) {
    if (!hasMaterialEntry(material, &QxFunctionalMaterial::brdf)) {
        currentShadingFunction(color, shadingNormal, lights.vectors, lights.directions,
                               lights.colors, rayDirection, sample, ambientLight);
        return;
    }
    QxBrdfRecord record;
    zeroRecord(record);
    fillShadingRecordHead(record.head, figure);
    putPoint(record.hitPoint, point);
    putPoint(record.shadingNormal, shadingNormal);
    putSurfaceSample(record, sample);
    putPoint(record.rayOrigin, rayOrigin);
    putPoint(record.rayDirection, rayDirection);

    // The light vectors set the count. Shorter colour or at-infinity lists are padded below with
    // black and 0, so the three arrays handed over have matching lengths.
    const std::size_t count = lights.vectors.size();
    std::vector<float> colors(count * 3);
    std::vector<double> vectors(count * 3);
    std::vector<std::uint8_t> atInfinity(count);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < 3; ++k) {
            // Colours are packed in threes: the green value of light 2 lands at element 7.
            colors[3 * i + k] = i < lights.colors.size() ? lights.colors[i][k] : 0.0f;
        }
        putPoint(&vectors[3 * i], lights.vectors[i]);
        atInfinity[i] = i < lights.atInfinity.size() && lights.atInfinity[i] != 0 ? 1 : 0;
    }
    record.lightCount = static_cast<std::int32_t>(count);
    // With no lights the pointers are explicitly null, since data() of an empty vector need not
    // be. Otherwise they point into the local vectors and are valid only until this function
    // returns.
    record.lightColors = count != 0 ? colors.data() : nullptr;
    record.lightVectors = count != 0 ? vectors.data() : nullptr;
    record.lightAtInfinity = count != 0 ? atInfinity.data() : nullptr;
    putColor(record.ambientLight, ambientLight);
    for (int k = 0; k < 3; ++k) {
        // The result starts from the incoming colour, so bindings add to what is already there.
        record.result[k] = static_cast<float>(color[k]);
    }
    forEachBinding(*material, [&](const QxFunctionalMaterial& binding) {
        callBrdf(binding, record);
        return true;
    });
    for (int k = 0; k < 3; ++k) {
        // Assigned, not added, because the incoming colour is already included: 0.25 plus a
        // binding's 0.5 comes back as 0.75, where adding would give 1.0.
        color[k] = record.result[k];
    }
}

void applyVolumeEffects(const QxRecordHeadSource& figure, const QxMaterial* material,
                        double color[3], double opacity[3], bool& stayInside,
                        const QxRayPrimitive* farPrimitive, const Qx3DPoint& p1,
                        const Qx3DPoint& p2, const Qx3DPoint& p3, const Qx3DPoint& p4,
                        const Qx3DPoint& p5) {
    if (!hasMaterialEntry(material, &QxFunctionalMaterial::getVolumeEffect)) {
        return;
    }
    QxVolumeEffectRecord record;
    zeroRecord(record);
    fillShadingRecordHead(record.head, figure);
    // The five points are, in order, the end point, shading normal, geometric normal, start point
    // and ray direction. They share one type, so the compiler cannot catch a swapped pair.
    putPoint(record.endPoint, p1);
    putPoint(record.shadingNormal, p2);
    putPoint(record.geometricNormal, p3);
    putPoint(record.startPoint, p4);
    putPoint(record.rayDirection, p5);
    record.sameObject = sameMaterial(farPrimitive, material) ? 1 : 0;
    for (int k = 0; k < 3; ++k) {
        record.color[k] = static_cast<float>(color[k]);
        // The opacity array goes into the transparency field unchanged, with no 1 - x conversion:
        // 0.25 arrives as 0.25, and the copy back is equally direct.
        record.transparency[k] = static_cast<float>(opacity[k]);
    }
    forEachBinding(*material, [&](const QxFunctionalMaterial& binding) {
        if (callVolumeEffect(binding, record)) {
            // The inside field is considered only after a successful call. Every binding still
            // runs, even once stayInside is true.
            stayInside = stayInside || record.inside != 0;
        }
        return true;
    });
    for (int k = 0; k < 3; ++k) {
        // Values return through single precision even if no binding changed them, so 0.1 comes
        // back as roughly 0.1000000015. The early return above leaves the caller's doubles exact.
        color[k] = record.color[k];
        opacity[k] = record.transparency[k];
    }
}

void applyVolumeShadows(const QxRecordHeadSource& figure, const QxMaterial* material,
                        double transmission[3], bool& stayInside, const QxRayPrimitive* crossed,
                        const Qx3DPoint& p1, const Qx3DPoint& p2, const Qx3DPoint& p3,
                        const float color[3], const Qx3DPoint& p4, const Qx3DPoint& p5,
                        bool flag) {
    if (!hasMaterialEntry(material, &QxFunctionalMaterial::getVolumeShadow)) {
        return;
    }
    QxVolumeShadowRecord record;
    zeroRecord(record);
    fillShadingRecordHead(record.head, figure);
    putPoint(record.endPoint, p1);
    putPoint(record.shadingNormal, p2);
    putPoint(record.geometricNormal, p3);
    // The light colour is input only; the transmission and stayInside are this operation's
    // outputs.
    putColor(record.lightColor, color);
    putPoint(record.startPoint, p4);
    putPoint(record.rayDirection, p5);
    record.flag = flag ? 1 : 0;
    record.sameObject = sameMaterial(crossed, material) ? 1 : 0;
    for (int k = 0; k < 3; ++k) {
        // The transmission is narrowed to float here, whereas applyLightCross carries it in
        // doubles.
        record.transmission[k] = static_cast<float>(transmission[k]);
    }
    forEachBinding(*material, [&](const QxFunctionalMaterial& binding) {
        if (callVolumeShadow(binding, record)) {
            stayInside = stayInside || record.inside != 0;
        }
        return true;
    });
    for (int k = 0; k < 3; ++k) {
        // The bindings received the incoming transmission as their start, so the result replaces
        // it; multiplying it in would apply earlier losses twice.
        transmission[k] = record.transmission[k];
    }
}
