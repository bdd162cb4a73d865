/*
 * Stores a material's look and keeps its animation curves in step with it. A setter that sees a
 * new value stores it, writes keys at the active document's animation position if the parameter is
 * animated and recordKeys is on, and then has the display range fitted. Ambient and diffuse also
 * pass the change to each other through linkAmbientDiffuse unless they are separate. Effects and
 * their animation tracks sit in two lists under the same index, so adding, replacing, erasing and
 * copying must treat both alike. The active document and the dragging query are shared by all
 * materials.
 */
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxObjectLifetime.h"

#include "figures/groups/QxAnimationCurve.h"
#include "figures/materials/QxAnimationRangeFit.h"
#include "figures/core/QxActiveDocument.h"
#include "figures/core/QxFigureServices.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxKnotInsertion.h"

#include <algorithm>
#include <cmath>

namespace {

bool (*curveDraggingQuery)() = nullptr;

// The maximum comes before the minimum, and the rows below are filled by position, so reordering
// the fields would swap the limits.
struct ParameterInfo {
    const char16_t* name;
    int dimension;
    float max;
    float min;
};

// The row number is the QxMaterialParameter value, so rows and enum must keep the same order: row
// 9 is materialRefraction with range 1 to 5. A row too many does not compile, but a row too few is
// zero-filled and has a null name.
constexpr ParameterInfo parameterTable[materialAnimationParameterCount] = {
    {u"環境色", 3, 1.0f, 0.0f},       {u"拡散色", 3, 1.0f, 0.0f}, {u"光沢色", 3, 1.0f, 0.0f},
    {u"光沢の鋭さ", 1, 100.0f, 0.0f}, {u"発光色", 3, 1.0f, 0.0f}, {u"発光の強さ", 1, 2.0f, 0.0f},
    {u"透明度", 1, 1.0f, 0.0f},       {u"反射色", 3, 1.0f, 0.0f}, {u"反射率", 1, 1.0f, 0.0f},
    {u"屈折率", 1, 5.0f, 1.0f},       {u"粗さ", 1, 1.0f, 0.0f},   {u"影", 1, 1.0f, 0.0f},
};

bool validParameter(int index) {
    return index >= 0 && index < materialAnimationParameterCount;
}

// Component 0 is the lowest byte. For 0x00FF8000 the components are 0/255 = 0, 128/255 = about
// 0.502 and 255/255 = 1.
double colorComponent(std::uint32_t color, int component) {
    return static_cast<double>((color >> (8 * component)) & 0xFFu) / 255.0;
}

float currentAnimationPosition() {
    QxDocumentServices* document = activeFigureDocument();
    return document ? document->getAnimationPosition() : 0.0f;
}

// Gives the copy a curve of its own, so later keys on one material do not reach the other. An
// empty slot stays empty.
std::unique_ptr<QxBSplineCurve> copyCurve(const std::unique_ptr<QxBSplineCurve>& curve) {
    return curve ? std::make_unique<QxBSplineCurve>(*curve) : nullptr;
}

// Measured in time, not in curve parameter: a step at t = 0.5 jumps at 0.499999.
constexpr double stepLead = 1e-6;

// Makes the curve jump at u (time t) to `value`: the key at u gets a knot of
// multiplicity degree + 1 with its control point doubled, and the copy on the
// later side takes the value, so the curve keeps its old value up to u. A key
// of multiplicity degree is only C0 and could not jump.
bool setStepKey(QxBSplineCurve& curve, double u, double t, double value) {
    const int d = curve.getDegree();
    double start = 0.0;
    double end = 0.0;
    if (d <= 0 || !curve.getParameterRange(start, end)) {
        return false;
    }
    if (u - start < 1e-4 || end - u < 1e-4) {
        return setAnimationKey(curve, u, value); // no jump at the ends
    }
    // The work is done on copies, and the curve itself changes only in the final init, so an early
    // return false leaves it as it was.
    QxBSplineCurve work(curve);
    const int before = work.getKnotMultiplicity(u);
    // Inserting a knot does not alter the curve's shape. At multiplicity d the curve passes
    // through a control point at u, which is the point doubled below.
    if (before < d) {
        insertBSplineKnot(work, u, d - before);
    }
    std::vector<double> knots = work.getKnotVector();
    std::vector<Qx3DVector> points = work.getControlPoints();
    std::size_t first = knots.size();
    // The search starts at 1, so first - 1 is a valid index for the control point that ends the
    // earlier piece.
    for (std::size_t l = 1; l < knots.size(); ++l) {
        if (std::fabs(knots[l] - u) < 1e-9) {
            first = l;
            break;
        }
    }
    std::size_t run = 0;
    // Counts the knots really present at u. A run of d still needs the extra knot and point; a run
    // of d + 1 is a key that was split before, and only its later side is rewritten.
    while (first + run < knots.size() && std::fabs(knots[first + run] - u) < 1e-9) {
        ++run;
    }
    if (first == knots.size() || run < static_cast<std::size_t>(d)) {
        return false;
    }
    // Control point first - 1 ends the earlier piece at u.
    if (run == static_cast<std::size_t>(d)) {
        knots.insert(knots.begin() + first, knots[first]);
        points.insert(points.begin() + first, points[first - 1]);
    }
    // The jump sits a hair before t, so that evaluating at t itself already
    // lands on the later piece and reads the new value.
    const double jumpTime = std::max(t - stepLead, points[first - 2].x / points[first - 2].z);
    // Control points are weighted: x and y are stored multiplied by z, hence the products here and
    // below. Both copies get the same time, which makes the jump vertical. The max keeps that time
    // from falling before the preceding control point, so time does not run backwards.
    for (std::size_t i : {first - 1, first}) {
        points[i].x = jumpTime * points[i].z;
    }
    // The later piece holds the new value (its inner control points, short
    // of the next key's) before it blends into what follows.
    std::size_t nextKeyPoint = points.size() - 1;
    // Looks for the next place where d knots coincide, which is the next key; without one, the
    // last control point counts as the next key. Example: a cubic on 0 to 1 split at 0.5 has knots
    // 0 x4, 0.5 x4, 1 x4 and 8 points. first is 4, the match is at l = 8 and nextKeyPoint is 7, so
    // points 4, 5 and 6 take the value while point 7 keeps its own.
    for (std::size_t l = first + d + 1; l + d < knots.size(); ++l) {
        if (std::fabs(knots[l + d - 1] - knots[l]) < 1e-4) {
            nextKeyPoint = l - 1;
            break;
        }
    }
    for (std::size_t i = first; i < first + d && i < nextKeyPoint; ++i) {
        points[i].y = value * points[i].z;
    }
    return curve.init(d, std::move(points), std::move(knots), curve.isClosed());
}

} // namespace

int getMaterialAnimationParameterDimension(int index) {
    return validParameter(index) ? parameterTable[index].dimension : 0;
}

std::u16string getMaterialAnimationParameterName(int index) {
    return validParameter(index) ? std::u16string(parameterTable[index].name) : std::u16string();
}

void getMaterialDefaultParameterRange(int index, float& max, float& min) {
    if (validParameter(index)) {
        max = parameterTable[index].max;
        min = parameterTable[index].min;
    }
}

int colorComponentToByte(double value) {
    const double scaled = std::floor(value * 255.0 + 1e-14);
    return static_cast<int>(std::clamp(scaled, 0.0, 255.0));
}

QxAnimationTrack::QxAnimationTrack(const QxAnimationTrack& other)
    : dimension(other.dimension), rangeMax(other.rangeMax), rangeMin(other.rangeMin),
      defaultMax(other.defaultMax), defaultMin(other.defaultMin) {
    // Goes over all three slots whatever the dimension is; slots without a curve stay null.
    for (std::size_t c = 0; c < curves.size(); ++c) {
        curves[c] = copyCurve(other.curves[c]);
    }
}

// Defined here because the header only forward-declares QxBSplineCurve, and destroying the
// unique_ptr members needs the complete type.
QxAnimationTrack::~QxAnimationTrack() = default;

QxMaterial::QxMaterial(std::u16string materialName) : name(std::move(materialName)) {
    for (int i = 0; i < materialAnimationParameterCount; ++i) {
        resetRange(i);
    }
}

// Delegating first gives the fields that assign leaves alone, such as recordKeys and renderIndex,
// their header defaults.
QxMaterial::QxMaterial(const QxMaterial& source) : QxMaterial(std::u16string()) {
    assign(source);
}

QxMaterial::~QxMaterial() {
    // Outside references learn of the deletion first.
    notifyObjectDeleted(this);
}

void QxMaterial::setActiveDocument(QxDocumentServices* document) {
    setActiveFigureDocument(document);
}

QxDocumentServices* QxMaterial::getActiveDocument() {
    return activeFigureDocument();
}

void QxMaterial::setCurveDraggingQuery(bool (*query)()) {
    curveDraggingQuery = query;
}

bool QxMaterial::isCurveDragging() {
    return curveDraggingQuery && curveDraggingQuery();
}

void QxMaterial::assign(const QxMaterial& source) {
    // Without this check a self-assignment would destroy the effects and curves before they are
    // copied.
    if (this == &source) {
        return;
    }
    // Copies the base fields directly and not through the virtual setters, so no key is written
    // and the ambient/diffuse link does not run.
    QxMaterialColors::operator=(source);
    name = source.name;
    reflectionColor = source.reflectionColor;
    reflection = source.reflection;
    refraction = source.refraction;
    emissionPower = source.emissionPower;
    roughness = source.roughness;
    shadowing = source.shadowing;
    separateAmbient = source.separateAmbient;

    effects.reset();
    if (source.effects) {
        effects = std::make_unique<std::vector<std::unique_ptr<QxFunctionalMaterial>>>();
        for (const auto& binding : *source.effects) {
            // A null binding is copied as null to keep the positions, because effectTracks is
            // matched by index.
            effects->push_back(binding ? binding->clone() : nullptr);
        }
    }
    previewRadius = source.previewRadius;
    previewBackground = source.previewBackground;
    extraData = copyExtraData(source.extraData.get());

    // Clearing all curves first means that a parameter the source does not animate ends up
    // unanimated here too.
    for (int i = 0; i < materialAnimationParameterCount; ++i) {
        removeCurves(i);
    }
    parameterRangeMax = source.parameterRangeMax;
    parameterRangeMin = source.parameterRangeMin;
    for (int i = 0; i < materialAnimationParameterCount; ++i) {
        if (const auto& curves = source.parameterCurves[i]) {
            parameterCurves[i] = std::make_unique<Curves>();
            for (std::size_t c = 0; c < curves->size(); ++c) {
                (*parameterCurves[i])[c] = copyCurve((*curves)[c]);
            }
        }
    }

    effectTracks.clear();
    // The tracks are copied, not rebuilt from the bindings, so that curves and widened ranges
    // survive. Null entries keep their place in the list.
    for (const auto& tracks : source.effectTracks) {
        if (!tracks) {
            effectTracks.push_back(nullptr);
            continue;
        }
        auto copy = std::make_unique<std::vector<std::unique_ptr<QxAnimationTrack>>>();
        for (const auto& track : *tracks) {
            copy->push_back(track ? std::make_unique<QxAnimationTrack>(*track) : nullptr);
        }
        effectTracks.push_back(std::move(copy));
    }
}

// Writes the fields directly: no keys are recorded, existing curves stay, and emission, opacity
// and the other values are left alone.
void QxMaterial::setDefaultValues() {
    separateAmbient = false;
    ambient = 0x00FFFFFF;
    diffuse = 0x00FFFFFF;
    specular = 0x00FFFFFF;
    shininess = 40.0f;
}

// Each component curve looks up its own parameter u for the same time, since the three curves can
// have different knots. A component without a curve, or for which no u is found, is skipped.
void QxMaterial::writeColorKeys(int index, std::uint32_t color) {
    if (parameterCurves[index] && recordKeys) {
        const float t = currentAnimationPosition();
        for (int c = 0; c < 3; ++c) {
            QxBSplineCurve* curve = (*parameterCurves[index])[c].get();
            double u = 0.0;
            if (curve && findParameterAtTime(*curve, u, t)) {
                setAnimationKey(*curve, u, colorComponent(color, c));
            }
        }
    }
    fitParameterAnimationRange(index);
}

void QxMaterial::writeScalarKey(int index, double value, bool step) {
    if (parameterCurves[index] && recordKeys) {
        QxBSplineCurve* curve = (*parameterCurves[index])[0].get();
        double u = 0.0;
        if (curve && findParameterAtTime(*curve, u, currentAnimationPosition())) {
            if (step) {
                // The step is placed at the time the curve really has at u, read back from the
                // curve instead of taken from the requested position.
                Qx2DVector at;
                if (curve->getPosition2D(u, at)) {
                    setStepKey(*curve, u, at.x, value);
                }
            } else {
                setAnimationKey(*curve, u, value);
            }
        }
    }
    // Runs even when no key was written; the fit itself returns at once for a parameter that is
    // not animated.
    fitParameterAnimationRange(index);
}

void QxMaterial::setAmbient(const std::uint32_t& color) {
    if (color == ambient) {
        return;
    }
    ambient = color;
    if (parameterCurves[materialAmbient]) {
        writeColorKeys(materialAmbient, color);
    }
    // The key is written before this call, so diffuse receives curves that already contain it. On
    // an animated ambient the range fit has usually linked already; this call covers the
    // unanimated case and the case where fitting is held back by a drag.
    linkAmbientDiffuse(true);
}

void QxMaterial::setDiffuse(const std::uint32_t& color) {
    if (color == diffuse) {
        return;
    }
    diffuse = color;
    if (parameterCurves[materialDiffuse]) {
        writeColorKeys(materialDiffuse, color);
    }
    linkAmbientDiffuse(false);
}

void QxMaterial::setSpecular(const std::uint32_t& color) {
    if (color == specular) {
        return;
    }
    specular = color;
    writeColorKeys(materialSpecular, color);
}

void QxMaterial::setEmission(const std::uint32_t& color) {
    if (color == emission) {
        return;
    }
    emission = color;
    writeColorKeys(materialEmission, color);
}

void QxMaterial::setShininess(const float& value) {
    if (value == shininess) {
        return;
    }
    shininess = value;
    writeScalarKey(materialShininess, value, false);
}

void QxMaterial::setOpacity(const float& value) {
    if (value == opacity) {
        return;
    }
    opacity = value;
    // The curve holds transparency, not opacity: an opacity of 0.25 is keyed as 0.75.
    writeScalarKey(materialTransparency, 1.0 - static_cast<double>(value), false);
}

void QxMaterial::setReflectionColor(std::uint32_t color) {
    if (color == reflectionColor) {
        return;
    }
    reflectionColor = color;
    writeColorKeys(materialReflectionColor, color);
}

void QxMaterial::setReflection(double value) {
    setDoubleParameter(reflection, value, materialReflection);
}

void QxMaterial::setRefraction(double value) {
    setDoubleParameter(refraction, value, materialRefraction);
}

void QxMaterial::setEmissionPower(double value) {
    setDoubleParameter(emissionPower, value, materialEmissionPower);
}

void QxMaterial::setRoughness(double value) {
    // A NaN fails this comparison as well and is ignored like a negative value.
    if (value >= 0.0) {
        setDoubleParameter(roughness, value, materialRoughness);
    }
}

// The double parameters count as unchanged when they agree as floats, so a
// change below float precision writes no key.
void QxMaterial::setDoubleParameter(double& field, double value, int index) {
    // The stored double is left alone too: going from 1.0 to 1.00000001 changes nothing, as both
    // are the same float.
    if (static_cast<float>(value) == static_cast<float>(field)) {
        return;
    }
    field = value;
    writeScalarKey(index, value, false);
}

void QxMaterial::setShadowing(bool on) {
    if (on == shadowing) {
        return;
    }
    shadowing = on;
    // On and off have no values in between, so the key is a step; a smooth key would blend from 0
    // to 1.
    writeScalarKey(materialShadowing, on ? 1.0 : 0.0, true);
}

bool QxMaterial::setPreviewRadius(float radius) {
    // Written as a negated >= so that NaN is refused along with radii that are too small.
    if (!(radius >= 5e-05f)) {
        return false;
    }
    previewRadius = radius;
    return true;
}

void QxMaterial::setPreviewBackground(int background) {
    // Clamping before the narrowing cast matters: 257 becomes 2, whereas the cast alone would give
    // 1.
    previewBackground = static_cast<std::uint8_t>(std::clamp(background, 0, 2));
}

// Sets the colour fields and curves directly instead of calling the setters, so linking records no
// keys and does not call back into them.
void QxMaterial::linkAmbientDiffuse(bool ambientToDiffuse) {
    if (separateAmbient) {
        return;
    }
    const int s = ambientToDiffuse ? materialAmbient : materialDiffuse;
    const int d = ambientToDiffuse ? materialDiffuse : materialAmbient;
    if (ambientToDiffuse) {
        diffuse = ambient;
    } else {
        ambient = diffuse;
    }
    // A source without curves takes the animation away from the other colour as well; otherwise
    // the two would drift apart during playback.
    if (!parameterCurves[s]) {
        parameterCurves[d].reset();
        return;
    }
    if (!parameterCurves[d]) {
        parameterCurves[d] = std::make_unique<Curves>();
    }
    // A target curve that exists is overwritten in place, so its address, which getParameterCurve
    // hands out, does not change. A component that is null in the source becomes null in the
    // target.
    for (int c = 0; c < 3; ++c) {
        const auto& from = (*parameterCurves[s])[c];
        auto& to = (*parameterCurves[d])[c];
        if (!from) {
            to.reset();
        } else if (to) {
            *to = *from;
        } else {
            to = std::make_unique<QxBSplineCurve>(*from);
        }
        parameterRangeMax[d][c] = parameterRangeMax[s][c];
        parameterRangeMin[d][c] = parameterRangeMin[s][c];
    }
}

// Needs an existing effects list and a valid index. Makes fresh tracks without curves, one per
// declared parameter, so curves held by an earlier entry at this index are lost. An effect that
// declares no parameter gets a null entry.
void QxMaterial::buildTracks(std::size_t effectIndex) {
    const QxFunctionalMaterial* binding = (*effects)[effectIndex].get();
    std::unique_ptr<std::vector<std::unique_ptr<QxAnimationTrack>>> tracks;
    if (binding && binding->getAnimationParameterCount() > 0) {
        tracks = std::make_unique<std::vector<std::unique_ptr<QxAnimationTrack>>>();
        for (const QxEffectParameterDeclaration& declared : binding->animationParameters) {
            auto track = std::make_unique<QxAnimationTrack>();
            track->dimension = declared.isColor ? 3 : 1;
            // A colour gets the range 0 to 1 on three components, a scalar its declared limits on
            // one. Unused components stay 0.
            for (int c = 0; c < track->dimension; ++c) {
                track->rangeMax[c] = declared.isColor ? 1.0f : declared.maximum;
                track->rangeMin[c] = declared.isColor ? 0.0f : declared.minimum;
            }
            track->defaultMax = track->rangeMax;
            track->defaultMin = track->rangeMin;
            tracks->push_back(std::move(track));
        }
    }
    // Appending lands at the right index only because addEffect calls this straight after adding
    // the last effect, when effectTracks is one entry shorter.
    if (effectIndex < effectTracks.size()) {
        effectTracks[effectIndex] = std::move(tracks);
    } else {
        effectTracks.push_back(std::move(tracks));
    }
}

// A null binding is accepted and takes up an index with null tracks, whereas replaceEffect refuses
// null.
void QxMaterial::addEffect(std::unique_ptr<QxFunctionalMaterial> binding) {
    if (!effects) {
        effects = std::make_unique<std::vector<std::unique_ptr<QxFunctionalMaterial>>>();
    }
    effects->push_back(std::move(binding));
    buildTracks(effects->size() - 1);
}

bool QxMaterial::replaceEffect(int index, std::unique_ptr<QxFunctionalMaterial> binding) {
    if (!effects || index < 0 || static_cast<std::size_t>(index) >= effects->size() || !binding) {
        return false;
    }
    (*effects)[index] = std::move(binding);
    // The new effect may declare other parameters, so the old tracks and their curves are not
    // carried over.
    buildTracks(static_cast<std::size_t>(index));
    return true;
}

void QxMaterial::eraseEffect(int index) {
    if (!effects || index < 0 || static_cast<std::size_t>(index) >= effects->size()) {
        return;
    }
    // Later effects move down by one index, and the tracks are erased at the same position to
    // match. Erasing the last effect leaves an empty list, so hasEffectVector stays true;
    // clearEffects makes it false.
    effects->erase(effects->begin() + index);
    if (static_cast<std::size_t>(index) < effectTracks.size()) {
        effectTracks.erase(effectTracks.begin() + index);
    }
}

void QxMaterial::clearEffects() {
    effects.reset();
    effectTracks.clear();
}

int QxMaterial::getEffectCount() const {
    return effects ? static_cast<int>(effects->size()) : 0;
}

// The pointer is borrowed and ends with its binding, for example on replaceEffect, eraseEffect or
// assign. Null means either a bad index or an empty slot.
QxFunctionalMaterial* QxMaterial::getEffect(int index) const {
    if (!effects || index < 0 || static_cast<std::size_t>(index) >= effects->size()) {
        return nullptr;
    }
    return (*effects)[index].get();
}

const std::vector<std::unique_ptr<QxAnimationTrack>>* QxMaterial::getEffectTracks(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= effectTracks.size()) {
        return nullptr;
    }
    return effectTracks[index].get();
}

void QxMaterial::clearAnimation() {
    // Only curves go; the material keeps the values it currently has.
    for (auto& curves : parameterCurves) {
        curves.reset();
    }
    for (auto& tracks : effectTracks) {
        if (!tracks) {
            continue;
        }
        for (auto& track : *tracks) {
            for (auto& curve : track->curves) {
                curve.reset();
            }
            track->rangeMax = track->defaultMax;
            track->rangeMin = track->defaultMin;
        }
    }
}

// The index is not checked here, so callers validate it first. The display range is left as it is.
void QxMaterial::removeCurves(int index) {
    parameterCurves[index].reset();
}

void QxMaterial::resetRange(int index) {
    const ParameterInfo& info = parameterTable[index];
    // All three components are zeroed first, so a scalar leaves the unused ones at 0: index 3
    // gives maxima 100, 0, 0.
    parameterRangeMax[index].fill(0.0f);
    parameterRangeMin[index].fill(0.0f);
    for (int c = 0; c < info.dimension; ++c) {
        parameterRangeMax[index][c] = info.max;
        parameterRangeMin[index][c] = info.min;
    }
}

// True as soon as the curve array exists. A single component in it can still be null, which is why
// the users of these curves test each one.
bool QxMaterial::isParameterAnimated(int index) const {
    return validParameter(index) && parameterCurves[index] != nullptr;
}

const QxBSplineCurve* QxMaterial::getParameterCurve(int index, int component) const {
    if (!isParameterAnimated(index) || component < 0 ||
        component >= parameterTable[index].dimension) {
        return nullptr;
    }
    return (*parameterCurves[index])[component].get();
}

// The component comes first and the index second, the reverse of getParameterCurve and
// getParameterRange. Both are int, so swapped arguments still compile.
bool QxMaterial::getParameterAnimationCurve(int component, int index, const QxBSplineCurve*& curve,
                                            float& max, float& min) const {
    curve = nullptr;
    if (!validParameter(index) || component < 0 || component >= parameterTable[index].dimension) {
        return false;
    }
    max = parameterRangeMax[index][component];
    min = parameterRangeMin[index][component];
    curve = getParameterCurve(index, component);
    return curve != nullptr;
}

void QxMaterial::getParameterRange(int index, int component, float& max, float& min) const {
    // Tests against the three stored components, not the parameter's dimension. With a bad index
    // or component, max and min keep what the caller put in them.
    if (validParameter(index) && component >= 0 && component < 3) {
        max = parameterRangeMax[index][component];
        min = parameterRangeMin[index][component];
    }
}

bool QxMaterial::setParameterAnimationCurves(std::vector<std::unique_ptr<QxBSplineCurve>> curves,
                                             std::vector<float> maxima, std::vector<float> minima,
                                             int index) {
    if (!validParameter(index)) {
        return false;
    }
    const int dimension = parameterTable[index].dimension;
    // The old curves go in either case, so passing an empty list is the way to stop the animation.
    removeCurves(index);
    if (!curves.empty() && curves[0]) {
        parameterCurves[index] = std::make_unique<Curves>();
        // Surplus curves are dropped: three curves given for shininess, whose dimension is 1,
        // leave only the first. A range list that is too short leaves the present range of the
        // remaining components.
        for (int c = 0; c < dimension && static_cast<std::size_t>(c) < curves.size(); ++c) {
            (*parameterCurves[index])[c] = std::move(curves[c]);
            if (static_cast<std::size_t>(c) < maxima.size()) {
                parameterRangeMax[index][c] = maxima[c];
            }
            if (static_cast<std::size_t>(c) < minima.size()) {
                parameterRangeMin[index][c] = minima[c];
            }
        }
    } else {
        resetRange(index);
    }
    // The link also carries a removal over: taking the curves from ambient takes them from diffuse
    // too, unless they are separate.
    if (index == materialAmbient) {
        linkAmbientDiffuse(true);
    } else if (index == materialDiffuse) {
        linkAmbientDiffuse(false);
    }
    return true;
}

void QxMaterial::fitParameterAnimationRange(int index) {
    // During a drag this returns before the link below as well, so callers that need ambient and
    // diffuse to match call linkAmbientDiffuse themselves.
    if ((curveDraggingQuery && curveDraggingQuery()) || !isParameterAnimated(index)) {
        return;
    }
    // The range arrays are the ones the fit works on, and the lambda gives it each component's
    // curve, which can be null.
    fitAnimationRange(parameterTable[index].dimension, parameterRangeMax[index],
                      parameterRangeMin[index],
                      [&](int c) { return (*parameterCurves[index])[c].get(); });
    // Passes the fitted range and the curves on to the linked colour. linkAmbientDiffuse does not
    // fit again, so the two methods cannot call each other endlessly.
    if (index == materialAmbient) {
        linkAmbientDiffuse(true);
    } else if (index == materialDiffuse) {
        linkAmbientDiffuse(false);
    }
}
