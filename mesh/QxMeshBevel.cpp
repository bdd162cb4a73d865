/*
 * Cuts the selected triangles out of a mesh, moves them, and closes the gap with a wall.
 * bevelTriangles drives it through tags: a face tag of 1 means selected, and an edge tag holds the
 * address of that edge's QxBevelEdgeData. Bevel edges get normals and offsets first, then pass
 * them to the edges inside their fans, and vertices wholly inside the selection get a normal of
 * their own. The top and the wall are built from these records before the mesh is cleared and
 * refilled, so the tag-reading helpers work only in between.
 */
#include "mesh/QxMeshBevel.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using Vertex = QxTriangleMeshVertex;
using Edge = QxTriangleMeshEdge;
using Face = QxTriangleMeshFace;

// Merge tolerance of the three meshes the bevel leaves.
constexpr double kBevelMergeTolerance = 1e-05;
// A ring walk never takes more steps than this; only a broken topology would.
constexpr std::size_t kMaxRingSteps = 1u << 24;

Vertex* cornerAt(const Face* face, int k) {
    return QxTriangleMesh::getFaceCorner(face, k);
}

// Gives -1 when the vertex is not a corner of the face; the ring walks stop on that.
int cornerIndexOf(const Face* face, const Vertex* vertex) {
    for (int k = 0; k < 3; ++k) {
        if (cornerAt(face, k) == vertex) {
            return k;
        }
    }
    return -1;
}

bool touches(const Edge* edge, const Vertex* vertex) {
    return edge->vertexA == vertex || edge->vertexB == vertex;
}

// Not normalised: the length is twice the triangle's area, so plain sums weigh by area. A right
// triangle with legs 3 and 4 gives length 12.
Qx3DPoint faceNormal(const Face* face) {
    const Qx3DPoint c0 = *cornerAt(face, 0);
    return Qx3DPoint::cross(*cornerAt(face, 1) - c0, *cornerAt(face, 2) - c0);
}

// ---- work records held in the tags -------------------------------------------

bool isSelected(const Face* face) {
    // Null counts as unselected, so the missing side of a mesh border can be passed directly.
    return face != nullptr && face->tag == 1;
}

// A tag of 0 gives null, which is the case for edges that touch no selected triangle.
QxBevelEdgeData* dataOf(const Edge* edge) {
    return reinterpret_cast<QxBevelEdgeData*>(edge->tag);
}

// True where the selection ends: exactly one side is selected, or the edge is on the mesh border
// and its only triangle is selected. An edge between two selected triangles is crossed by the fans
// instead.
bool isBevelEdge(const Edge* edge) {
    const bool a = isSelected(edge->faceA);
    if (edge->faceB == nullptr) {
        return a;
    }
    return a != isSelected(edge->faceB);
}

// Expects a bevel edge: faceB is returned without a check when faceA is not selected.
Face* selectedFaceOf(const Edge* edge) {
    return isSelected(edge->faceA) ? edge->faceA : edge->faceB;
}

// The edge's normal and offset slots at the vertex.
Qx3DPoint& normalAt(QxBevelEdgeData& data, const Edge* edge, const Vertex* vertex) {
    return edge->vertexA == vertex ? data.normalA : data.normalB;
}
Qx3DPoint& offsetAt(QxBevelEdgeData& data, const Edge* edge, const Vertex* vertex) {
    return edge->vertexA == vertex ? data.offsetA : data.offsetB;
}

// The complete move of a corner, valid once the normals have been scaled by the upward amount. An
// edge without a record gives no move.
Qx3DPoint moveAt(const Edge* edge, const Vertex* vertex) {
    QxBevelEdgeData* data = dataOf(edge);
    if (data == nullptr) {
        return {};
    }
    return normalAt(*data, edge, vertex) + offsetAt(*data, edge, vertex);
}

// Walks the selected fan around `vertex` that starts at the bevel edge:
// `onFace` sees every triangle of the fan, `onPassed` every edge crossed
// inside it. Returns the closing bevel edge.
template <typename OnFace, typename OnPassed>
Edge* walkSelectedFan(Edge* bevelEdge, const Vertex* vertex, OnFace onFace, OnPassed onPassed) {
    Face* current = selectedFaceOf(bevelEdge);
    Edge* entered = bevelEdge;
    for (std::size_t step = 0; current != nullptr && step < kMaxRingSteps; ++step) {
        onFace(current);
        Edge* other = nullptr;
        // Two edges of a triangle meet at the vertex; the one not entered through leads on. For a
        // fan of three triangles, onFace runs three times, onPassed twice, and the third
        // triangle's far edge is returned.
        for (Edge* e : current->edges) {
            if (e != entered && touches(e, vertex)) {
                other = e;
                break;
            }
        }
        if (other == nullptr) {
            return entered;
        }
        Face* next = QxTriangleMesh::getOtherFace(other, current);
        // Ends at an unselected neighbour and at a mesh border alike, since isSelected is false
        // for null.
        if (!isSelected(next)) {
            return other;
        }
        onPassed(other);
        current = next;
        entered = other;
    }
    return entered;
}

// Clears every work record the bevel hung on the mesh (unless dismissed).
class BevelTagReset {
public:
    explicit BevelTagReset(QxTriangleMesh& mesh) : mesh_(mesh) {}
    BevelTagReset(const BevelTagReset&) = delete;
    BevelTagReset& operator=(const BevelTagReset&) = delete;
    // Runs on every way out of bevelTriangles once the tags are in use, so no edge keeps the
    // address of a destroyed record. It reads the lists at that moment, which after a successful
    // bevel are those of the rebuilt mesh.
    ~BevelTagReset() {
        for (const auto& f : mesh_.getFaces()) {
            f->tag = 0;
        }
        for (const auto& e : mesh_.getEdges()) {
            e->tag = 0;
        }
        for (const auto& v : mesh_.getVertices()) {
            v->tag = 0;
        }
    }

private:
    QxTriangleMesh& mesh_;
};

// One wall row: lower pair (x0 over P, x1 over Q), upper pair (y0, y1).
void addWallRow(QxTriangleMesh& wall, const Qx3DPoint& x0, const Qx3DPoint& x1, const Qx3DPoint& y0,
                const Qx3DPoint& y1) {
    // Splits the four-sided row along the diagonal from x0 to y1. Both triangles run round it the
    // same way (x0, x1, y1 and x0, y1, y0), so the wall's orientation is uniform.
    wall.addTriangle(Qx3DTriangle(x0, x1, y1), kBevelMergeTolerance);
    wall.addTriangle(Qx3DTriangle(y0, x0, y1), kBevelMergeTolerance);
}

void addWall(QxTriangleMesh& wall, const Edge* edge, QxBevelSection section, unsigned divisions) {
    // P and Q are the edge's ends, swapped when the selected triangle is faceB.
    // computeBevelCornerOffset names the ends by the same rule, and the two must stay in step.
    const bool aSelected = isSelected(edge->faceA);
    const Vertex* vp = aSelected ? edge->vertexA : edge->vertexB;
    const Vertex* vq = aSelected ? edge->vertexB : edge->vertexA;
    const Qx3DPoint p = *vp;
    const Qx3DPoint q = *vq;
    QxBevelEdgeData& data = *dataOf(edge);
    // The normals already contain the upward amount here, so n1 + o1 is the full move of P and n2
    // + o2 that of Q.
    const Qx3DPoint n1 = normalAt(data, edge, vp);
    const Qx3DPoint o1 = offsetAt(data, edge, vp);
    const Qx3DPoint n2 = normalAt(data, edge, vq);
    const Qx3DPoint o2 = offsetAt(data, edge, vq);
    const double count = static_cast<double>(divisions);
    constexpr double kQuarter = 1.570796326794895;

    for (unsigned k = 0; k < divisions; ++k) {
        const double t1 = static_cast<double>(k) / count;
        const double t2 = static_cast<double>(k + 1) / count;
        switch (section) {
        case QxBevelSection::Line: {
            // Each row covers an equal share of the move. With 4 divisions, row 2 reaches from 0.5
            // to 0.75 of it.
            const Qx3DPoint u1 = (n1 + o1) * (1.0 / count);
            const Qx3DPoint u2 = (n2 + o2) * (1.0 / count);
            const Qx3DPoint x0 = p + u1 * static_cast<double>(k);
            const Qx3DPoint x1 = q + u2 * static_cast<double>(k);
            addWallRow(wall, x0, x1, x0 + u1, x1 + u2);
            break;
        }
        case QxBevelSection::ConvexArc:
        case QxBevelSection::ConcaveArc: {
            const double a1 = t1 * kQuarter;
            const double a2 = t2 * kQuarter;
            // Convex rises first and moves inward later; concave the other way.
            const bool convex = section == QxBevelSection::ConvexArc;
            // The angle runs from 0, the old border, to a quarter turn, the moved border. With 2
            // divisions the middle line lies at 45 degrees: convex has 0.707 of the rise and 0.293
            // of the inward offset, concave the reverse.
            auto at = [convex](const Qx3DPoint& base, const Qx3DPoint& n, const Qx3DPoint& o,
                               double a) {
                const double rise = convex ? std::sin(a) : 1.0 - std::cos(a);
                const double in = convex ? 1.0 - std::cos(a) : std::sin(a);
                return base + n * rise + o * in;
            };
            addWallRow(wall, at(p, n1, o1, a1), at(q, n2, o2, a1), at(p, n1, o1, a2),
                       at(q, n2, o2, a2));
            break;
        }
        case QxBevelSection::Step: {
            // Inward first, then up.
            const Qx3DPoint px0 = p + (n1 + o1) * t1;
            const Qx3DPoint qx0 = q + (n2 + o2) * t1;
            // The middle line has the old height and the new inward position. With 2 divisions the
            // first step goes to half the offset at height 0, then up to half the rise, so each
            // division adds two rows.
            const Qx3DPoint pMid = p + n1 * t1 + o1 * t2;
            const Qx3DPoint qMid = q + n2 * t1 + o2 * t2;
            addWallRow(wall, px0, qx0, pMid, qMid);
            addWallRow(wall, pMid, qMid, p + (n1 + o1) * t2, q + (n2 + o2) * t2);
            break;
        }
        }
    }
}

} // namespace

void collectVertexEdges(std::vector<QxTriangleMeshEdge*>& out, const QxTriangleMeshVertex* vertex) {
    out.clear();
    if (vertex == nullptr || vertex->face == nullptr) {
        return;
    }
    // Turns about the vertex by crossing, in each triangle, the edge that leaves it. Coming back
    // to the start closes the ring; a missing neighbour means a border vertex, whose other side
    // still has to be walked.
    Face* const start = vertex->face;
    Face* current = start;
    bool open = false;
    for (std::size_t step = 0; step < kMaxRingSteps; ++step) {
        const int i = cornerIndexOf(current, vertex);
        if (i < 0) {
            break;
        }
        Edge* leaving = current->edges[static_cast<std::size_t>(i)];
        out.push_back(leaving);
        Face* next = QxTriangleMesh::getOtherFace(leaving, current);
        if (next == nullptr) {
            open = true;
            break;
        }
        if (next == start) {
            break;
        }
        current = next;
    }
    if (!open) {
        return;
    }
    // A border vertex: walk the other way over the arriving edges, then put
    // that part reversed in front.
    const std::size_t firstCount = out.size();
    current = start;
    for (std::size_t step = 0; step < kMaxRingSteps; ++step) {
        const int i = cornerIndexOf(current, vertex);
        if (i < 0) {
            break;
        }
        // The edge before corner i ends at the vertex: for i = 0 it is edge 2, for i = 1 edge 0.
        Edge* arriving = current->edges[static_cast<std::size_t>((i + 2) % 3)];
        out.push_back(arriving);
        Face* next = QxTriangleMesh::getOtherFace(arriving, current);
        if (next == nullptr || next == start) {
            break;
        }
        current = next;
    }
    const auto firstEnd = out.begin() + static_cast<std::ptrdiff_t>(firstCount);
    // If the first walk gave L0, L1 and the second A0, A1, the reversal makes L0, L1, A1, A0 and
    // the rotation A1, A0, L0, L1: one run from border to border.
    std::reverse(firstEnd, out.end());
    std::rotate(out.begin(), firstEnd, out.end());
}

// Does not clear the output, so a caller reusing a vector must do so. For a null vertex or one
// without a face it appends nothing and still returns true.
bool collectVertexTriangles(std::vector<QxTriangleMeshFace*>& out,
                            const QxTriangleMeshVertex* vertex) {
    if (vertex == nullptr || vertex->face == nullptr) {
        return true;
    }
    Face* const start = vertex->face;
    out.push_back(start);
    Face* current = start;
    bool open = false;
    for (std::size_t step = 0; step < kMaxRingSteps; ++step) {
        const int i = cornerIndexOf(current, vertex);
        if (i < 0) {
            break;
        }
        Face* next =
            QxTriangleMesh::getOtherFace(current->edges[static_cast<std::size_t>(i)], current);
        if (next == nullptr) {
            open = true;
            break;
        }
        if (next == start) {
            break;
        }
        out.push_back(next);
        current = next;
    }
    if (!open) {
        return true;
    }
    // At a border the triangles on the other side of the start are appended after the first run,
    // without reversal, so the list is not in ring order there.
    current = start;
    for (std::size_t step = 0; step < kMaxRingSteps; ++step) {
        const int i = cornerIndexOf(current, vertex);
        if (i < 0) {
            break;
        }
        Face* next = QxTriangleMesh::getOtherFace(
            current->edges[static_cast<std::size_t>((i + 2) % 3)], current);
        if (next == nullptr || next == start) {
            break;
        }
        out.push_back(next);
        current = next;
    }
    return true;
}

// Must run while the end's normal still has unit length and after the neighbours are set. It reads
// the edge's own record and otherwise only vertex positions, and does nothing for an edge without
// a record.
void computeBevelCornerOffset(int end, QxTriangleMeshEdge* edge, double inward) {
    QxBevelEdgeData* data = edge != nullptr ? dataOf(edge) : nullptr;
    if (data == nullptr) {
        return;
    }
    const bool aSelected = isSelected(edge->faceA);
    const Vertex* vp = aSelected ? edge->vertexA : edge->vertexB;
    const Vertex* vq = aSelected ? edge->vertexB : edge->vertexA;
    const Vertex* vx = end == 0 ? vp : vq;
    const bool atA = vx == edge->vertexA;
    const Qx3DPoint normal = atA ? data->normalA : data->normalB;
    const Edge* neighbour = atA ? data->neighbourA : data->neighbourB;
    Qx3DPoint& offset = atA ? data->offsetA : data->offsetB;

    const Qx3DPoint p = *vp;
    const Qx3DPoint q = *vq;
    const Qx3DPoint x = *vx;
    // Perpendicular to both the edge and the normal, pointing into the selection: normal (0, 0, 1)
    // with an edge along (1, 0, 0) gives (0, 1, 0).
    Qx3DPoint w1 = Qx3DPoint::cross(normal, q - p);
    w1.normalize();
    if (neighbour == nullptr) {
        offset = w1 * inward;
        return;
    }
    // Points away from the shared end, whichever way the neighbour is stored. The end is
    // recognised by its position, not its address.
    Qx3DPoint f = *neighbour->vertexA == x ? *neighbour->vertexB - *neighbour->vertexA
                                           : *neighbour->vertexA - *neighbour->vertexB;
    f.normalize();
    // The neighbour leaves the shared end in both cases, so the factors swap between P and Q to
    // keep w2 pointing inward. For a unit square's corner at P, with f = (0, 1, 0) and normal (0,
    // 0, 1), w2 is (1, 0, 0).
    Qx3DPoint w2 = end == 0 ? Qx3DPoint::cross(f, normal) : Qx3DPoint::cross(normal, f);
    w2.normalize();
    // Within about 0.08 degrees the two edges continue each other, and their moved lines nearly
    // coincide without a usable crossing. The plain sideways move fits both.
    if (Qx3DPoint::dot(w1, w2) > 0.999999) {
        offset = w1 * inward;
        return;
    }
    const Qx3DSegment moved(p + w1 * inward, q + w1 * inward);
    const Qx3DSegment neighbourMoved(x + w2 * inward, x + f + w2 * inward);
    double tA = std::numeric_limits<double>::quiet_NaN();
    double tB = std::numeric_limits<double>::quiet_NaN();
    Qx3DPoint closest;
    segmentDistance(moved, neighbourMoved, tA, tB, closest);
    if (std::isnan(tA) || std::isnan(tB)) {
        // A degenerate line (an edge of zero length) has no crossing.
        offset = w1 * inward;
        return;
    }
    // tA and tB are fractions along the two moved lines. At a unit square's corner (0, 0) with
    // inward 0.1, the lines y = 0.1 and x = 0.1 meet at (0.1, 0.1), which is also the offset.
    const Qx3DPoint onMoved = moved.getStart() + (moved.getEnd() - moved.getStart()) * tA;
    const Qx3DPoint onNeighbour =
        neighbourMoved.getStart() + (neighbourMoved.getEnd() - neighbourMoved.getStart()) * tB;
    offset = (onMoved + onNeighbour) * 0.5 - x;
}

bool bevelTriangles(QxTriangleMesh& mesh, std::vector<std::unique_ptr<QxTriangleMesh>>& newMeshes,
                    double inward, double upward, const std::vector<bool>& selection,
                    QxBevelSection section, unsigned divisions) {
    // One amount alone may be zero: a pure lift or a pure inset is still a bevel.
    if ((std::fabs(inward) < geometricTolerance && std::fabs(upward) < geometricTolerance) ||
        divisions == 0) {
        return false;
    }
    const auto& faces = mesh.getFaces();
    const auto& edges = mesh.getEdges();
    // A stale selection (another length) would read past its bits.
    if (selection.size() != faces.size() ||
        std::find(selection.begin(), selection.end(), true) == selection.end()) {
        return false;
    }
    // Rejects values cast from outside the enumeration before any tag is written; the switch in
    // addWall has no default and would add no wall for them.
    switch (section) {
    case QxBevelSection::Line:
    case QxBevelSection::ConvexArc:
    case QxBevelSection::ConcaveArc:
    case QxBevelSection::Step:
        break;
    default:
        return false;
    }

    BevelTagReset reset(mesh);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        faces[i]->tag = selection[i] ? 1 : 0;
    }

    // Edge records: only edges of selected triangles are ever read.
    std::size_t recordCount = 0;
    for (const auto& e : edges) {
        if (isSelected(e->faceA) || isSelected(e->faceB)) {
            ++recordCount;
        }
    }
    // Sized once from the count, because the tags keep the addresses of the elements; a vector
    // that grew while being filled would move them.
    std::vector<QxBevelEdgeData> records(recordCount);
    std::vector<Edge*> bevelEdges;
    std::size_t nextRecord = 0;
    for (const auto& owned : edges) {
        Edge* e = owned.get();
        e->tag = 0;
        if (isSelected(e->faceA) || isSelected(e->faceB)) {
            e->tag = reinterpret_cast<std::intptr_t>(&records[nextRecord++]);
        }
    }
    for (const auto& owned : edges) {
        Edge* e = owned.get();
        if (e->tag == 0 || !isBevelEdge(e)) {
            continue;
        }
        bevelEdges.push_back(e);
        QxBevelEdgeData& data = *dataOf(e);
        // Each triangle of the fan counts equally here, whatever its size. Face normals (0, 0, 1)
        // and (1, 0, 0) give about (0.707, 0, 0.707), and computeBevelCornerOffset relies on that
        // unit length.
        for (const bool atA : {true, false}) {
            const Vertex* v = atA ? e->vertexA : e->vertexB;
            Qx3DPoint sum;
            Edge* closing = walkSelectedFan(
                e, v, [&sum](const Face* f) { sum += faceNormal(f).normalized(); },
                [](const Edge*) {});
            (atA ? data.neighbourA : data.neighbourB) = closing;
            (atA ? data.normalA : data.normalB) = sum.normalized();
        }
    }
    if (bevelEdges.empty()) {
        return false;
    }

    // Offsets at both ends of every bevel edge, handed on through its fans.
    for (Edge* e : bevelEdges) {
        computeBevelCornerOffset(0, e, inward);
        computeBevelCornerOffset(1, e, inward);
        QxBevelEdgeData& data = *dataOf(e);
        // Only after both offsets are computed, as those need unit normals. From here on the
        // record holds the actual rise, and that is what the fan edges receive.
        data.normalA *= upward;
        data.normalB *= upward;
        for (const bool atA : {true, false}) {
            const Vertex* v = atA ? e->vertexA : e->vertexB;
            const Qx3DPoint normal = atA ? data.normalA : data.normalB;
            const Qx3DPoint offset = atA ? data.offsetA : data.offsetB;
            // Edges inside the fan have selected triangles on both sides, so they have a record. A
            // fan is walked from both of its closing bevel edges; the later values stay.
            walkSelectedFan(
                e, v, [](const Face*) {},
                [&](const Edge* passed) {
                    QxBevelEdgeData& d = *dataOf(passed);
                    normalAt(d, passed, v) = normal;
                    offsetAt(d, passed, v) = offset;
                });
        }
    }

    // Vertices inside the selection rise along their area-weighted normal.
    for (const auto& v : mesh.getVertices()) {
        v->tag = 0;
    }
    std::vector<Edge*> ring;
    std::vector<Face*> around;
    for (const auto& f : faces) {
        if (!isSelected(f.get())) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            Vertex* v = cornerAt(f.get(), k);
            if (v->tag != 0) {
                continue;
            }
            // Marks the vertex as handled before the inside test, so that one shared by several
            // triangles is looked at once, whatever the result.
            v->tag = 1;
            collectVertexEdges(ring, v);
            // One ring edge without two selected triangles puts the vertex on the selection's or
            // the mesh's border, where the fans have already set its move. The check for an empty
            // ring is needed because all_of is true for an empty range.
            const bool inside =
                !ring.empty() && std::all_of(ring.begin(), ring.end(), [](const Edge* e) {
                    return e->faceB != nullptr && isSelected(e->faceA) && isSelected(e->faceB);
                });
            if (!inside) {
                continue;
            }
            around.clear();
            collectVertexTriangles(around, v);
            Qx3DPoint normal;
            for (const Face* t : around) {
                normal += faceNormal(t);
            }
            normal.normalize();
            normal *= upward;
            // All edges of the ring get the same value, so the triangles around the vertex agree
            // on its new place. Their offset slots here were never written, so such a vertex only
            // rises and does not move inward.
            for (Edge* e : ring) {
                normalAt(*dataOf(e), e, v) = normal;
            }
        }
    }

    // Top: the selected triangles moved; the rest is kept for the mesh.
    auto top = std::make_unique<QxTriangleMeshShape>();
    // Copies of the corner positions and attributes, because the vertices they come from are gone
    // once the mesh is cleared.
    std::vector<Qx3DTriangle> kept;
    std::vector<std::uint8_t> keptAttributes;
    for (const auto& f : faces) {
        const Vertex* c[3] = {cornerAt(f.get(), 0), cornerAt(f.get(), 1), cornerAt(f.get(), 2)};
        if (!isSelected(f.get())) {
            kept.emplace_back(*c[0], *c[1], *c[2]);
            keptAttributes.push_back(f->attribute);
            continue;
        }
        Qx3DPoint moved[3];
        for (int k = 0; k < 3; ++k) {
            // Corner k takes its move from edge k, which starts there. A corner at (1, 0, 0) with
            // rise (0, 0, 2) and offset (0.5, 0, 0) lands at (1.5, 0, 2); neighbours reach the
            // same point and are merged within the tolerance.
            moved[k] = *c[k] + moveAt(f->edges[static_cast<std::size_t>(k)], c[k]);
        }
        top->addTriangle(Qx3DTriangle(moved[0], moved[1], moved[2]), &f->attribute,
                         kBevelMergeTolerance);
    }
    top->buildTopology();

    auto wall = std::make_unique<QxTriangleMeshShape>();
    // Needs the face tags, the records and the old vertex positions, so the wall must be finished
    // before the clearing below.
    for (const Edge* e : bevelEdges) {
        addWall(*wall, e, section, divisions);
    }
    wall->buildTopology();

    // The edge tags point at nothing valid from here on; no step between this and the clearing of
    // the mesh may read them.
    records.clear();
    mesh.clear();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        mesh.addTriangle(kept[i], &keptAttributes[i], kBevelMergeTolerance);
    }
    mesh.buildTopology();
    newMeshes.push_back(std::move(top));
    newMeshes.push_back(std::move(wall));
    return true;
}
