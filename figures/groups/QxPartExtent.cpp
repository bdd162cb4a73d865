/*
 * Measures parts with their nested part figures expanded, without visiting every expanded copy.
 * Both the count and the box come from one iterative depth-first walk that finishes nested parts
 * first and stores each result by part address, so a part placed many times is computed once per
 * store. The store is the thread's shared one while a QxPartExtentScope is open, otherwise a local
 * one dropped when the call returns. Changing a part inside an open scope leaves stale results
 * behind.
 */
#include "figures/groups/QxPartExtent.h"

#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

// A missing key means the part is not measured yet; the walk relies on this to tell finished parts
// from those still in progress.
struct PartMeasures {
    std::unordered_map<const QxPart*, std::uint64_t> counts;
    std::unordered_map<const QxPart*, std::array<double, 6>> boxes;
};

// Counts nested scopes on this thread; only the change from 0 to 1 creates the store and only the
// change back to 0 frees it.
thread_local int openExtentScopes = 0;
thread_local PartMeasures* extentMeasures = nullptr;

std::uint64_t addSaturating(std::uint64_t a, std::uint64_t b) {
    // Comparing against the maximum minus b avoids the wrap that testing a + b would suffer.
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

const QxPartFigure* asMeasuredPartFigure(const QxModelFigure* f) {
    if (f == nullptr || f->getType() != kFigurePart)
        return nullptr;
    return static_cast<const QxPartFigure*>(f);
}

const QxPart* measuredNestedPart(const QxModelFigure* f) {
    const QxPartFigure* pf = asMeasuredPartFigure(f);
    return pf ? pf->getPart() : nullptr;
}

void setEmptyExtent(std::array<double, 6>& b) {
    for (int k = 0; k < 3; ++k) {
        b[k] = -emptyBoxValue;
        b[k + 3] = emptyBoxValue;
    }
}

void growExtent(std::array<double, 6>& box, const double b[6]) {
    for (int k = 0; k < 3; ++k) {
        box[k] = std::max(box[k], b[k]);
        box[k + 3] = std::min(box[k + 3], b[k + 3]);
    }
}

bool isEmptyExtent(const std::array<double, 6>& b) {
    // One inverted axis is enough to be empty. A flat box, with maximum equal to minimum, still
    // counts as filled.
    return b[0] < b[3] || b[1] < b[4] || b[2] < b[5];
}

// Grows box over the eight corners of a (non-empty) box under m.
void growOverExtentCorners(std::array<double, 6>& box, const std::array<double, 6>& b,
                     const Qx3DTMatrix& m) {
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose maximum or minimum per axis: i = 5 (binary 101) takes maximum x,
        // minimum y, maximum z.
        const double p[4] = {(i & 1) ? b[0] : b[3], (i & 2) ? b[1] : b[4], (i & 4) ? b[2] : b[5],
                             1.0};
        const std::array<double, 4> r = transformHomogeneousPoint(m, p);
        const double c[6] = {r[0], r[1], r[2], r[0], r[1], r[2]};
        growExtent(box, c);
    }
}

// Measures every part reachable from root, deepest first, without recursion
// (a chain of parts may be far deeper than the stack). `measured` tells
// whether a part has its value; `finish` computes a part's value once all of
// its nested parts that are not on the walk's path have theirs.
template <class Measured, class Finish>
void measureReachable(const QxPart& root, Measured measured, Finish finish) {
    struct Step {
        const QxPart* part;
        std::size_t next;
    };
    std::vector<Step> path{{&root, 0}};
    std::vector<const QxPart*> onPath{&root};
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next < step.part->figures.size()) {
            // Advance next before the push below: growing path may move its elements and leave
            // step dangling.
            const QxPart* nested = measuredNestedPart(step.part->figures[step.next++]);
            // The onPath test breaks cycles; without it a part containing itself would be pushed
            // forever.
            if (nested != nullptr && !measured(nested) &&
                std::find(onPath.begin(), onPath.end(), nested) == onPath.end()) {
                path.push_back({nested, 0});
                onPath.push_back(nested);
            }
            continue;
        }
        finish(step.part);
        path.pop_back();
        onPath.pop_back();
    }
}

PartMeasures& currentPartMeasures(PartMeasures& local) {
    return extentMeasures != nullptr ? *extentMeasures : local;
}

} // namespace

QxPartExtentScope::QxPartExtentScope() {
    if (openExtentScopes++ == 0)
        extentMeasures = new PartMeasures;
}

QxPartExtentScope::~QxPartExtentScope() {
    if (--openExtentScopes == 0) {
        delete extentMeasures;
        extentMeasures = nullptr;
    }
}

// Example: a part with 2 plain figures and 2 part figures of a 3-figure part counts 4 for its own
// entries plus 3 + 3 for the nested ones, giving 10.
std::uint64_t expandedFigureCount(const QxPart& part) {
    PartMeasures local;
    PartMeasures& m = currentPartMeasures(local);
    if (const auto it = m.counts.find(&part); it != m.counts.end())
        return it->second;
    measureReachable(
        part, [&](const QxPart* p) { return m.counts.count(p) != 0; },
        [&](const QxPart* p) {
            std::uint64_t total = 0;
            for (const QxModelFigure* f : p->figures) {
                if (f == nullptr)
                    continue;
                total = addSaturating(total, 1);
                if (const QxPart* nested = measuredNestedPart(f)) {
                    // A part still on the path (a cycle) adds nothing.
                    if (const auto it = m.counts.find(nested); it != m.counts.end())
                        total = addSaturating(total, it->second);
                }
            }
            m.counts[p] = total;
        });
    return m.counts[&part];
}

void partOwnBox(const QxPart& part, double box[6]) {
    PartMeasures local;
    PartMeasures& m = currentPartMeasures(local);
    if (m.boxes.count(&part) == 0) {
        measureReachable(
            part, [&](const QxPart* p) { return m.boxes.count(p) != 0; },
            [&](const QxPart* p) {
                std::array<double, 6> own;
                setEmptyExtent(own);
                Qx3DTMatrix identity;
                setIdentityMatrix(identity);
                for (const QxModelFigure* f : p->figures) {
                    if (f == nullptr)
                        continue;
                    const QxPartFigure* pf = asMeasuredPartFigure(f);
                    // A part figure that has no part is measured like a plain figure, through its
                    // own box method.
                    if (pf == nullptr || pf->getPart() == nullptr) {
                        double b[6];
                        std::array<double, 6> e;
                        // Seeded with the empty box, so a figure that leaves the values untouched
                        // does not grow the result.
                        setEmptyExtent(e);
                        std::copy(e.begin(), e.end(), b);
                        f->getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], identity);
                        growExtent(own, b);
                        continue;
                    }
                    const auto it = m.boxes.find(pf->getPart());
                    // A nested part still on the path has no box yet and is skipped. The reference
                    // needs no null check here, because getPart gives null without one.
                    if (it != m.boxes.end() && !isEmptyExtent(it->second))
                        growOverExtentCorners(own, it->second, pf->getReference()->getPlacementMatrix());
                }
                m.boxes[p] = own;
            });
    }
    const std::array<double, 6>& b = m.boxes[&part];
    std::copy(b.begin(), b.end(), box);
}

void growOverPlacedBox(double box[6], const QxPart& part, const Qx3DTMatrix& m) {
    double own[6];
    partOwnBox(part, own);
    std::array<double, 6> placed;
    std::copy(box, box + 6, placed.begin());
    const std::array<double, 6> o{own[0], own[1], own[2], own[3], own[4], own[5]};
    // The corners of an empty box are the huge start values; growing over them would blow the
    // result up instead of leaving it unchanged.
    if (!isEmptyExtent(o))
        growOverExtentCorners(placed, o, m);
    std::copy(placed.begin(), placed.end(), box);
}
