#include "figures/sdiv/QxSDivStep.h"
#include "figures/sdiv/QxSDivEdgeNumbering.h"
#include "figures/sdiv/QxSDivStepReads.h"
#include "figures/sdiv/QxSDivStepWrites.h"
#include "geometry/QxMemoryBudget.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

using QxSDivStepReads::count64;

// As a copy of the source would throw.
[[noreturn]] void throwOutsideLink() {
    throw std::out_of_range("QxSDivMesh::subdivideFrom: link to a record outside the mesh");
}

// The bytes a step of `from` takes at most, from its counts: per old
// half-edge its two halves, the two spokes and the quad of its corner, an
// edge vertex, and the words of the work arrays (numbers, links, the slot
// lists); per old vertex its copy and sums; per old face its centre and its
// texture array. From this size on the step asks the memory budget first
// (reading the limits costs some tens of microseconds).
constexpr std::uint64_t kBudgetCheckBytes = std::uint64_t{64} << 20;
constexpr std::uint64_t kWorkBytesPerHalfEdge = 64;
constexpr std::uint64_t kWorkBytesPerVertex = 96;
constexpr std::uint64_t kWorkBytesPerFace = 96;

std::uint64_t stepFootprint(const QxSDivMesh& from) {
    using QxMemoryBudget::bytesFor;
    const auto halfEdges = static_cast<std::uint64_t>(std::max(from.edgeCount, 0));
    const auto vertices = static_cast<std::uint64_t>(std::max(from.vertexCount, 0));
    const auto faces = static_cast<std::uint64_t>(std::max(from.faceCount, 0));
    const std::uint64_t vertexBytes = sizeof(QxPooledRecord<QxSDivVertex>);
    const std::uint64_t edgeBytes = sizeof(QxPooledRecord<QxSDivEdge>);
    const std::uint64_t faceBytes = sizeof(QxPooledRecord<QxSDivFace>);
    const std::uint64_t parts[] = {
        bytesFor(halfEdges, 4 * edgeBytes + faceBytes + vertexBytes + kWorkBytesPerHalfEdge),
        bytesFor(vertices, vertexBytes + kWorkBytesPerVertex),
        bytesFor(faces, vertexBytes + kWorkBytesPerFace)};
    std::uint64_t total = 0;
    for (const std::uint64_t part : parts) {
        total = part > UINT64_MAX - total ? UINT64_MAX : total + part;
    }
    return total;
}

// A step too large for the memory the process may still take is refused
// before anything is allocated, as an allocation that fails would be.
void checkStepBudget(const QxSDivMesh& from) {
    const std::uint64_t bytes = stepFootprint(from);
    if (bytes >= kBudgetCheckBytes && !QxMemoryBudget::fits(bytes)) {
        throw std::bad_alloc();
    }
}

// Texture coordinates of the quads of one face `old` with n corners: quad k
// takes corner k, the side midpoints k and k - 1 and the centre. In place,
// quads[0] is the old face (its array is reused) and a face that maps no
// kind keeps its array, its new quads getting none. From a source, quads[0]
// is new: it gets coordinates only up to the face's corner count (a copy's
// records hold that many), and for a face that maps no kind no array, as
// its other quads. An array of null entries reads as no array everywhere
// (saving, the exports, the polygon mesh, the cache, undo), so that first
// quad reads as the old face refined in place would, without one more block
// a face.
void setQuadTexCoords(std::size_t n, std::int32_t kinds, const QxSDivFace& old,
                      QxSDivFace* const* quads, bool inPlace) {
    if (!QxSDivStepReads::mapsAnyKind(old, kinds)) {
        return;
    }
    for (std::size_t k = inPlace ? 1 : 0; k < n; ++k) {
        quads[k]->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds);
    }
    const float scale = 1.0f / static_cast<float>(n);
    for (std::int32_t kind = 0; kind < kinds; ++kind) {
        const QxTexCoords* t = old.texCoords[kind].get();
        if (!t) {
            continue;
        }
        const auto limit = static_cast<std::size_t>(
            inPlace ? t->getLength() : std::max(std::min(t->getLength(), old.cornerCount), 0));
        const auto uAt = [limit](const QxTexCoords& r, std::size_t i) {
            return i < limit ? r.getU()[i] : 0.0f;
        };
        const auto vAt = [limit](const QxTexCoords& r, std::size_t i) {
            return i < limit ? r.getV()[i] : 0.0f;
        };
        float cu = 0.0f;
        float cv = 0.0f;
        for (std::size_t c = 0; c < n; ++c) {
            cu += uAt(*t, c);
            cv += vAt(*t, c);
        }
        cu *= scale;
        cv *= scale;
        const auto sideU = [&](std::size_t c) {
            return (uAt(*t, c) + uAt(*t, c + 1 == n ? 0 : c + 1)) * 0.5f;
        };
        const auto sideV = [&](std::size_t c) {
            return (vAt(*t, c) + vAt(*t, c + 1 == n ? 0 : c + 1)) * 0.5f;
        };
        std::unique_ptr<QxTexCoords> first;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t before = k == 0 ? n - 1 : k - 1;
            const float us[4] = {uAt(*t, k), sideU(k), cu, sideU(before)};
            const float vs[4] = {vAt(*t, k), sideV(k), cv, sideV(before)};
            auto record = std::make_unique<QxTexCoords>(4);
            record->identifier = t->identifier;
            std::copy(us, us + 4, record->getU());
            std::copy(vs, vs + 4, record->getV());
            if (k == 0) {
                first = std::move(record);
            } else {
                quads[k]->texCoords[kind] = std::move(record);
            }
        }
        quads[0]->texCoords[kind] = std::move(first); // the old record is read no more
    }
}

} // namespace

void QxSDivMesh::subdivide() {
    QxSDivStep(*this).run();
}

void QxSDivMesh::subdivideFrom(const QxSDivMesh& source) {
    if (&source == this) {
        subdivide();
        return;
    }
    clear();
    textureKindCount = source.textureKindCount;
    if (!source.firstFace) {
        copyFrom(source); // nothing to refine
        return;
    }
    QxSDivStep step(source, *this);
    step.run();
    // The box a copy would hold: the old positions' (taken by the step's
    // walk of the old vertices).
    std::copy(step.sourceBox(), step.sourceBox() + 6, box_);
}

QxSDivStep::~QxSDivStep() = default;

void QxSDivStep::run() {
    checkStepBudget(inPlace_ ? mesh_ : *source_);
    if (!inPlace_) {
        try {
            numberRecords();
            numberVertexEdges();
            takeSlotsFromSource();
            computeFacePoints();
            sumVertexRules();
            computeVertexPoints();
            buildNewVertices();
            releaseVertexWork();
            buildSplitHalves();
            buildQuads();
            restoreSourceMarksOnTeam();
        } catch (...) {
            releaseSlots();
            restoreSourceMarks();
            throw;
        }
        replaceLists();
        return;
    }
    if (!mesh_.firstFace) {
        // Nothing to refine; vertices without faces keep their positions.
        return;
    }
    numberRecords();
    computeFacePoints();
    sumVertexRules();
    computeVertexPoints();
    buildNewVertices();
    releaseVertexWork();
    takeRecords();
    linkNewVertices();
    buildSplitHalves();
    buildQuads();
    replaceLists();
}

// One walk of each list; the vertices are numbered in their work word (given
// back at the end), the edge walk also reads each half-edge's twin and
// crease flag.
void QxSDivStep::numberRecords() {
    const QxSDivMesh& from = inPlace_ ? mesh_ : *source_;
    kinds_ = std::max<std::int32_t>(from.textureKindCount, 0);
    // The vertex walk and the half-edge walk touch different records: on a
    // team they run side by side.
    const auto numberVertices = [&] {
        vertices_.reserve(static_cast<std::size_t>(from.vertexCount));
        savedMarks_.expect(static_cast<std::size_t>(from.vertexCount));
        for (int a = 0; a < 3; ++a) {
            sourceBox_[a] = -emptyBoxValue;
            sourceBox_[a + 3] = emptyBoxValue;
        }
        for (QxMeshVertex* v = from.firstVertex; v; v = v->next) {
            QxSDivVertex* sv = QxSDivMesh::sdivVertex(v);
            savedMarks_.push_back(sv->mark);
            sv->mark = static_cast<std::int32_t>(vertices_.size());
            vertices_.push_back(v);
            if (inPlace_) {
                continue;
            }
            // In list order, as a copy's box is taken.
            const double c[3] = {sv->position.x, sv->position.y, sv->position.z};
            for (int a = 0; a < 3; ++a) {
                sourceBox_[a] = std::max(sourceBox_[a], c[a]);
                sourceBox_[a + 3] = std::min(sourceBox_[a + 3], c[a]);
            }
        }
    };
    const auto numberEdges = [&] {
        numberSDivEdges(from.firstEdge, static_cast<std::size_t>(from.edgeCount), edges_, twin_,
                        crease_, inPlace_ ? nullptr : &savedEdgeMarks_);
    };
    QxParallelFor::invoke(from.edgeCount >= QxParallelWork::kRecordItems, numberVertices, numberEdges);
    const std::size_t edgeTotal = edges_.size();
    // A half-edge named by two cycles (a damaged mesh) belongs to the later.
    faceOf_.resize(edgeTotal);
    const std::int64_t edgeLoop = count64(edgeTotal);
    QxParallelFor::each(edgeLoop, edgeLoop >= QxParallelWork::kCheapItems,
                        [&](std::int64_t jj) { faceOf_[static_cast<std::size_t>(jj)] = -1; });
    faces_.reserve(static_cast<std::size_t>(from.faceCount));
    cornerBase_.reserve(static_cast<std::size_t>(from.faceCount) + 1);
    if (inPlace_) {
        freshBase_.reserve(static_cast<std::size_t>(from.faceCount));
    }
    cornerVertex_.reserve(edgeTotal);
    std::size_t fresh = 0;
    // From a source, every record a cycle names is checked to be in its
    // list, as a copy checks every link.
    const bool check = !inPlace_;
    cornerTotal_ = 0;
    cornersInListOrder_ = true;
    for (QxMeshFace* f = from.firstFace; f; f = f->next) {
        const auto i = static_cast<std::int32_t>(faces_.size());
        faces_.push_back(QxSDivMesh::sdivFace(f));
        cornerBase_.push_back(static_cast<std::uint32_t>(cornerTotal_));
        if (inPlace_) {
            freshBase_.push_back(static_cast<std::uint32_t>(fresh));
        }
        for (QxMeshEdge* h = f->edge; h;) {
            const auto j = static_cast<std::size_t>(h->mark);
            if (check && (j >= edgeTotal || edges_[j] != h || !isListed(h->origin))) {
                throwOutsideLink();
            }
            if (cornersInListOrder_ && j != cornerTotal_) {
                listCorners();
            }
            faceOf_[j] = i;
            if (!cornersInListOrder_) {
                cornerOf_[j] = static_cast<std::int32_t>(cornerTotal_);
                cycle_.push_back(h->mark);
            }
            cornerVertex_.push_back(QxSDivMesh::sdivVertex(h->origin)->mark);
            ++cornerTotal_;
            h = h->next;
            if (h == f->edge) {
                break;
            }
        }
        const std::size_t n = cornerTotal_ - cornerBase_.back();
        fresh += n > 0 ? n - 1 : 0;
    }
    cornerBase_.push_back(static_cast<std::uint32_t>(cornerTotal_));
    if (cornersInListOrder_ && cornerTotal_ != edgeTotal) {
        listCorners(); // half-edges in no cycle after the corners
    }
}

// The corners so far all named their own list position: both lists made
// for them, the half-edges past them in no cycle yet.
void QxSDivStep::listCorners() {
    const std::size_t edgeTotal = edges_.size();
    cornerOf_.resize(edgeTotal);
    cycle_.reserve(std::max(edgeTotal, cornerTotal_));
    cycle_.resize(cornerTotal_);
    const std::int64_t edgeLoop = count64(edgeTotal);
    QxParallelFor::each(edgeLoop, edgeLoop >= QxParallelWork::kCheapItems, [&](std::int64_t jj) {
        const auto j = static_cast<std::size_t>(jj);
        const bool corner = j < cornerTotal_;
        cornerOf_[j] = corner ? static_cast<std::int32_t>(jj) : -1;
        if (corner) {
            cycle_[j] = static_cast<std::int32_t>(jj);
        }
    });
    cornersInListOrder_ = false;
}

// Each vertex and each half-edge checked on its own: on a team the loops
// run in pieces (any bad link throws the same error).
void QxSDivStep::numberVertexEdges() {
    vertexEdge_.resize(vertices_.size());
    const std::int64_t vertexLoop = count64(vertices_.size());
    QxParallelFor::each(vertexLoop, vertexLoop >= QxParallelWork::kCheapItems, [&](std::int64_t ii) {
        const auto i = static_cast<std::size_t>(ii);
        const QxMeshEdge* e = vertices_[i]->edge;
        std::int32_t number = -1;
        if (e) {
            number = e->mark;
            if (number < 0 || static_cast<std::size_t>(number) >= edges_.size() ||
                edges_[static_cast<std::size_t>(number)] != e) {
                throwOutsideLink();
            }
        }
        vertexEdge_[i] = number;
    });
    // Half-edges in no cycle are refined from their own origins.
    const std::int64_t edgeLoop = count64(edges_.size());
    QxParallelFor::each(edgeLoop, edgeLoop >= QxParallelWork::kCheapItems, [&](std::int64_t jj) {
        const auto j = static_cast<std::size_t>(jj);
        if (cornerOfHalf(j) >= 0) {
            return;
        }
        const QxMeshEdge* next = edges_[j]->next;
        if (!isListed(edges_[j]->origin) || !next || !isListed(next->origin)) {
            throwOutsideLink();
        }
    });
}

[[gnu::always_inline]] inline bool QxSDivStep::isListed(const QxMeshVertex* v) const {
    if (!v) {
        return false;
    }
    const auto at = static_cast<std::size_t>(QxSDivMesh::sdivVertex(v)->mark);
    return at < vertices_.size() && vertices_[at] == v;
}

[[gnu::always_inline]] inline std::int32_t QxSDivStep::originOf(std::size_t j) const {
    if (const std::int32_t c = cornerOfHalf(j); c >= 0) {
        return cornerVertex_[static_cast<std::size_t>(c)];
    }
    return QxSDivMesh::sdivVertex(edges_[j]->origin)->mark;
}

// From a source, before any position is computed (the new vertices go
// straight into their records, links to their edges included): the old
// vertices' copies, then the edge vertices and the centres; both halves of
// each old half-edge side by side, then the spokes; a quad per corner. Each
// kind's slots come in its list order. A request that fails gives its own
// slots back and leaves its map empty, so releaseSlots gives back only what
// was taken.
void QxSDivStep::takeSlotsFromSource() {
    const std::size_t cornerTotal = cornerTotal_;
    newVertexBase_ = vertices_.size();
    quadsPlaced_.assign(faces_.size(), 0);
    edgeVertexCount_ = countEdgeVertices();
    const std::size_t vertexTotal = vertices_.size() + edgeVertexCount_ + faces_.size();
    // The counts are exact: one block per record kind.
    mesh_.reserveRecords(vertexTotal, 2 * edges_.size() + 2 * cornerTotal, cornerTotal);
    takeVertexSlots(vertexSlots_, vertexTotal);
    takeEdgeSlots(halfMap_, 2 * edges_.size());
    halvesPaired_ = halfMap_.pairsInOneRun();
    takeEdgeSlots(spokeSlots_, 2 * cornerTotal);
    takeFaceSlots(faceSlots_, cornerTotal);
}

// The records in the slots own nothing but the new faces' texture
// coordinates: the quads placed so far are ended first.
void QxSDivStep::releaseSlots() noexcept {
    for (std::size_t i = 0; i < quadsPlaced_.size() && !faceSlots_.empty(); ++i) {
        if (quadsPlaced_[i] == 0) {
            continue;
        }
        for (std::size_t c = cornerBase_[i]; c < cornerBase_[i + 1]; ++c) {
            quad(c)->~QxMeshFace();
        }
    }
    for (void* slot : halfSlots_) {
        QxElementPool::release(slot);
    }
    halfSlots_.clear();
    for (QxSDivSlotMap* slots : {&vertexSlots_, &halfMap_, &spokeSlots_, &faceSlots_}) {
        for (std::size_t i = 0; i < slots->size(); ++i) {
            QxElementPool::release((*slots)[i]);
        }
        slots->clear();
    }
}

void QxSDivStep::restoreSourceMarksOnTeam() {
    const std::int64_t vertexLoop = count64(std::min(savedMarks_.size(), vertices_.size()));
    QxParallelFor::each(vertexLoop, vertexLoop >= QxParallelWork::kCheapItems, [&](std::int64_t ii) {
        const auto i = static_cast<std::size_t>(ii);
        QxSDivMesh::sdivVertex(vertices_[i])->mark = savedMarks_[i];
    });
    const std::int64_t edgeLoop = count64(std::min(savedEdgeMarks_.size(), edges_.size()));
    QxParallelFor::each(edgeLoop, edgeLoop >= QxParallelWork::kCheapItems, [&](std::int64_t jj) {
        const auto j = static_cast<std::size_t>(jj);
        edges_[j]->mark = savedEdgeMarks_[j];
    });
}

void QxSDivStep::restoreSourceMarks() noexcept {
    const std::size_t vertexMarks = std::min(savedMarks_.size(), vertices_.size());
    for (std::size_t i = 0; i < vertexMarks; ++i) {
        QxSDivMesh::sdivVertex(vertices_[i])->mark = savedMarks_[i];
    }
    const std::size_t edgeMarks = std::min(savedEdgeMarks_.size(), edges_.size());
    for (std::size_t j = 0; j < edgeMarks; ++j) {
        edges_[j]->mark = savedEdgeMarks_[j];
    }
}

std::size_t QxSDivStep::countEdgeVertices() const {
    std::size_t count = 0;
    for (std::size_t j = 0; j < twin_.size(); ++j) {
        count += ownsEdgeVertex(j) ? 1 : 0;
    }
    return count;
}

void QxSDivStep::computeFacePoints() {
    if (inPlace_) {
        facePoints_.resize(faces_.size());
    }
    const std::size_t centreBase = newVertexBase_ + edgeVertexCount_;
    const std::int64_t faceLoop = count64(faces_.size());
    const bool worthTeam = faceLoop >= QxParallelWork::kCheapItems;
    QxParallelFor::blocks(faceLoop, worthTeam, [&](std::int64_t begin, std::int64_t end) {
        // From a source the centres' slots walked in order (see buildNewVertices).
        const std::size_t first = centreBase + static_cast<std::size_t>(begin);
        QxSDivSlotMap::Cursor slots(vertexSlots_, inPlace_ ? vertexSlots_.size() : first);
        QxMeshVertex* prev = inPlace_ ? nullptr : vertexBefore(first);
        for (auto i = static_cast<std::size_t>(begin); i < static_cast<std::size_t>(end); ++i) {
            const std::size_t base = cornerBase_[i];
            const std::size_t n = cornerCount(i);
            Qx3DPoint point;
            for (std::size_t k = 0; k < n; ++k) {
                point += QxPolygonMesh::positionOf(
                    vertices_[static_cast<std::size_t>(cornerVertex_[base + k])]);
            }
            if (n > 0) {
                point *= 1.0 / static_cast<double>(n);
            }
            if (inPlace_) {
                facePoints_[i] = point;
                continue;
            }
            auto* const slot = static_cast<QxMeshVertex*>(slots.get());
            slots.advance();
            // Its edge: the spoke out of the face's first corner.
            placeNewVertex(slot, prev, static_cast<QxMeshVertex*>(slots.get()), point, false,
                           n > 0 ? spokeOut(base) : nullptr);
            prev = slot;
        }
    });
}

void QxSDivStep::VertexSumsBlock::make(std::size_t count) {
    reset();
    if (count == 0) {
        return;
    }
    QxLargeBlockAllocator<VertexSums> allocator;
    VertexSums* const data = allocator.allocate(count);
    const std::int64_t loop = count64(count);
    try {
        QxParallelFor::blocks(loop, loop >= QxParallelWork::kCheapItems,
                              [data](std::int64_t begin, std::int64_t end) {
                                  for (std::int64_t i = begin; i < end; ++i) {
                                      ::new (static_cast<void*>(data + i)) VertexSums{};
                                  }
                              });
    } catch (...) {
        allocator.deallocate(data, count); // nothing to end: the sums own nothing
        throw;
    }
    data_ = data;
    size_ = count;
}

void QxSDivStep::VertexSumsBlock::reset() noexcept {
    if (!data_) {
        return;
    }
    for (std::size_t i = 0; i < size_; ++i) {
        data_[i].~VertexSums();
    }
    QxLargeBlockAllocator<VertexSums>().deallocate(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

// The face sums and the edge sums write different fields of each vertex's
// sums, each serially in its own order: on a team the two run side by side.
void QxSDivStep::sumVertexRules() {
    if (inPlace_) {
        sums_.make(vertices_.size());
    } else {
        // Cleared sums in the copies' slots (their pages in place already).
        const std::int64_t vertexLoop = count64(vertices_.size());
        QxParallelFor::blocks(vertexLoop, vertexLoop >= QxParallelWork::kCheapItems,
                              [&](std::int64_t begin, std::int64_t end) {
                                  QxSDivSlotMap::Cursor slots(vertexSlots_, static_cast<std::size_t>(begin));
                                  for (std::int64_t i = begin; i < end; ++i) {
                                      ::new (slots.get()) VertexSums{};
                                      slots.advance();
                                  }
                              });
    }
    slot_.resize(edges_.size());
    const std::int64_t edgeLoop = count64(edges_.size());
    QxParallelFor::each(edgeLoop, edgeLoop >= QxParallelWork::kCheapItems,
                        [&](std::int64_t jj) { slot_[static_cast<std::size_t>(jj)] = 0; });
    QxParallelFor::invoke(
        count64(edges_.size()) >= QxParallelWork::kRecordItems, [&] { sumFacePoints(); },
        [&] { computeEdgePoints(); });
}

void QxSDivStep::sumFacePoints() {
    // A vertex receives a face once per corner it has in that face.
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        const Qx3DPoint& point = facePoint(i);
        for (std::size_t c = cornerBase_[i]; c < cornerBase_[i + 1]; ++c) {
            VertexSums& v = sumsOf(static_cast<std::size_t>(cornerVertex_[c]));
            VertexSums::add(v.faceSum, point);
            ++v.faceCount;
        }
    }
}

[[gnu::always_inline]] inline void QxSDivStep::edgeEnds(std::size_t j, std::int32_t& from,
                                                       std::int32_t& to) const {
    if (const std::int32_t c = cornerOfHalf(j); c >= 0) {
        const auto i = static_cast<std::size_t>(faceOf_[j]);
        const auto at = static_cast<std::size_t>(c);
        from = cornerVertex_[at];
        to = cornerVertex_[at + 1 == cornerBase_[i + 1] ? cornerBase_[i] : at + 1];
    } else {
        from = QxSDivMesh::sdivVertex(edges_[j]->origin)->mark;
        to = QxSDivMesh::sdivVertex(edges_[j]->next->origin)->mark;
    }
}

[[gnu::always_inline]] inline bool QxSDivStep::isSharp(std::size_t j) const {
    return twin_[j] < 0 || crease_[j] != 0;
}

// Read while the old vertices still hold their positions.
[[gnu::always_inline]] inline Qx3DPoint QxSDivStep::edgePoint(std::size_t j) const {
    std::int32_t from = 0;
    std::int32_t to = 0;
    edgeEnds(j, from, to);
    const Qx3DPoint& pa = QxPolygonMesh::positionOf(vertices_[static_cast<std::size_t>(from)]);
    const Qx3DPoint& pb = QxPolygonMesh::positionOf(vertices_[static_cast<std::size_t>(to)]);
    if (isSharp(j)) {
        return (pa + pb) * 0.5;
    }
    const std::int32_t f1 = faceOf_[j];
    const std::int32_t f2 = faceOf_[static_cast<std::size_t>(twin_[j])];
    const Qx3DPoint none;
    return (pa + pb + (f1 >= 0 ? facePoint(static_cast<std::size_t>(f1)) : none) +
            (f2 >= 0 ? facePoint(static_cast<std::size_t>(f2)) : none)) *
           0.25;
}

// Edge vertices, one per twin pair, numbered by the half-edge met first; the
// sums of the vertex rules in the same order. The edge points themselves are
// made as their records are written.
void QxSDivStep::computeEdgePoints() {
    const auto addSharpNeighbour = [](VertexSums& w, std::int32_t other) {
        if (w.sharpCount < 2) {
            w.sharpNeighbour[w.sharpCount] = other;
        }
        ++w.sharpCount;
    };
    // The exact count: an edge on the border owns its vertex alone, so half
    // the half-edges and one more would grow the list (a copy into twice the
    // room) on any mesh with a border of more than two edges.
    owners_.reserve(inPlace_ ? countEdgeVertices() : edgeVertexCount_);
    for (std::size_t j = 0; j < edges_.size(); ++j) {
        if (!ownsEdgeVertex(j)) {
            continue; // the twin came first and stands for the edge
        }
        const std::int32_t twin = twin_[j];
        std::int32_t from = 0;
        std::int32_t to = 0;
        edgeEnds(j, from, to);
        const QxMeshVertex* a = vertices_[static_cast<std::size_t>(from)];
        const QxMeshVertex* b = vertices_[static_cast<std::size_t>(to)];
        const Qx3DPoint& pa = QxPolygonMesh::positionOf(a);
        const Qx3DPoint& pb = QxPolygonMesh::positionOf(b);
        VertexSums& wa = sumsOf(static_cast<std::size_t>(from));
        VertexSums& wb = sumsOf(static_cast<std::size_t>(to));
        ++wa.edgeCount;
        ++wb.edgeCount;
        const Qx3DPoint midpoint = (pa + pb) * 0.5;
        VertexSums::add(wa.midpointSum, midpoint);
        VertexSums::add(wb.midpointSum, midpoint);
        if (isSharp(j)) {
            addSharpNeighbour(wa, to);
            addSharpNeighbour(wb, from);
        }
        const auto slot = static_cast<std::int32_t>(owners_.size());
        owners_.push_back(static_cast<std::int32_t>(j));
        slot_[j] = slot;
        if (twin >= 0) {
            slot_[static_cast<std::size_t>(twin)] = slot;
        }
    }
}

// Each vertex's new position goes into its own sums (faceSum), which no
// other vertex reads.
void QxSDivStep::computeVertexPoints() {
    const std::int64_t vertexLoop = count64(vertices_.size());
    const bool worthTeam = vertexLoop >= QxParallelWork::kCheapItems;
    QxParallelFor::each(vertexLoop, worthTeam, [&](std::int64_t ii) {
        const auto i = static_cast<std::size_t>(ii);
        const QxMeshVertex* v = vertices_[i];
        VertexSums& w = sumsOf(i);
        const Qx3DPoint& p = QxPolygonMesh::positionOf(v);
        Qx3DPoint moved;
        if (QxSDivMesh::sdivVertex(v)->cusp || w.sharpCount > 2 || w.faceCount == 0 ||
            w.edgeCount == 0) {
            // Cusps and corners stay; so does a vertex of no face, which the
            // smooth rule would divide by zero.
            moved = p;
        } else if (w.sharpCount == 2) {
            const auto neighbour = [&](int k) -> const Qx3DPoint& {
                return QxPolygonMesh::positionOf(
                    vertices_[static_cast<std::size_t>(w.sharpNeighbour[k])]);
            };
            moved = (neighbour(0) + neighbour(1) + p * 6.0) *
                    0.125;
        } else {
            const double n = w.faceCount;
            const Qx3DPoint q = VertexSums::point(w.faceSum) * (1.0 / n);
            const Qx3DPoint r = VertexSums::point(w.midpointSum) * (1.0 / w.edgeCount);
            moved = (q + r * 2.0 + p * std::max(n - 3.0, 0.0)) * (1.0 / std::max(n, 3.0));
        }
        VertexSums::set(w.faceSum, moved);
    });
}

// In place, on a team: room for the new records in one block a kind, its
// pages touched by the team, rather than chunks that grow on the calling
// thread while the others wait. On one thread the growing chunks measured
// faster than one block's first touch (1.0 against 1.7 s for the new
// records of a 10^6-face step), so they stay there.
void QxSDivStep::reserveInPlace(std::size_t vertices, std::size_t edges, std::size_t faces) {
    const bool worthTeam = count64(vertices + edges + faces) >= QxParallelWork::kRecordItems;
    if (QxParallelFor::team(worthTeam) > 1) {
        mesh_.reserveRecords(vertices, edges, faces);
    }
}

// Every record kind sits at the start of its slot (a pooled record derives
// from the record alone), so a slot's address is its record's from here on.
void QxSDivStep::takeRecords() {
    const std::size_t cornerTotal = cornerTotal_;
    std::size_t quadsKept = 0; // one old face per face with corners
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        quadsKept += cornerCount(i) > 0 ? 1 : 0;
    }
    // The halves' slots are taken before the spokes', the order of one
    // request for both, from one block of the exact count.
    reserveInPlace(0, edges_.size() + 2 * cornerTotal, cornerTotal - quadsKept);
    takeHalfSlots(edges_.size());
    takeEdgeSlots(spokeSlots_, 2 * cornerTotal);
    takeFaceSlots(faceSlots_, cornerTotal - quadsKept);
    quadOf_.resize(cornerTotal);
    const std::int64_t faceLoop = count64(faces_.size());
    QxParallelFor::each(faceLoop, faceLoop >= QxParallelWork::kCheapItems, [&](std::int64_t ii) {
        const auto i = static_cast<std::size_t>(ii);
        const std::size_t base = cornerBase_[i];
        const std::size_t n = cornerCount(i);
        for (std::size_t k = 0; k < n; ++k) {
            quadOf_[base + k] = static_cast<std::uint32_t>(
                k == 0 ? i : faces_.size() + freshBase_[i] + k - 1);
        }
    });
}

// The two halves of old half-edge j, whole: `a` (the first half) and `b`
// come with their cycle links and `b` with its origin (the edge vertex);
// this adds the twins, the list links, the first half's origin and the
// crease flags. Every link comes from the work arrays, so
// the old records can be rewritten in place while other threads work.
// Inlined into the quads' corner loop, where its fields stay in registers.
[[gnu::always_inline]] inline void QxSDivStep::placeHalves(std::size_t j, QxMeshEdge* firstRecord,
                                                          void* secondSlot, QxSDivEdgeFields& a,
                                                          QxSDivEdgeFields& b,
                                                          QxMeshEdge* firstSpoke,
                                                          std::int32_t origin) const {
    const auto self = static_cast<std::int32_t>(j);
    QxSDivEdge* first = QxSDivMesh::sdivEdge(firstRecord);
    b.crease = crease_[j] != 0;
    if (const std::int32_t twin = twin_[j]; twin >= 0) {
        halvesOf(twin, b.twin, a.twin);
    }
    if (!a.listPrev) {
        a.listPrev = j > 0 ? secondHalf(self - 1) : nullptr;
    }
    a.listNext = static_cast<QxMeshEdge*>(secondSlot);
    b.listPrev = first;
    if (!b.listNext) {
        b.listNext = j + 1 < edges_.size() ? firstHalf(self + 1) : firstSpoke;
    }
    if (inPlace_) {
        relinkSDivEdge(first, a);
    } else {
        a.origin = origin >= 0 ? keptVertex(static_cast<std::size_t>(origin)) : nullptr;
        a.crease = crease_[j] != 0;
        placeSDivEdge(first, a);
    }
    placeSDivEdge(secondSlot, b);
}

// The halves of the half-edges in no cycle, which have no cycle links (the
// others are written with their corner's quads, by buildQuads).
void QxSDivStep::buildSplitHalves() {
    if (cornersInListOrder_) {
        return; // every half-edge is a corner's
    }
    QxMeshEdge* const firstSpoke = cornerTotal_ == 0 ? nullptr : spokeIn(0);
    const std::int64_t edgeLoop = count64(edges_.size());
    QxParallelFor::each(edgeLoop, edgeLoop >= QxParallelWork::kRecordItems, [&](std::int64_t jj) {
        const auto j = static_cast<std::size_t>(jj);
        if (cornerOfHalf(j) >= 0) {
            return;
        }
        QxSDivEdgeFields a;
        QxSDivEdgeFields b;
        b.origin = newVertex(static_cast<std::size_t>(slot_[j]));
        QxMeshEdge* first = nullptr;
        QxMeshEdge* second = nullptr;
        halvesOf(static_cast<std::int32_t>(j), first, second);
        placeHalves(j, first, second, a, b, firstSpoke, inPlace_ ? -1 : originOf(j));
    });
}

// Per face with corners: the spokes between the edge vertices and the centre,
// a quad per corner (corner k, edge vertex k, centre, edge vertex k - 1) and
// the halves of the corners' half-edges, which link to those spokes and
// quads: one pass writes every record of the face.
void QxSDivStep::buildQuads() {
    const std::size_t edgeTotal = edges_.size();
    const std::size_t cornerTotal = cornerTotal_;
    // After the edge vertices.
    const std::size_t centreBase = vertexSlots_.size() - newVertexBase_ - faces_.size();
    QxMeshEdge* const firstSpoke = cornerTotal > 0 ? spokeIn(0) : nullptr;
    const std::int64_t faceLoop = count64(faces_.size());
    const bool worthTeam = faceLoop >= QxParallelWork::kCheapItems;
    // Blocks the scheduler cuts and idle threads steal: a thread another
    // program holds up leaves the rest of the faces to the others.
    QxParallelFor::blocks(faceLoop, worthTeam, [&](std::int64_t begin, std::int64_t end) {
        // A face's spokes and quads, gathered once by walking the slots in
        // order: each is read by three or four records of the face.
        constexpr std::size_t kOnStack = 16;
        QxSDivFace* familyOnStack[kOnStack];
        QxMeshEdge* inOnStack[kOnStack];
        QxMeshEdge* outOnStack[kOnStack];
        QxMeshFace* quadOnStack[kOnStack];
        QxMeshEdge* firstOnStack[kOnStack]; // the halves of the corners' half-edges
        QxMeshEdge* secondOnStack[kOnStack];
        std::vector<QxSDivFace*> largeFamily; // a face of more corners
        std::vector<QxMeshEdge*> largeIn;
        std::vector<QxMeshEdge*> largeOut;
        std::vector<QxMeshFace*> largeQuads;
        std::vector<QxMeshEdge*> largeFirst;
        std::vector<QxMeshEdge*> largeSecond;
        const std::size_t firstCorner = cornerBase_[static_cast<std::size_t>(begin)];
        QxSDivSlotMap::Cursor spokes(spokeSlots_, 2 * firstCorner);
        // From a source in list order the corners' halves are the map's
        // slots in order, two a corner: walked as the spokes are.
        const bool walkHalves = !inPlace_ && cornersInListOrder_;
        QxSDivSlotMap::Cursor halves(halfMap_, walkHalves ? 2 * firstCorner : halfMap_.size());
        // In list order, the second half of the half-edge before the face's first.
        QxMeshEdge* secondBefore = cornersInListOrder_ && firstCorner > 0
                                       ? secondHalf(static_cast<std::int32_t>(firstCorner) - 1)
                                       : nullptr;
        // From a source the quads are the face slots in corner order.
        QxSDivSlotMap::Cursor quads(faceSlots_, inPlace_ ? faceSlots_.size() : firstCorner);
        // The spoke and the quad of the corner before the face's first.
        QxMeshEdge* outBefore = firstCorner > 0 ? spokeOut(firstCorner - 1)
                                : edgeTotal > 0 ? secondHalf(static_cast<std::int32_t>(edgeTotal) - 1)
                                                : nullptr;
        QxMeshFace* quadBefore = firstCorner > 0 ? quad(firstCorner - 1) : nullptr;
        for (std::int64_t ii = begin; ii < end; ++ii) {
            const auto i = static_cast<std::size_t>(ii);
            const std::size_t n = cornerCount(i);
            if (n == 0) {
                continue;
            }
            QxSDivFace* old = faces_[i];
            const std::size_t base = cornerBase_[i];
            QxMeshVertex* centre = newVertex(centreBase + i);
            QxSDivFace** family = familyOnStack;
            QxMeshEdge** ins = inOnStack;
            QxMeshEdge** outs = outOnStack;
            QxMeshFace** faceQuads = quadOnStack;
            QxMeshEdge** firsts = firstOnStack;
            QxMeshEdge** seconds = secondOnStack;
            if (n > kOnStack) {
                largeFamily.resize(n);
                largeIn.resize(n);
                largeOut.resize(n);
                largeQuads.resize(n);
                largeFirst.resize(n);
                largeSecond.resize(n);
                family = largeFamily.data();
                ins = largeIn.data();
                outs = largeOut.data();
                faceQuads = largeQuads.data();
                firsts = largeFirst.data();
                seconds = largeSecond.data();
            }
            for (std::size_t k = 0; k < n; ++k) {
                if (walkHalves) {
                    firsts[k] = static_cast<QxMeshEdge*>(halves.get());
                    halves.advance();
                    seconds[k] = static_cast<QxMeshEdge*>(halves.get());
                    halves.advance();
                } else {
                    halvesOf(halfOfCorner(base + k), firsts[k], seconds[k]);
                }
                ins[k] = static_cast<QxMeshEdge*>(spokes.get());
                spokes.advance();
                outs[k] = static_cast<QxMeshEdge*>(spokes.get());
                spokes.advance();
                if (inPlace_) {
                    faceQuads[k] = quad(base + k);
                } else {
                    faceQuads[k] = static_cast<QxMeshFace*>(quads.get());
                    quads.advance();
                }
            }
            // The next face's first spoke and quad (null after the last).
            QxMeshEdge* const inAfter = static_cast<QxMeshEdge*>(spokes.get());
            QxMeshEdge* const firstAfter = walkHalves ? static_cast<QxMeshEdge*>(halves.get()) : nullptr;
            QxMeshFace* const quadAfter = !inPlace_                 ? static_cast<QxMeshFace*>(quads.get())
                                          : base + n < cornerTotal ? quad(base + n)
                                                                    : nullptr;
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t before = k == 0 ? n - 1 : k - 1;
                const std::size_t after = k + 1 == n ? 0 : k + 1;
                const std::size_t c = base + k;
                const std::size_t half = static_cast<std::size_t>(halfOfCorner(c));
                QxSDivEdgeFields in;
                in.origin = newVertex(static_cast<std::size_t>(slot_[half]));
                in.twin = outs[k];
                in.next = outs[before];
                in.prev = firsts[k];
                in.face = faceQuads[k];
                in.listPrev = k > 0 ? outs[k - 1] : outBefore;
                in.listNext = outs[k];
                QxSDivEdgeFields out;
                out.origin = centre;
                out.twin = ins[k];
                out.next = seconds[k];
                out.prev = ins[after];
                out.face = faceQuads[after];
                out.listPrev = ins[k];
                out.listNext = k + 1 < n ? ins[k + 1] : inAfter;
                placeSDivEdge(ins[k], in);
                placeSDivEdge(outs[k], out);
                // The halves of the corner's half-edge: in the quad of corner
                // k the first half runs from corner k, the second one ends
                // there in the quad of corner k + 1. A half-edge named by two
                // cycles (a damaged mesh) is the later corner's.
                if (static_cast<std::size_t>(cornerOfHalf(half)) != c) {
                    continue;
                }
                QxSDivEdgeFields a;
                QxSDivEdgeFields b;
                a.next = ins[k];
                a.prev = seconds[before];
                a.face = faceQuads[k];
                b.origin = in.origin; // the edge vertex
                b.next = firsts[after];
                b.prev = outs[k];
                b.face = faceQuads[after];
                // In list order the list neighbours within the face are the
                // neighbouring corners' halves (placeHalves finds the rest).
                if (cornersInListOrder_) {
                    a.listPrev = k > 0 ? seconds[k - 1] : secondBefore;
                    b.listNext = k + 1 < n ? firsts[k + 1] : firstAfter;
                }
                placeHalves(half, firsts[k], seconds[k], a, b, firstSpoke,
                            inPlace_ ? -1 : cornerVertex_[c]);
            }
            QxSDivFaceFields fields;
            fields.cornerCount = 4;
            fields.material = old->material;
            fields.texture = old->texture;
            for (std::size_t k = 0; k < n; ++k) {
                fields.edge = firsts[k];
                fields.prev = k > 0 ? faceQuads[k - 1] : quadBefore;
                fields.next = k + 1 < n ? faceQuads[k + 1] : quadAfter;
                if (k > 0 || !inPlace_) {
                    family[k] = placeSDivFace(faceQuads[k], fields);
                    continue;
                }
                old->edge = fields.edge;
                old->cornerCount = fields.cornerCount;
                old->prev = fields.prev;
                old->next = fields.next;
                family[k] = old;
            }
            outBefore = outs[n - 1];
            secondBefore = seconds[n - 1];
            quadBefore = faceQuads[n - 1];
            if (inPlace_) {
                old->scratch.reset();
            } else {
                quadsPlaced_[i] = 1; // ended by releaseSlots should the rest fail
            }
            setQuadTexCoords(n, kinds_, *old, family, inPlace_);
        }
    });
}

// Edge vertices, then one centre per face, follow the old vertices in the
// list; the old vertices take their new positions (their edge stays: it is
// its own first half) and their work words back. Before the half-edges are
// rewritten: an edge point reads an edge in no cycle through its links.
// From a source the old vertices' copies come first in the slots, with
// their new positions and cusp flags.
void QxSDivStep::buildNewVertices() {
    if (inPlace_) {
        reserveInPlace(owners_.size() + faces_.size(), 0, 0);
        takeVertexSlots(vertexSlots_, owners_.size() + faces_.size());
    }
    const std::size_t copies = newVertexBase_;
    const std::size_t centreBase = copies + owners_.size();
    // From a source the centres are in place already (computeFacePoints).
    const std::int64_t vertexLoop = count64(inPlace_ ? vertexSlots_.size() : centreBase);
    const bool worthTeam = vertexLoop >= QxParallelWork::kCheapItems;
    // The slots walked in order: each one is the next link of the one before.
    QxParallelFor::blocks(vertexLoop, worthTeam, [&](std::int64_t begin, std::int64_t end) {
        QxSDivSlotMap::Cursor slots(vertexSlots_, static_cast<std::size_t>(begin));
        QxMeshVertex* prev = vertexBefore(static_cast<std::size_t>(begin));
        for (auto t = static_cast<std::size_t>(begin); t < static_cast<std::size_t>(end); ++t) {
            Qx3DPoint point;
            if (t < copies) {
                // From a source, read before the record takes the slot.
                point = VertexSums::point(inPlace_ ? sums_[t].faceSum : sumsIn(slots.get()).faceSum);
            } else if (t < centreBase) {
                point = edgePoint(static_cast<std::size_t>(owners_[t - copies]));
            } else {
                point = facePoints_[t - centreBase];
            }
            const bool cusp = t < copies && QxSDivMesh::sdivVertex(vertices_[t])->cusp;
            // From a source with its edge (in place, linkNewVertices sets
            // it): a copy's own first half, an edge vertex's second half of
            // the edge it splits.
            QxMeshEdge* edge = nullptr;
            if (!inPlace_ && t < copies) {
                const std::int32_t e = vertexEdge_[t];
                edge = e >= 0 ? firstHalf(e) : nullptr;
            } else if (!inPlace_) {
                edge = secondHalf(owners_[t - copies]);
            }
            void* const slot = slots.get();
            slots.advance();
            placeNewVertex(slot, prev, static_cast<QxMeshVertex*>(slots.get()), point, cusp, edge);
            prev = static_cast<QxMeshVertex*>(slot);
        }
    });
    if (!inPlace_) {
        return;
    }
    const std::int64_t oldLoop = count64(vertices_.size());
    QxParallelFor::each(oldLoop, oldLoop >= QxParallelWork::kCheapItems, [&](std::int64_t ii) {
        const auto i = static_cast<std::size_t>(ii);
        QxSDivVertex* v = QxSDivMesh::sdivVertex(vertices_[i]);
        v->position.assign(VertexSums::point(sums_[i].faceSum)); // the moved position
        v->mark = savedMarks_[i];
        v->scratch.reset();
    });
}

QxMeshVertex* QxSDivStep::vertexBefore(std::size_t t) const {
    return t > 0      ? static_cast<QxMeshVertex*>(vertexSlots_[t - 1])
           : inPlace_ ? mesh_.lastVertex
                      : nullptr;
}

void QxSDivStep::placeNewVertex(void* slot, QxMeshVertex* prev, QxMeshVertex* next,
                                const Qx3DPoint& point, bool cusp, QxMeshEdge* edge) {
    // Every field first, then the record (see QxSDivStepWrites.h).
    QxSDivVertex* v = QxSDivMesh::placeVertex(slot);
    v->edge = edge;
    v->position.assign(point);
    v->prev = prev;
    v->next = next;
    v->cusp = cusp;
}

// The work arrays that only the vertex points read go before the half-edge
// and face slots are taken: their large blocks serve the slot lists.
void QxSDivStep::releaseVertexWork() {
    sums_.reset();
    decltype(facePoints_)().swap(facePoints_);
    if (!inPlace_) {
        // Every new vertex has its edge; the half-edges' origins and the
        // source's words are read later.
        decltype(owners_)().swap(owners_);
        decltype(vertexEdge_)().swap(vertexEdge_);
        return;
    }
    decltype(cornerVertex_)().swap(cornerVertex_);
    decltype(vertices_)().swap(vertices_);
    savedMarks_.reset();
}

// In place, each new vertex's edge: the second half of the edge it splits,
// or a centre's spoke out of its face's first corner.
void QxSDivStep::linkNewVertices() {
    const std::size_t centreBase = owners_.size();
    const std::int64_t vertexLoop = count64(vertexSlots_.size() - newVertexBase_);
    const bool worthTeam = vertexLoop >= QxParallelWork::kCheapItems;
    QxParallelFor::blocks(vertexLoop, worthTeam, [&](std::int64_t begin, std::int64_t end) {
        QxSDivSlotMap::Cursor slots(vertexSlots_, newVertexBase_ + static_cast<std::size_t>(begin));
        for (auto s = static_cast<std::size_t>(begin); s < static_cast<std::size_t>(end); ++s) {
            auto* const v = static_cast<QxMeshVertex*>(slots.get());
            slots.advance();
            if (s < centreBase) {
                v->edge = secondHalf(owners_[s]);
            } else if (const std::size_t i = s - centreBase; cornerCount(i) > 0) {
                v->edge = spokeOut(cornerBase_[i]);
            }
        }
    });
    decltype(owners_)().swap(owners_);
}

void QxSDivStep::takeVertexSlots(QxSDivSlotMap& slots, std::size_t count) {
    slots.take(count, sizeof(QxPooledRecord<QxSDivVertex>),
               [this](std::size_t n, void** out) { mesh_.takeVertexSlots(n, out); });
}

void QxSDivStep::takeHalfSlots(std::size_t count) {
    try {
        halfSlots_.resize(count);
        mesh_.takeEdgeSlots(count, halfSlots_.data());
    } catch (...) {
        halfSlots_.clear(); // the request gave its own slots back
        throw;
    }
}

void QxSDivStep::takeEdgeSlots(QxSDivSlotMap& slots, std::size_t count) {
    slots.take(count, sizeof(QxPooledRecord<QxSDivEdge>),
               [this](std::size_t n, void** out) { mesh_.takeEdgeSlots(n, out); });
}

void QxSDivStep::takeFaceSlots(QxSDivSlotMap& slots, std::size_t count) {
    slots.take(count, sizeof(QxPooledRecord<QxSDivFace>),
               [this](std::size_t n, void** out) { mesh_.takeFaceSlots(n, out); });
}

void QxSDivStep::replaceLists() {
    if (!vertexSlots_.empty()) {
        auto* const first = static_cast<QxMeshVertex*>(vertexSlots_[0]);
        if (inPlace_ && mesh_.lastVertex) {
            mesh_.lastVertex->next = first;
        } else {
            mesh_.firstVertex = first;
        }
        mesh_.lastVertex = static_cast<QxMeshVertex*>(vertexSlots_[vertexSlots_.size() - 1]);
        mesh_.vertexCount += static_cast<std::int32_t>(vertexSlots_.size());
    }
    const std::size_t cornerTotal = cornerTotal_;
    mesh_.firstEdge = edges_.empty() ? nullptr : firstHalf(0);
    mesh_.lastEdge = cornerTotal > 0  ? spokeOut(cornerTotal - 1)
                     : edges_.empty() ? nullptr
                                      : secondHalf(static_cast<std::int32_t>(edges_.size()) - 1);
    mesh_.edgeCount = static_cast<std::int32_t>(2 * edges_.size() + 2 * cornerTotal);
    // A face without edges has no quads and leaves.
    for (std::size_t i = 0; inPlace_ && i < faces_.size(); ++i) {
        if (cornerCount(i) == 0) {
            delete faces_[i];
        }
    }
    mesh_.firstFace = cornerTotal > 0 ? quad(0) : nullptr;
    mesh_.lastFace = cornerTotal > 0 ? quad(cornerTotal - 1) : nullptr;
    mesh_.faceCount = static_cast<std::int32_t>(cornerTotal);
}
