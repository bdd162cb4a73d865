// The animation layer of materials: the parameter table as animation values,
// applying a time to a whole material, and the animation records of effect
// parameters.

#include "figures/groups/QxAnimationCurve.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxAnimationRangeFit.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginBindingCalls.h"
#include "nurbs/QxBSplineCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// The lowest byte becomes component 0, and bits 24 to 31 are ignored. For example, 0x000080FF
// gives 255/255 = 1.0, 128/255 = about 0.502 and 0.0.
void readColor(std::uint32_t color, double values[3]) {
    for (int c = 0; c < 3; ++c) {
        values[c] = static_cast<double>((color >> (8 * c)) & 0xFFu) / 255.0;
    }
}

// Inverse layout of readColor: component c goes to bits 8c to 8c+7. The top byte of the result is
// 0, so whatever a colour held there does not survive a read followed by a pack.
std::uint32_t packColor(const double values[3]) {
    std::uint32_t color = 0;
    for (int c = 0; c < 3; ++c) {
        color |= static_cast<std::uint32_t>(colorComponentToByte(values[c])) << (8 * c);
    }
    return color;
}

float materialAnimationCurrentAnimationPosition() {
    QxDocumentServices* document = QxMaterial::getActiveDocument();
    return document ? document->getAnimationPosition() : 0.0f;
}

// Replaces values[c] by the curve's value at t wherever a curve reaches t.
bool applyCurvesAt(const std::array<std::unique_ptr<QxBSplineCurve>, 3>& curves, int dimension,
                   float t, double values[3]) {
    // A component without a curve, or whose curve does not reach t, keeps what the caller put into
    // values, so callers fill the array first. The result tells them whether there is anything to
    // write back.
    bool replaced = false;
    for (int c = 0; c < dimension; ++c) {
        Qx2DVector point;
        if (curves[c] && getValueAtTime(*curves[c], t, point)) {
            values[c] = point.y;
            replaced = true;
        }
    }
    return replaced;
}

// Keys are stored as the byte the value makes, as the material does for colours.
double effectColorKey(double value) {
    // The factor lies slightly above 255 so that k/255 truncates back to k even when the product
    // is rounded just below it; a key that is read and stored again therefore keeps its byte. 1.0
    // gives 255.0000001, clamped to 255, and so 1.0 again. 0.5 gives 127.50000005, truncated to
    // 127, and so about 0.498.
    const double scaled = std::clamp(value * 255.0000001, 0.0, 255.0);
    return std::trunc(scaled) / 255.0;
}

} // namespace

// Both lists are rebuilt from empty and share the parameter index. A kind of 1 marks a parameter
// with three components, 0 any other.
void getMaterialAnimationParameters(std::vector<std::u16string>& names, std::vector<int>& kinds) {
    names.clear();
    kinds.clear();
    for (int i = 0; i < materialAnimationParameterCount; ++i) {
        names.push_back(getMaterialAnimationParameterName(i));
        kinds.push_back(getMaterialAnimationParameterDimension(i) == 3 ? 1 : 0);
    }
}

// Scalar parameters write values[0] alone and leave the other two as they were. An unknown index
// returns false with values untouched, so callers that ignore the result must initialise the
// array.
bool getMaterialAnimationParameterValue(int index, const QxMaterial& material, double values[3]) {
    switch (index) {
    case materialAmbient: readColor(material.getAmbient(), values); return true;
    case materialDiffuse: readColor(material.getDiffuse(), values); return true;
    case materialSpecular: readColor(material.getSpecular(), values); return true;
    case materialShininess: values[0] = material.getShininess(); return true;
    case materialEmission: readColor(material.getEmission(), values); return true;
    case materialEmissionPower: values[0] = material.getEmissionPower(); return true;
    // The material stores opacity but the curves hold its complement: opacity 0.25 is animated as
    // 0.75. The setter applies the same subtraction, and the two must stay in step.
    case materialTransparency:
        values[0] = 1.0 - static_cast<double>(material.getOpacity());
        return true;
    case materialReflectionColor: readColor(material.getReflectionColor(), values); return true;
    case materialReflection: values[0] = material.getReflection(); return true;
    case materialRefraction: values[0] = material.getRefraction(); return true;
    case materialRoughness: values[0] = material.getRoughness(); return true;
    case materialShadowing: values[0] = material.getShadowing() ? 1.0 : 0.0; return true;
    default: return false;
    }
}

// Counterpart of getMaterialAnimationParameterValue; a parameter needs a matching case in both,
// since setAnimationPosition reads, changes and writes back through the pair.
bool setMaterialAnimationParameterValue(int index, QxMaterial& material, const double values[3]) {
    switch (index) {
    case materialAmbient: material.setAmbient(packColor(values)); return true;
    case materialDiffuse: material.setDiffuse(packColor(values)); return true;
    case materialSpecular: material.setSpecular(packColor(values)); return true;
    case materialShininess: material.setShininess(static_cast<float>(values[0])); return true;
    case materialEmission: material.setEmission(packColor(values)); return true;
    case materialEmissionPower: material.setEmissionPower(values[0]); return true;
    case materialTransparency:
        material.setOpacity(static_cast<float>(1.0 - values[0]));
        return true;
    case materialReflectionColor: material.setReflectionColor(packColor(values)); return true;
    case materialReflection: material.setReflection(values[0]); return true;
    case materialRefraction: material.setRefraction(values[0]); return true;
    case materialRoughness: material.setRoughness(values[0]); return true;
    // A curve is continuous but the material takes a flag, so the switch happens at 0.5: 0.49
    // turns shadowing off, 0.5 turns it on.
    case materialShadowing: material.setShadowing(values[0] >= 0.5); return true;
    default: return false;
    }
}

// For a built-in parameter the existence of its curve array is enough. An effect's track can exist
// without curves, since it also carries the dimension and ranges, so there each component's curve
// has to be looked at.
bool QxMaterial::hasAnimation() const {
    for (const auto& curves : parameterCurves) {
        if (curves) {
            return true;
        }
    }
    for (const auto& tracks : effectTracks) {
        if (!tracks) {
            continue;
        }
        for (const auto& track : *tracks) {
            if (!track) {
                continue;
            }
            for (const auto& curve : track->curves) {
                if (curve) {
                    return true;
                }
            }
        }
    }
    return false;
}

void QxMaterial::setAnimationPosition(float t) {
    t = clampAnimationTime(t);
    // Applying a time must not edit the animation: with recordKeys set, setEffectParameterValue
    // would write each value it is given back into the curves as a key.
    recordKeys = false;
    for (int i = 0; i < materialAnimationParameterCount; ++i) {
        if (!parameterCurves[i]) {
            continue;
        }
        double values[3] = {0.0, 0.0, 0.0};
        // Starts from the material's present values, so that a colour with a curve for only one
        // component keeps the other two.
        getMaterialAnimationParameterValue(i, *this, values);
        if (applyCurvesAt(*parameterCurves[i], getMaterialAnimationParameterDimension(i), t,
                          values)) {
            setMaterialAnimationParameterValue(i, *this, values);
        }
    }
    for (std::size_t e = 0; e < effectTracks.size(); ++e) {
        if (!effectTracks[e]) {
            continue;
        }
        const auto& tracks = *effectTracks[e];
        for (std::size_t j = 0; j < tracks.size(); ++j) {
            const QxAnimationTrack* track = tracks[j].get();
            if (!track) {
                continue;
            }
            // Without the plug-in's values a component no curve reaches keeps 0.
            double values[3] = {0.0, 0.0, 0.0};
            getEffectParameterValues(static_cast<int>(e), values, static_cast<int>(j));
            if (applyCurvesAt(track->curves, track->dimension, t, values)) {
                setEffectParameterValue(static_cast<int>(e), values, static_cast<int>(j));
            }
        }
    }
    recordKeys = true;
}

// A result of 0 means that the parameter does not exist. The methods below rely on this: after a
// nonzero result they dereference the effect's track list and the track without further tests.
int QxMaterial::getEffectParameterDimension(int parameter, int effect) const {
    const auto* tracks = getEffectTracks(effect);
    if (!effects || !tracks || parameter < 0 ||
        static_cast<std::size_t>(parameter) >= tracks->size() || !(*tracks)[parameter]) {
        return 0;
    }
    return (*tracks)[parameter]->dimension;
}

bool QxMaterial::getEffectParameterValues(int effect, double values[3], int parameter) const {
    const QxFunctionalMaterial* binding = getEffect(effect);
    return binding != nullptr && callGetAnimationParameterValues(*binding, values, parameter);
}

bool QxMaterial::setEffectParameterValue(int effect, const double values[3], int parameter) {
    if (effect < 0 || static_cast<std::size_t>(effect) >= effectTracks.size()) {
        return false;
    }
    // The plug-in's answer: false without its set-values entry.
    QxFunctionalMaterial* binding = getEffect(effect);
    // The plug-in gets the value before the curves are considered, and its answer is returned
    // unchanged on each path below, whether or not keys are written.
    const bool answer =
        binding != nullptr && callSetAnimationParameterValues(*binding, values, parameter);

    const auto& tracks = effectTracks[effect];
    if (!tracks || parameter < 0 || static_cast<std::size_t>(parameter) >= tracks->size()) {
        return answer;
    }
    QxAnimationTrack* track = (*tracks)[parameter].get();
    // The curve of component 0 stands for the whole track: without it the parameter counts as not
    // animated, and neither keys nor ranges are touched.
    if (!track || !track->curves[0]) {
        return answer;
    }
    if (recordKeys) {
        const float t = materialAnimationCurrentAnimationPosition();
        for (int c = 0; c < track->dimension; ++c) {
            QxBSplineCurve* curve = track->curves[c].get();
            double u = 0.0;
            // A key is set only where the curve has a parameter u for the current time; components
            // without a curve are passed over. Single values are stored exactly, those of larger
            // dimensions in byte steps.
            if (curve && findParameterAtTime(*curve, u, t)) {
                setAnimationKey(*curve, u,
                                track->dimension == 1 ? values[0] : effectColorKey(values[c]));
            }
        }
    }
    // Runs with recordKeys off as well, so applying a time through setAnimationPosition can also
    // refit the range.
    fitEffectParameterAnimationRange(parameter, effect);
    return answer;
}

// True means that the component exists, not that it is animated: curve may still be null. On
// false, max and min are left untouched. The curve stays owned by the track, so the pointer ends
// its use once setEffectParameterAnimationCurves replaces the curves.
bool QxMaterial::getEffectParameterAnimationCurve(int parameter, int component, int effect,
                                                  const QxBSplineCurve*& curve, float& max,
                                                  float& min) const {
    curve = nullptr;
    const int dimension = getEffectParameterDimension(parameter, effect);
    if (dimension == 0 || component < 0 || component >= dimension) {
        return false;
    }
    const QxAnimationTrack& track = *(*getEffectTracks(effect))[parameter];
    curve = track.curves[component].get();
    max = track.rangeMax[component];
    min = track.rangeMin[component];
    return true;
}

bool QxMaterial::setEffectParameterAnimationCurves(
    int parameter, int effect, std::vector<std::unique_ptr<QxBSplineCurve>> curves,
    std::vector<float> maxima, std::vector<float> minima) {
    if (getEffectParameterDimension(parameter, effect) == 0) {
        return false;
    }
    QxAnimationTrack& track = *(*effectTracks[effect])[parameter];
    // All slots are emptied first, so a component for which no curve is passed ends up without one
    // instead of keeping its old curve.
    for (auto& curve : track.curves) {
        curve.reset();
    }
    // An empty list removes the animation and brings back the default ranges. A list holding only
    // null pointers is not empty: it also removes the curves, but takes the ranges passed with it.
    if (curves.empty()) {
        track.rangeMax = track.defaultMax;
        track.rangeMin = track.defaultMin;
        return true;
    }
    // Shorter lists are allowed and surplus entries are dropped. With dimension 3, two curves and
    // one maximum, components 0 and 1 get curves, component 2 has none, and only rangeMax[0]
    // changes.
    for (int c = 0; c < track.dimension; ++c) {
        const auto index = static_cast<std::size_t>(c);
        if (index < curves.size()) {
            track.curves[c] = std::move(curves[index]);
        }
        if (index < maxima.size()) {
            track.rangeMax[c] = maxima[index];
        }
        if (index < minima.size()) {
            track.rangeMin[c] = minima[index];
        }
    }
    return true;
}

void QxMaterial::fitEffectParameterAnimationRange(int parameter, int effect) {
    // The range stays fixed while a curve is being dragged.
    if (isCurveDragging() || getEffectParameterDimension(parameter, effect) == 0) {
        return;
    }
    QxAnimationTrack& track = *(*effectTracks[effect])[parameter];
    if (!track.curves[0]) {
        return;
    }
    // Components after the first may have no curve, so the callback can return null.
    fitAnimationRange(track.dimension, track.rangeMax, track.rangeMin,
                      [&](int c) { return track.curves[c].get(); });
}

bool QxMaterial::makeDefaultParameterAnimationCurve(int index, QxBSplineCurve& curve,
                                                    int component) const {
    // Testing the component against the dimension matters because a scalar parameter fills
    // values[0] only; component 1 of it would yield a curve at a meaningless 0.
    if (index < 0 || index >= materialAnimationParameterCount || component < 0 ||
        component >= getMaterialAnimationParameterDimension(index)) {
        return false;
    }
    double values[3] = {0.0, 0.0, 0.0};
    getMaterialAnimationParameterValue(index, *this, values);
    makeConstantAnimationCurve(curve, values[component]);
    return true;
}

bool QxMaterial::makeDefaultEffectParameterAnimationCurve(int parameter, int effect,
                                                          QxBSplineCurve& curve,
                                                          int component) const {
    // This test also covers a missing effect or parameter: its dimension is 0, and no component is
    // below 0 and at least 0 at once.
    if (component < 0 || component >= getEffectParameterDimension(parameter, effect)) {
        return false;
    }
    // A plug-in without the get entry leaves the value at 0.
    double values[3] = {0.0, 0.0, 0.0};
    getEffectParameterValues(effect, values, parameter);
    makeConstantAnimationCurve(curve, values[component]);
    return true;
}
