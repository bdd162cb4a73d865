#pragma once
// Consistency checks and measurements of planar meshes, shared by the tests
// of the triangulation code.

#include "geometry/QxMeshTopology2D.h"
#include "geometry/QxPolygonTriangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace planar_mesh {

// Whether q lies inside the loop p (even-odd rule, crossings of a ray
// towards +x).
inline bool isInsideLoop(const std::vector<Qx2DVector>& p, const Qx2DVector& q) {
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
            inside = !inside;
        }
    }
    return inside;
}

inline std::vector<QxMeshEdge*> faceCycle(const QxMeshFace* f) {
    std::vector<QxMeshEdge*> out;
    QxMeshEdge* h = f->edge;
    do {
        out.push_back(h);
        h = h->next;
    } while (h != f->edge && out.size() < 100000);
    return out;
}

inline std::vector<QxMeshFace*> faces(const QxMeshTopology2D& t) {
    std::vector<QxMeshFace*> out;
    for (QxMeshFace* f = t.firstFace; f != nullptr; f = f->next) {
        out.push_back(f);
    }
    return out;
}

inline std::vector<QxMeshEdge*> edges(const QxMeshTopology2D& t) {
    std::vector<QxMeshEdge*> out;
    for (QxMeshEdge* e = t.firstEdge; e != nullptr; e = e->listNext) {
        out.push_back(e);
    }
    return out;
}

inline std::vector<QxMeshVertex*> vertices(const QxMeshTopology2D& t) {
    std::vector<QxMeshVertex*> out;
    for (QxMeshVertex* v = t.firstVertex; v != nullptr; v = v->next) {
        out.push_back(v);
    }
    return out;
}

inline const Qx2DVector& pos(const QxMeshVertex* v) {
    return vertexPosition(v);
}
inline const Qx2DVector& from(const QxMeshEdge* e) {
    return vertexPosition(e->origin);
}
inline const Qx2DVector& to(const QxMeshEdge* e) {
    return vertexPosition(e->next->origin);
}

// Signed area (positive counter-clockwise) of a face's cycle.
inline double faceArea(const QxMeshFace* f) {
    double sum = 0.0;
    for (const QxMeshEdge* h : faceCycle(f)) {
        sum += from(h).x * to(h).y - to(h).x * from(h).y;
    }
    return 0.5 * sum;
}

inline double totalArea(const QxMeshTopology2D& t) {
    double sum = 0.0;
    for (const QxMeshFace* f : faces(t)) {
        sum += faceArea(f);
    }
    return sum;
}

inline bool isTriangleFace(const QxMeshFace* f) {
    return f->edge->next->next->next == f->edge;
}

// Lists, counts and links agree: closed cycles with their face, symmetric
// twins running the other way, vertex edges leaving their vertex.
inline ::testing::AssertionResult isConsistent(const QxMeshTopology2D& t) {
    std::ostringstream why;
    const auto vs = vertices(t);
    const auto es = edges(t);
    const auto fs = faces(t);
    if (static_cast<int>(vs.size()) != t.vertexCount ||
        static_cast<int>(es.size()) != t.edgeCount || static_cast<int>(fs.size()) != t.faceCount) {
        return ::testing::AssertionFailure() << "list lengths differ from the counts";
    }
    const std::set<const QxMeshVertex*> vertexSet(vs.begin(), vs.end());
    const std::set<const QxMeshEdge*> edgeSet(es.begin(), es.end());
    const std::set<const QxMeshFace*> faceSet(fs.begin(), fs.end());
    std::size_t inCycles = 0;
    for (const QxMeshFace* f : fs) {
        if (f->edge == nullptr || edgeSet.count(f->edge) == 0) {
            return ::testing::AssertionFailure() << "face edge missing";
        }
        for (const QxMeshEdge* h : faceCycle(f)) {
            ++inCycles;
            if (h->face != f || h->next->prev != h || edgeSet.count(h->next) == 0) {
                return ::testing::AssertionFailure() << "broken face cycle";
            }
        }
    }
    if (inCycles != es.size()) {
        return ::testing::AssertionFailure()
               << inCycles << " edges in face cycles, " << es.size() << " in the list";
    }
    for (const QxMeshEdge* e : es) {
        if (vertexSet.count(e->origin) == 0) {
            return ::testing::AssertionFailure() << "edge origin not in the vertex list";
        }
        if (e->twin != nullptr) {
            if (edgeSet.count(e->twin) == 0 || e->twin->twin != e ||
                e->twin->origin != e->next->origin || e->twin->next->origin != e->origin) {
                return ::testing::AssertionFailure() << "bad twin";
            }
        }
        if (faceSet.count(e->face) == 0) {
            return ::testing::AssertionFailure() << "edge face not in the face list";
        }
    }
    for (const QxMeshVertex* v : vs) {
        if (v->edge != nullptr && (edgeSet.count(v->edge) == 0 || v->edge->origin != v)) {
            return ::testing::AssertionFailure() << "vertex edge does not leave the vertex";
        }
    }
    return ::testing::AssertionSuccess();
}

// The edge from the vertex at a to the vertex at b (within 1e-12), or null.
inline QxMeshEdge* findEdge(const QxMeshTopology2D& t, const Qx2DVector& a, const Qx2DVector& b) {
    auto same = [](const Qx2DVector& p, const Qx2DVector& q) {
        return std::fabs(p.x - q.x) < 1e-12 && std::fabs(p.y - q.y) < 1e-12;
    };
    for (QxMeshEdge* e : edges(t)) {
        if (same(from(e), a) && same(to(e), b)) {
            return e;
        }
    }
    return nullptr;
}

// Whether no vertex lies strictly inside the circumcircle of any triangle,
// allowing a relative slack for the rounding of the exact step's grid.
inline ::testing::AssertionResult isDelaunay(const QxMeshTopology2D& t, double slack) {
    const auto vs = vertices(t);
    for (const QxMeshFace* f : faces(t)) {
        // Circumcentre relative to a, so that far coordinates keep precision.
        const QxMeshEdge* h = f->edge;
        const Qx2DVector a = from(h);
        const Qx2DVector b = from(h->next) - a;
        const Qx2DVector c = from(h->next->next) - a;
        const double d = 2.0 * (b.x * c.y - b.y * c.x);
        const Qx2DVector bc = c - b;
        const double longest =
            std::max({b.x * b.x + b.y * b.y, c.x * c.x + c.y * c.y, bc.x * bc.x + bc.y * bc.y});
        if (std::fabs(d) <= 4e-7 * longest) {
            continue; // a flat face left on the hull by the grid's rounding
        }
        const double b2 = b.x * b.x + b.y * b.y;
        const double c2 = c.x * c.x + c.y * c.y;
        const double cx = (c.y * b2 - b.y * c2) / d;
        const double cy = (b.x * c2 - c.x * b2) / d;
        const double r = std::hypot(cx, cy);
        for (const QxMeshVertex* v : vs) {
            const double dist = std::hypot(pos(v).x - a.x - cx, pos(v).y - a.y - cy);
            if (dist < r * (1.0 - slack)) {
                return ::testing::AssertionFailure()
                       << "vertex (" << pos(v).x << ", " << pos(v).y << ") inside the circle of ("
                       << a.x << ", " << a.y << ") (" << a.x + b.x << ", " << a.y + b.y << ") ("
                       << a.x + c.x << ", " << a.y + c.y << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Points and the segments of closed loops through them, as the polygon
// triangulation takes them.
struct PolygonInput {
    std::vector<Qx2DVector> points;
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> ends;
    std::vector<std::int32_t> ids;

    // Appends a closed loop; segment k gets the id firstId + k.
    void addLoop(const std::vector<Qx2DVector>& loop, std::int32_t firstId) {
        const auto base = static_cast<std::int32_t>(points.size());
        const auto n = static_cast<std::int32_t>(loop.size());
        points.insert(points.end(), loop.begin(), loop.end());
        for (std::int32_t k = 0; k < n; ++k) {
            starts.push_back(base + k);
            ends.push_back(base + (k + 1) % n);
            ids.push_back(firstId + k);
        }
    }
    // Appends a closed loop whose segments continue the numbering.
    void addLoop(const std::vector<Qx2DVector>& loop) {
        addLoop(loop, static_cast<std::int32_t>(ids.size()));
    }

    bool run(QxMeshTopology2D& t, bool removeOutside, bool addFrame) const {
        return triangulatePolygons(points, t, starts, ends, ids, removeOutside, addFrame);
    }
};

// Signed area of a closed polygon (positive counter-clockwise).
inline double polygonArea(const std::vector<Qx2DVector>& p) {
    double sum = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Qx2DVector& a = p[i];
        const Qx2DVector& b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return 0.5 * sum;
}

} // namespace planar_mesh
