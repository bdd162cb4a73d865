/*
 * Tests view and light rays against the iso-surface in one cell of a metaball field and merges the
 * materials of the figures behind it. Both ray tests borrow a per-thread crossing record, let the
 * field fill it, and then take either a plain route with the front figure or a weighted route that
 * runs each figure's material by itself and averages the results. A view hit copies its figures
 * and weights into a context, from which shading later reads them, so shade needs the context of
 * the same hit.
 */
#include "render/primitives/QxMetaCellRayPrimitive.h"

#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaSurface.h"
#include "geometry/QxMaxMinBox.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxPrimitiveSupport.h"
#include "render/primitives/QxShading.h"

#include <deque>
#include <utility>

// A node of an intrusive free list. The link matters only while the node lies in a pool. Reused
// lists still hold the previous hit's entries, so a new owner must replace the contents, not
// append.
struct QxMetaCellHitLists {
    std::vector<QxModelFigure*> figures;
    std::vector<double> weights;
    QxMetaCellHitLists* next = nullptr;
};

namespace {

// The cell crossing of a ray test, taken from this thread's pool, one per
// nesting level (a plug-in called during a crossing may trace again), so the
// crossing's figure and weight lists keep their capacity and a ray test
// allocates nothing once the pool has grown.
class MetaCellHitLease {
public:
    // The level is the nesting count before this lease, so an outermost test gets slot 0 and a
    // test started inside it gets slot 1. Leases must end in reverse order of creation, as local
    // objects do.
    MetaCellHitLease() : level(depth()++) {
        // A deque keeps references to its elements valid when it grows at the back. With a vector,
        // a nested test that adds a slot could move the record an outer test is still using.
        std::deque<QxMetaSurface::RayHit>& pool = hits();
        while (pool.size() <= level) {
            pool.emplace_back();
        }
    }
    ~MetaCellHitLease() { --depth(); }
    MetaCellHitLease(const MetaCellHitLease&) = delete;
    MetaCellHitLease& operator=(const MetaCellHitLease&) = delete;

    QxMetaSurface::RayHit& get() const { return hits()[level]; }

private:
    static std::deque<QxMetaSurface::RayHit>& hits() {
        thread_local std::deque<QxMetaSurface::RayHit> pool;
        return pool;
    }
    static std::size_t& depth() {
        thread_local std::size_t nesting = 0;
        return nesting;
    }
    std::size_t level;
};

// The lists of the thread's dropped hit contexts, ready for its next ones.
class HitListsPool {
public:
    HitListsPool() = default;
    HitListsPool(const HitListsPool&) = delete;
    HitListsPool& operator=(const HitListsPool&) = delete;
    ~HitListsPool() {
        while (head != nullptr) {
            delete std::exchange(head, head->next);
        }
    }

    QxMetaCellHitLists* take() {
        if (head == nullptr) {
            return new QxMetaCellHitLists;
        }
        return std::exchange(head, head->next);
    }
    // Only relinks pointers and cannot throw, so the context's destructor and its catch block can
    // call it.
    void give(QxMetaCellHitLists* lists) noexcept {
        lists->next = head;
        head = lists;
    }

private:
    QxMetaCellHitLists* head = nullptr;
};

HitListsPool& hitListsPool() {
    thread_local HitListsPool pool;
    return pool;
}

QxRecordHeadSource cellHead(const QxModelFigure& figure) {
    return {figure, QxRecordBox::worldRenderBox};
}

Qx3DPoint cellPoint(const std::array<double, 3>& p) {
    return {p[0], p[1], p[2]};
}

// Whether the hit blends materials: different materials, or (for the ray
// tests) one shared material with bindings over two or more elements.
bool isMixed(const std::vector<QxModelFigure*>& figures, bool bindingsCount) {
    if (figures.size() < 2) {
        return false;
    }
    const QxMaterial* first = figures.front()->getMaterial();
    // Materials are compared by address: two separate materials with equal values still count as
    // mixed, and so does a figure without a material beside one that has one.
    for (const QxModelFigure* f : figures) {
        if (f->getMaterial() != first) {
            return true;
        }
    }
    // With effects, the plug-in calls receive the figure as well, so the ray tests run a shared
    // material once per figure. Shading passes false and shades such a material once, with the
    // front figure.
    return bindingsCount && first != nullptr && first->getEffectCount() > 0;
}

// Weighted sums of every value a sample carries.
struct CellSums {
    double ambient[3] = {}, diffuse[3] = {}, specular[3] = {}, reflection[3] = {}, emission[3] = {};
    double shininess = 0, opacity = 0, reflectance = 0, refraction = 0, power = 0, roughness = 0;
    Qx3DPoint normal{0, 0, 0};

    void add(double w, const QxSurfaceSample& s, const Qx3DPoint& n) {
        for (int c = 0; c < 3; ++c) {
            ambient[c] += w * s.ambient[c];
            diffuse[c] += w * s.diffuse[c];
            specular[c] += w * s.specular[c];
            reflection[c] += w * s.reflectionColor[c];
            emission[c] += w * s.getEmissionColor()[c];
        }
        shininess += w * s.shininess;
        opacity += w * s.opacity;
        reflectance += w * s.reflectance;
        refraction += w * s.refractiveIndex;
        power += w * s.getEmissionPower();
        roughness += w * s.roughness;
        normal = normal + n * w;
    }
    // total must be the sum of the weights given to add and must not be zero. The mean normal and
    // the fields not averaged here, such as castsShadow and material, are left to the caller.
    void writeMean(double total, QxSurfaceSample& s) const {
        const double k = 1.0 / total;
        for (int c = 0; c < 3; ++c) {
            s.ambient[c] = static_cast<float>(ambient[c] * k);
            s.diffuse[c] = static_cast<float>(diffuse[c] * k);
            s.specular[c] = static_cast<float>(specular[c] * k);
            s.reflectionColor[c] = static_cast<float>(reflection[c] * k);
        }
        s.setEmissionColor(static_cast<float>(emission[0] * k), static_cast<float>(emission[1] * k),
                           static_cast<float>(emission[2] * k));
        s.setEmissionPower(power * k);
        s.shininess = shininess * k;
        s.opacity = opacity * k;
        s.reflectance = reflectance * k;
        s.refractiveIndex = refraction * k;
        s.roughness = roughness * k;
    }
};

// Every contribution of a document's field names its figure.
bool namesFigures(const QxMetaSurface::RayHit& hit) {
    // Callers read front() and index the weights by figure position, so both ray tests answer a
    // crossing with no figures, unequal lists or a null figure as a miss.
    if (hit.figures.empty() || hit.figures.size() != hit.weights.size()) {
        return false;
    }
    for (const QxModelFigure* f : hit.figures) {
        if (f == nullptr) {
            return false;
        }
    }
    return true;
}

double weightTotal(const std::vector<double>& weights) {
    double total = 0.0;
    for (double w : weights) {
        total += w;
    }
    return total;
}

} // namespace

void getMetaCellBounds(const QxMetaSurface& field, const QxMetaCell& cell, double box[6]) {
    const std::array<double, 3>& origin = field.getOrigin();
    const std::array<double, 3>& size = field.getVoxelSize();
    const int index[3] = {cell.i, cell.j, cell.k};
    for (int a = 0; a < 3; ++a) {
        // Example: with origin 0, size 2 and index 3, low is 6; the maximum becomes 6 + 2 + 0.3 =
        // 8.3 and the minimum 6 - 0.3 = 5.7. Neighbouring boxes therefore overlap by 0.6.
        const double low = origin[a] + index[a] * size[a];
        box[a] = low + size[a] + 0.15 * size[a];
        box[a + 3] = low - 0.15 * size[a];
    }
}

void QxMetaCellRayPrimitive::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                            double& minY, double& minZ) const {
    double box[6];
    getMetaCellBounds(*field, *cell, box);
    copyBox(box, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxMetaCellRayPrimitive::intersect(const QxRay& ray, QxRayHit& viewHit) const {
    auto& [t, shadingNormal, geometricNormal, sample, context, material] = viewHit;
    const auto& [origin, direction] = ray;
    const MetaCellHitLease lease;
    QxMetaSurface::RayHit& hit = lease.get();
    if (!field->intersectCell(direction, origin, *cell, hit) || !namesFigures(hit)) {
        return false;
    }
    t = hit.t;
    const Qx3DPoint fieldNormal = cellPoint(hit.normal);
    shadingNormal = fieldNormal;
    geometricNormal = fieldNormal;
    // The weight must be strictly larger to change the choice, so a tie keeps the earlier figure:
    // weights 2, 5, 5 pick index 1. A blended hit can report just one material, and this is the
    // one.
    std::size_t heaviest = 0;
    for (std::size_t i = 1; i < hit.weights.size(); ++i) {
        if (hit.weights[i] > hit.weights[heaviest]) {
            heaviest = i;
        }
    }
    material = hit.figures[heaviest]->getMaterial();
    const Qx3DPoint hitPoint = origin + direction * t;
    if (!isMixed(hit.figures, true)) {
        QxMaterial* own = hit.figures.front()->getMaterial();
        // The material's own values, not its render sample.
        sample = own != nullptr ? makeSurfaceSample(*own) : QxSurfaceSample();
        // The cross materials may rewrite the sample and the shading normal, while geometricNormal
        // keeps the field's direction. A refusal makes the whole test a miss, as a cell offers no
        // second hit.
        if (!applyCrossMaterials(cellHead(*hit.figures.front()), own, hitPoint, origin, direction,
                                 sample, shadingNormal)) {
            return false;
        }
    } else {
        const double total = weightTotal(hit.weights);
        CellSums sums;
        double holeShare = 0.0;
        for (std::size_t i = 0; i < hit.figures.size(); ++i) {
            QxMaterial* own = hit.figures[i]->getMaterial();
            QxSurfaceSample part = copyRenderSample(own);
            Qx3DPoint normal = fieldNormal;
            if (hasMaterialEntry(own, &QxFunctionalMaterial::getCrossMaterial)) {
                // Work on copies: a refused call may already have changed them, and the figure
                // must then enter the sums with its plain render sample and the field normal.
                QxSurfaceSample crossed = part;
                Qx3DPoint bent = normal;
                if (applyCrossMaterials(cellHead(*hit.figures[i]), own, hitPoint, origin, direction,
                                        crossed, bent)) {
                    part = crossed;
                    normal = bent;
                } else {
                    holeShare += hit.weights[i] / total;
                }
            }
            sums.add(hit.weights[i], part, normal);
        }
        // The crossing is a hole when refusing figures hold more than half the weight. With
        // weights 3 and 1, a refusal by the first gives 0.75 and the ray misses; by the second it
        // gives 0.25 and the hit stays, with that figure's plain material in the mean. Exactly 0.5
        // is still a hit.
        if (holeShare > 0.5) {
            return false;
        }
        sums.writeMean(total, sample);
        sample.castsShadow = 1;
        sample.material = material;
        shadingNormal = sums.normal * (1.0 / total);
    }
    // The context keeps its own copies: the lease's lists stay with the thread.
    context = std::make_unique<QxMetaCellHitContext>(hit.figures, hit.weights);
    return true;
}

bool QxMetaCellRayPrimitive::intersectLightRay(const QxLightRayQuery& query,
                                               QxLightCrossing& lightCrossing) const {
    auto& [transmission, t, shadingNormal, geometricNormal, refractiveIndex] = lightCrossing;
    const auto& [origin, segment, lightDirection, lightColor, atInfinity, quasiCaustics,
                 quasiCausticsStrength] = query;
    const MetaCellHitLease lease;
    QxMetaSurface::RayHit& hit = lease.get();
    if (!field->intersectCell(segment, origin, *cell, hit) || !namesFigures(hit)) {
        return false;
    }
    t = hit.t;
    const Qx3DPoint fieldNormal = cellPoint(hit.normal);
    shadingNormal = fieldNormal;
    geometricNormal = fieldNormal;
    const Qx3DPoint crossing = origin + segment * t;
    // Builds the state in which light meets one figure. Opacity and refraction come from the
    // material itself, the filter colour from its render sample; without a material the sample
    // supplies all three. The sample is handed back for the calls that follow.
    auto startState = [&](QxMaterial* own, QxSurfaceSample& sample) {
        sample = copyRenderSample(own);
        QxLightCrossState state{};
        state.opacity = own != nullptr ? own->getOpacity() : sample.opacity;
        state.refractiveIndex = own != nullptr ? own->getRefraction() : sample.refractiveIndex;
        for (int c = 0; c < 3; ++c) {
            state.filter[c] = sample.diffuse[c];
        }
        state.shadingNormal = fieldNormal;
        return state;
    };
    if (!isMixed(hit.figures, true)) {
        QxMaterial* own = hit.figures.front()->getMaterial();
        QxSurfaceSample sample;
        QxLightCrossState state = startState(own, sample);
        crossLightAt(cellHead(*hit.figures.front()), own, sample, state, query, lightCrossing,
                     crossing);
        return true;
    }
    const double total = weightTotal(hit.weights);
    double passed[3] = {0, 0, 0};
    double filter[3] = {0, 0, 0};
    double opacity = 0.0;
    double refraction = 0.0;
    Qx3DPoint normal(0, 0, 0);
    for (std::size_t i = 0; i < hit.figures.size(); ++i) {
        QxMaterial* own = hit.figures[i]->getMaterial();
        QxSurfaceSample sample;
        QxLightCrossState state = startState(own, sample);
        // Each figure starts from the light that arrived, not from what the previous figure let
        // through: the figures share one surface and are not layers behind each other.
        // transmission must therefore stay untouched until the loop ends.
        double share[3] = {transmission[0], transmission[1], transmission[2]};
        applyLightCross(cellHead(*hit.figures[i]), own, sample, state, share, crossing, origin,
                        segment, lightDirection, lightColor, atInfinity, quasiCaustics,
                        quasiCausticsStrength, false);
        const double w = hit.weights[i];
        for (int c = 0; c < 3; ++c) {
            passed[c] += w * share[c];
            filter[c] += w * state.filter[c];
        }
        opacity += w * state.opacity;
        refraction += w * state.refractiveIndex;
        normal = normal + state.shadingNormal * w;
    }
    QxLightCrossState mean{};
    for (int c = 0; c < 3; ++c) {
        // Example: arriving light 1, weights 3 and 1, and shares of 0.2 and 1 give (0.6 + 1) / 4 =
        // 0.4. This mean is then the input of the single attenuateCrossedLight call, made with the
        // mean state.
        transmission[c] = passed[c] / total;
        mean.filter[c] = static_cast<float>(filter[c] / total);
    }
    mean.opacity = opacity / total;
    mean.refractiveIndex = refraction / total;
    mean.shadingNormal = normal * (1.0 / total);
    attenuateCrossedLight(mean, transmission, lightDirection, quasiCaustics, quasiCausticsStrength);
    shadingNormal = mean.shadingNormal;
    refractiveIndex = mean.refractiveIndex;
    return true;
}

void QxMetaCellRayPrimitive::shade(double color[3], const Qx3DPoint& point,
                                   const Qx3DPoint& shadingNormal, const QxShadeLights& lights,
                                   const Qx3DPoint& rayOrigin, const Qx3DPoint& rayDirection,
                                   const QxSurfaceSample& sample, const float ambientLight[3],
                                   const QxHitContext* context) const {
    // dynamic_cast yields null for a null context as well as for one of another type, so both,
    // like an empty list, fall back to shading with the sample alone.
    const auto* cellContext = dynamic_cast<const QxMetaCellHitContext*>(context);
    if (cellContext == nullptr || cellContext->figures.empty()) {
        currentShadingFunction(color, shadingNormal, lights.vectors, lights.directions,
                               lights.colors, rayDirection, sample, ambientLight);
        return;
    }
    const std::vector<QxModelFigure*>& figures = cellContext->figures;
    if (!isMixed(figures, false)) {
        shadeWithMaterials(cellHead(*figures.front()), figures.front()->getMaterial(), color, point,
                           shadingNormal, lights, rayOrigin, rayDirection, sample, ambientLight);
        return;
    }
    double sum[3] = {0, 0, 0};
    double total = 0.0;
    for (std::size_t k = 0; k < figures.size(); ++k) {
        double own[3] = {0, 0, 0};
        shadeWithMaterials(cellHead(*figures[k]), figures[k]->getMaterial(), own, point,
                           shadingNormal, lights, rayOrigin, rayDirection, sample, ambientLight);
        const double w = cellContext->weights[k];
        for (int c = 0; c < 3; ++c) {
            sum[c] += w * own[c];
        }
        total += w;
    }
    // Replaces the colour passed in; a zero weight sum gives black instead of a division by zero.
    for (int c = 0; c < 3; ++c) {
        color[c] = total != 0.0 ? sum[c] / total : 0.0;
    }
}

// lists is declared before the two references in the class, so it is initialised first and they
// can bind to its vectors. That declaration order must stay.
QxMetaCellHitContext::QxMetaCellHitContext(const std::vector<QxModelFigure*>& hitFigures,
                                           const std::vector<double>& hitWeights)
    : lists(hitListsPool().take()), figures(lists->figures), weights(lists->weights) {
    try {
        figures.assign(hitFigures.begin(), hitFigures.end());
        weights.assign(hitWeights.begin(), hitWeights.end());
    } catch (...) {
        // A constructor that throws gets no destructor call, so the lists must be handed back here
        // or they would leak.
        hitListsPool().give(lists);
        throw;
    }
}

QxMetaCellHitContext::~QxMetaCellHitContext() {
    hitListsPool().give(lists);
}

void appendMetaCellPrimitives(const QxMetaSurface& field, std::pmr::memory_resource* arena,
                              std::vector<QxRayPrimitivePtr>& out) {
    std::vector<const QxMetaCell*> cells;
    field.collectCells(cells);
    // One reserve for the whole batch avoids repeated growth. The local vector may go at the end,
    // because the primitives keep the address of the cell itself and not of its entry here.
    out.reserve(out.size() + cells.size());
    for (const QxMetaCell* cell : cells) {
        out.push_back(makeRayPrimitive<QxMetaCellRayPrimitive>(arena, field, *cell));
    }
}
