/*
 * Answers corner, border, volume and cut queries on a triangle mesh, and can reverse its faces.
 * Faces refer to edges and edges to vertices, with no list index stored, so several queries write
 * positions into the tag words with TagIndexer, mark hits in arrays sized to the list and read
 * positions back with indexOf. This writes tags even through a const mesh, so such queries must
 * not overlap on one mesh, nor run while another operation keeps data in the same tags. Direction
 * comes from the edge: faceA runs it from vertexA to vertexB, faceB the other way.
 */
#include "figures/trimesh/QxTriangleMeshServices.h"

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxPointList.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace {

using Mesh = QxTriangleMesh;
using Face = QxTriangleMeshFace;
using Edge = QxTriangleMeshEdge;
using Vertex = QxTriangleMeshVertex;

// Numbers the records of a list through their tags; cleared again by the
// destructor. Tags are scratch words of one operation at a time.
template <typename List> class TagIndexer {
public:
    // Keeps only a reference, so the list must outlive the indexer and keep its length and order
    // meanwhile. Indexers over different lists can live together, as for faces and vertices in
    // selectionBorderCentre; a second one over the same list would zero the tags the first still
    // needs.
    explicit TagIndexer(const List& list) : list_(list) {
        for (std::size_t i = 0; i < list_.size(); ++i)
            list_[i]->tag = static_cast<std::intptr_t>(i);
    }
    ~TagIndexer() {
        for (const auto& e : list_)
            e->tag = 0;
    }
    // A copy's destructor would clear the tags while the original is still in use.
    TagIndexer(const TagIndexer&) = delete;
    TagIndexer& operator=(const TagIndexer&) = delete;

private:
    const List& list_;
};

bool bitSet(const std::vector<bool>& bits, std::size_t i) {
    return i < bits.size() && bits[i];
}

// Meaningful only while a TagIndexer over the list that holds the record is alive; afterwards
// every tag reads 0.
int indexOf(const Vertex* v) {
    return static_cast<int>(v->tag);
}

int indexOf(const Face* f) {
    return static_cast<int>(f->tag);
}

} // namespace

// Corners are not stored in the face, so they are read off the edge starts. If edge 0 is 5 -> 8
// and this triangle is its faceB, it runs the edge backwards, giving corner0 = 8 and corner1 = 5.
// Corner 2 is where edge 2 starts in the triangle's direction.
void getMeshTriangleCorners(const QxTriangleMesh& mesh, int index, QxTriangleMeshVertex*& corner0,
                            QxTriangleMeshVertex*& corner1, QxTriangleMeshVertex*& corner2) {
    const Face* t = mesh.getFaces()[static_cast<std::size_t>(index)].get();
    const Edge* e0 = t->edges[0];
    const Edge* e2 = t->edges[2];
    if (e0->faceA == t) {
        corner0 = e0->vertexA;
        corner1 = e0->vertexB;
    } else {
        corner0 = e0->vertexB;
        corner1 = e0->vertexA;
    }
    corner2 = e2->faceA == t ? e2->vertexA : e2->vertexB;
}

void selectedTriangleVertexIndices(const QxTriangleMesh& mesh, std::vector<int>& out,
                                   const std::vector<bool>& selection) {
    out.clear();
    if (selection.empty())
        return;
    TagIndexer vertexIndex(mesh.getVertices());
    // One flag per vertex drops duplicates and yields ascending order without sorting: selected
    // triangles (0, 1, 2) and (2, 1, 3) give 0, 1, 2, 3.
    std::vector<char> used(mesh.getVertices().size(), 0);
    const auto& faces = mesh.getFaces();
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (!bitSet(selection, i))
            continue;
        for (int k = 0; k < 3; ++k)
            used[static_cast<std::size_t>(indexOf(Mesh::getFaceCorner(faces[i].get(), k)))] = 1;
    }
    for (std::size_t v = 0; v < used.size(); ++v)
        if (used[v])
            out.push_back(static_cast<int>(v));
}

bool selectionBorderCentre(const QxTriangleMesh& mesh, Qx3DPoint& centre,
                           const std::vector<bool>& selection) {
    TagIndexer faceIndex(mesh.getFaces());
    TagIndexer vertexIndex(mesh.getVertices());
    std::vector<char> flagged(mesh.getVertices().size(), 0);
    for (const auto& e : mesh.getEdges()) {
        // An edge with a single face lies on the mesh border, not between a selected and an
        // unselected triangle.
        if (!e->faceA || !e->faceB)
            continue;
        const bool a = bitSet(selection, static_cast<std::size_t>(indexOf(e->faceA)));
        const bool b = bitSet(selection, static_cast<std::size_t>(indexOf(e->faceB)));
        if (a == b)
            continue;
        // Flagging first counts a vertex once however many dividing edges meet there; summing per
        // edge would weight it by their number.
        flagged[static_cast<std::size_t>(indexOf(e->vertexA))] = 1;
        flagged[static_cast<std::size_t>(indexOf(e->vertexB))] = 1;
    }
    Qx3DPoint sum(0.0, 0.0, 0.0);
    int n = 0;
    const auto& vertices = mesh.getVertices();
    for (std::size_t v = 0; v < flagged.size(); ++v) {
        if (!flagged[v])
            continue;
        sum += *vertices[v];
        ++n;
    }
    if (n == 0)
        return false;
    centre = Qx3DPoint(sum.x / n, sum.y / n, sum.z / n);
    return true;
}

bool getBorderPolylines(const QxTriangleMesh& mesh, QxPointList& out,
                        const std::vector<int>* triangles) {
    std::vector<char> listed;
    // Faces are tagged only when a list is given. The pointer keeps the indexer alive until the
    // function returns, and the flag computation below reads tags only in that case.
    std::unique_ptr<TagIndexer<Mesh::FaceList>> faceIndex;
    if (triangles) {
        faceIndex = std::make_unique<TagIndexer<Mesh::FaceList>>(mesh.getFaces());
        listed.assign(mesh.getFaces().size(), 0);
        for (int t : *triangles)
            if (t >= 0 && static_cast<std::size_t>(t) < listed.size())
                listed[static_cast<std::size_t>(t)] = 1;
    }
    out.clear();
    QxPointList border;
    for (const auto& e : mesh.getEdges()) {
        if (e->faceB || !e->faceA)
            continue;
        // The attribute carries the "belongs to a listed triangle" mark through the joining of
        // segments, so that whole chains can be judged later.
        const std::uint8_t flag =
            triangles && listed[static_cast<std::size_t>(indexOf(e->faceA))] ? 1 : 0;
        border.addSegment(Qx3DSegment(*e->vertexA, *e->vertexB), &flag);
    }
    const int count = border.getSegmentCount();
    if (count == 0)
        return false;
    if (!triangles) {
        out.assign(border);
        return true;
    }
    // Chains: the open ones from their free starts, then the closed loops.
    std::unordered_map<const QxPointListSegment*, int> position;
    for (int i = 0; i < count; ++i)
        position[border.getSegmentRef(i).getElement()] = i;
    std::vector<char> visited(static_cast<std::size_t>(count), 0);
    auto walk = [&](int first) {
        std::vector<int> chain;
        int current = first;
        // The visited test ends a closed loop when it returns to its first segment; an open chain
        // ends when no following segment is found.
        while (current >= 0 && !visited[static_cast<std::size_t>(current)]) {
            visited[static_cast<std::size_t>(current)] = 1;
            chain.push_back(current);
            QxPointList::SegmentRef next;
            if (!border.getAdjacentSegment(next, border.getSegmentRef(current), 1))
                break;
            current = position[next.getElement()];
        }
        bool touches = false;
        for (int s : chain)
            touches = touches || border.getSegment(s).attribute == 1;
        // One marked segment keeps the whole chain, including segments of triangles that are not
        // listed. The mark is then replaced by 0 in the output.
        if (!touches)
            return;
        const std::uint8_t zero = 0;
        for (int s : chain)
            out.addSegment(border.getSegment(s).segment, &zero);
    };
    // Open chains must start at a segment without a predecessor. For a chain 4, 7, 2, starting at
    // 7 would emit 7 and 2, and 4 would later come out as a chain of its own.
    for (int i = 0; i < count; ++i) {
        QxPointList::SegmentRef previous;
        if (!border.getAdjacentSegment(previous, border.getSegmentRef(i), 0))
            walk(i);
    }
    // What is still unvisited has predecessors all round, so it forms closed loops and any segment
    // will do as the start.
    for (int i = 0; i < count; ++i)
        if (!visited[static_cast<std::size_t>(i)])
            walk(i);
    // True says that the mesh has a border; with a list, out can still be empty if no chain
    // touches a listed triangle.
    return true;
}

bool computeVolume(const QxTriangleMesh& mesh, double& volume, Qx3DPoint& centre) {
    // The sum below is independent of where the origin lies only for a closed surface.
    if (!mesh.isClosed())
        return false;
    // Six times the signed volume, added to what the caller passed in.
    double moment = volume;
    Qx3DPoint c(0.0, 0.0, 0.0);
    const int count = mesh.getFaceCount();
    for (int i = 0; i < count; ++i) {
        Qx3DTriangle t;
        mesh.getTriangle(i, t);
        const Qx3DPoint& a = t.getVertex0();
        const Qx3DPoint& b = t.getVertex1();
        const Qx3DPoint& d = t.getVertex2();
        // Six times the signed volume of the tetrahedron from the origin to a, b and d, positive
        // when the face runs counter-clockwise seen from the side away from the origin. Parts
        // outside the mesh cancel: an outward-facing unit cube sums to 6, so a passed-in 0 becomes
        // volume 1. The tetrahedron's centroid is (a + b + d + origin) / 4, hence the 4 for three
        // summed corners.
        const double w = Qx3DPoint::dot(Qx3DPoint::cross(b - a, d - a), a);
        moment += w;
        c += Qx3DPoint((a.x + b.x + d.x) * w / 4.0, (a.y + b.y + d.y) * w / 4.0,
                       (a.z + b.z + d.z) * w / 4.0);
    }
    // The moment is the divisor for the centre, so a value near zero needs another weighting.
    if (std::abs(moment) > geometricTolerance) {
        c = Qx3DPoint(c.x / moment, c.y / moment, c.z / moment);
    } else {
        // No volume (a mesh folded flat): the area-weighted mean of the centroids.
        Qx3DPoint s(0.0, 0.0, 0.0);
        double area = 0.0;
        for (int i = 0; i < count; ++i) {
            Qx3DTriangle t;
            mesh.getTriangle(i, t);
            const double w = t.getArea();
            const Qx3DPoint g = t.getVertex0() + t.getVertex1() + t.getVertex2();
            s += Qx3DPoint(g.x * w / 3.0, g.y * w / 3.0, g.z * w / 3.0);
            area += w;
        }
        if (area > 0.0) {
            c = Qx3DPoint(s.x / area, s.y / area, s.z / area);
        } else {
            // Every triangle degenerate: the mean of the vertices.
            Qx3DPoint m(0.0, 0.0, 0.0);
            for (const auto& v : mesh.getVertices())
                m += *v;
            // The lower bound of 1 avoids dividing by zero for a mesh without vertices, whose
            // centre becomes the origin.
            const double n = static_cast<double>(std::max(1, mesh.getVertexCount()));
            c = Qx3DPoint(m.x / n, m.y / n, m.z / n);
        }
    }
    centre = c;
    volume = moment / 6.0;
    return true;
}

void getEdgeWithOpposites(const QxTriangleMesh& mesh, int edge, Qx3DSegment& segment,
                          QxTriangleMeshVertex*& oppositeA, QxTriangleMeshVertex*& oppositeB) {
    const Edge* e = mesh.getEdges()[static_cast<std::size_t>(edge)].get();
    segment.setStart(*e->vertexA);
    segment.setEnd(*e->vertexB);
    auto opposite = [e](const Face* f) -> Vertex* {
        if (!f)
            return nullptr;
        for (int k = 0; k < 3; ++k)
            if (f->edges[static_cast<std::size_t>(k)] == e)
                return Mesh::getFaceCorner(f, (k + 2) % 3);
        return nullptr;
    };
    oppositeA = opposite(e->faceA);
    oppositeB = opposite(e->faceB);
}

void collectEdgeSplits(const QxTriangleMesh& mesh, const std::vector<int>& edges,
                       const std::vector<double>& fractions, std::vector<int>& triangles,
                       std::vector<int>& masks, std::vector<double>& split0,
                       std::vector<double>& split1, std::vector<double>& split2) {
    TagIndexer edgeIndex(mesh.getEdges());
    // -1 marks an edge without a cut. Indices outside the edge list are ignored, and for an edge
    // listed twice the last fraction wins.
    std::vector<double> value(mesh.getEdges().size(), -1.0);
    for (std::size_t i = 0; i < edges.size() && i < fractions.size(); ++i)
        if (edges[i] >= 0 && static_cast<std::size_t>(edges[i]) < value.size())
            value[static_cast<std::size_t>(edges[i])] = fractions[i];
    std::vector<double>* lists[3] = {&split0, &split1, &split2};
    const auto& faces = mesh.getFaces();
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Face* f = faces[i].get();
        double t[3];
        for (int k = 0; k < 3; ++k)
            t[k] = value[static_cast<std::size_t>(f->edges[static_cast<std::size_t>(k)]->tag)];
        if (t[0] < 0.0 && t[1] < 0.0 && t[2] < 0.0)
            continue;
        int mask = 0;
        for (int k = 0; k < 3; ++k) {
            if (t[k] > 0.0) {
                // Cuts on edges 0 and 2 give mask 1 + 4 = 5. A fraction of 0.25 from vertexA stays
                // 0.25 for faceA, but faceB starts at the other end and gets 0.75.
                mask |= 1 << k;
                lists[k]->push_back(f->edges[static_cast<std::size_t>(k)]->faceA == f ? t[k]
                                                                                      : 1.0 - t[k]);
            } else {
                // The placeholder keeps the three split lists as long as triangles and masks, so
                // one position describes one triangle. The lists are appended to, not cleared.
                lists[k]->push_back(-1.0);
            }
        }
        triangles.push_back(static_cast<int>(i));
        masks.push_back(mask);
    }
}

// Both exchanges belong together. For (a, b, c), swapping the edge ends alone turns every edge
// round but leaves the edge order of the old direction; exchanging edges 1 and 2 makes them follow
// each other again as b -> a, a -> c, c -> b. The faceA and faceB links stay valid.
void reverseMeshFaces(QxTriangleMesh& mesh) {
    for (const auto& f : mesh.getFaces())
        std::swap(f->edges[1], f->edges[2]);
    for (const auto& e : mesh.getEdges())
        std::swap(e->vertexA, e->vertexB);
}

void fromFaceCorner(QxMeshVertexRef& out, unsigned k, const QxMeshFaceRef& face) {
    if (k <= 2 && face.element != nullptr) {
        out =
            QxMeshVertexRef(Mesh::getFaceCorner(face.element, static_cast<int>(k)), face.mesh, -1);
    } else {
        out = QxMeshVertexRef(nullptr, nullptr, -1);
    }
}

namespace {
// Atomic, so one thread can replace the pointer while another reads it; a reader gets the old or
// the new one.
std::atomic<QxDisplacementQuery> displacementQuery{nullptr};
}

void setDisplacementQuery(QxDisplacementQuery query) {
    displacementQuery.store(query);
}

QxDisplacementQuery getDisplacementQuery() {
    return displacementQuery.load();
}
