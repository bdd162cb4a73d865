#pragma once
// The Catmull-Clark step behind QxSDivMesh::subdivide, as its sequence of
// passes over flat work arrays. Nothing is allocated per element: the records
// are taken from the pools at once, before the passes that fill them, and
// each record is written whole in one pass. The parallel passes write only
// their own element's slots, so the result does not depend on the thread
// count; the sums into vertex data run serially, in the order that fixes
// their rounding.
//
// The step runs in place, or from a source mesh into an empty target: the
// target then gets what a copy of the source (QxSDivMesh::copyFrom) refined
// in place would hold, bit for bit, without the copy. The source is only
// read, save for the work words of its vertices and half-edges, which number
// them while the step runs and are given back at its end.

#include "figures/sdiv/QxSDivMesh.h"
#include "figures/sdiv/QxSDivSavedMarks.h"
#include "figures/sdiv/QxSDivSlotMap.h"
#include "figures/sdiv/QxSDivStepWrites.h"
#include "geometry/QxUninitialisedVector.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

class QxSDivStep {
public:
    explicit QxSDivStep(QxSDivMesh& mesh) : mesh_(mesh), inPlace_(true) {}
    // `target` must be empty and must not be `source`.
    QxSDivStep(const QxSDivMesh& source, QxSDivMesh& target)
        : mesh_(target), source_(&source), inPlace_(false) {}
    QxSDivStep(const QxSDivStep&) = delete;
    QxSDivStep& operator=(const QxSDivStep&) = delete;
    ~QxSDivStep();

    // The whole step. From a source, a failure leaves the target empty and
    // the source as it was.
    void run();
    // From a source: the box of the old positions (maximum x, y, z, then
    // minimum), taken as the old vertices are numbered.
    const double* sourceBox() const { return sourceBox_; }

private:
    // Per old vertex: the sums of the smooth rule and the sharp neighbours of
    // the boundary and crease rule (by number); faceSum then takes the new
    // position. Plain coordinates and numbers: 72 bytes where points and
    // pointers took 96, a fifth less of a block the step touches first.
    struct VertexSums {
        static void add(double (&sum)[3], const Qx3DPoint& p) {
            sum[0] += p.x;
            sum[1] += p.y;
            sum[2] += p.z;
        }
        static Qx3DPoint point(const double (&sum)[3]) { return {sum[0], sum[1], sum[2]}; }
        static void set(double (&sum)[3], const Qx3DPoint& p) {
            sum[0] = p.x;
            sum[1] = p.y;
            sum[2] = p.z;
        }

        double faceSum[3] = {0.0, 0.0, 0.0};
        double midpointSum[3] = {0.0, 0.0, 0.0};
        std::int32_t faceCount = 0;
        std::int32_t edgeCount = 0;
        std::int32_t sharpCount = 0;
        std::int32_t sharpNeighbour[2] = {-1, -1};
    };
    static_assert(sizeof(VertexSums) <= 72);
    static_assert(sizeof(VertexSums) <= sizeof(QxPooledRecord<QxSDivVertex>) &&
                  alignof(VertexSums) <= alignof(QxPooledRecord<QxSDivVertex>));
    // The sums in one block (a large one from the kept blocks), each made
    // by the thread that first writes its page: on a team the pages of a
    // fresh block are faulted in by all threads, not by the caller alone.
    class VertexSumsBlock {
    public:
        VertexSumsBlock() = default;
        VertexSumsBlock(const VertexSumsBlock&) = delete;
        VertexSumsBlock& operator=(const VertexSumsBlock&) = delete;
        ~VertexSumsBlock() { reset(); }
        // `count` cleared sums in place of the held ones.
        void make(std::size_t count);
        void reset() noexcept;
        VertexSums& operator[](std::size_t i) { return data_[i]; }
        const VertexSums& operator[](std::size_t i) const { return data_[i]; }

    private:
        VertexSums* data_ = nullptr;
        std::size_t size_ = 0;
    };

    // Old half-edge j stays as its first half (origin -> edge vertex) at list
    // position 2j; its second half is new record j. Corner c of the old faces
    // adds new records E + 2c (edge vertex -> centre) and E + 2c + 1 (back),
    // and a quad; the quad of a face's first corner is the old face record.
    // From a source, both halves are new records, side by side in the slots.
    QxMeshEdge* firstHalf(std::int32_t j) const {
        const auto at = static_cast<std::size_t>(j);
        return inPlace_ ? edges_[at] : static_cast<QxMeshEdge*>(halfMap_[2 * at]);
    }
    QxMeshEdge* secondHalf(std::int32_t j) const {
        const auto at = static_cast<std::size_t>(j);
        return static_cast<QxMeshEdge*>(inPlace_ ? halfSlots_[at] : halfMap_[2 * at + 1]);
    }
    // Both halves of old half-edge j. From a source the second is the slot
    // right after the first while every pair of slots 2j, 2j + 1 lies in one
    // run of the map (halvesPaired_): one look-up for the two.
    void halvesOf(std::int32_t j, QxMeshEdge*& first, QxMeshEdge*& second) const {
        first = firstHalf(j);
        second = halvesPaired_ ? reinterpret_cast<QxMeshEdge*>(reinterpret_cast<char*>(first) +
                                                               sizeof(QxPooledRecord<QxSDivEdge>))
                               : secondHalf(j);
    }
    QxMeshEdge* spokeIn(std::size_t c) const {
        return static_cast<QxMeshEdge*>(spokeSlots_[2 * c]);
    }
    QxMeshEdge* spokeOut(std::size_t c) const {
        return static_cast<QxMeshEdge*>(spokeSlots_[2 * c + 1]);
    }
    // New vertex s; from a source the copies of the old vertices come first
    // in the slots.
    QxMeshVertex* newVertex(std::size_t s) const {
        return static_cast<QxMeshVertex*>(vertexSlots_[newVertexBase_ + s]);
    }
    // Old vertex i as the result holds it.
    QxMeshVertex* keptVertex(std::size_t i) const {
        return inPlace_ ? vertices_[i] : static_cast<QxMeshVertex*>(vertexSlots_[i]);
    }
    QxMeshFace* quad(std::size_t c) const {
        if (!inPlace_) {
            return static_cast<QxMeshFace*>(faceSlots_[c]); // every quad is new
        }
        const std::size_t q = quadOf_[c];
        return q < faces_.size() ? static_cast<QxMeshFace*>(faces_[q])
                                 : static_cast<QxMeshFace*>(faceSlots_[q - faces_.size()]);
    }
    std::size_t cornerCount(std::size_t i) const { return cornerBase_[i + 1] - cornerBase_[i]; }
    // The half-edge of corner c and the corner of half-edge j (-1 for none),
    // by number: the same number while the corners run in list order.
    std::int32_t halfOfCorner(std::size_t c) const {
        return cornersInListOrder_ ? static_cast<std::int32_t>(c) : cycle_[c];
    }
    std::int32_t cornerOfHalf(std::size_t j) const {
        return cornersInListOrder_ ? static_cast<std::int32_t>(j) : cornerOf_[j];
    }
    // Face i's centre. From a source the centres are written straight into
    // their new vertex records (no work array of them); in place, where the
    // vertex slots come later, into facePoints_.
    const Qx3DPoint& facePoint(std::size_t i) const {
        return inPlace_ ? facePoints_[i]
                        : QxPolygonMesh::positionOf(newVertex(edgeVertexCount_ + i));
    }

    void numberRecords();
    // The corners numbered so far as lists, from the first corner that does
    // not name the half-edge at its own list position.
    void listCorners();
    // From a source: each old vertex's edge by number (-1 for none), checked
    // against the list, as a copy's links are.
    void numberVertexEdges();
    // Whether the record is an old vertex (its work word names it).
    bool isListed(const QxMeshVertex* v) const;
    // The old vertex that half-edge j starts at, by number.
    std::int32_t originOf(std::size_t j) const;
    // From a source: room for every record at once, before any is written,
    // and every slot.
    void takeSlotsFromSource();
    // From a source, after a failure: every slot taken goes back.
    void releaseSlots() noexcept;
    // From a source: its work words as they were (the same on a team; the
    // serial one serves a failed step).
    void restoreSourceMarks() noexcept;
    void restoreSourceMarksOnTeam();
    // Whether half-edge j makes its edge's vertex: its twin is not listed
    // before it.
    bool ownsEdgeVertex(std::size_t j) const {
        const std::int32_t twin = twin_[j];
        return twin < 0 || twin >= static_cast<std::int32_t>(j);
    }
    // The edge vertices a step makes (computeEdgePoints numbers them).
    std::size_t countEdgeVertices() const;
    void computeFacePoints();
    // The vertex listed before new vertex slot t (the mesh's last one in place).
    QxMeshVertex* vertexBefore(std::size_t t) const;
    // A new vertex in its slot, whole: its position, cusp flag, edge and list
    // links.
    static void placeNewVertex(void* slot, QxMeshVertex* prev, QxMeshVertex* next,
                               const Qx3DPoint& point, bool cusp, QxMeshEdge* edge);
    // The sums of the vertex rules: sumFacePoints beside computeEdgePoints.
    void sumVertexRules();
    void sumFacePoints();
    void computeEdgePoints();
    // The old vertices at the ends of half-edge j, by number.
    void edgeEnds(std::size_t j, std::int32_t& from, std::int32_t& to) const;
    // A boundary or creased edge: refined by the sharp rules.
    bool isSharp(std::size_t j) const;
    // The edge vertex's position for its owner j, from the old positions.
    Qx3DPoint edgePoint(std::size_t j) const;
    // Old vertex i's sums: in place in their block; from a source in the
    // slot of the vertex's copy, which takes its record once the new
    // position is read (buildNewVertices), so the step touches no block of
    // sums of its own.
    VertexSums& sumsOf(std::size_t i) {
        return inPlace_ ? sums_[i] : sumsIn(vertexSlots_[i]);
    }
    static VertexSums& sumsIn(void* slot) { return *std::launder(static_cast<VertexSums*>(slot)); }
    void computeVertexPoints();
    void buildNewVertices();
    void releaseVertexWork();
    // In place: room for that many new records when a team fills them.
    void reserveInPlace(std::size_t vertices, std::size_t edges, std::size_t faces);
    // In place: the slots of the new half-edges and quads.
    void takeRecords();
    // In place: the new vertices' edges (from a source they come with the
    // records).
    void linkNewVertices();
    // Both halves of old half-edge j from their cycle links (see the file);
    // from a source `origin` is the number of the old vertex it starts at.
    void placeHalves(std::size_t j, QxMeshEdge* first, void* secondSlot, QxSDivEdgeFields& a,
                     QxSDivEdgeFields& b, QxMeshEdge* firstSpoke, std::int32_t origin) const;
    void buildSplitHalves();
    void buildQuads();
    void replaceLists();
    // `count` halves' slots into their list, or slots of a record kind into
    // its map.
    void takeHalfSlots(std::size_t count);
    void takeVertexSlots(QxSDivSlotMap& slots, std::size_t count);
    void takeEdgeSlots(QxSDivSlotMap& slots, std::size_t count);
    void takeFaceSlots(QxSDivSlotMap& slots, std::size_t count);

    template <typename T> using Work = QxUninitialisedVector<T>;

    QxSDivMesh& mesh_;                   // the result
    const QxSDivMesh* source_ = nullptr; // null in place
    bool inPlace_ = true;
    std::size_t newVertexBase_ = 0; // slots before the new vertices
    std::size_t edgeVertexCount_ = 0; // new vertices before the centres
    std::int32_t kinds_ = 0;
    double sourceBox_[6] = {};
    QxSDivSavedMarks savedEdgeMarks_; // from a source: its half-edges' words
    Work<std::int32_t> vertexEdge_;     // from a source: per old vertex
    Work<unsigned char> quadsPlaced_;   // from a source: per old face
    Work<QxMeshVertex*> vertices_;
    QxSDivSavedMarks savedMarks_; // the old vertices' work words, given back
    Work<QxMeshEdge*> edges_;       // by edge number (list order, in `mark`)
    Work<QxSDivFace*> faces_;
    // Per face and one past: corners before it (32 bits, as every number of
    // a corner or half-edge here).
    Work<std::uint32_t> cornerBase_;
    // Corner c of a mesh whose half-edges are listed in the order of the
    // face cycles (as a build lists them) is half-edge c: the two lists
    // between corners and half-edges are then not made (cornersInListOrder_).
    std::size_t cornerTotal_ = 0;
    bool cornersInListOrder_ = true;
    Work<std::int32_t> cycle_;                 // per corner: its half-edge's number
    Work<std::int32_t> cornerVertex_;          // per corner: its vertex's number
    Work<std::int32_t> twin_;                  // per half-edge: the twin's number or -1
    Work<std::int32_t> faceOf_;                // per half-edge: its face or -1
    Work<std::int32_t> cornerOf_;              // per half-edge: its corner or -1
    Work<unsigned char> crease_;               // per half-edge
    Work<std::int32_t> slot_;                  // per half-edge: its edge vertex, shared by twins
    Work<std::int32_t> owners_;                // per edge vertex: the half-edge that made it
    Work<std::uint32_t> freshBase_;            // in place, per face: new quads before it
    // In place, per corner: its quad's number, an old face's own number or,
    // past them, a face slot's. Half a pointer: the list fits the block the
    // corners' vertex numbers gave back.
    Work<std::uint32_t> quadOf_;
    QxLargeBlockVector<Qx3DPoint> facePoints_; // in place, per face
    VertexSumsBlock sums_;                     // in place, per old vertex
    QxSDivSlotMap vertexSlots_; // edge vertices, then face centres
    // In place, the second halves (taken first), read the most: a plain
    // list, in the block the vertex sums gave back.
    Work<void*> halfSlots_;
    // From a source, both halves of each old half-edge (taken first).
    QxSDivSlotMap halfMap_;
    bool halvesPaired_ = false;
    QxSDivSlotMap spokeSlots_;  // two per corner (taken next)
    QxSDivSlotMap faceSlots_;   // quads of the corners after a face's first
};
