#include "geometry/QxEarClipping.h"

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxPointIndex2D.h"
#include "geometry/QxTrianglePredicates.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double distance(const Qx2DVector& a, const Qx2DVector& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Whether a corner of the polygon other than the ear's own lies in the ear
// P, O, N (inside, on an edge or at a corner).
bool isEarBlocked(QxPointIndex2D<QxMeshEdge*>& corners, std::vector<QxMeshEdge*>& found,
                  const QxMeshVertex* vp, const QxMeshVertex* vo, const QxMeshVertex* vn,
                  double margin) {
    const Qx2DVector& p = vertexPosition(vp);
    const Qx2DVector& o = vertexPosition(vo);
    const Qx2DVector& n = vertexPosition(vn);
    double maxX = 0.0, minX = 0.0, maxY = 0.0, minY = 0.0;
    minMax3(p.x, o.x, n.x, maxX, minX);
    minMax3(p.y, o.y, n.y, maxY, minY);
    found.clear();
    corners.collectInBox(found, maxX + margin, maxY + margin, minX - margin, minY - margin);
    for (const QxMeshEdge* y : found) {
        const QxMeshVertex* vy = y->origin;
        if (vy == vp || vy == vo || vy == vn) {
            continue;
        }
        int kind = 0;
        int index = 0;
        if (locatePointInTriangle(p, o, n, vertexPosition(vy), kind, index)) {
            return true;
        }
    }
    return false;
}

} // namespace

void triangulateFace(QxMeshTopology2D& topology, QxMeshFace* face, double flatHeight) {
    QxPointIndex2D<QxMeshEdge*> corners;
    std::vector<QxMeshEdge*> cycle;
    collectFaceEdges(face, cycle);
    for (QxMeshEdge* h : cycle) {
        const Qx2DVector& p = vertexPosition(h->origin);
        corners.insert(p.x, p.y, h);
        h->face = nullptr;
    }
    const int n = static_cast<int>(cycle.size());

    std::vector<QxMeshEdge*> diagonals;
    std::vector<QxMeshEdge*> found;
    std::vector<QxMeshEdge*> stack;
    if (face->edge != nullptr) {
        stack.push_back(face->edge);
    }
    int cutsNeeded = n - 2;
    int rejections = 0;
    // Candidates tested since the last cut. Once every corner of the remaining
    // polygon has failed, nothing can change any more.
    int failuresInRow = 0;
    while (!stack.empty()) {
        QxMeshEdge* h = stack.back();
        stack.pop_back();
        if (h->next->next->next == h) {
            continue;
        }
        if (failuresInRow >= cutsNeeded + 2) {
            break;
        }
        QxMeshVertex* vo = h->origin;
        QxMeshVertex* vn = h->next->origin;
        QxMeshVertex* vp = h->prev->origin;
        const Qx2DVector& o = vertexPosition(vo);
        const Qx2DVector& nn = vertexPosition(vn);
        const Qx2DVector& p = vertexPosition(vp);
        const double z = (nn.x - o.x) * (p.y - o.y) - (nn.y - o.y) * (p.x - o.x);
        const double longest = std::max({distance(p, o), distance(p, nn), distance(nn, o)});
        if (!(longest * flatHeight < z)) {
            ++rejections;
            ++failuresInRow;
            if (rejections > cutsNeeded) {
                break;
            }
            stack.push_back(h->next);
            continue;
        }
        if (isEarBlocked(corners, found, vp, vo, vn, flatHeight)) {
            ++failuresInRow;
            stack.push_back(h->next);
            continue;
        }
        // Cut the ear: w (N to P) closes it, x (P to N) takes its place.
        QxMeshEdge* before = h->prev->prev;
        QxMeshEdge* oldPrev = h->prev;
        QxMeshEdge* oldNext = h->next;
        QxMeshEdge* w = topology.newEdge();
        QxMeshEdge* x = topology.newEdge();
        topology.appendEdge(w);
        topology.appendEdge(x);
        w->mark = -1;
        x->mark = -1;
        w->twin = x;
        x->twin = w;
        w->origin = vn;
        x->origin = vp;
        w->prev = h;
        w->next = oldPrev;
        h->next = w;
        oldPrev->prev = w;
        x->prev = before;
        x->next = oldNext;
        before->next = x;
        oldNext->prev = x;
        diagonals.push_back(w);
        diagonals.push_back(x);
        --cutsNeeded;
        failuresInRow = 0;
        stack.push_back(x);
    }

    // One new face per cycle; its first edge is the earliest of its edges in
    // the original cycle order, diagonals after them in creation order.
    cycle.insert(cycle.end(), diagonals.begin(), diagonals.end());
    for (QxMeshEdge* h : cycle) {
        if (h->face != nullptr) {
            continue;
        }
        QxMeshFace* f = topology.newFace();
        topology.appendFace(f);
        f->edge = h;
        QxMeshEdge* e = h;
        do {
            e->face = f;
            e = e->next;
        } while (e != h);
    }
    topology.deleteFace(face);
}
