/*
 * Fills a mesh with a copy of another mesh and its reflection in the plane through a point, square
 * to a direction, and on request closes the gap between the two. The source records are numbered
 * first, so that a number leads from a source record to its copy and to its mirror. New records
 * are made in one round and linked in a second, because links can point to records further down
 * the lists. The rim step then works on the finished links: it collects the open edges, fuses
 * vertices lying in the plane and sets twins or bridge faces between what remains.
 */
#include "figures/sdiv/QxSDivMesh.h"

#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <utility>

namespace {

// Compared per coordinate with the gap between a vertex and its reflection, which is twice the
// distance to the plane. With an axis-parallel direction a vertex up to 5e-8 off the plane is
// therefore still merged.
constexpr double mergeTolerance = 1e-7;

// Texture coordinates whose corner j takes the source face's corner order[j];
// null when the source face has none.
QxSDivFaceTexCoords reorderedTexCoords(const QxSDivFace& src, std::int32_t kinds,
                                       const std::vector<std::int32_t>& order) {
    if (!src.texCoords || kinds <= 0) {
        return nullptr;
    }
    const auto n = static_cast<std::int64_t>(order.size());
    QxSDivFaceTexCoords sets(new std::unique_ptr<QxTexCoords>[static_cast<std::size_t>(kinds)]);
    for (std::int32_t k = 0; k < kinds; ++k) {
        const QxTexCoords* from = src.texCoords[static_cast<std::size_t>(k)].get();
        // A kind without a mapping keeps its null slot, so the index of a kind means the same in
        // both arrays.
        if (from == nullptr) {
            continue;
        }
        auto to = std::make_unique<QxTexCoords>(n);
        to->identifier = from->identifier;
        for (std::int64_t j = 0; j < n; ++j) {
            const std::int32_t c = order[static_cast<std::size_t>(j)];
            // A corner the source set does not hold is not read; its entry stays as the
            // constructor left it.
            if (c >= 0 && c < from->getLength()) {
                to->getU()[j] = from->getU()[c];
                to->getV()[j] = from->getV()[c];
            }
        }
        sets[static_cast<std::size_t>(k)] = std::move(to);
    }
    return sets;
}

// Position of e in its face's cycle, counted from the face's edge.
std::int32_t cornerOf(const QxMeshEdge* e) {
    // The edge must lie on its face's cycle, or the walk does not end. Corner 0 is the origin of
    // the face's edge, which is also how the texture coordinates are numbered.
    std::int32_t k = 0;
    for (const QxMeshEdge* h = e->face->edge; h != e; h = h->next) {
        ++k;
    }
    return k;
}

// The boundary edge that leaves the end vertex of boundary edge e.
QxMeshEdge* nextBoundaryEdge(QxMeshEdge* e) {
    // The next edge leaves the end vertex of e. If it has a twin, that twin comes back into the
    // same vertex and its successor leaves it again in the neighbouring face, so the walk turns
    // around the vertex until it meets an edge without a twin.
    QxMeshEdge* x = e->next;
    while (x->twin != nullptr) {
        x = x->twin->next;
    }
    return x;
}

} // namespace

void QxSDivMesh::buildMirrored(const QxSDivMesh& source, const Qx3DPoint& mirrorPoint,
                               const Qx3DVector& mirrorDirection, bool connectRim) {
    // Clearing this mesh would destroy the source, so a temporary copy takes its place; the inner
    // call sees two different objects and goes no deeper.
    if (&source == this) {
        QxSDivMesh original(textureKindCount);
        original.copyFrom(source);
        buildMirrored(original, mirrorPoint, mirrorDirection, connectRim);
        return;
    }
    clear();
    // Set before the faces are made, since their texture arrays are sized by it.
    textureKindCount = source.textureKindCount;

    Qx3DVector d = mirrorDirection;
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A NaN length passes the first comparison as false and is caught by the second test. Without
    // a usable direction the mirror plane is square to the x axis.
    if (length <= 0.0 || !std::isfinite(length)) {
        d = Qx3DVector(1.0, 0.0, 0.0);
    } else {
        d = Qx3DVector(d.x / length, d.y / length, d.z / length);
    }
    const auto reflect = [&](const Qx3DPoint& p) {
        // Twice the signed distance to the plane. With the point at the origin and d = (1, 0, 0),
        // p = (3, 1, 0) gives s = 6 and lands on (-3, 1, 0).
        const double s = 2.0 * ((p.x - mirrorPoint.x) * d.x + (p.y - mirrorPoint.y) * d.y +
                                (p.z - mirrorPoint.z) * d.z);
        return Qx3DPoint(p.x - s * d.x, p.y - s * d.y, p.z - s * d.z);
    };

    // Number the source records; copies and mirrors share the numbers.
    std::unordered_map<const QxMeshElement*, std::size_t> number;
    // One map serves all three kinds, keyed by address; the numbers start at zero again for each
    // kind.
    number.reserve(
        static_cast<std::size_t>(source.vertexCount + source.edgeCount + source.faceCount));
    std::vector<const QxMeshVertex*> srcVertices;
    std::vector<const QxMeshEdge*> srcEdges;
    std::vector<const QxMeshFace*> srcFaces;
    for (const QxMeshVertex* v = source.firstVertex; v; v = v->next) {
        number.emplace(v, srcVertices.size());
        srcVertices.push_back(v);
    }
    for (const QxMeshEdge* e = source.firstEdge; e; e = e->listNext) {
        number.emplace(e, srcEdges.size());
        srcEdges.push_back(e);
    }
    for (const QxMeshFace* f = source.firstFace; f; f = f->next) {
        number.emplace(f, srcFaces.size());
        srcFaces.push_back(f);
    }

    std::vector<QxMeshVertex*> vc(srcVertices.size()), vm(srcVertices.size());
    std::vector<QxMeshEdge*> ec(srcEdges.size()), em(srcEdges.size());
    std::vector<QxMeshFace*> fc(srcFaces.size()), fm(srcFaces.size());
    for (std::size_t i = 0; i < srcVertices.size(); ++i) {
        vc[i] = newVertex();
        copyVertexAttributes(srcVertices[i], vc[i]);
        appendVertex(vc[i]);
        vm[i] = newVertex();
        copyVertexAttributes(srcVertices[i], vm[i]);
        positionOf(vm[i]) = reflect(positionOf(srcVertices[i]));
        appendVertex(vm[i]);
    }
    for (std::size_t i = 0; i < srcEdges.size(); ++i) {
        ec[i] = newEdge();
        copyEdgeAttributes(srcEdges[i], ec[i]);
        appendEdge(ec[i]);
        em[i] = newEdge();
        copyEdgeAttributes(srcEdges[i], em[i]);
        appendEdge(em[i]);
    }
    for (std::size_t i = 0; i < srcFaces.size(); ++i) {
        const QxSDivFace& src = *sdivFace(srcFaces[i]);
        fc[i] = newFace();
        copyFaceAttributes(&src, fc[i]);
        appendFace(fc[i]);
        // The fields are set one by one here because the texture coordinates cannot be taken over
        // in the source's corner order.
        QxSDivFace* mirror = sdivFace(newFace());
        mirror->cornerCount = src.cornerCount;
        mirror->material = src.material;
        mirror->texture = src.texture;
        // The mirror face starts at the reflection of corner 1 and runs backwards.
        const std::int32_t n = src.cornerCount;
        std::vector<std::int32_t> order(static_cast<std::size_t>(n > 0 ? n : 0));
        for (std::int32_t j = 0; j < n; ++j) {
            // For n = 4 the order is 1, 0, 3, 2. The remainder of a negative number is negative in
            // C++, so n is added and the remainder taken again: j = 3 gives -2, then 2.
            order[static_cast<std::size_t>(j)] = ((1 - j) % n + n) % n;
        }
        mirror->texCoords = reorderedTexCoords(src, textureKindCount, order);
        fm[i] = mirror;
        appendFace(fm[i]);
    }

    // A link to a record outside the source's lists throws here instead of quietly adding a
    // number.
    const auto idx = [&number](const QxMeshElement* r) { return number.at(r); };
    for (std::size_t i = 0; i < srcEdges.size(); ++i) {
        const QxMeshEdge* s = srcEdges[i];
        QxMeshEdge* c = ec[i];
        c->prev = ec[idx(s->prev)];
        c->next = ec[idx(s->next)];
        c->twin = s->twin ? ec[idx(s->twin)] : nullptr;
        c->origin = vc[idx(s->origin)];
        c->face = fc[idx(s->face)];
        // a->b mirrors to b'->a', walking the face backwards.
        QxMeshEdge* m = em[i];
        m->prev = em[idx(s->next)];
        m->next = em[idx(s->prev)];
        // Twins run in opposite directions and both are reversed, so their mirrors are opposite
        // again and the twin link carries over unchanged.
        m->twin = s->twin ? em[idx(s->twin)] : nullptr;
        m->origin = vm[idx(s->next->origin)];
        m->face = fm[idx(s->face)];
    }
    for (std::size_t i = 0; i < srcFaces.size(); ++i) {
        const QxMeshEdge* first = srcFaces[i]->edge;
        fc[i]->edge = first ? ec[idx(first)] : nullptr;
        // The mirror of the first edge starts at the reflection of corner 1, which is what the
        // texture order above counts on.
        fm[i]->edge = first ? em[idx(first)] : nullptr;
    }
    for (std::size_t i = 0; i < srcVertices.size(); ++i) {
        const QxMeshEdge* out = srcVertices[i]->edge;
        vc[i]->edge = out ? ec[idx(out)] : nullptr;
        // The mirror of the edge coming into v leaves v'.
        vm[i]->edge = out ? em[idx(out->prev)] : nullptr;
    }

    if (connectRim) {
        // Rim edges of the copy, loop by loop.
        std::vector<std::size_t> rim;
        std::vector<bool> visited(srcEdges.size(), false);
        std::unordered_map<const QxMeshEdge*, std::size_t> copyNumber;
        copyNumber.reserve(ec.size());
        for (std::size_t i = 0; i < ec.size(); ++i) {
            copyNumber.emplace(ec[i], i);
        }
        for (std::size_t i = 0; i < srcEdges.size(); ++i) {
            if (ec[i]->twin != nullptr || visited[i]) {
                continue;
            }
            // The rim is collected completely before any twin is set below, because both this test
            // and the walk recognise open edges by their missing twin. Numbers are stored rather
            // than pointers, as each one leads to the source edge, its copy and its mirror.
            QxMeshEdge* e = ec[i];
            do {
                const std::size_t k = copyNumber.at(e);
                // Ends a walk that meets an edge already taken before it is back at its start, so
                // no edge enters the rim twice.
                if (visited[k]) {
                    break;
                }
                visited[k] = true;
                rim.push_back(k);
                e = nextBoundaryEdge(e);
            } while (e != ec[i]);
        }

        // Merge rim vertices lying in the mirror plane with their reflections.
        std::vector<bool> merged(srcVertices.size(), false);
        for (std::size_t k : rim) {
            const std::size_t a = idx(srcEdges[k]->origin);
            if (merged[a]) {
                continue;
            }
            const Qx3DPoint& p = positionOf(vc[a]);
            const Qx3DPoint& q = positionOf(vm[a]);
            // Only origins of rim edges are tested; an inner vertex that touches the plane keeps a
            // separate reflection.
            merged[a] = std::fabs(p.x - q.x) <= mergeTolerance &&
                        std::fabs(p.y - q.y) <= mergeTolerance &&
                        std::fabs(p.z - q.z) <= mergeTolerance;
        }
        std::unordered_map<const QxMeshVertex*, std::size_t> mirrorNumber;
        mirrorNumber.reserve(vm.size());
        for (std::size_t i = 0; i < vm.size(); ++i) {
            mirrorNumber.emplace(vm[i], i);
        }
        // All mirror edges are redirected, not just those on the rim, because inner edges can
        // start at a merged vertex too and its record is deleted next.
        for (QxMeshEdge* m : em) {
            const std::size_t a = mirrorNumber.at(m->origin);
            if (merged[a]) {
                m->origin = vc[a];
            }
        }
        for (std::size_t a = 0; a < vm.size(); ++a) {
            if (merged[a]) {
                unlinkVertex(vm[a]);
                delete vm[a];
                // From here on both vectors name the shared vertex, so the bridge code needs no
                // special case for its origin.
                vm[a] = vc[a];
            }
        }

        // Bridge every rim edge to its mirror; side edges meet at rim vertices.
        std::unordered_map<const QxMeshVertex*, std::pair<QxMeshEdge*, QxMeshEdge*>> sides;
        const auto link = [](QxMeshEdge* x, QxMeshEdge* y) {
            x->next = y;
            y->prev = x;
        };
        for (std::size_t k : rim) {
            QxMeshEdge* e = ec[k];
            QxMeshEdge* m = em[k];
            const std::size_t ia = idx(srcEdges[k]->origin);
            const std::size_t ib = idx(srcEdges[k]->next->origin);
            // With both ends merged, e runs a to b and m runs b to a between the same two
            // vertices, so they become twins without a face in between.
            if (merged[ia] && merged[ib]) {
                e->twin = m;
                m->twin = e;
                continue;
            }
            const QxSDivFace& owner = *sdivFace(e->face);
            const std::int32_t start = cornerOf(e);
            // The corner after the last one is corner 0: start 3 in a quadrilateral gives end 0.
            const std::int32_t end = owner.cornerCount > 0 ? (start + 1) % owner.cornerCount : 0;
            QxSDivFace* bridge = sdivFace(newFace());
            bridge->material = owner.material;
            bridge->texture = owner.texture;

            // With no end merged the corners are b, a, a', b' and take the owner's corners end,
            // start, start, end, so the texture does not change across the band. With a merged a
            // triangle b, a, b' remains with end, start, end; with b merged it is b, a, a' with
            // end, start, start.
            std::vector<QxMeshEdge*> cycle;
            std::vector<std::int32_t> order;
            QxMeshEdge* ba = newEdge(); // b -> a, twin of e
            ba->origin = e->next->origin;
            ba->twin = e;
            e->twin = ba;
            cycle.push_back(ba);
            order.push_back(end);
            QxMeshEdge* aa = nullptr;
            if (!merged[ia]) {
                aa = newEdge(); // a -> a'
                aa->origin = vc[ia];
                cycle.push_back(aa);
            }
            order.push_back(start);
            QxMeshEdge* ab = newEdge(); // a' -> b', twin of m
            ab->origin = vm[ia];
            ab->twin = m;
            m->twin = ab;
            cycle.push_back(ab);
            if (!merged[ia]) {
                order.push_back(start);
            }
            QxMeshEdge* bb = nullptr;
            if (!merged[ib]) {
                bb = newEdge(); // b' -> b
                bb->origin = vm[ib];
                cycle.push_back(bb);
                order.push_back(end);
            }
            for (std::size_t j = 0; j < cycle.size(); ++j) {
                // The remainder closes the cycle from the last edge to the first; at least three
                // edges are present, as the case of two merged ends has left already.
                link(cycle[j], cycle[(j + 1) % cycle.size()]);
                cycle[j]->face = bridge;
                appendEdge(cycle[j]);
            }
            bridge->edge = ba;
            bridge->cornerCount = static_cast<std::int32_t>(cycle.size());
            bridge->texCoords = reorderedTexCoords(owner, textureKindCount, order);
            appendFace(bridge);
            // The bridge of the rim edge leaving a vertex supplies the side edge going out to the
            // mirror, the bridge of the edge arriving there supplies the one coming back. Both are
            // filed under the copy's vertex.
            if (aa != nullptr && sides[vc[ia]].first == nullptr) {
                sides[vc[ia]].first = aa;
            }
            if (bb != nullptr && sides[vc[ib]].second == nullptr) {
                sides[vc[ib]].second = bb;
            }
        }
        for (auto& [vertex, pair] : sides) {
            // The two side edges join the same vertices in opposite directions. A vertex that
            // received only one of them leaves it open.
            if (pair.first != nullptr && pair.second != nullptr) {
                pair.first->twin = pair.second;
                pair.second->twin = pair.first;
            }
        }
    }
    updateBoundingBox();
}
