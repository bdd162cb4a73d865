// One Loop step of a subdivision mesh, limited by a face selection: the
// selection's border and the mesh's boundary become creases, every face is
// cut into corner triangles around a centre face through its edge points.
//
// A refined mesh has millions of half-edges, and each pass over their records
// is a pass through memory. So the step numbers the old records, computes
// every new position into flat arrays, takes all new records from the pools
// at once and then writes each new record whole (links and list links) in a
// single pass. The passes over elements write only their own element's slots,
// so the result does not depend on the thread count.
#include "figures/sdiv/QxSDivEdgeNumbering.h"
#include "figures/sdiv/QxSDivMesh.h"
#include "figures/sdiv/QxSDivStepReads.h"
#include "figures/sdiv/QxSDivStepWrites.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "geometry/QxUninitialisedVector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Texture coordinates of the new faces of one old face, family[n] (its
// record stays as the centre face): corner triangle k takes corner k and the
// side midpoints k and k - 1; the centre face takes every side midpoint, in
// the old face's own array. `mu` and `mv` are the caller's buffers. A face
// that maps no kind keeps its array and its corner triangles get none.
void setLoopTexCoords(std::size_t n, std::int32_t kinds, QxSDivFace* const* family,
                      std::vector<float>& mu, std::vector<float>& mv) {
    QxSDivFace& old = *family[n];
    if (!QxSDivStepReads::mapsAnyKind(old, kinds)) {
        return;
    }
    for (std::size_t c = 0; c < n; ++c) {
        family[c]->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds);
    }
    mu.resize(n);
    mv.resize(n);
    for (std::int32_t kind = 0; kind < kinds; ++kind) {
        const QxTexCoords* t = old.texCoords[kind].get();
        if (!t) {
            continue;
        }
        for (std::size_t c = 0; c < n; ++c) {
            const std::size_t d = c + 1 == n ? 0 : c + 1;
            mu[c] = (QxSDivStepReads::uAt(*t, c) + QxSDivStepReads::uAt(*t, d)) * 0.5f;
            mv[c] = (QxSDivStepReads::vAt(*t, c) + QxSDivStepReads::vAt(*t, d)) * 0.5f;
        }
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t before = k == 0 ? n - 1 : k - 1;
            auto corner = std::make_unique<QxTexCoords>(3);
            corner->identifier = t->identifier;
            const float us[3] = {QxSDivStepReads::uAt(*t, k), mu[k], mu[before]};
            const float vs[3] = {QxSDivStepReads::vAt(*t, k), mv[k], mv[before]};
            std::copy(us, us + 3, corner->getU());
            std::copy(vs, vs + 3, corner->getV());
            family[k]->texCoords[kind] = std::move(corner);
        }
        auto centre = std::make_unique<QxTexCoords>(static_cast<std::int64_t>(n));
        centre->identifier = t->identifier;
        std::copy(mu.begin(), mu.begin() + static_cast<std::ptrdiff_t>(n), centre->getU());
        std::copy(mv.begin(), mv.begin() + static_cast<std::ptrdiff_t>(n), centre->getV());
        old.texCoords[kind] = std::move(centre);
    }
}

class QxSDivLoopStep {
public:
    QxSDivLoopStep(QxSDivMesh& mesh, std::vector<bool>& selection)
        : mesh_(mesh), selection_(selection) {}

    void run() {
        numberRecords();
        computeFaceData();
        numberEdgeVertices();
        computeVertexPoints();
        takeRecords();
        buildEdgeVertices();
        buildSplitHalves();
        buildFaces();
        replaceLists();
    }

private:
    // Old half-edge j stays as its first half (origin -> edge vertex) at list
    // position 2j; its second half is new record j. Corner c of the old faces
    // adds new records E + 2c (the inner side of its corner triangle) and
    // E + 2c + 1 (its twin in the centre face). An old face stays as its
    // centre face; its corner triangles are new, one per corner.
    QxMeshEdge* firstHalf(std::int32_t j) const { return edges_[static_cast<std::size_t>(j)]; }
    QxMeshEdge* secondHalf(std::int32_t j) const {
        return static_cast<QxMeshEdge*>(edgeSlots_[static_cast<std::size_t>(j)]);
    }
    QxMeshEdge* inner(std::size_t c) const {
        return static_cast<QxMeshEdge*>(edgeSlots_[edges_.size() + 2 * c]);
    }
    QxMeshEdge* centre(std::size_t c) const {
        return static_cast<QxMeshEdge*>(edgeSlots_[edges_.size() + 2 * c + 1]);
    }
    QxMeshVertex* edgeVertex(std::size_t s) const {
        return static_cast<QxMeshVertex*>(vertexSlots_[s]);
    }
    QxMeshFace* triangle(std::size_t c) const { return static_cast<QxMeshFace*>(faceSlots_[c]); }
    std::size_t cornerCount(std::size_t i) const { return cornerBase_[i + 1] - cornerBase_[i]; }
    bool selectedSide(std::int32_t j) const {
        const std::int32_t f = faceOf_[static_cast<std::size_t>(j)];
        return f >= 0 && selected_[static_cast<std::size_t>(f)] != 0;
    }

    void numberRecords();
    void computeFaceData();
    void numberEdgeVertices();
    // The edge point of edge vertex s, from the old positions and links.
    Qx3DPoint edgePoint(std::size_t s) const;
    void computeVertexPoints();
    void takeRecords();
    void buildSplitHalves();
    void buildFaces();
    void buildEdgeVertices();
    // The new face list's neighbours of old face i's children: the last
    // child (the centre face) of the nearest face before it that has
    // children, the first child of the nearest one after it; null at the
    // ends.
    QxMeshFace* childBefore(std::size_t i) const;
    QxMeshFace* childAfter(std::size_t i) const;
    void replaceLists();

    // Work arrays are written in full before they are read: left
    // uninitialised, and the large ones reuse blocks of earlier steps.
    template <typename T> using Work = QxUninitialisedVector<T>;

    QxSDivMesh& mesh_;
    std::vector<bool>& selection_;
    Work<QxMeshVertex*> vertices_;
    Work<QxMeshEdge*> edges_; // by edge number (list order, in `mark`)
    Work<QxSDivFace*> faces_;
    Work<std::size_t> cornerBase_;             // per face and one past: corners before it
    Work<std::int32_t> cycle_;                 // per corner: its half-edge's number
    Work<const QxMeshVertex*> corners_;        // per corner: its vertex
    Work<std::int32_t> twin_;                  // per half-edge: the twin's number or -1
    Work<std::int32_t> faceOf_;                // per half-edge: its face or -1
    Work<std::int32_t> cornerOf_;              // per half-edge: its corner or -1
    Work<unsigned char> crease_;               // per half-edge, then with the marking
    Work<std::int32_t> slot_;                  // per half-edge: its edge vertex, shared by twins
    Work<std::int32_t> owners_;                // per edge vertex: the half-edge that made it
    Work<unsigned char> selected_;             // per face
    std::size_t children_ = 0;                 // new faces
    QxLargeBlockVector<Qx3DPoint> centroids_;  // per face
    QxLargeBlockVector<Qx3DPoint> moved_;      // per old vertex
    Work<void*> vertexSlots_;                  // edge vertices
    Work<void*> edgeSlots_;                    // second halves, then two per corner
    Work<void*> faceSlots_;                    // corner triangles
};

// One walk of each list; the edge walk also reads each half-edge's twin and
// crease flag.
void QxSDivLoopStep::numberRecords() {
    vertices_.reserve(static_cast<std::size_t>(mesh_.vertexCount));
    for (QxMeshVertex* v = mesh_.firstVertex; v; v = v->next) {
        vertices_.push_back(v);
    }
    numberSDivEdges(mesh_.firstEdge, static_cast<std::size_t>(mesh_.edgeCount), edges_, twin_,
                    crease_);
    const std::size_t edgeTotal = edges_.size();
    // A half-edge named by two cycles (a damaged mesh) belongs to the later.
    faceOf_.assign(edgeTotal, -1);
    cornerOf_.assign(edgeTotal, -1);
    faces_.reserve(static_cast<std::size_t>(mesh_.faceCount));
    cornerBase_.reserve(static_cast<std::size_t>(mesh_.faceCount) + 1);
    cycle_.reserve(edgeTotal);
    corners_.reserve(edgeTotal);
    for (QxMeshFace* f = mesh_.firstFace; f; f = f->next) {
        const auto i = static_cast<std::int32_t>(faces_.size());
        faces_.push_back(QxSDivMesh::sdivFace(f));
        cornerBase_.push_back(cycle_.size());
        for (QxMeshEdge* h = f->edge; h;) {
            const auto j = static_cast<std::size_t>(h->mark);
            faceOf_[j] = i;
            cornerOf_[j] = static_cast<std::int32_t>(cycle_.size());
            cycle_.push_back(h->mark);
            corners_.push_back(h->origin);
            h = h->next;
            if (h == f->edge) {
                break;
            }
        }
    }
    cornerBase_.push_back(cycle_.size());
}

// Centroids and selection bits per face; then the mesh's boundary and the
// selection's border are creased.
void QxSDivLoopStep::computeFaceData() {
    selected_.resize(faces_.size());
    centroids_.resize(faces_.size());
    const std::int64_t faceLoop = QxSDivStepReads::count64(faces_.size());
    QxParallelFor::each(faceLoop, faceLoop >= QxParallelWork::kCheapItems, [&](std::int64_t f) {
        const auto i = static_cast<std::size_t>(f);
        const std::size_t base = cornerBase_[i];
        const std::size_t n = cornerCount(i);
        Qx3DPoint centroid;
        for (std::size_t k = 0; k < n; ++k) {
            centroid += QxPolygonMesh::positionOf(corners_[base + k]);
        }
        if (n > 0) {
            centroid *= 1.0 / static_cast<double>(n);
        }
        centroids_[i] = centroid;
        selected_[i] = i < selection_.size() && selection_[i] ? 1 : 0;
    });
    const std::int64_t edgeLoop = QxSDivStepReads::count64(edges_.size());
    QxParallelFor::each(edgeLoop, edgeLoop >= QxParallelWork::kRecordItems, [&](std::int64_t jj) {
        const auto j = static_cast<std::size_t>(jj);
        const std::int32_t twin = twin_[j];
        if (twin < 0 || selectedSide(static_cast<std::int32_t>(j)) != selectedSide(twin)) {
            crease_[j] = 1;
        }
    });
}

// One edge vertex per twin pair, made by the half-edge met first.
void QxSDivLoopStep::numberEdgeVertices() {
    slot_.assign(edges_.size(), 0);
    owners_.reserve(edges_.size() / 2 + 1);
    for (std::size_t j = 0; j < edges_.size(); ++j) {
        const std::int32_t twin = twin_[j];
        if (twin >= 0 && twin < static_cast<std::int32_t>(j)) {
            continue;
        }
        const auto s = static_cast<std::int32_t>(owners_.size());
        owners_.push_back(static_cast<std::int32_t>(j));
        slot_[j] = s;
        if (twin >= 0) {
            slot_[static_cast<std::size_t>(twin)] = s;
        }
    }
}

Qx3DPoint QxSDivLoopStep::edgePoint(std::size_t s) const {
    const std::int32_t j = owners_[s];
    const QxMeshEdge* e = edges_[static_cast<std::size_t>(j)];
    const Qx3DPoint& a = QxPolygonMesh::positionOf(e->origin);
    const Qx3DPoint& b = QxPolygonMesh::positionOf(e->next->origin);
    Qx3DPoint point = (a + b) * 0.5;
    const std::int32_t twin = twin_[static_cast<std::size_t>(j)];
    const std::int32_t f1 = faceOf_[static_cast<std::size_t>(j)];
    const std::int32_t f2 = twin >= 0 ? faceOf_[static_cast<std::size_t>(twin)] : -1;
    if (twin >= 0 && !crease_[static_cast<std::size_t>(j)] && f1 >= 0 && f2 >= 0) {
        point = (a + b +
                 (centroids_[static_cast<std::size_t>(f1)] +
                  centroids_[static_cast<std::size_t>(f2)]) *
                     3.0) *
                0.125;
    }
    return point;
}

// The Loop position of every old vertex from its ring; sharp rules count
// boundary half-edges and outgoing crease half-edges. Cusps are not
// consulted.
void QxSDivLoopStep::computeVertexPoints() {
    moved_.resize(vertices_.size());
    const std::int64_t vertexLoop = QxSDivStepReads::count64(vertices_.size());
    const bool worthTeam = vertexLoop >= QxParallelWork::kEvaluationItems;
    QxParallelFor::ranges(vertexLoop, worthTeam, [&](std::int64_t begin, std::int64_t end) {
        std::vector<QxMeshEdge*> ring;
        for (std::int64_t i = begin; i < end; ++i) {
            QxMeshVertex* v = vertices_[static_cast<std::size_t>(i)];
            const Qx3DPoint& p = QxPolygonMesh::positionOf(v);
            Qx3DPoint& out = moved_[static_cast<std::size_t>(i)];
            collectVertexRing(ring, v);
            if (ring.empty()) {
                out = p;
                continue;
            }
            int sharp = 0;
            const QxMeshVertex* sharpEnds[2] = {nullptr, nullptr};
            Qx3DPoint farSum;
            for (const QxMeshEdge* e : ring) {
                const bool outgoing = e->origin == v;
                const QxMeshVertex* far = outgoing ? e->next->origin : e->origin;
                farSum += QxPolygonMesh::positionOf(far);
                int count = e->twin ? 0 : 1;
                if (outgoing && crease_[static_cast<std::size_t>(e->mark)]) {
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
                out = p;
            } else if (sharp == 2) {
                out = (p * 6.0 + QxPolygonMesh::positionOf(sharpEnds[0]) +
                       QxPolygonMesh::positionOf(sharpEnds[1])) *
                      0.125;
            } else {
                const double r = static_cast<double>(ring.size());
                const double n = r * 0.5;
                double beta = 0.1875;
                if (ring.size() != 6) {
                    const double c = 0.375 + 0.25 * std::cos(2.0 * std::numbers::pi / n);
                    beta = (0.625 - c * c) / n;
                }
                out = p * (1.0 - n * beta) + farSum * (0.5 * beta);
            }
        }
    });
}

// Every record kind sits at the start of its slot (a pooled record derives
// from the record alone), so a slot's address is its record's from here on.
void QxSDivLoopStep::takeRecords() {
    vertexSlots_.resize(owners_.size());
    edgeSlots_.resize(edges_.size() + 2 * cycle_.size());
    faceSlots_.resize(cycle_.size());
    mesh_.takeVertexSlots(vertexSlots_.size(), vertexSlots_.data());
    mesh_.takeEdgeSlots(edgeSlots_.size(), edgeSlots_.data());
    mesh_.takeFaceSlots(faceSlots_.size(), faceSlots_.data());
}

// Both halves of every old half-edge, whole: in corner triangle k of its
// face, the first half runs from corner k, the second one ends there in
// triangle k + 1. Every link comes from the work arrays, so the old records
// can be rewritten in place while other threads work.
void QxSDivLoopStep::buildSplitHalves() {
    const std::size_t edgeTotal = edges_.size();
    QxMeshEdge* const firstInner = cycle_.empty() ? nullptr : inner(0);
    const std::int64_t edgeLoop = QxSDivStepReads::count64(edgeTotal);
    QxParallelFor::each(edgeLoop, edgeLoop >= QxParallelWork::kRecordItems, [&](std::int64_t jj) {
        const auto j = static_cast<std::size_t>(jj);
        const auto self = static_cast<std::int32_t>(jj);
        QxSDivEdge* first = QxSDivMesh::sdivEdge(edges_[j]);
        void* const secondSlot = edgeSlots_[j];
        QxSDivEdgeFields a; // the first half's, but its origin
        QxSDivEdgeFields b;
        b.origin = edgeVertex(static_cast<std::size_t>(slot_[j]));
        a.crease = b.crease = crease_[j] != 0;
        if (const std::int32_t twin = twin_[j]; twin >= 0) {
            a.twin = secondHalf(twin);
            b.twin = firstHalf(twin);
        }
        if (const std::int32_t f = faceOf_[j]; f >= 0) {
            const auto i = static_cast<std::size_t>(f);
            const std::size_t base = cornerBase_[i];
            const std::size_t n = cornerCount(i);
            const std::size_t k = static_cast<std::size_t>(cornerOf_[j]) - base;
            const std::size_t before = k == 0 ? n - 1 : k - 1;
            const std::size_t after = k + 1 == n ? 0 : k + 1;
            a.next = inner(base + k);
            a.prev = secondHalf(cycle_[base + before]);
            a.face = triangle(base + k);
            b.next = firstHalf(cycle_[base + after]);
            b.prev = inner(base + after);
            b.face = triangle(base + after);
        }
        a.listPrev = j > 0 ? secondHalf(self - 1) : nullptr;
        a.listNext = static_cast<QxMeshEdge*>(secondSlot);
        b.listPrev = first;
        b.listNext = j + 1 < edgeTotal ? firstHalf(self + 1) : firstInner;
        relinkSDivEdge(first, a);
        first->crease = a.crease;
        placeSDivEdge(secondSlot, b);
    });
}

// Per old face: its corner triangles in corner order, then the centre face
// (the old record), with the inner edges between them.
void QxSDivLoopStep::buildFaces() {
    const std::int32_t kinds = std::max<std::int32_t>(mesh_.textureKindCount, 0);
    const std::size_t cornerTotal = cycle_.size();
    const std::int64_t faceLoop = QxSDivStepReads::count64(faces_.size());
    const bool worthTeam = faceLoop >= QxParallelWork::kCheapItems;
    QxParallelFor::ranges(faceLoop, worthTeam, [&](std::int64_t begin, std::int64_t end) {
        std::vector<QxSDivFace*> family;
        std::vector<float> mu;
        std::vector<float> mv;
        for (std::int64_t ii = begin; ii < end; ++ii) {
            const auto i = static_cast<std::size_t>(ii);
            const std::size_t n = cornerCount(i);
            if (n == 0) {
                continue;
            }
            QxSDivFace* middle = faces_[i];
            const std::size_t base = cornerBase_[i];
            // Corner k adds `in`, from edge vertex k to edge vertex k - 1 in
            // corner triangle k, and its twin `out` in the centre face.
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t before = k == 0 ? n - 1 : k - 1;
                const std::size_t after = k + 1 == n ? 0 : k + 1;
                const std::size_t c = base + k;
                void* const inSlot = edgeSlots_[edges_.size() + 2 * c];
                void* const outSlot = edgeSlots_[edges_.size() + 2 * c + 1];
                QxSDivEdgeFields in;
                in.origin = edgeVertex(
                    static_cast<std::size_t>(slot_[static_cast<std::size_t>(cycle_[c])]));
                in.twin = static_cast<QxMeshEdge*>(outSlot);
                in.next = secondHalf(cycle_[base + before]);
                in.prev = firstHalf(cycle_[c]);
                in.face = triangle(c);
                in.listPrev = c > 0 ? centre(c - 1)
                                    : secondHalf(static_cast<std::int32_t>(edges_.size()) - 1);
                in.listNext = static_cast<QxMeshEdge*>(outSlot);
                QxSDivEdgeFields out;
                out.origin = edgeVertex(static_cast<std::size_t>(
                    slot_[static_cast<std::size_t>(cycle_[base + before])]));
                out.twin = static_cast<QxMeshEdge*>(inSlot);
                out.next = centre(base + after);
                out.prev = centre(base + before);
                out.face = middle;
                out.listPrev = static_cast<QxMeshEdge*>(inSlot);
                out.listNext = c + 1 < cornerTotal ? inner(c + 1) : nullptr;
                placeSDivEdge(inSlot, in);
                placeSDivEdge(outSlot, out);
            }
            // Corner triangles, then the centre face, in the new face list.
            family.resize(n + 1);
            QxSDivFaceFields corner;
            corner.cornerCount = 3;
            corner.material = middle->material;
            corner.texture = middle->texture;
            QxMeshFace* const before = childBefore(i);
            for (std::size_t k = 0; k < n; ++k) {
                corner.edge = firstHalf(cycle_[base + k]);
                corner.prev = k > 0 ? triangle(base + k - 1) : before;
                corner.next = k + 1 < n ? triangle(base + k + 1) : middle;
                family[k] = placeSDivFace(faceSlots_[base + k], corner);
            }
            family[n] = middle;
            middle->prev = triangle(base + n - 1);
            middle->next = childAfter(i);
            middle->edge = centre(base + (n > 1 ? 1 : 0));
            middle->cornerCount = static_cast<std::int32_t>(n);
            middle->scratch.reset();
            setLoopTexCoords(n, kinds, family.data(), mu, mv);
        }
    });
    children_ = 0;
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        const std::size_t n = cornerCount(i);
        children_ += n > 0 ? n + 1 : 0;
    }
    selection_.clear();
    selection_.reserve(children_);
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        const std::size_t n = cornerCount(i);
        selection_.insert(selection_.end(), n > 0 ? n + 1 : 0, selected_[i] != 0);
    }
}

QxMeshFace* QxSDivLoopStep::childBefore(std::size_t i) const {
    while (i-- > 0) {
        if (cornerCount(i) > 0) {
            return faces_[i];
        }
    }
    return nullptr;
}

QxMeshFace* QxSDivLoopStep::childAfter(std::size_t i) const {
    while (++i < faces_.size()) {
        if (cornerCount(i) > 0) {
            return triangle(cornerBase_[i]);
        }
    }
    return nullptr;
}

// Edge vertices follow the old vertices in the list, in owner order; the old
// vertices take their new positions (their edge stays: it is its own first
// half). Before the half-edges are rewritten: the edge points read their
// links and the old positions.
void QxSDivLoopStep::buildEdgeVertices() {
    const std::size_t total = vertexSlots_.size();
    QxMeshVertex* const lastOld = mesh_.lastVertex;
    const std::int64_t vertexLoop = QxSDivStepReads::count64(total);
    const bool worthTeam = vertexLoop >= QxParallelWork::kCheapItems;
    QxParallelFor::each(vertexLoop, worthTeam, [&](std::int64_t ss) {
        const auto s = static_cast<std::size_t>(ss);
        // Every field first, then the record (see QxSDivStepWrites.h).
        void* const slot = vertexSlots_[s];
        const Qx3DPoint point = edgePoint(s);
        QxMeshEdge* const edge = secondHalf(owners_[s]);
        QxMeshVertex* const prev = s > 0 ? edgeVertex(s - 1) : lastOld;
        QxMeshVertex* const next = s + 1 < total ? edgeVertex(s + 1) : nullptr;
        QxSDivVertex* v = QxSDivMesh::placeVertex(slot);
        v->position.assign(point);
        v->edge = edge;
        v->prev = prev;
        v->next = next;
    });
    const std::int64_t oldLoop = QxSDivStepReads::count64(vertices_.size());
    QxParallelFor::each(oldLoop, oldLoop >= QxParallelWork::kCheapItems, [&](std::int64_t i) {
        QxPolygonMesh::positionOf(vertices_[static_cast<std::size_t>(i)]) =
            moved_[static_cast<std::size_t>(i)];
    });
}

void QxSDivLoopStep::replaceLists() {
    if (!vertexSlots_.empty()) {
        if (mesh_.lastVertex) {
            mesh_.lastVertex->next = edgeVertex(0);
        } else {
            mesh_.firstVertex = edgeVertex(0);
        }
        mesh_.lastVertex = edgeVertex(vertexSlots_.size() - 1);
        mesh_.vertexCount += static_cast<std::int32_t>(vertexSlots_.size());
    }
    mesh_.firstEdge = edges_.empty() ? nullptr : firstHalf(0);
    mesh_.lastEdge =
        cycle_.empty()
            ? (edges_.empty() ? nullptr : secondHalf(static_cast<std::int32_t>(edges_.size()) - 1))
            : centre(cycle_.size() - 1);
    mesh_.edgeCount = static_cast<std::int32_t>(2 * edges_.size() + 2 * cycle_.size());
    // A face without edges has no children and leaves.
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (cornerCount(i) == 0) {
            delete faces_[i];
        }
    }
    mesh_.firstFace = childAfter(static_cast<std::size_t>(-1)); // from face 0 on
    mesh_.lastFace = childBefore(faces_.size());
    mesh_.faceCount = static_cast<std::int32_t>(children_);
}

} // namespace

void QxSDivMesh::loopSubdivideSelection(std::vector<bool>& selection) {
    QxSDivLoopStep(*this, selection).run();
}
