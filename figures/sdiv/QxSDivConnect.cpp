#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <array>
#include <cstddef>
#include <unordered_set>

namespace {

// How the bridge advances from the pair (i, j): along rim 0 (a triangle on
// rim-0 edge i), along rim 1 (a triangle on rim-1 edge j + 1) or along both (a
// quad).
enum class ZipStep { Rim0 = 1, Rim1 = 2, Both = 3 };

// The bridge between two hole rims, listed as corner positions: a(i) is the
// origin of rim-0 edge i, b(j) that of rim-1 edge j, rim 1 already reversed.
class Zipper {
public:
    Zipper(const std::vector<Qx3DPoint>& a, const std::vector<Qx3DPoint>& b)
        : a_(a), b_(b), kA_(a.size()), kB_(b.size()) {}

    // The step from (i, j) after s steps along rim 0 and t along rim 1, with
    // the three distances it compares.
    ZipStep choose(std::size_t i, std::size_t j, std::size_t s, std::size_t t, double& dA,
                   double& dB, double& dC) const {
        const Qx3DPoint& a0 = a_[i % kA_];
        const Qx3DPoint& a1 = a_[(i + 1) % kA_];
        const Qx3DPoint& b0 = b_[j % kB_];
        const Qx3DPoint& b1 = b_[(j + 1) % kB_];
        dA = (a0 - b1).length();
        dB = (a1 - b0).length();
        dC = (a1 - b1).length();
        if (kA_ == kB_) {
            return ZipStep::Both;
        }
        if (s == kA_) {
            return ZipStep::Rim1;
        }
        if (t == kB_) {
            return ZipStep::Rim0;
        }
        if (dA < dB && dA < dC) {
            return ZipStep::Rim1;
        }
        if (dB < dC) {
            return ZipStep::Rim0;
        }
        return ZipStep::Both;
    }

    // Runs the bridge from the start pair, calling visit(step, i, j) per face.
    template <class Visit> void run(std::size_t i0, std::size_t j0, Visit&& visit) const {
        std::size_t i = i0;
        std::size_t j = j0;
        std::size_t s = 0;
        std::size_t t = 0;
        while (s < kA_ || t < kB_) {
            double dA = 0.0, dB = 0.0, dC = 0.0;
            const ZipStep step = choose(i, j, s, t, dA, dB, dC);
            visit(step, i % kA_, j % kB_, dA, dB, dC);
            if (step != ZipStep::Rim1) {
                ++i;
                ++s;
            }
            if (step != ZipStep::Rim0) {
                ++j;
                ++t;
            }
        }
    }

private:
    const std::vector<Qx3DPoint>& a_;
    const std::vector<Qx3DPoint>& b_;
    std::size_t kA_;
    std::size_t kB_;
};

} // namespace

bool QxSDivSurfaceMesh::connectFaces(const std::vector<std::int32_t>& faceIndices) {
    std::unordered_set<const QxMeshFace*> marked;
    for (std::int32_t index : faceIndices) {
        if (index < 0 || static_cast<std::size_t>(index) >= faces.size()) {
            return false;
        }
        marked.insert(faces[static_cast<std::size_t>(index)]);
    }
    const auto isMarked = [&marked](const QxMeshFace* f) { return marked.count(f) != 0; };

    // Rims: loops of edges of unselected faces around each hole the removal
    // will open. An edge without twin (the mesh's own rim) belongs to the rim
    // it is reached from.
    std::unordered_set<const QxMeshEdge*> visited;
    std::unordered_set<const QxMeshEdge*> onRim;
    std::vector<std::vector<QxMeshEdge*>> rims;
    for (QxMeshEdge* v = firstEdge; v; v = v->listNext) {
        if (visited.count(v)) {
            continue;
        }
        if (isMarked(v->face) || !v->twin || !isMarked(v->twin->face)) {
            visited.insert(v);
            continue;
        }
        visited.insert(v);
        onRim.insert(v);
        std::vector<QxMeshEdge*> rim;
        QxMeshEdge* a = v;
        // Bounds the walk on meshes whose fans do not close (non-manifold input).
        std::size_t steps = 0;
        const auto limit = 2 * static_cast<std::size_t>(edgeCount) + 2;
        for (;;) {
            a = a->next;
            while (a->twin && !isMarked(a->twin->face) && ++steps < limit) {
                a = a->twin->next;
            }
            if (++steps >= limit) {
                return false;
            }
            if (a != v && onRim.count(a)) {
                return false; // the walk runs into another loop: not a clean rim
            }
            rim.push_back(a);
            onRim.insert(a);
            visited.insert(a);
            if (a == v) {
                break;
            }
        }
        rims.push_back(std::move(rim));
        if (rims.size() > 2) {
            return false;
        }
    }
    if (rims.size() != 2) {
        return false;
    }

    // Vertices: rims that touch (each other or themselves) are refused before
    // anything changes; vertices inside a place go, rim vertices whose edge
    // leaves into a selected face take an edge of a kept face.
    std::vector<QxMeshVertex*> interior;
    std::vector<std::pair<QxMeshVertex*, QxMeshEdge*>> newEdgeOf;
    std::vector<QxMeshEdge*> ring;
    for (QxMeshVertex* x = firstVertex; x; x = x->next) {
        collectVertexRing(ring, x);
        if (ring.empty()) {
            continue;
        }
        int rimEdges = 0;
        bool allMarked = true;
        QxMeshEdge* lastKept = nullptr;
        for (QxMeshEdge* e : ring) {
            rimEdges += onRim.count(e) ? 1 : 0;
            if (!isMarked(e->face)) {
                allMarked = false;
                if (e->origin == x) {
                    lastKept = e;
                }
            }
        }
        if (rimEdges > 2) {
            return false;
        }
        if (allMarked) {
            interior.push_back(x);
        } else if (isMarked(x->edge->face) && lastKept) {
            newEdgeOf.emplace_back(x, lastKept);
        }
    }

    // Removal.
    for (auto& [x, e] : newEdgeOf) {
        x->edge = e;
    }
    std::vector<QxMeshEdge*> doomed;
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        if (isMarked(e->face)) {
            doomed.push_back(e);
            if (e->twin && !isMarked(e->twin->face)) {
                e->twin->twin = nullptr;
            }
        }
    }
    for (QxMeshFace* f = firstFace; f;) {
        QxMeshFace* next = f->next;
        if (isMarked(f)) {
            unlinkFace(f);
            delete f;
        }
        f = next;
    }
    for (QxMeshVertex* x : interior) {
        unlinkVertex(x);
        delete x;
    }
    for (QxMeshEdge* e : doomed) {
        unlinkEdge(e);
        delete e;
    }

    // The bridge.
    std::vector<QxMeshEdge*>& rim0 = rims[0];
    std::vector<QxMeshEdge*> rim1(rims[1].rbegin(), rims[1].rend());
    const std::size_t kA = rim0.size();
    const std::size_t kB = rim1.size();
    std::vector<Qx3DPoint> a(kA);
    std::vector<Qx3DPoint> b(kB);
    for (std::size_t i = 0; i < kA; ++i) {
        a[i] = positionOf(rim0[i]->origin);
    }
    for (std::size_t j = 0; j < kB; ++j) {
        b[j] = positionOf(rim1[j]->origin);
    }
    const Zipper zipper(a, b);

    double best = 9999999999.0;
    std::size_t bestI = 0;
    std::size_t bestJ = 0;
    for (std::size_t i0 = 0; i0 < kA; ++i0) {
        for (std::size_t j0 = 0; j0 < kB; ++j0) {
            double cost = 0.0;
            zipper.run(
                i0, j0,
                [&cost](ZipStep step, std::size_t, std::size_t, double dA, double dB, double dC) {
                    cost += step == ZipStep::Rim0 ? dA : step == ZipStep::Rim1 ? dB : 2.0 * dC;
                });
            if (cost < best) {
                best = cost;
                bestI = i0;
                bestJ = j0;
            }
        }
    }

    const auto vertexA = [&](std::size_t i) { return rim0[i % kA]->origin; };
    const auto vertexB = [&](std::size_t j) { return rim1[j % kB]->origin; };
    const auto isCusp = [](const QxMeshVertex* x) { return sdivVertex(x)->cusp; };
    std::vector<std::array<QxMeshEdge*, 2>> sides; // back, front per face
    std::vector<QxMeshEdge*> created;
    zipper.run(
        bestI, bestJ, [&](ZipStep step, std::size_t i, std::size_t j, double, double, double) {
            QxMeshVertex* a0 = vertexA(i);
            QxMeshVertex* a1 = vertexA(i + 1);
            QxMeshVertex* b0 = vertexB(j);
            QxMeshVertex* b1 = vertexB(j + 1);
            std::vector<QxMeshVertex*> corners;
            std::vector<QxMeshEdge*> rimTwins; // per face edge, or null
            if (step == ZipStep::Rim0) {
                corners = {a1, a0, b0};
                rimTwins = {rim0[i], nullptr, nullptr};
            } else if (step == ZipStep::Rim1) {
                corners = {b0, b1, a0};
                rimTwins = {rim1[(j + 1) % kB], nullptr, nullptr};
            } else {
                corners = {a1, a0, b0, b1};
                rimTwins = {rim0[i], nullptr, rim1[(j + 1) % kB], nullptr};
            }
            QxSDivFace* face = sdivFace(newFace());
            face->cornerCount = static_cast<std::int32_t>(corners.size());
            if (textureKindCount > 0) {
                face->texCoords.reset(
                    new std::unique_ptr<QxTexCoords>[static_cast<std::size_t>(textureKindCount)]);
            }
            std::vector<QxMeshEdge*> cycle(corners.size());
            for (std::size_t k = 0; k < corners.size(); ++k) {
                cycle[k] = newEdge();
                cycle[k]->origin = corners[k];
                cycle[k]->face = face;
                if (QxMeshEdge* r = rimTwins[k]) {
                    cycle[k]->twin = r;
                    r->twin = cycle[k];
                    sdivEdge(cycle[k])->crease = sdivEdge(r)->crease;
                }
            }
            for (std::size_t k = 0; k < cycle.size(); ++k) {
                cycle[k]->next = cycle[(k + 1) % cycle.size()];
                cycle[(k + 1) % cycle.size()]->prev = cycle[k];
            }
            face->edge = cycle[0];
            // back: a0 -> b0, shared with the previous face; front:
            // the side back to rim 0, shared with the next face.
            const std::size_t backAt = step == ZipStep::Rim1 ? 2 : 1;
            const std::size_t frontAt = step == ZipStep::Rim0 ? 2 : step == ZipStep::Rim1 ? 1 : 3;
            QxMeshEdge* back = cycle[backAt];
            QxMeshEdge* front = cycle[frontAt];
            if (isCusp(front->origin) && isCusp(front->next->origin)) {
                sdivEdge(front)->crease = true;
            }
            sides.push_back({back, front});
            created.insert(created.end(), cycle.begin(), cycle.end());
            appendFace(face);
        });
    for (std::size_t f = 0; f < sides.size(); ++f) {
        QxMeshEdge* front = sides[f][1];
        QxMeshEdge* back = sides[(f + 1) % sides.size()][0];
        front->twin = back;
        back->twin = front;
        const bool crease = sdivEdge(front)->crease || sdivEdge(back)->crease;
        sdivEdge(front)->crease = crease;
        sdivEdge(back)->crease = crease;
    }
    for (QxMeshEdge* e : created) {
        appendEdge(e);
    }
    rebuildArrays();
    return true;
}
