// One Doo-Sabin step of a subdivision mesh: every face shrinks to its corner
// points, every edge gets a quad between the faces beside it (a boundary edge
// one towards its two boundary points), every vertex a face closing the gap
// around it. The new topology is linked from index lists.
#include "figures/sdiv/QxSDivMesh.h"

#include <array>

void QxSDivMesh::dooSabinSubdivide() {
    std::vector<QxMeshEdge*> edges;
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        e->mark = static_cast<std::int32_t>(edges.size());
        edges.push_back(e);
    }
    std::vector<QxMeshFace*> kept;
    for (QxMeshFace* f = firstFace; f; f = f->next) {
        kept.push_back(f);
    }

    // Corner points: one per half-edge of a face, at its origin.
    std::vector<Qx3DPoint> positions;
    std::vector<std::int32_t> cornerPoint(edges.size(), -1);
    std::vector<QxMeshEdge*> cycle;
    for (QxMeshFace* f : kept) {
        cycle.clear();
        if (f->edge) {
            collectFaceEdges(f, cycle);
        }
        Qx3DPoint centroid;
        for (const QxMeshEdge* e : cycle) {
            centroid += positionOf(e->origin);
        }
        if (!cycle.empty()) {
            centroid *= 1.0 / static_cast<double>(cycle.size());
        }
        for (const QxMeshEdge* e : cycle) {
            const Qx3DPoint& w = positionOf(e->origin);
            const Qx3DPoint& p = positionOf(e->prev->origin);
            const Qx3DPoint& q = positionOf(e->next->origin);
            cornerPoint[static_cast<std::size_t>(e->mark)] =
                static_cast<std::int32_t>(positions.size());
            positions.push_back((w + ((p + q) * 0.5 + w) + centroid) * 0.25);
        }
    }
    // Boundary points: two per boundary edge a -> b, near b then near a.
    std::vector<std::array<std::int32_t, 2>> boundaryPoint(edges.size(), {-1, -1});
    for (const QxMeshEdge* e : edges) {
        if (e->twin || !e->face) {
            continue;
        }
        const Qx3DPoint& a = positionOf(e->origin);
        const Qx3DPoint& b = positionOf(e->next->origin);
        auto& points = boundaryPoint[static_cast<std::size_t>(e->mark)];
        points[1] = static_cast<std::int32_t>(positions.size());
        positions.push_back((b * 3.0 + a) * 0.25);
        points[0] = static_cast<std::int32_t>(positions.size());
        positions.push_back((a * 3.0 + b) * 0.25);
    }
    const auto corner = [&](const QxMeshEdge* e) {
        return cornerPoint[static_cast<std::size_t>(e->mark)];
    };

    std::vector<std::vector<std::int32_t>> lists;
    // Face faces: the kept records, their corner points in corner order.
    for (QxMeshFace* f : kept) {
        std::vector<std::int32_t>& list = lists.emplace_back();
        cycle.clear();
        if (f->edge) {
            collectFaceEdges(f, cycle);
        }
        for (const QxMeshEdge* e : cycle) {
            list.push_back(corner(e));
        }
    }
    // Edge faces, one per edge in edge-list order.
    for (const QxMeshEdge* e : edges) {
        if (!e->face) {
            continue;
        }
        const QxMeshEdge* twin = e->twin;
        if (twin && twin->mark < e->mark) {
            continue;
        }
        if (twin) {
            if (twin->face) {
                lists.push_back({corner(e->next), corner(e), corner(twin->next), corner(twin)});
            }
        } else {
            const auto& points = boundaryPoint[static_cast<std::size_t>(e->mark)];
            lists.push_back({corner(e->next), corner(e), points[0], points[1]});
        }
    }
    // Vertex faces, in vertex-list order: the vertex's corner points in ring
    // order, then at a boundary the boundary points beside it.
    std::vector<QxMeshEdge*> ring;
    for (QxMeshVertex* v = firstVertex; v; v = v->next) {
        collectVertexRing(ring, v);
        if (ring.empty()) {
            continue;
        }
        std::vector<std::int32_t> list;
        for (const QxMeshEdge* e : ring) {
            if (e->origin == v && e->face) {
                list.push_back(corner(e));
            }
        }
        const QxMeshEdge* out = ring.front();
        const QxMeshEdge* in = ring.back();
        if (!out->twin && out->origin == v && !in->twin && in->origin != v) {
            list.push_back(boundaryPoint[static_cast<std::size_t>(in->mark)][1]);
            list.push_back(boundaryPoint[static_cast<std::size_t>(out->mark)][0]);
        }
        if (list.size() >= 2) {
            lists.push_back(std::move(list));
        }
    }

    // Kept faces keep their record and partial material; every face loses its
    // texture coordinates. A kept face without edges has nothing left.
    firstFace = lastFace = nullptr;
    faceCount = 0;
    std::vector<QxMeshFace*> faces;
    std::vector<std::vector<std::int32_t>> faceLists;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (i < kept.size() && lists[i].empty()) {
            delete kept[i];
            continue;
        }
        faces.push_back(i < kept.size() ? kept[i] : newFace());
        faceLists.push_back(std::move(lists[i]));
    }
    std::vector<std::int32_t> counts(faceLists.size());
    for (std::size_t i = 0; i < faceLists.size(); ++i) {
        counts[i] = static_cast<std::int32_t>(faceLists[i].size());
        QxSDivFace* f = sdivFace(faces[i]);
        f->edge = nullptr;
        f->scratch.reset();
        f->cornerCount = counts[i];
        f->texCoords.reset();
        if (textureKindCount > 0) {
            f->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(textureKindCount);
        }
    }
    std::vector<QxMeshVertex*> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        vertices[i] = newVertex();
        positionOf(vertices[i]) = positions[i];
    }
    // The old vertices and edges go with the clear inside the build. Every
    // list is non-empty and indexes the new positions, so the build links.
    if (!buildMeshTopology(*this, vertices, faceLists, counts, faces)) {
        for (QxMeshVertex* v : vertices) {
            delete v;
        }
    }
}
