// One Catmull-Clark step's points and texture coordinates for the cache's
// first level made straight from the control mesh. Every sum is the step's
// (figures/sdiv/QxSDivStep.cpp) with its operands in its order: the face
// points over the corners in cycle order, the vertices' face sums in face
// and corner order, their midpoint sums and sharp neighbours in the order
// of the edges that make the edge points.
#include "subdivision/QxSDivSplitPlan.h"

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <new>

namespace {

// Per old vertex: the sums of the smooth rule and the sharp neighbours of
// the boundary and crease rule (vertex numbers).
struct StepVertexSums {
    Qx3DPoint faceSum;
    Qx3DPoint midpointSum;
    std::int32_t faceCount = 0;
    std::int32_t edgeCount = 0;
    std::int32_t sharpCount = 0;
    std::int32_t sharpNeighbour[2] = {-1, -1};
};

std::int64_t stepLoop(std::size_t count) {
    return static_cast<std::int64_t>(count);
}

} // namespace

void placeStepPoints(QxSDivSplitPlan& plan) {
    const std::size_t edgeCount = plan.edgeCount();
    const std::size_t oldVertexCount = plan.oldVertices.size();
    const std::size_t faceCount = plan.faceCount();
    const auto positionOf = [&plan](std::int32_t v) -> const Qx3DPoint& {
        return QxPolygonMesh::positionOf(plan.oldVertices[static_cast<std::size_t>(v)]);
    };
    // Each edge's face (or -1) and end vertex: the next corner's in its
    // cycle, else its next edge's origin.
    std::vector<std::int32_t> faceOf(edgeCount, -1);
    std::vector<std::int32_t> endOf(edgeCount, -1);
    Qx3DPoint* const facePoints = plan.newPositions + plan.midpointCount;
    const auto faceLoop = stepLoop(faceCount);
    QxParallelFor::each(faceLoop, faceLoop >= QxParallelWork::kCheapItems, [&](std::int64_t at) {
        const auto fi = static_cast<std::size_t>(at);
        const std::size_t first = plan.firstEdgeOf[fi];
        const std::size_t n = plan.firstEdgeOf[fi + 1] - first;
        Qx3DPoint point;
        for (std::size_t j = 0; j < n; ++j) {
            const auto e = static_cast<std::size_t>(plan.faceEdges[first + j]);
            point += positionOf(plan.originOf[e]);
            faceOf[e] = static_cast<std::int32_t>(fi);
            endOf[e] = plan.originOf[static_cast<std::size_t>(
                plan.faceEdges[first + (j + 1 == n ? 0 : j + 1)])];
        }
        point *= 1.0 / static_cast<double>(n);
        ::new (facePoints + fi) Qx3DPoint(point);
    });
    const auto edgeLoop = stepLoop(edgeCount);
    QxParallelFor::each(edgeLoop, edgeLoop >= QxParallelWork::kCheapItems, [&](std::int64_t at) {
        const auto i = static_cast<std::size_t>(at);
        if (faceOf[i] < 0)
            endOf[i] = plan.vertexNumbers.find(plan.oldEdges[i]->next->origin);
    });
    const auto isSharp = [&plan](std::size_t i) {
        return plan.twinOf[i] < 0 || QxSDivMesh::sdivEdge(plan.oldEdges[i])->crease;
    };

    // The sums, serially in the step's order.
    std::vector<StepVertexSums> sums(oldVertexCount);
    for (std::size_t fi = 0; fi < faceCount; ++fi) {
        const Qx3DPoint& point = facePoints[fi];
        for (std::size_t c = plan.firstEdgeOf[fi]; c < plan.firstEdgeOf[fi + 1]; ++c) {
            StepVertexSums& v = sums[static_cast<std::size_t>(
                plan.originOf[static_cast<std::size_t>(plan.faceEdges[c])])];
            v.faceSum += point;
            ++v.faceCount;
        }
    }
    const auto addSharpNeighbour = [](StepVertexSums& w, std::int32_t other) {
        if (w.sharpCount < 2)
            w.sharpNeighbour[w.sharpCount] = other;
        ++w.sharpCount;
    };
    for (const std::int32_t maker : plan.madeBy) {
        const auto i = static_cast<std::size_t>(maker);
        const std::int32_t from = plan.originOf[i];
        const std::int32_t to = endOf[i];
        StepVertexSums& wa = sums[static_cast<std::size_t>(from)];
        StepVertexSums& wb = sums[static_cast<std::size_t>(to)];
        ++wa.edgeCount;
        ++wb.edgeCount;
        const Qx3DPoint midpoint = (positionOf(from) + positionOf(to)) * 0.5;
        wa.midpointSum += midpoint;
        wb.midpointSum += midpoint;
        if (isSharp(i)) {
            addSharpNeighbour(wa, to);
            addSharpNeighbour(wb, from);
        }
    }

    // Edge points in the midpoints' places, each from its maker.
    const auto midpointLoop = stepLoop(plan.madeBy.size());
    QxParallelFor::each(
        midpointLoop, midpointLoop >= QxParallelWork::kCheapItems, [&](std::int64_t m) {
            const auto i = static_cast<std::size_t>(plan.madeBy[static_cast<std::size_t>(m)]);
            const Qx3DPoint& pa = positionOf(plan.originOf[i]);
            const Qx3DPoint& pb = positionOf(endOf[i]);
            Qx3DPoint point;
            if (isSharp(i)) {
                point = (pa + pb) * 0.5;
            } else {
                const std::int32_t f1 = faceOf[i];
                const std::int32_t f2 = faceOf[static_cast<std::size_t>(plan.twinOf[i])];
                const Qx3DPoint none;
                point = (pa + pb + (f1 >= 0 ? facePoints[static_cast<std::size_t>(f1)] : none) +
                         (f2 >= 0 ? facePoints[static_cast<std::size_t>(f2)] : none)) *
                        0.25;
            }
            ::new (plan.newPositions + m) Qx3DPoint(point);
        });

    // The old vertices' moved positions.
    plan.movedPointBytes =
        std::make_unique_for_overwrite<std::byte[]>(oldVertexCount * sizeof(Qx3DPoint));
    plan.movedPositions = reinterpret_cast<Qx3DPoint*>(plan.movedPointBytes.get());
    const auto vertexLoop = stepLoop(oldVertexCount);
    QxParallelFor::each(vertexLoop, vertexLoop >= QxParallelWork::kCheapItems, [&](std::int64_t at) {
        const auto i = static_cast<std::size_t>(at);
        const StepVertexSums& w = sums[i];
        const Qx3DPoint& p = QxPolygonMesh::positionOf(plan.oldVertices[i]);
        Qx3DPoint moved;
        if (QxSDivMesh::sdivVertex(plan.oldVertices[i])->cusp || w.sharpCount > 2 ||
            w.faceCount == 0 || w.edgeCount == 0) {
            moved = p;
        } else if (w.sharpCount == 2) {
            moved = (positionOf(w.sharpNeighbour[0]) + positionOf(w.sharpNeighbour[1]) + p * 6.0) *
                    0.125;
        } else {
            const double n = w.faceCount;
            const Qx3DPoint q = w.faceSum * (1.0 / n);
            const Qx3DPoint r = w.midpointSum * (1.0 / w.edgeCount);
            moved = (q + r * 2.0 + p * std::max(n - 3.0, 0.0)) * (1.0 / std::max(n, 3.0));
        }
        ::new (plan.movedPositions + i) Qx3DPoint(moved);
    });
}

std::unique_ptr<QxTexCoords> stepQuadTexCoords(const QxTexCoords& t, std::size_t j,
                                               std::size_t n) {
    const float* u = t.getU();
    const float* v = t.getV();
    // The centre: the sum scaled by 1 / n, as the step forms it.
    const float scale = 1.0f / static_cast<float>(n);
    float centreU = 0.0f;
    float centreV = 0.0f;
    for (std::size_t c = 0; c < n; ++c) {
        centreU += u[c];
        centreV += v[c];
    }
    centreU *= scale;
    centreV *= scale;
    const std::size_t after = j + 1 == n ? 0 : j + 1;
    const std::size_t before = j == 0 ? n - 1 : j - 1;
    auto q = std::make_unique<QxTexCoords>(4);
    q->identifier = t.identifier;
    float* qu = q->getU();
    float* qv = q->getV();
    qu[0] = u[j];
    qv[0] = v[j];
    qu[1] = (u[j] + u[after]) * 0.5f;
    qv[1] = (v[j] + v[after]) * 0.5f;
    qu[2] = centreU;
    qv[2] = centreV;
    qu[3] = (u[before] + u[j]) * 0.5f;
    qv[3] = (v[before] + v[j]) * 0.5f;
    return q;
}
