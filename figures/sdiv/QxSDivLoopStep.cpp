// One Loop step of a subdivision mesh, limited by a face selection: the
// selection's border and the mesh's boundary become creases, every face is
// cut into corner triangles around a centre face through its edge points.
#include "figures/sdiv/QxSDivMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct LoopFace {
    QxSDivFace* face = nullptr;
    std::vector<QxMeshEdge*> edges; // the cycle from the face's edge
    Qx3DPoint centroid;
    bool selected = false;
};

struct LoopEdge {
    std::int32_t slot = 0; // edge vertex number, shared by both twins
    bool owner = false;
    QxMeshEdge* first = nullptr;
    QxMeshEdge* second = nullptr;
};

// The Loop position of v from its ring; sharp rules count boundary
// half-edges and outgoing crease half-edges. Cusps are not consulted.
Qx3DPoint loopVertexPoint(QxMeshVertex* v, std::vector<QxMeshEdge*>& ring) {
    const Qx3DPoint& p = QxPolygonMesh::positionOf(v);
    collectVertexRing(ring, v);
    if (ring.empty()) {
        return p;
    }
    int sharp = 0;
    const QxMeshVertex* sharpEnds[2] = {nullptr, nullptr};
    Qx3DPoint farSum;
    for (const QxMeshEdge* e : ring) {
        const bool outgoing = e->origin == v;
        const QxMeshVertex* far = outgoing ? e->next->origin : e->origin;
        farSum += QxPolygonMesh::positionOf(far);
        int count = e->twin ? 0 : 1;
        if (outgoing && QxSDivMesh::sdivEdge(e)->crease) {
            ++count;
        }
        for (int c = 0; c < count; ++c) {
            if (sharp < 2) {
                sharpEnds[sharp] = far;
            }
            ++sharp;
        }
    }
    if (sharp > 2) {
        return p;
    }
    if (sharp == 2) {
        return (p * 6.0 + QxPolygonMesh::positionOf(sharpEnds[0]) +
                QxPolygonMesh::positionOf(sharpEnds[1])) *
               0.125;
    }
    const double r = static_cast<double>(ring.size());
    const double n = r * 0.5;
    double beta = 0.1875;
    if (ring.size() != 6) {
        const double c = 0.375 + 0.25 * std::cos(2.0 * std::numbers::pi / n);
        beta = (0.625 - c * c) / n;
    }
    return p * (1.0 - n * beta) + farSum * (0.5 * beta);
}

float loopUAt(const QxTexCoords& t, std::size_t i) {
    return i < static_cast<std::size_t>(t.getLength()) ? t.getU()[i] : 0.0f;
}

float loopVAt(const QxTexCoords& t, std::size_t i) {
    return i < static_cast<std::size_t>(t.getLength()) ? t.getV()[i] : 0.0f;
}

// Texture coordinates of the new faces of one old face: corner triangle k
// takes corner k and the side midpoints k and k - 1; the centre face takes
// every side midpoint.
void setLoopTexCoords(const QxSDivFace& old, std::size_t n, std::int32_t kinds,
                      const std::vector<QxSDivFace*>& children) {
    if (!old.texCoords) {
        return;
    }
    for (QxSDivFace* child : children) {
        child->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds);
    }
    std::vector<float> mu(n);
    std::vector<float> mv(n);
    for (std::int32_t kind = 0; kind < kinds; ++kind) {
        const QxTexCoords* t = old.texCoords[kind].get();
        if (!t) {
            continue;
        }
        for (std::size_t c = 0; c < n; ++c) {
            const std::size_t d = c + 1 == n ? 0 : c + 1;
            mu[c] = (loopUAt(*t, c) + loopUAt(*t, d)) * 0.5f;
            mv[c] = (loopVAt(*t, c) + loopVAt(*t, d)) * 0.5f;
        }
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t before = k == 0 ? n - 1 : k - 1;
            auto corner = std::make_unique<QxTexCoords>(3);
            corner->identifier = t->identifier;
            const float us[3] = {loopUAt(*t, k), mu[k], mu[before]};
            const float vs[3] = {loopVAt(*t, k), mv[k], mv[before]};
            std::copy(us, us + 3, corner->getU());
            std::copy(vs, vs + 3, corner->getV());
            children[k]->texCoords[kind] = std::move(corner);
        }
        auto centre = std::make_unique<QxTexCoords>(static_cast<std::int64_t>(n));
        centre->identifier = t->identifier;
        std::copy(mu.begin(), mu.end(), centre->getU());
        std::copy(mv.begin(), mv.end(), centre->getV());
        children[n]->texCoords[kind] = std::move(centre);
    }
}

} // namespace

void QxSDivMesh::loopSubdivideSelection(std::vector<bool>& selection) {
    const std::int32_t kinds = std::max<std::int32_t>(textureKindCount, 0);
    std::vector<LoopFace> faces;
    faces.reserve(static_cast<std::size_t>(faceCount));
    for (QxMeshFace* f = firstFace; f; f = f->next) {
        LoopFace& lf = faces.emplace_back();
        lf.face = sdivFace(f);
        if (f->edge) {
            collectFaceEdges(f, lf.edges);
        }
        for (const QxMeshEdge* e : lf.edges) {
            lf.centroid += positionOf(e->origin);
        }
        if (!lf.edges.empty()) {
            lf.centroid *= 1.0 / static_cast<double>(lf.edges.size());
        }
        const std::size_t i = faces.size() - 1;
        lf.selected = i < selection.size() && selection[i];
        f->scratch.reset();
    }
    selection.clear();
    // Faces are found from their half-edges through the edge numbers.
    std::vector<QxMeshEdge*> edges;
    edges.reserve(static_cast<std::size_t>(edgeCount));
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        e->mark = static_cast<std::int32_t>(edges.size());
        edges.push_back(e);
    }
    std::vector<std::int32_t> faceOfEdge(edges.size(), -1);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        for (const QxMeshEdge* e : faces[i].edges) {
            faceOfEdge[static_cast<std::size_t>(e->mark)] = static_cast<std::int32_t>(i);
        }
    }
    const auto faceData = [&](const QxMeshEdge* e) -> const LoopFace* {
        const std::int32_t i = faceOfEdge[static_cast<std::size_t>(e->mark)];
        return i < 0 ? nullptr : &faces[static_cast<std::size_t>(i)];
    };
    const auto isSelected = [&](const QxMeshEdge* e) {
        const LoopFace* f = faceData(e);
        return f && f->selected;
    };
    for (QxMeshEdge* e : edges) {
        if (!e->twin || isSelected(e) != isSelected(e->twin)) {
            sdivEdge(e)->crease = true;
        }
    }

    // Edge points, one per twin pair, made by the half-edge met first.
    std::vector<LoopEdge> work(edges.size());
    std::vector<QxMeshVertex*> edgeVertices;
    for (std::size_t j = 0; j < edges.size(); ++j) {
        QxMeshEdge* e = edges[j];
        QxMeshEdge* twin = e->twin;
        if (twin && twin->mark < static_cast<std::int32_t>(j)) {
            continue;
        }
        const Qx3DPoint& a = positionOf(e->origin);
        const Qx3DPoint& b = positionOf(e->next->origin);
        Qx3DPoint point = (a + b) * 0.5;
        const LoopFace* f1 = faceData(e);
        const LoopFace* f2 = twin ? faceData(twin) : nullptr;
        if (twin && !sdivEdge(e)->crease && f1 && f2) {
            point = (a + b + (f1->centroid + f2->centroid) * 3.0) * 0.125;
        }
        QxMeshVertex* middle = newVertex();
        positionOf(middle) = point;
        work[j].slot = static_cast<std::int32_t>(edgeVertices.size());
        work[j].owner = true;
        if (twin) {
            work[static_cast<std::size_t>(twin->mark)].slot = work[j].slot;
        }
        edgeVertices.push_back(middle);
    }

    std::vector<Qx3DPoint> moved;
    moved.reserve(static_cast<std::size_t>(vertexCount));
    std::vector<QxMeshEdge*> ring;
    for (QxMeshVertex* v = firstVertex; v; v = v->next) {
        moved.push_back(loopVertexPoint(v, ring));
    }

    // Halves of every half-edge, their twins, the moved old vertices.
    std::vector<QxMeshEdge*> newEdges;
    newEdges.reserve(4 * edges.size() + 2 * edges.size());
    for (std::size_t j = 0; j < edges.size(); ++j) {
        const QxMeshEdge* e = edges[j];
        LoopEdge& w = work[j];
        QxMeshVertex* middle = edgeVertices[static_cast<std::size_t>(w.slot)];
        w.first = newEdge();
        w.second = newEdge();
        w.first->origin = e->origin;
        w.second->origin = middle;
        sdivEdge(w.first)->crease = sdivEdge(e)->crease;
        sdivEdge(w.second)->crease = sdivEdge(e)->crease;
        if (w.owner) {
            middle->edge = w.second;
        }
        newEdges.push_back(w.first);
        newEdges.push_back(w.second);
    }
    for (std::size_t j = 0; j < edges.size(); ++j) {
        if (const QxMeshEdge* twin = edges[j]->twin) {
            const LoopEdge& t = work[static_cast<std::size_t>(twin->mark)];
            work[j].first->twin = t.second;
            work[j].second->twin = t.first;
        }
    }
    std::size_t vi = 0;
    for (QxMeshVertex* v = firstVertex; v; v = v->next, ++vi) {
        positionOf(v) = moved[vi];
        if (v->edge) {
            v->edge = work[static_cast<std::size_t>(v->edge->mark)].first;
        }
    }

    // Per old face: its corner triangles in corner order, then the centre face.
    std::vector<QxMeshFace*> newFaces;
    std::vector<QxSDivFace*> children;
    for (const LoopFace& lf : faces) {
        const std::size_t n = lf.edges.size();
        if (n == 0) {
            continue;
        }
        const auto half = [&](std::size_t k) -> const LoopEdge& {
            return work[static_cast<std::size_t>(lf.edges[k]->mark)];
        };
        const auto edgeVertex = [&](std::size_t k) {
            return edgeVertices[static_cast<std::size_t>(half(k).slot)];
        };
        // inner[k] runs from edge vertex k to edge vertex k - 1 in corner
        // triangle k; centre[k] is its twin in the centre face.
        std::vector<QxMeshEdge*> inner(n);
        std::vector<QxMeshEdge*> centre(n);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t before = k == 0 ? n - 1 : k - 1;
            inner[k] = newEdge();
            centre[k] = newEdge();
            inner[k]->origin = edgeVertex(k);
            centre[k]->origin = edgeVertex(before);
            inner[k]->twin = centre[k];
            centre[k]->twin = inner[k];
            newEdges.push_back(inner[k]);
            newEdges.push_back(centre[k]);
        }
        children.clear();
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t before = k == 0 ? n - 1 : k - 1;
            QxMeshEdge* cycle[3] = {half(k).first, inner[k], half(before).second};
            QxSDivFace* triangle = sdivFace(newFace());
            for (int c = 0; c < 3; ++c) {
                cycle[c]->next = cycle[(c + 1) % 3];
                cycle[c]->prev = cycle[(c + 2) % 3];
                cycle[c]->face = triangle;
            }
            triangle->edge = cycle[0];
            triangle->cornerCount = 3;
            children.push_back(triangle);
        }
        QxSDivFace* middle = sdivFace(newFace());
        for (std::size_t k = 0; k < n; ++k) {
            // Corner k of the centre face is edge vertex k.
            QxMeshEdge* e = centre[(k + 1) % n];
            e->next = centre[(k + 2) % n];
            e->prev = centre[k];
            e->face = middle;
        }
        middle->edge = centre[n > 1 ? 1 : 0];
        middle->cornerCount = static_cast<std::int32_t>(n);
        children.push_back(middle);
        for (QxSDivFace* child : children) {
            child->material = lf.face->material;
            child->texture = lf.face->texture;
            newFaces.push_back(child);
            selection.push_back(lf.selected);
        }
        setLoopTexCoords(*lf.face, n, kinds, children);
    }

    for (QxMeshVertex* v : edgeVertices) {
        appendVertex(v);
    }
    for (QxMeshEdge* e : edges) {
        delete e;
    }
    firstEdge = lastEdge = nullptr;
    edgeCount = 0;
    for (QxMeshEdge* e : newEdges) {
        appendEdge(e);
    }
    for (const LoopFace& lf : faces) {
        delete lf.face;
    }
    firstFace = lastFace = nullptr;
    faceCount = 0;
    for (QxMeshFace* f : newFaces) {
        appendFace(f);
    }
}
