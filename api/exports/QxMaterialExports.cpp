// The material family: colours and values, plug-in effects with their
// parameter blocks and animatable parameters, and the animation curves of
// built-in and effect parameters, which cross the interface as curve figures.

#include "api/QxMaterialTextureExtraData.h"
#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace kmApiExport;

namespace {

// The exports of this family, apart from km_material_backupForCommand, reach their material
// through this lookup. Null means that the handle is not one of a material or holds none, and each
// caller turns that into its own empty result: 0, null or untouched outputs. The backup export
// needs the handle itself, for its registered flag.
QxMaterial* materialExportFind(QxApiContext& context, km_handle material) {
    auto* handle = find<QxMaterialHandle>(context, material, KM_KIND_MATERIAL);
    return handle != nullptr ? handle->material : nullptr;
}

// Red goes into the lowest byte and the top byte stays zero: (255, 128, 0) becomes 0x000080FF.
// materialExportUnpack relies on the same order, so the two have to change together.
std::uint32_t materialExportPack(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::uint32_t{r} | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16);
}

// Writes all three channels or none: one null pointer leaves the others untouched. The top byte of
// the colour is ignored.
void materialExportUnpack(std::uint32_t color, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) {
    if (r == nullptr || g == nullptr || b == nullptr)
        return;
    *r = static_cast<std::uint8_t>(color & 0xFFu);
    *g = static_cast<std::uint8_t>((color >> 8) & 0xFFu);
    *b = static_cast<std::uint8_t>((color >> 16) & 0xFFu);
}

// A getter of a packed colour.
template <class Getter>
void materialExportGetColor(km_handle material, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b,
                            Getter getter) noexcept {
    // std::invoke accepts a pointer to a member function as well as a plain callable, so the
    // exports can pass &QxMaterial::getAmbient directly. Without a material the outputs keep what
    // they held.
    runVoid([&](QxApiContext& context) {
        if (const QxMaterial* found = materialExportFind(context, material))
            materialExportUnpack(std::invoke(getter, *found), r, g, b);
    });
}

// A setter under the drawing lock; the setter's own check refuses before it
// changes anything.
template <class Setter> km_bool materialExportSet(km_handle material, Setter setter) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMaterial* found = materialExportFind(context, material);
        if (found == nullptr)
            return 0;
        // The material is looked up before the lock, so a bad handle does not take it. The lock
        // lasts until the setter has returned, which means a setter passed in must not count on
        // running outside it.
        const QxDrawingLock drawing(context.viewManager());
        return setter(*found) ? 1 : 0;
    });
}

// A setter of a value the material may refuse: nothing changes when
// `accepted` is false.
template <class Change>
km_bool materialExportSetChecked(km_handle material, bool accepted, Change change) noexcept {
    // The caller works out `accepted` from the value alone, before the material is known, so a bad
    // handle and a bad value both end in 0 and cannot be told apart. A refused value takes the
    // lock but does not run `change`.
    return materialExportSet(material, [&](QxMaterial& found) {
        if (!accepted)
            return false;
        change(found);
        return true;
    });
}

void materialExportSetColor(km_handle material, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                            void (QxMaterial::*setter)(const std::uint32_t&)) noexcept {
    // The setters take their colour by reference; the packed temporary lives until the call ends.
    // The result of materialExportSet is dropped because the colour exports return nothing, so a
    // bad handle passes unnoticed.
    materialExportSet(material, [&](QxMaterial& found) {
        (found.*setter)(materialExportPack(r, g, b));
        // The member setter returns nothing, so the lambda reports success itself.
        return true;
    });
}

template <class Getter> float materialExportGetScalar(km_handle material, Getter getter) noexcept {
    // The getters may return float or double; the cast brings either to the float the exports
    // return. 0.0f also stands for a missing material, so it does not prove that the value is
    // zero.
    return run<float>(0.0f, [&](QxApiContext& context) -> float {
        const QxMaterial* found = materialExportFind(context, material);
        return found != nullptr ? static_cast<float>(std::invoke(getter, *found)) : 0.0f;
    });
}

// The built-in parameters' names as static text for the caller.
const std::array<std::u16string, materialAnimationParameterCount>& materialExportParameterNames() {
    // Built once, on the first call, and kept until the program ends. The exports hand out c_str()
    // pointers into these strings, so the array must not be rebuilt or changed after that.
    static const std::array<std::u16string, materialAnimationParameterCount> names = [] {
        std::array<std::u16string, materialAnimationParameterCount> built;
        for (int i = 0; i < materialAnimationParameterCount; ++i)
            built[static_cast<std::size_t>(i)] = getMaterialAnimationParameterName(i);
        return built;
    }();
    return names;
}

bool materialExportEffectIndex(const QxMaterial& material, std::uint32_t effect) {
    // A negative count is raised to 0 before the cast; -1 would otherwise become 4294967295 and
    // let nearly every index through. With 2 effects, 0 and 1 pass.
    return effect < static_cast<std::uint32_t>(std::max(material.getEffectCount(), 0));
}

// The effect's parameter j when both indices are good; null otherwise.
const QxEffectParameterDeclaration* materialExportEffectParameter(const QxMaterial& material,
                                                                  std::uint32_t effect,
                                                                  std::int64_t parameter) {
    // The effect index is checked first because getEffect takes an int. The parameter arrives as
    // 64 bits so that signed and unsigned callers share the test: -1 stays negative and 4294967295
    // stays large, and both are refused.
    if (!materialExportEffectIndex(material, effect))
        return nullptr;
    const QxFunctionalMaterial* binding = material.getEffect(static_cast<int>(effect));
    if (binding == nullptr || parameter < 0 || parameter >= binding->getAnimationParameterCount())
        return nullptr;
    // The address refers to the effect's own declaration, not to a copy, so it should be used at
    // once and not kept across a change of the material's effects.
    return &binding->getAnimationParameter(static_cast<int>(parameter));
}

// A curve of the animation as a new unregistered curve figure handle:
// control points (x, y, weight) with z = 0, the document's first material.
km_handle materialExportCurveFigure(QxApiContext& context, const QxBSplineCurve* curve) {
    // A component without a curve gives a null handle, which the caller of the export receives in
    // that component's slot.
    if (curve == nullptr)
        return nullptr;
    std::vector<Qx4DPoint> points;
    points.reserve(curve->getControlPointCount());
    // The animation curve keeps its weight in z, while the figure's points keep it in w: (0.5, 2,
    // 1) becomes (0.5, 2, 0, 1). x is the position along the animation and y the value.
    for (const Qx3DVector& point : curve->getControlPoints())
        points.emplace_back(point.x, point.y, 0.0, point.z);
    // Knots, degree and the closed flag are taken over as they are. Unlike x on the way in,
    // nothing is rescaled here, so the figure shows the curve over the range in which it is
    // stored.
    auto nurbs = std::make_unique<QxNurbsCurve>(curve->getKnotVector(), curve->getDegree(),
                                                std::move(points), curve->isClosed());
    const std::vector<QxMaterial*>& materials = context.document().getMaterialList();
    // A document without materials gives a figure with a null material.
    QxMaterial* first = materials.empty() ? nullptr : materials.front();
    auto figure = std::make_unique<QxNurbsCurveFigure>(nurbs.release(), first);
    context.watchMaterial(first);
    // Ownership moves step by step: the figure takes the curve, the handle takes the figure, and
    // make takes the handle.
    return make(context, std::make_unique<QxFigureHandle>(figure.release(), false));
}

// One component's curve from a curve figure handle: null unless it is an
// open curve figure whose knots fit and whose x extends over more than
// 1e-9; then the curve over x / extent and the range of its values.
std::unique_ptr<QxBSplineCurve> materialExportCurveFrom(QxApiContext& context, km_handle value,
                                                        float& maximum, float& minimum) {
    const auto* figure = figureOfType<QxNurbsCurveFigure>(context, value, kFigureNurbsCurve);
    if (figure == nullptr)
        return nullptr;
    const QxNurbsCurve* source = figure->getCurve();
    // Closed curves are refused because the values are read along x from a start to an end.
    if (source == nullptr || source->isClosed())
        return nullptr;
    const std::vector<Qx4DPoint>& given = source->getControlPoints();
    if (given.empty())
        return nullptr;
    // The limits start the wrong way round, at the largest and the lowest double, so the first
    // point replaces both.
    double minX = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double minY = minX;
    double maxY = maxX;
    for (const Qx4DPoint& point : given) {
        // The points hold coordinates multiplied by their weight, so the real position needs a
        // division: x = 6 with weight 2 lies at 3. A weight within 1e-9 of zero counts as 1, which
        // avoids dividing by zero.
        const double weight = std::fabs(point.w) > 0.000000001 ? point.w : 1.0;
        minX = std::min(minX, point.x / weight);
        maxX = std::max(maxX, point.x / weight);
        minY = std::min(minY, point.y / weight);
        maxY = std::max(maxY, point.y / weight);
    }
    // The extent is measured between control points, not along the drawn curve. A vertical line,
    // where every x is equal, has extent 0 and is refused, since dividing by it below would make
    // no sense.
    const double extent = maxX - minX;
    if (!(extent >= 0.000000001))
        return nullptr;
    // x is scaled, not shifted: a curve over 0..extent lands on 0..1.
    std::vector<Qx3DVector> points;
    points.reserve(given.size());
    // Only x is divided, and the weight stays, so the real position shrinks by the same factor: x
    // = 6, weight 2 and extent 3 give 2, which lies at 2 / 2 = 1. The figure's z is dropped and
    // the weight moves into its place.
    for (const Qx4DPoint& point : given)
        points.emplace_back(point.x / extent, point.y, point.w);
    auto curve = std::make_unique<QxBSplineCurve>(source->getKnotVector(), std::move(points),
                                                  source->getDegree(), false);
    // The curve's constructor is not asked for a result; a curve left without control points is
    // the sign that it did not take the data.
    if (curve->getControlPointCount() == 0)
        return nullptr;
    // The range is written on success alone, so the caller's defaults survive each refusal above.
    // It comes from the control points' real y values, not from sampling the curve.
    maximum = static_cast<float>(maxY);
    minimum = static_cast<float>(minY);
    return curve;
}

// The curves of `count` components; component 0 without a curve means no
// animation (empty lists). Components without a curve keep `defaults`.
struct QxMaterialExportCurves {
    // The three lists run in parallel: entry c of each belongs to component c. An entry here may
    // be null for a component without a curve, while its two limits are still filled.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    std::vector<float> maxima;
    std::vector<float> minima;
};

QxMaterialExportCurves materialExportCurvesFrom(QxApiContext& context, const km_handle* values,
                                                int count, float defaultMax, float defaultMin) {
    QxMaterialExportCurves made;
    // The limits are reset to the defaults for each component, so the range of one curve does not
    // leak into the next. The push comes for null curves too, which keeps the positions in step.
    for (int c = 0; c < count; ++c) {
        float maximum = defaultMax;
        float minimum = defaultMin;
        made.curves.push_back(materialExportCurveFrom(context, values[c], maximum, minimum));
        made.maxima.push_back(maximum);
        made.minima.push_back(minimum);
    }
    // Component 0 decides for all. For a colour given as {no curve, curve, curve} the result is
    // empty; {curve, no curve, curve} is kept, with null in the middle and the default range
    // there.
    if (made.curves.empty() || !made.curves[0])
        return {};
    return made;
}

// Values the caller gives or receives: one per component, at most three.
int materialExportDimension(std::uint32_t index) {
    // The cast to int relies on the callers having tested the index against
    // materialAnimationParameterCount first.
    return getMaterialAnimationParameterDimension(static_cast<int>(index));
}

km_bool materialExportGetParameterValues(km_handle material, std::uint32_t index, double* values,
                                         std::uint64_t capacity, bool checked) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxMaterial* found = materialExportFind(context, material);
        // The index is tested before its dimension is asked for below, and this holds with and
        // without `checked`.
        if (found == nullptr || index >= materialAnimationParameterCount || values == nullptr)
            return 0;
        const int dimension = materialExportDimension(index);
        // With `checked` false the capacity is ignored, and the caller's array must have room for
        // the whole dimension: one value for a scalar parameter, three for a colour. With it, a
        // colour and a capacity of 2 return 0.
        if (checked && capacity < static_cast<std::uint64_t>(dimension))
            return 0;
        // The values go through a local buffer of three, so a failed read leaves the caller's
        // array as it was and only `dimension` entries are copied out.
        double read[3] = {0.0, 0.0, 0.0};
        if (!getMaterialAnimationParameterValue(static_cast<int>(index), *found, read))
            return 0;
        std::copy(read, read + dimension, values);
        return 1;
    });
}

km_bool materialExportSetParameterValues(km_handle material, std::uint32_t index,
                                         const double* values, std::uint64_t count,
                                         bool checked) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMaterial* found = materialExportFind(context, material);
        if (found == nullptr || index >= materialAnimationParameterCount || values == nullptr)
            return 0;
        const int dimension = materialExportDimension(index);
        // Without `checked`, the caller vouches that `values` holds one entry per component; the
        // copy below reads exactly that many.
        if (checked && count < static_cast<std::uint64_t>(dimension))
            return 0;
        // Components beyond the dimension stay 0, so a scalar parameter hands on {value, 0, 0}.
        double given[3] = {0.0, 0.0, 0.0};
        std::copy(values, values + dimension, given);
        const QxDrawingLock drawing(context.viewManager());
        // The setter can still refuse; its answer becomes the export's result.
        return setMaterialAnimationParameterValue(static_cast<int>(index), *found, given) ? 1 : 0;
    });
}

// Serves built-in and effect parameters alike: a negative `effect` means the built-in ones. The
// argument has 64 bits so that -1 can stand beside the full range of an unsigned effect index.
km_bool materialExportGetNames(km_handle material, std::int64_t effect, const char16_t** names,
                               int32_t* kinds, std::uint64_t capacity, bool checked) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxMaterial* found = materialExportFind(context, material);
        if (found == nullptr)
            return 0;
        if (effect < 0) {
            if (names == nullptr || kinds == nullptr ||
                (checked && capacity < materialAnimationParameterCount))
                return 0;
            const auto& texts = materialExportParameterNames();
            for (int i = 0; i < materialAnimationParameterCount; ++i) {
                // These pointers lead into the static name table and outlive the material.
                names[i] = texts[static_cast<std::size_t>(i)].c_str();
                // The kind tells the caller how many values to expect: 1 is a colour with three
                // components, 0 is a single value.
                kinds[i] = getMaterialAnimationParameterDimension(i) == 3 ? 1 : 0;
            }
            return 1;
        }
        // The narrowing cast loses nothing, because the exports pass either -1, dealt with above,
        // or an unsigned 32-bit index.
        if (!materialExportEffectIndex(*found, static_cast<std::uint32_t>(effect)))
            return 0;
        const QxFunctionalMaterial* binding = found->getEffect(static_cast<int>(effect));
        const int count = binding != nullptr ? binding->getAnimationParameterCount() : 0;
        // An effect without parameters succeeds even with null arrays, as nothing would be
        // written. A missing binding counts as such an effect, with a count of 0.
        if (count > 0 && (names == nullptr || kinds == nullptr))
            return 0;
        if (checked && capacity < static_cast<std::uint64_t>(count))
            return 0;
        for (int j = 0; j < count; ++j) {
            const QxEffectParameterDeclaration& declared = binding->getAnimationParameter(j);
            // Unlike the built-in names, these point into the effect's own declarations, so the
            // caller may use them only as long as that effect and its declarations stay in place.
            names[j] = declared.name.c_str();
            kinds[j] = declared.isColor ? 1 : 0;
        }
        return 1;
    });
}

km_bool materialExportGetEffectValues(km_handle material, std::uint32_t effect,
                                      std::int32_t parameter, double* values,
                                      std::uint64_t capacity, bool checked) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxMaterial* found = materialExportFind(context, material);
        if (found == nullptr || values == nullptr)
            return 0;
        // Refused before the plug-in sees the index.
        const QxEffectParameterDeclaration* declared =
            materialExportEffectParameter(*found, effect, parameter);
        if (declared == nullptr)
            return 0;
        // An effect parameter is either a colour with three values or a single number; the
        // declaration decides, just as it does for the kinds in materialExportGetNames.
        const int dimension = declared->isColor ? 3 : 1;
        if (checked && capacity < static_cast<std::uint64_t>(dimension))
            return 0;
        // The plug-in writes into our own three values, never past the caller's.
        double read[3] = {0.0, 0.0, 0.0};
        if (!found->getEffectParameterValues(static_cast<int>(effect), read, parameter))
            return 0;
        std::copy(read, read + dimension, values);
        return 1;
    });
}

km_bool materialExportSetEffectValues(km_handle material, std::uint32_t effect,
                                      std::int32_t parameter, const double* values,
                                      std::uint64_t count, bool checked) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMaterial* found = materialExportFind(context, material);
        if (found == nullptr || values == nullptr)
            return 0;
        const QxEffectParameterDeclaration* declared =
            materialExportEffectParameter(*found, effect, parameter);
        if (declared == nullptr)
            return 0;
        const int dimension = declared->isColor ? 3 : 1;
        // Tested before the copy, so the checked form with a colour and a count of 2 reads nothing
        // from the caller's array.
        if (checked && count < static_cast<std::uint64_t>(dimension))
            return 0;
        // The plug-in receives three values in every case; for a single number the last two are 0.
        double given[3] = {0.0, 0.0, 0.0};
        std::copy(values, values + dimension, given);
        const QxDrawingLock drawing(context.viewManager());
        // The effect itself may refuse the value; the result then is 0, although both indices were
        // good.
        return found->setEffectParameterValue(static_cast<int>(effect), given, parameter) ? 1 : 0;
    });
}

// Curves of built-in parameter `index` (effect < 0) or of parameter
// `parameter` of effect `effect`.
km_bool materialExportGetCurves(km_handle material, std::int64_t effect, std::uint32_t index,
                                km_handle* curves, std::uint64_t capacity, bool checked) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxMaterial* found = materialExportFind(context, material);
        if (found == nullptr || curves == nullptr)
            return 0;
        int dimension = 0;
        // Both branches leave one thing behind, the number of components. Each tests its index
        // first, so the reads below work with valid ones.
        if (effect < 0) {
            if (index >= materialAnimationParameterCount)
                return 0;
            dimension = materialExportDimension(index);
        } else {
            const QxEffectParameterDeclaration* declared =
                materialExportEffectParameter(*found, static_cast<std::uint32_t>(effect), index);
            if (declared == nullptr)
                return 0;
            dimension = declared->isColor ? 3 : 1;
        }
        if (checked && capacity < static_cast<std::uint64_t>(dimension))
            return 0;
        // The curves are collected for all components first and turned into figures afterwards.
        // Slots beyond the dimension stay null and are not handed out.
        std::array<const QxBSplineCurve*, 3> held{};
        for (int c = 0; c < dimension; ++c) {
            float maximum = 0.0f;
            float minimum = 0.0f;
            const QxBSplineCurve* curve = nullptr;
            // The two getters order their arguments differently: the built-in one takes component,
            // then parameter; the effect one takes parameter, component, effect. All of them are
            // plain ints, so a swap would still compile.
            const bool has =
                effect < 0 ? found->getParameterAnimationCurve(c, static_cast<int>(index), curve,
                                                               maximum, minimum)
                           : found->getEffectParameterAnimationCurve(static_cast<int>(index), c,
                                                                     static_cast<int>(effect),
                                                                     curve, maximum, minimum);
            // When the getter reports no curve, its output is disregarded and null is kept.
            held[static_cast<std::size_t>(c)] = has ? curve : nullptr;
        }
        // Each call makes new handles. A component without a curve gets a null handle, and the
        // export still returns 1, so the caller has to test the entries one by one.
        for (int c = 0; c < dimension; ++c)
            curves[c] = materialExportCurveFigure(context, held[static_cast<std::size_t>(c)]);
        return 1;
    });
}

km_bool materialExportSetCurves(km_handle material, std::int64_t effect, std::uint32_t index,
                                const km_handle* curves, std::uint64_t count,
                                bool checked) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMaterial* found = materialExportFind(context, material);
        if (found == nullptr || curves == nullptr)
            return 0;
        int dimension = 0;
        // Starting values for the range; both branches below pass these variables on to be filled
        // or overwrite them.
        float defaultMax = 1.0f;
        float defaultMin = 0.0f;
        if (effect < 0) {
            if (index >= materialAnimationParameterCount)
                return 0;
            dimension = materialExportDimension(index);
            // The maximum comes before the minimum in this call. Both are floats, so exchanging
            // them would not be caught by the compiler.
            getMaterialDefaultParameterRange(static_cast<int>(index), defaultMax, defaultMin);
        } else {
            const QxEffectParameterDeclaration* declared =
                materialExportEffectParameter(*found, static_cast<std::uint32_t>(effect), index);
            if (declared == nullptr)
                return 0;
            dimension = declared->isColor ? 3 : 1;
            // The effect's declared limits take the place that the default range has for built-in
            // parameters.
            defaultMax = declared->maximum;
            defaultMin = declared->minimum;
        }
        if (checked && count < static_cast<std::uint64_t>(dimension))
            return 0;
        // The figures are read and converted before the lock is taken, and the new curves are
        // separate objects, so the caller's figures stay as they are.
        QxMaterialExportCurves made =
            materialExportCurvesFrom(context, curves, dimension, defaultMax, defaultMin);
        const QxDrawingLock drawing(context.viewManager());
        if (effect < 0) {
            // An empty result clears the animation, and the two sides expect it in different
            // forms. A built-in parameter gets one null curve and the default range per component,
            // so a colour gets three of each; an effect gets the empty lists.
            if (made.curves.empty()) {
                made.curves.resize(static_cast<std::size_t>(dimension));
                made.maxima.assign(static_cast<std::size_t>(dimension), defaultMax);
                made.minima.assign(static_cast<std::size_t>(dimension), defaultMin);
            }
            // The lists are moved into the material, so `made` must not be read after this point.
            found->setParameterAnimationCurves(std::move(made.curves), std::move(made.maxima),
                                               std::move(made.minima), static_cast<int>(index));
        } else if (!found->setEffectParameterAnimationCurves(
                       static_cast<int>(index), static_cast<int>(effect), std::move(made.curves),
                       std::move(made.maxima), std::move(made.minima))) {
            return 0; // the effect keeps no animation record for the parameter
        }
        // Done last and still under the lock: the material is set to the document's current
        // animation position with the new curves already in place.
        found->setAnimationPosition(context.document().getAnimationPosition());
        return 1;
    });
}

} // namespace

KM_API km_bool km_material_backupForCommand(km_handle material) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxMaterialHandle>(context, material, KM_KIND_MATERIAL);
        // Refused unless the material is registered and an undo command is open, since the record
        // is added to that command. The helpers behind the setters in this family add no undo
        // record of their own, so this stays a separate step for the caller.
        if (handle == nullptr || !handle->registeredInDB || !context.hasOpenUndoCommand())
            return 0;
        auto record = std::make_unique<QxEditMaterialUndoRecord>(&context.document());
        record->setMaterial(handle->material);
        // release gives up the local ownership of the record as it is handed to the undo command.
        context.addToUndoCommand(record.release(), handle->material);
        return 1;
    });
}

KM_API const char16_t* km_material_getName(km_handle material) noexcept {
    return run<const char16_t*>(nullptr, [&](QxApiContext& context) -> const char16_t* {
        const QxMaterial* found = materialExportFind(context, material);
        // Points into the material's own string. It does not survive a later change of the name,
        // so a caller that needs it longer has to copy it.
        return found != nullptr ? found->name.c_str() : nullptr;
    });
}

KM_API km_bool km_material_setName(km_handle material, const char16_t* name) noexcept {
    // Null is refused here because assigning a null pointer to the name would not be defined. An
    // empty name is accepted.
    if (name == nullptr)
        return 0;
    return materialExportSet(material, [&](QxMaterial& found) {
        found.name = name;
        return true;
    });
}

KM_API void km_material_getAmbient(km_handle material, uint8_t* r, uint8_t* g,
                                   uint8_t* b) noexcept {
    materialExportGetColor(material, r, g, b, &QxMaterial::getAmbient);
}

KM_API void km_material_setAmbient(km_handle material, uint8_t r, uint8_t g, uint8_t b) noexcept {
    materialExportSetColor(material, r, g, b, &QxMaterial::setAmbient);
}

KM_API void km_material_getDiffuse(km_handle material, uint8_t* r, uint8_t* g,
                                   uint8_t* b) noexcept {
    materialExportGetColor(material, r, g, b, &QxMaterial::getDiffuse);
}

KM_API void km_material_setDiffuse(km_handle material, uint8_t r, uint8_t g, uint8_t b) noexcept {
    materialExportSetColor(material, r, g, b, &QxMaterial::setDiffuse);
}

KM_API void km_material_getSpecular(km_handle material, uint8_t* r, uint8_t* g,
                                    uint8_t* b) noexcept {
    materialExportGetColor(material, r, g, b, &QxMaterial::getSpecular);
}

KM_API void km_material_setSpecular(km_handle material, uint8_t r, uint8_t g, uint8_t b) noexcept {
    materialExportSetColor(material, r, g, b, &QxMaterial::setSpecular);
}

KM_API float km_material_getShininess(km_handle material) noexcept {
    return materialExportGetScalar(material, &QxMaterial::getShininess);
}

KM_API km_bool km_material_setShininess(km_handle material, double value) noexcept {
    // The finite test is needed beside the range test: an infinity would pass value >= 0.0.
    if (!allFinite(value))
        return 0;
    // Zero is allowed. The range is tested on the caller's double, before it is narrowed to the
    // float the material takes.
    return materialExportSetChecked(material, value >= 0.0, [&](QxMaterial& found) {
        found.setShininess(static_cast<float>(value));
    });
}

KM_API void km_material_getEmission(km_handle material, uint8_t* r, uint8_t* g,
                                    uint8_t* b) noexcept {
    materialExportGetColor(material, r, g, b, &QxMaterial::getEmission);
}

KM_API void km_material_setEmission(km_handle material, uint8_t r, uint8_t g, uint8_t b) noexcept {
    materialExportSetColor(material, r, g, b, &QxMaterial::setEmission);
}

KM_API float km_material_getEmissionPower(km_handle material) noexcept {
    return materialExportGetScalar(material, &QxMaterial::getEmissionPower);
}

KM_API km_bool km_material_setEmissionPower(km_handle material, double value) noexcept {
    if (!allFinite(value))
        return 0;
    // There is no upper limit; the value goes to the material as a double, while the getter
    // returns it as a float.
    return materialExportSetChecked(material, value >= 0.0,
                                    [&](QxMaterial& found) { found.setEmissionPower(value); });
}

KM_API float km_material_getTransparency(km_handle material) noexcept {
    // Reads the material's opacity as it stands. Nothing is inverted on the way, and
    // km_material_setTransparency writes the same field: a stored 0.25 is returned as 0.25.
    return materialExportGetScalar(material, &QxMaterial::getOpacity);
}

KM_API km_bool km_material_setTransparency(km_handle material, double value) noexcept {
    if (!allFinite(value))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMaterial* found = materialExportFind(context, material);
        // 0 and 1 are both accepted. The test comes before the lock, so a refused value takes
        // none.
        if (found == nullptr || !(value >= 0.0 && value <= 1.0))
            return 0;
        {
            const QxDrawingLock drawing(context.viewManager());
            found->setOpacity(static_cast<float>(value));
        }
        // Does not go through materialExportSet, because the document's changed flag is raised as
        // well, after the block with the lock has ended.
        context.document().setSceneChanged();
        return 1;
    });
}

KM_API float km_material_getReflection(km_handle material) noexcept {
    return materialExportGetScalar(material, &QxMaterial::getReflection);
}

KM_API km_bool km_material_setReflection(km_handle material, double value) noexcept {
    if (!allFinite(value))
        return 0;
    // Both ends of the range 0 to 1 are accepted; 1.5 returns 0 and keeps the old value.
    return materialExportSetChecked(material, value >= 0.0 && value <= 1.0,
                                    [&](QxMaterial& found) { found.setReflection(value); });
}

KM_API float km_material_getRefraction(km_handle material) noexcept {
    return materialExportGetScalar(material, &QxMaterial::getRefraction);
}

KM_API km_bool km_material_setRefraction(km_handle material, double value) noexcept {
    if (!allFinite(value))
        return 0;
    // The lower limit is 1, not 0: 1.0 is accepted and 0.9 is refused.
    return materialExportSetChecked(material, value >= 1.0,
                                    [&](QxMaterial& found) { found.setRefraction(value); });
}

KM_API void km_material_setShadowing(km_handle material, km_bool shadowing) noexcept {
    materialExportSet(material, [&](QxMaterial& found) {
        found.setShadowing(shadowing != 0);
        return true;
    });
}

KM_API km_bool km_material_isShadowing(km_handle material) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxMaterial* found = materialExportFind(context, material);
        // && binds tighter than ?:, so a missing material gives 0 before getShadowing is reached.
        return found != nullptr && found->getShadowing() ? 1 : 0;
    });
}

KM_API float km_material_getRoughness(km_handle material) noexcept {
    return materialExportGetScalar(material, &QxMaterial::getRoughness);
}

KM_API km_bool km_material_setRoughness(km_handle material, double value) noexcept {
    if (!allFinite(value))
        return 0;
    return materialExportSetChecked(material, value >= 0.0,
                                    [&](QxMaterial& found) { found.setRoughness(value); });
}

// ---- effects ----

KM_API int32_t km_material_getEffectCount(km_handle material) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxMaterial* found = materialExportFind(context, material);
        // A negative count is reported as 0, in line with materialExportEffectIndex, so each index
        // below the reported count passes that test.
        return found != nullptr ? std::max(found->getEffectCount(), 0) : 0;
    });
}

KM_API const char16_t* km_material_getEffectInternalName(km_handle material,
                                                         uint32_t effect) noexcept {
    return run<const char16_t*>(nullptr, [&](QxApiContext& context) -> const char16_t* {
        const QxMaterial* found = materialExportFind(context, material);
        if (found == nullptr || !materialExportEffectIndex(*found, effect))
            return nullptr;
        const QxFunctionalMaterial* binding = found->getEffect(static_cast<int>(effect));
        // The pointer leads into the effect's own identifier, so it is tied to the life of the
        // effect.
        return binding != nullptr ? binding->identifier.c_str() : nullptr;
    });
}

KM_API km_bool km_material_getEffectData(km_handle material, uint32_t effect, const uint8_t** data,
                                         int32_t* size) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxMaterial* found = materialExportFind(context, material);
        if (found == nullptr || data == nullptr || size == nullptr ||
            !materialExportEffectIndex(*found, effect))
            return 0;
        // A good index may still lead to a null binding, hence the second test; both outputs stay
        // untouched on each failure.
        const QxFunctionalMaterial* binding = found->getEffect(static_cast<int>(effect));
        if (binding == nullptr)
            return 0;
        *data = binding->data.get();
        *size = binding->size;
        // The caller gets the effect's own block, not a copy, so the pointer has to be fetched
        // again after km_material_setEffectData or km_material_eraseEffect. Success does not
        // promise a block: the size has to be looked at too.
        return 1;
    });
}

KM_API km_bool km_material_setEffectData(km_handle material, uint32_t effect, const void* data,
                                         int32_t size) noexcept {
    // Null data is allowed with size 0, which hands the effect an empty block. Null with a
    // positive size would make it read from nowhere and is refused, as is a negative size.
    if (size < 0 || (data == nullptr && size > 0))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMaterial* found = materialExportFind(context, material);
        if (found == nullptr || !materialExportEffectIndex(*found, effect))
            return 0;
        QxFunctionalMaterial* binding = found->getEffect(static_cast<int>(effect));
        if (binding == nullptr)
            return 0;
        // Taken after all checks, so that the block is replaced under the lock and a refused call
        // does not wait for it.
        const QxDrawingLock drawing(context.viewManager());
        binding->setParameterBlock(data, size);
        return 1;
    });
}

KM_API km_bool km_material_eraseEffect(km_handle material, uint32_t effect) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMaterial* found = materialExportFind(context, material);
        // The test keeps an index outside the list away from eraseEffect, which returns nothing
        // that could be reported.
        if (found == nullptr || !materialExportEffectIndex(*found, effect))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        found->eraseEffect(static_cast<int>(effect));
        return 1;
    });
}

KM_API km_bool km_material_addEffect(km_handle material, const char16_t* id, const void* data,
                                     int32_t size) noexcept {
    // The data follows the rule of km_material_setEffectData: null is fine with size 0 and refused
    // with a positive size.
    if (id == nullptr || size < 0 || (data == nullptr && size > 0))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMaterial* found = materialExportFind(context, material);
        if (found == nullptr)
            return 0;
        // The effect is bound and given its block while it belongs to no material. If the id
        // cannot be bound, the unique_ptr discards it and the material has not been touched.
        auto binding = std::make_unique<QxFunctionalMaterial>();
        if (!QxFunctionalMaterial::bindById(id, *binding))
            return 0;
        binding->setParameterBlock(data, size);
        // The lock is needed from here on, where the finished effect moves into the material's
        // ownership.
        const QxDrawingLock drawing(context.viewManager());
        found->addEffect(std::move(binding));
        return 1;
    });
}

// ---- animatable parameters ----

KM_API int32_t km_material_getParameterCount(km_handle material) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        // The count is the same for every material; the handle is looked up so that a bad one
        // gives 0.
        return materialExportFind(context, material) != nullptr ? materialAnimationParameterCount
                                                                : 0;
    });
}

KM_API km_bool km_material_getParameters(km_handle material, const char16_t** names,
                                         int32_t* kinds) noexcept {
    // -1 selects the built-in parameters. The capacity of 0 is not looked at, so both arrays need
    // km_material_getParameterCount entries.
    return materialExportGetNames(material, -1, names, kinds, 0, false);
}

KM_API km_bool km_material_getParameters_n(km_handle material, const char16_t** names,
                                           int32_t* kinds, uint32_t capacity) noexcept {
    // Here the capacity counts, in entries and for both arrays alike. One that is too small
    // returns 0 with nothing written, not a shortened list.
    return materialExportGetNames(material, -1, names, kinds, capacity, true);
}

KM_API km_bool km_material_getParameterRange(km_handle material, uint32_t index, double* min,
                                             double* max) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        if (materialExportFind(context, material) == nullptr ||
            index >= materialAnimationParameterCount || min == nullptr || max == nullptr)
            return 0;
        float maximum = 0.0f;
        float minimum = 0.0f;
        // The helper fills the maximum first, while the export lists the minimum first. The range
        // depends on the index alone, so two materials give the same answer for one parameter.
        getMaterialDefaultParameterRange(static_cast<int>(index), maximum, minimum);
        *min = minimum;
        *max = maximum;
        return 1;
    });
}

KM_API km_bool km_material_getParameterValues(km_handle material, uint32_t index,
                                              double* values) noexcept {
    // The caller's array needs three entries where km_material_getParameters reports kind 1, and
    // one otherwise.
    return materialExportGetParameterValues(material, index, values, 0, false);
}

KM_API km_bool km_material_getParameterValues_n(km_handle material, uint32_t index, double* values,
                                                uint32_t capacity) noexcept {
    return materialExportGetParameterValues(material, index, values, capacity, true);
}

KM_API km_bool km_material_setParameterValues(km_handle material, uint32_t index,
                                              const double* values) noexcept {
    return materialExportSetParameterValues(material, index, values, 0, false);
}

KM_API km_bool km_material_setParameterValues_n(km_handle material, uint32_t index,
                                                const double* values, uint32_t count) noexcept {
    // A count larger than the dimension is fine: for a scalar parameter with 3 values given, only
    // the first is read.
    return materialExportSetParameterValues(material, index, values, count, true);
}

KM_API int32_t km_material_getEffectParameterCount(km_handle material, uint32_t effect) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxMaterial* found = materialExportFind(context, material);
        if (found == nullptr || !materialExportEffectIndex(*found, effect))
            return 0;
        const QxFunctionalMaterial* binding = found->getEffect(static_cast<int>(effect));
        // A missing binding gives 0, the same count that materialExportGetNames works with.
        return binding != nullptr ? binding->getAnimationParameterCount() : 0;
    });
}

KM_API km_bool km_material_getEffectParameters(km_handle material, uint32_t effect,
                                               const char16_t** names, int32_t* kinds) noexcept {
    // The unsigned effect index widens to 64 bits without turning negative, so it cannot be taken
    // for the built-in case.
    return materialExportGetNames(material, effect, names, kinds, 0, false);
}

KM_API km_bool km_material_getEffectParameters_n(km_handle material, uint32_t effect,
                                                 const char16_t** names, int32_t* kinds,
                                                 uint32_t capacity) noexcept {
    return materialExportGetNames(material, effect, names, kinds, capacity, true);
}

KM_API km_bool km_material_getEffectParameterRange(km_handle material, uint32_t effect,
                                                   uint32_t parameter, double* min,
                                                   double* max) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxMaterial* found = materialExportFind(context, material);
        if (found == nullptr || min == nullptr || max == nullptr)
            return 0;
        // The unsigned parameter widens to 64 bits, so a very large index is compared as it is and
        // refused.
        const QxEffectParameterDeclaration* declared =
            materialExportEffectParameter(*found, effect, parameter);
        if (declared == nullptr)
            return 0;
        *min = declared->minimum;
        *max = declared->maximum;
        return 1;
    });
}

KM_API km_bool km_material_getEffectParameterValues(km_handle material, uint32_t effect,
                                                    int32_t parameter, double* values) noexcept {
    // `parameter` is signed here, unlike in the range export; a negative one is refused by
    // materialExportEffectParameter before the effect is asked.
    return materialExportGetEffectValues(material, effect, parameter, values, 0, false);
}

KM_API km_bool km_material_getEffectParameterValues_n(km_handle material, uint32_t effect,
                                                      int32_t parameter, double* values,
                                                      uint32_t capacity) noexcept {
    return materialExportGetEffectValues(material, effect, parameter, values, capacity, true);
}

KM_API km_bool km_material_setEffectParameterValues(km_handle material, uint32_t effect,
                                                    int32_t parameter,
                                                    const double* values) noexcept {
    return materialExportSetEffectValues(material, effect, parameter, values, 0, false);
}

KM_API km_bool km_material_setEffectParameterValues_n(km_handle material, uint32_t effect,
                                                      int32_t parameter, const double* values,
                                                      uint32_t count) noexcept {
    // With `checked` true, a count below the parameter's dimension returns 0 before the values are
    // read or the lock is taken.
    return materialExportSetEffectValues(material, effect, parameter, values, count, true);
}

// ---- animation curves ----

KM_API km_bool km_material_getParameterAnimationCurves(km_handle material, uint32_t index,
                                                       km_handle* curves) noexcept {
    // `curves` receives one handle per component, so it needs three entries for a colour parameter
    // and one for a scalar.
    return materialExportGetCurves(material, -1, index, curves, 0, false);
}

KM_API km_bool km_material_getParameterAnimationCurves_n(km_handle material, uint32_t index,
                                                         km_handle* curves,
                                                         uint32_t capacity) noexcept {
    return materialExportGetCurves(material, -1, index, curves, capacity, true);
}

KM_API km_bool km_material_setParameterAnimationCurves(km_handle material, uint32_t index,
                                                       const km_handle* curves) noexcept {
    // Passing handles that give no curve removes the animation; what counts is the first one, as
    // materialExportCurvesFrom lets component 0 decide.
    return materialExportSetCurves(material, -1, index, curves, 0, false);
}

KM_API km_bool km_material_setParameterAnimationCurves_n(km_handle material, uint32_t index,
                                                         const km_handle* curves,
                                                         uint32_t count) noexcept {
    // The count has to cover all components. To animate only the red of a colour, the caller still
    // passes three handles, the last two without a curve.
    return materialExportSetCurves(material, -1, index, curves, count, true);
}

KM_API km_bool km_material_getEffectParameterAnimationCurves(km_handle material, uint32_t effect,
                                                             uint32_t parameter,
                                                             km_handle* curves) noexcept {
    return materialExportGetCurves(material, effect, parameter, curves, 0, false);
}

KM_API km_bool km_material_getEffectParameterAnimationCurves_n(km_handle material, uint32_t effect,
                                                               uint32_t parameter,
                                                               km_handle* curves,
                                                               uint32_t capacity) noexcept {
    return materialExportGetCurves(material, effect, parameter, curves, capacity, true);
}

KM_API km_bool km_material_setEffectParameterAnimationCurves(km_handle material, uint32_t effect,
                                                             uint32_t parameter,
                                                             const km_handle* curves) noexcept {
    // Can return 0 although both indices are good, when the effect keeps no animation record for
    // the parameter; the built-in counterpart has no such case.
    return materialExportSetCurves(material, effect, parameter, curves, 0, false);
}

KM_API km_bool km_material_setEffectParameterAnimationCurves_n(km_handle material, uint32_t effect,
                                                               uint32_t parameter,
                                                               const km_handle* curves,
                                                               uint32_t count) noexcept {
    return materialExportSetCurves(material, effect, parameter, curves, count, true);
}

// ---- extra data ----

KM_API km_bool km_material_setExtraData(km_handle material, const char16_t* name, const void* data,
                                        int32_t size) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMaterial* found = materialExportFind(context, material);
        // Name, data and size go on to the shared helper unexamined, so its answer is the export's
        // once the material is found.
        return found != nullptr && materialTextureSetExtraData(context, *found, name, data, size)
                   ? 1
                   : 0;
    });
}

KM_API int32_t km_material_getExtraDataSize(km_handle material, const char16_t* name) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxMaterial* found = materialExportFind(context, material);
        // 0 is also the answer for a bad handle, so it does not prove that the material is there.
        return found != nullptr ? materialTextureExtraDataSize(*found, name) : 0;
    });
}

KM_API km_bool km_material_getExtraData(km_handle material, const char16_t* name,
                                        void* buffer) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxMaterial* found = materialExportFind(context, material);
        // The capacity of 0 goes with the flag false, the pair that the forms without a size use
        // throughout this family; the caller has to provide a buffer that is large enough.
        return found != nullptr && materialTextureReadExtraData(*found, name, buffer, 0, false) ? 1
                                                                                                : 0;
    });
}

KM_API km_bool km_material_getExtraData_n(km_handle material, const char16_t* name, void* buffer,
                                          uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // Differs from the form above only in passing on the caller's capacity with the flag true.
        const QxMaterial* found = materialExportFind(context, material);
        return found != nullptr &&
                       materialTextureReadExtraData(*found, name, buffer, capacity, true)
                   ? 1
                   : 0;
    });
}
