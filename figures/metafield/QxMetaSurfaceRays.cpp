// Ray queries of the metaball surface: the polygons only say which cells the
// surface crosses; inside each such cell the ray meets the field itself by a
// false-position root search, and the normal is the field's gradient.

#include "figures/metafield/QxMetaElement.h"
#include "figures/metafield/QxMetaFieldEvaluation.h"
#include "figures/metafield/QxMetaSurface.h"
#include "geometry/Qx3DPoint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr double rayTolerance = 0.00005;
constexpr double farParameter = 9999999999.0;
constexpr double surfaceTolerance = 0.00001;
constexpr int falsePositionSteps = 25;
constexpr double gradientStep = 0.0005;
// Elements taking part in non-blending pairs beyond which the exact choice of
// the winning set is replaced by a greedy one (the field keeps these few).
constexpr std::size_t exactChoiceLimit = 20;

bool isOutside(double value) {
    return value < 0.0;
}

// The lists of a thread's crossing searches. The renderer searches every
// candidate cell of a ray on every worker: the lists keep their capacity, so
// a warm thread's search allocates nothing. Nothing in a search traces again,
// so one set per thread serves every search it runs.
struct CrossingScratch {
    std::vector<const QxMetaElement*> candidates; // elements meeting the segment's box
    std::vector<const QxMetaElement*> surface;    // elements forming the surface at a hit
    std::vector<double> weights;
    std::vector<double> values;
    std::vector<char> chosen;
    std::vector<std::size_t> paired;
    std::vector<char> done;
};

CrossingScratch& crossingScratch() {
    thread_local CrossingScratch scratch;
    return scratch;
}

// Which of the elements belong to the best set of mutually blending elements:
// elements that blend with every other always do; of the others the set with
// the largest total among the maximal sets without a non-blending pair wins.
// `chosen` gets an entry per element; `paired` and `done` are scratch.
void chooseBlendSet(const std::vector<double>& values, const QxMetaElement* const* list, int count,
                    std::vector<char>& chosen, std::vector<std::size_t>& paired,
                    std::vector<char>& done) {
    const auto n = static_cast<std::size_t>(count);
    paired.clear();
    chosen.assign(n, 1);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (!list[i]->blendsWith(*list[j])) {
                chosen[i] = 0;
                chosen[j] = 0;
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (chosen[i] == 0) {
            paired.push_back(i);
        }
    }
    const std::size_t m = paired.size();
    if (m > exactChoiceLimit) {
        // Greedy: strongest first, skipping those that cannot blend with one taken.
        done.assign(m, 0);
        for (std::size_t round = 0; round < m; ++round) {
            std::size_t pick = m;
            for (std::size_t a = 0; a < m; ++a) {
                if (done[a] == 0 && (pick == m || values[paired[a]] > values[paired[pick]])) {
                    pick = a;
                }
            }
            done[pick] = 1;
            bool fits = true;
            for (std::size_t b = 0; b < m && fits; ++b) {
                fits = chosen[paired[b]] == 0 || list[paired[pick]]->blendsWith(*list[paired[b]]);
            }
            chosen[paired[pick]] = fits ? 1 : 0;
        }
        return;
    }
    // A set per paired element: m is at most exactChoiceLimit here.
    std::array<std::uint32_t, exactChoiceLimit> conflicts{};
    for (std::size_t a = 0; a < m; ++a) {
        for (std::size_t b = 0; b < m; ++b) {
            if (a != b && !list[paired[a]]->blendsWith(*list[paired[b]])) {
                conflicts[a] |= std::uint32_t{1} << b;
            }
        }
    }
    double best = 0.0;
    std::uint32_t bestSet = 0;
    bool found = false;
    for (std::uint32_t set = 0; set < (std::uint32_t{1} << m); ++set) {
        bool admissible = true;
        bool maximal = true;
        double total = 0.0;
        for (std::size_t a = 0; a < m && admissible; ++a) {
            const bool in = ((set >> a) & 1U) != 0;
            if (in) {
                admissible = (conflicts[a] & set) == 0;
                total += values[paired[a]];
            } else if ((conflicts[a] & set) == 0) {
                maximal = false;
            }
        }
        if (admissible && maximal && (!found || total > best)) {
            found = true;
            best = total;
            bestSet = set;
        }
    }
    for (std::size_t a = 0; a < m; ++a) {
        chosen[paired[a]] = ((bestSet >> a) & 1U) != 0 ? 1 : 0;
    }
}

} // namespace

void QxMetaSurface::collectCells(std::vector<const QxMetaCell*>& cells) const {
    cells.clear();
    for (const QxMetaCell* cell : cellIndex_.listCells()) {
        cells.push_back(cell);
    }
}

bool QxMetaSurface::intersectRay(double& t, std::array<double, 3>& normal, const Qx3DPoint& origin,
                                 const Qx3DPoint& direction) const {
    // Picking runs this for every metaball figure under the cursor: the cells
    // are walked in place and the hit's lists keep their capacity per thread.
    thread_local RayHit hit;
    double best = farParameter;
    bool found = false;
    cellIndex_.forEachCell([&](const QxMetaCell& cell) {
        if (intersectCell(direction, origin, cell, hit) && hit.t >= 0.0 && hit.t < best) {
            best = hit.t;
            t = hit.t;
            normal = hit.normal;
            found = true;
        }
    });
    return found;
}

bool QxMetaSurface::intersectCell(const Qx3DPoint& direction, const Qx3DPoint& origin,
                                  const QxMetaCell& cell, RayHit& hit) const {
    const std::array<double, 3> o{origin.x, origin.y, origin.z};
    const std::array<double, 3> d{direction.x, direction.y, direction.z};
    const std::array<int, 3> index{cell.i, cell.j, cell.k};
    double entry = -farParameter;
    double exit = farParameter;
    for (std::size_t a = 0; a < 3; ++a) {
        const double low = (index[a] - 0.125) * voxel_[a] + origin_[a];
        const double high = low + 1.25 * voxel_[a];
        double near = -farParameter;
        double far = farParameter;
        if (d[a] > rayTolerance) {
            near = (low - o[a]) / d[a];
            far = (high - o[a]) / d[a];
        } else if (d[a] < -rayTolerance) {
            near = (high - o[a]) / d[a];
            far = (low - o[a]) / d[a];
        } else if (o[a] < low - rayTolerance || o[a] > high + rayTolerance) {
            return false;
        }
        entry = std::max(entry, near);
        exit = std::min(exit, far);
        if (exit < entry || exit < -rayTolerance) {
            return false;
        }
    }

    std::array<double, 3> p0{};
    std::array<double, 3> p1{};
    for (std::size_t a = 0; a < 3; ++a) {
        p0[a] = o[a] + entry * d[a];
        p1[a] = o[a] + exit * d[a];
    }
    std::vector<const QxMetaElement*>& elements = crossingScratch().surface;
    if (!findSurfaceOnSegment(p0, p1, entry, exit, hit, elements)) {
        return false;
    }

    // Central differences over the elements forming the surface at the hit.
    const auto n = static_cast<int>(elements.size());
    const auto at = [&](std::size_t axis, double step) {
        std::array<double, 3> q = hit.point;
        q[axis] += step;
        return evaluateScalarField(threshold_, elements.data(), n, static_cast<float>(q[0]),
                                   static_cast<float>(q[1]), static_cast<float>(q[2]));
    };
    std::array<double, 3> g{};
    for (std::size_t a = 0; a < 3; ++a) {
        g[a] = (at(a, gradientStep) - at(a, -gradientStep)) * 10000.0;
    }
    const double length = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
    for (std::size_t a = 0; a < 3; ++a) {
        hit.normal[a] = length > 0.000001 ? -g[a] / length : 0.0;
    }
    hit.figures.clear();
    for (const QxMetaElement* element : elements) {
        hit.figures.push_back(element->owner);
    }
    return true;
}

bool QxMetaSurface::findSurfaceOnSegment(const std::array<double, 3>& entry,
                                         const std::array<double, 3>& exit, double tEntry,
                                         double tExit, RayHit& hit,
                                         std::vector<const QxMetaElement*>& elements) const {
    QxFloatBox box{};
    for (std::size_t a = 0; a < 3; ++a) {
        box[a] = static_cast<float>(std::max(entry[a], exit[a]));
        box[a + 3] = static_cast<float>(std::min(entry[a], exit[a]));
    }
    CrossingScratch& scratch = crossingScratch();
    std::vector<const QxMetaElement*>& list = scratch.candidates;
    list.clear();
    elementIndex_->queryBox(list, box, 2);
    if (list.empty()) {
        return false;
    }
    const auto count = static_cast<int>(list.size());
    const auto pointAt = [&](double s) {
        std::array<float, 3> p{};
        for (std::size_t a = 0; a < 3; ++a) {
            p[a] = static_cast<float>(entry[a] + s * (exit[a] - entry[a]));
        }
        return p;
    };
    const auto fieldAt = [&](const std::array<float, 3>& p) {
        return evaluateScalarField(threshold_, list.data(), count, p[0], p[1], p[2]);
    };

    const double f0 = fieldAt(pointAt(0.0));
    const double f1 = fieldAt(pointAt(1.0));
    double sLow = 0.0;
    double fLow = f0;
    double sHigh = 1.0;
    double fHigh = f1;
    if (isOutside(f0) == isOutside(f1)) {
        const double sum = std::fabs(f0) + std::fabs(f1);
        const double s = sum < rayTolerance ? 0.5 : std::fabs(f0) / sum;
        const double fs = fieldAt(pointAt(s));
        if (isOutside(fs) == isOutside(f0)) {
            return false;
        }
        sHigh = s;
        fHigh = fs;
    }

    std::vector<double>& weights = scratch.weights;
    for (int step = 0; step < falsePositionSteps; ++step) {
        const double denominator = fLow - fHigh;
        if (denominator == 0.0 || !std::isfinite(denominator)) {
            return false;
        }
        const double s = sLow + fLow * (sHigh - sLow) / denominator;
        const std::array<float, 3> p = pointAt(s);
        const double value =
            surfaceElementsAt(p, surfaceTolerance, list.data(), count, elements, weights);
        if (!elements.empty()) {
            const double t = tEntry + s * (tExit - tEntry);
            if (t < rayTolerance) {
                return false;
            }
            hit.t = t;
            hit.point = {p[0], p[1], p[2]};
            hit.weights.assign(weights.begin(), weights.end());
            return true;
        }
        if (isOutside(value) == isOutside(fLow)) {
            sLow = s;
            fLow = value;
        } else {
            sHigh = s;
            fHigh = value;
        }
    }
    return false;
}

double QxMetaSurface::surfaceElementsAt(const std::array<float, 3>& point, double tolerance,
                                        const QxMetaElement* const* list, int count,
                                        std::vector<const QxMetaElement*>& elements,
                                        std::vector<double>& weights) const {
    elements.clear();
    weights.clear();
    if (count <= 0 || list == nullptr) {
        return -threshold_;
    }
    const auto n = static_cast<std::size_t>(count);
    CrossingScratch& scratch = crossingScratch();
    std::vector<double>& values = scratch.values;
    values.resize(n);
    for (std::size_t e = 0; e < n; ++e) {
        values[e] = list[e]->evaluate(point[0], point[1], point[2]);
    }
    if (count == 1) {
        const double value = values[0] - threshold_;
        if (std::fabs(value) <= tolerance) {
            elements.push_back(list[0]);
            weights.push_back(1.0);
        }
        return value;
    }
    // The value is the field's own, so the hit lies on the polygonized level.
    const double value = evaluateScalarField(threshold_, list, count, point[0], point[1], point[2]);
    if (!(std::fabs(value) <= tolerance)) {
        return value;
    }
    std::vector<char>& chosen = scratch.chosen;
    chooseBlendSet(values, list, count, chosen, scratch.paired, scratch.done);
    for (std::size_t e = 0; e < n; ++e) {
        elements.push_back(list[e]);
        weights.push_back(chosen[e] != 0 ? std::fabs(values[e]) : 0.0);
    }
    return value;
}
