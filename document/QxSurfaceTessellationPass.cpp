#include "document/QxSurfaceTessellationPass.h"

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// The grid samples of a figure's untrimmed tessellation (every span,
// (divisions + 1)^2 samples each).
long gridSamples(const QxNurbsSurfaceFigure& figure) {
    const QxNurbsSurface* s = figure.getSurface();
    if (s == nullptr)
        return 0;
    const auto spans = [&](int direction) {
        const long n = static_cast<long>(s->getKnotVector(direction).size()) -
                       2L * s->getDegree(direction) - 1;
        return std::max(n, 0L);
    };
    const long side = std::max(figure.drawPrecision, 1) + 1L;
    return spans(1) * spans(2) * side * side;
}

bool stopped(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

} // namespace

void tessellateSurfaceFigures(std::span<QxNurbsSurfaceFigure* const> figures,
                              const std::atomic<bool>* stop) {
    std::vector<QxNurbsSurfaceFigure*> shared;
    long sharedSamples = 0;
    for (QxNurbsSurfaceFigure* figure : figures) {
        if (stopped(stop))
            return;
        const long samples = gridSamples(*figure);
        if (samples >= QxParallelWork::kGridSamples) {
            figure->tessellate();
        } else {
            shared.push_back(figure);
            sharedSamples += samples;
        }
    }
    const auto count = static_cast<long>(shared.size());
    // The shared figures' new arrays, vertices and normals of each in turn,
    // from one block (none when they are too small for one).
    std::vector<std::size_t> values;
    values.reserve(2 * shared.size());
    for (const QxNurbsSurfaceFigure* figure : shared) {
        values.push_back(figure->untrimmedMeshValues());
        values.push_back(values.back());
    }
    std::vector<QxMeshArray> arrays = makeSharedMeshArrays(values);
    // An exception may not leave a thread of the team: the first one thrown
    // is kept and thrown again on this thread once the loop is done.
    std::exception_ptr failure;
    std::mutex failureLock;
    const bool worthTeam = count > 1 && sharedSamples >= QxParallelWork::kGridSamples;
    QxParallelFor::each(count, worthTeam, [&](long i) {
        if (stopped(stop))
            return;
        const auto at = static_cast<std::size_t>(i);
        try {
            if (arrays.empty())
                shared[at]->tessellate();
            else
                shared[at]->tessellate(std::move(arrays[2 * at]), std::move(arrays[2 * at + 1]),
                                       values[2 * at]);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}
