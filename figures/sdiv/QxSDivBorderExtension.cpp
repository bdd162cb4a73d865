// Extending rim edges of a control mesh by rows of quads.
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace {

// The unit perpendicular of a rim edge in its face's plane, pointing away
// from the face; zero for a degenerate corner.
Qx3DPoint outwardPerpendicular(const QxMeshEdge* e) {
    const Qx3DPoint& start = QxPolygonMesh::positionOf(e->origin);
    const Qx3DPoint r = QxPolygonMesh::positionOf(e->next->origin) - start;
    const Qx3DPoint a = start - QxPolygonMesh::positionOf(e->prev->origin);
    return Qx3DPoint::cross(r, Qx3DPoint::cross(a, r)).normalized();
}

// Where the rim is dragged out at v: the perpendiculars of both rim edges of
// its ring, summed and made length 2; (0, 0, 1) when they cancel out.
Qx3DVector borderDirection(QxMeshVertex* v) {
    std::vector<QxMeshEdge*> ring;
    collectVertexRing(ring, v);
    Qx3DPoint sum;
    if (!ring.empty() && !ring.front()->twin) {
        sum += outwardPerpendicular(ring.front()); // outgoing rim edge
        if (ring.size() > 1 && !ring.back()->twin) {
            sum += outwardPerpendicular(ring.back()); // incoming rim edge
        }
    }
    if (std::fabs(sum.x) < 1e-7 && std::fabs(sum.y) < 1e-7 && std::fabs(sum.z) < 1e-7) {
        return {0, 0, 1};
    }
    sum.setLength(2.0);
    return {sum.x, sum.y, sum.z};
}

// The rim edge that ends where `e` starts, found by turning about that
// vertex inside the mesh; null when the walk does not close.
QxMeshEdge* previousRimEdge(QxMeshEdge* e, std::int32_t limit) {
    QxMeshEdge* r = e->prev;
    for (std::int32_t k = 0; r && r->twin && k < limit; ++k) {
        r = r->twin->prev;
    }
    return (r && !r->twin) ? r : nullptr;
}

} // namespace

void QxSDivSurfaceMesh::extendBorderEdges(const std::vector<std::int32_t>& rimEdgePositions,
                                          unsigned n, BorderExtensionResult& result) {
    if (n == 0) {
        return;
    }
    std::vector<QxMeshEdge*> byPosition;
    byPosition.reserve(static_cast<std::size_t>(edgeCount));
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        byPosition.push_back(e);
    }
    std::vector<QxMeshEdge*> rims;
    std::unordered_set<const QxMeshEdge*> listed;
    for (std::int32_t p : rimEdgePositions) {
        if (p < 0 || static_cast<std::size_t>(p) >= byPosition.size()) {
            continue;
        }
        QxMeshEdge* e = byPosition[static_cast<std::size_t>(p)];
        if (!e->twin && listed.insert(e).second) {
            rims.push_back(e);
        }
    }
    if (rims.empty()) {
        return;
    }

    // Per rim vertex V: V_0 = V and its n new copies.
    std::unordered_map<const QxMeshVertex*, std::vector<QxMeshVertex*>> columns;
    std::unordered_map<const QxMeshVertex*, std::int32_t> numbers;
    std::vector<const QxMeshVertex*> rimVertices;
    for (QxMeshEdge* e : rims) {
        for (QxMeshVertex* v : {e->origin, e->next->origin}) {
            if (columns.count(v)) {
                continue;
            }
            const Qx3DVector direction = borderDirection(v);
            std::vector<QxMeshVertex*>& column = columns[v];
            column.push_back(v);
            for (unsigned i = 1; i <= n; ++i) {
                QxMeshVertex* c = newVertex();
                copyVertexAttributes(v, c);
                numbers.emplace(c, vertexCount);
                result.newVertexIndices.push_back(vertexCount);
                result.parameters.push_back(static_cast<double>(i) / n);
                result.directions.push_back(direction);
                appendVertex(c);
                column.push_back(c);
            }
            rimVertices.push_back(v);
        }
    }

    // Side edges: per rim edge A->B a column rising at A (A_(i-1) -> A_i)
    // and one falling at B (B_i -> B_(i-1)). Columns of two listed rim edges
    // that meet at a vertex are twins.
    const auto makeEdge = [this](QxMeshVertex* origin, bool crease) {
        QxMeshEdge* e = newEdge();
        e->origin = origin;
        sdivEdge(e)->crease = crease;
        if (!origin->edge) {
            origin->edge = e;
        }
        appendEdge(e);
        return e;
    };
    std::unordered_map<const QxMeshEdge*, std::vector<QxMeshEdge*>> rising;
    std::unordered_map<const QxMeshEdge*, std::vector<QxMeshEdge*>> falling;
    for (const QxMeshVertex* v : rimVertices) {
        const std::vector<QxMeshVertex*>& column = columns.at(v);
        const bool crease = sdivVertex(v)->cusp;
        for (QxMeshEdge* e : rims) {
            if (e->origin == v) {
                std::vector<QxMeshEdge*>& side = rising[e];
                for (unsigned i = 1; i <= n; ++i) {
                    side.push_back(makeEdge(column[i - 1], crease));
                }
            }
            if (e->next->origin == v) {
                std::vector<QxMeshEdge*>& side = falling[e];
                for (unsigned i = 1; i <= n; ++i) {
                    side.push_back(makeEdge(column[i], crease));
                }
            }
        }
    }
    for (QxMeshEdge* e : rims) {
        QxMeshEdge* before = previousRimEdge(e, edgeCount);
        if (before && listed.count(before)) {
            std::vector<QxMeshEdge*>& up = rising.at(e);
            std::vector<QxMeshEdge*>& down = falling.at(before);
            for (unsigned i = 0; i < n; ++i) {
                up[i]->twin = down[i];
                down[i]->twin = up[i];
            }
        }
    }

    // The quads, row by row outwards from each rim edge.
    const auto kinds = static_cast<std::size_t>(textureKindCount > 0 ? textureKindCount : 0);
    for (QxMeshEdge* e : rims) {
        const std::vector<QxMeshVertex*>& a = columns.at(e->origin);
        const std::vector<QxMeshVertex*>& b = columns.at(e->next->origin);
        QxMeshEdge* below = e;
        std::int32_t countAfterLastRow = 0;
        for (unsigned i = 1; i <= n; ++i) {
            auto* quad = sdivFace(newFace());
            quad->cornerCount = 4;
            quad->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds);
            QxMeshEdge* q0 = makeEdge(b[i - 1], false);
            if (i == n) {
                countAfterLastRow = edgeCount;
            }
            QxMeshEdge* q1 = rising.at(e)[i - 1];
            QxMeshEdge* q2 = makeEdge(a[i], false);
            QxMeshEdge* q3 = falling.at(e)[i - 1];
            QxMeshEdge* cycle[4] = {q0, q1, q2, q3};
            for (int k = 0; k < 4; ++k) {
                cycle[k]->face = quad;
                cycle[k]->next = cycle[(k + 1) % 4];
                cycle[k]->prev = cycle[(k + 3) % 4];
            }
            q0->twin = below;
            below->twin = q0;
            quad->edge = q0;
            appendFace(quad);
            below = q2;
        }
        result.edgeCounts.push_back(countAfterLastRow);
        result.startTops.push_back(numbers.at(a[n]));
        result.endTops.push_back(numbers.at(b[n]));
    }
    rebuildArrays();
}
