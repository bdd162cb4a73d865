/*
 * Turns scattered points into chains in stages that share one QxChainGraph. chainPoints measures
 * the points' box to settle the radius and the sort axis, linkPoints pairs up point indices
 * through a box tree, and the pairs become edges between graph vertices. improveChains then swaps
 * neighbours along those edges in place, which leaves each point in its chain. extractChains runs
 * afterwards and walks the edges to give lists of point indices. The stages rely on a vertex
 * having at most two edges, held in edgeA and edgeB.
 */
#include "geometry/QxPointChaining.h"

#include "geometry/QxAbstractItem.h"
#include "geometry/QxBoxTree.h"
#include "geometry/QxGeometryConstants.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace {

double squaredDistance(const Qx3DPoint& a, const Qx3DPoint& b) {
    return (a - b).squaredLength();
}

// Fills the first free slot. With both taken it would overwrite edgeB, so a free slot is a
// precondition.
void attach(QxChainVertex* v, QxChainEdge* e) {
    (v->edgeA ? v->edgeB : v->edgeA) = e;
}

// Null when e is v's only edge, which marks v as the end of an open chain. e must be one of v's
// own edges.
QxChainEdge* otherEdge(const QxChainVertex* v, const QxChainEdge* e) {
    return v->edgeA == e ? v->edgeB : v->edgeA;
}

// `from` must be an end of e: whatever is not at endA is taken to be at endB.
void replaceEnd(QxChainEdge* e, const QxChainVertex* from, QxChainVertex* to) {
    (e->endA == from ? e->endA : e->endB) = to;
}

// Links the points greedily into chains; returns the links in the order made.
std::vector<std::pair<int, int>> linkPoints(const std::vector<Qx3DPoint>& points, double radius,
                                            const double* boxMax, const double* boxMin, int axis) {
    const int n = static_cast<int>(points.size());
    // The tree holds pointers into this vector, so it must not grow once put has run. Declared
    // before the tree, it is also destroyed after it.
    std::vector<QxPointItem> items;
    items.reserve(points.size());
    for (int i = 0; i < n; ++i) {
        items.emplace_back(points.data(), i);
    }
    auto tree = std::make_unique<QxBoxTree<QxPointItem*>>(
        static_cast<float>(boxMin[0] - 1e-6), static_cast<float>(boxMin[1] - 1e-6),
        static_cast<float>(boxMin[2] - 1e-6), static_cast<float>(boxMax[0] + 1e-6),
        static_cast<float>(boxMax[1] + 1e-6), static_cast<float>(boxMax[2] + 1e-6));
    auto boxOf = [&](int i) {
        const Qx3DPoint& p = points[i];
        return std::array<double, 6>{p.x, p.y, p.z, p.x, p.y, p.z};
    };
    auto put = [&](int i) { tree->insertItem(boxOf(i), &items[i]); };
    auto take = [&](int i) { tree->removeItem(boxOf(i), &items[i]); };

    // Equal coordinates keep index order, so among them the highest index is taken first:
    // coordinates 5, 2, 5 sort to 1, 0, 2 and are taken as 2, 0, 1.
    std::vector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        double ca = 0.0;
        double cb = 0.0;
        points[a].getCoordinate(axis, ca);
        points[b].getCoordinate(axis, cb);
        return ca < cb;
    });
    for (int i : order) {
        put(i);
    }
    // Taken from the back: largest sort coordinate first.
    std::vector<int> queue = order;

    std::vector<int> degree(points.size(), 0);
    std::vector<std::array<int, 2>> neighbour(points.size(), {-1, -1});
    std::vector<std::pair<int, int>> links;

    // Pass 0 lays chains through points that have no link yet. Pass 1 joins the remaining ends and
    // single points, and may close a chain of three or more points into a loop.
    for (int pass = 0; pass < 2; ++pass) {
        while (!queue.empty()) {
            int p = queue.back();
            queue.pop_back();
            if (degree[p] == 2) {
                continue;
            }
            take(p);
            for (;;) {
                tree->setSearchEnabled(true);
                // A fresh copy for each search, so a change made to r cannot carry over to the
                // next one.
                double r = radius;
                QxPointItem* hit = nullptr;
                const Qx3DPoint& at = points[p];
                if (!tree->findNearest(r, hit, at.x, at.y, at.z, nullptr, -1.0)) {
                    put(p);
                    break;
                }
                // The hit leaves the tree even when it is turned down; otherwise the next search
                // would find the same point again and the loop would not end.
                const int c = hit->index();
                take(c); // out for the rest of this pass
                // The neighbour test keeps the two points of a two-point chain from being linked a
                // second time.
                const bool acceptable =
                    degree[c] == 0 || (pass == 1 && degree[c] == 1 && neighbour[c][0] != p);
                if (!acceptable) {
                    continue;
                }
                neighbour[p][degree[p]++] = c;
                neighbour[c][degree[c]++] = p;
                links.emplace_back(p, c);
                if (pass == 1) {
                    break;
                }
                p = c; // pass 0 grows the same chain from its new end
            }
        }
        if (pass == 0) {
            // Points with two links stay out of the rebuilt tree, so pass 1 meets just those that
            // can take another.
            tree->clear();
            for (int i : order) {
                if (degree[i] < 2) {
                    queue.push_back(i);
                    put(i);
                }
            }
        }
    }
    return links;
}

// Shortens chains by exchanging the two ends of their longest edges while
// that reduces the summed squared length around them.
void improveChains(QxChainGraph& graph, const std::vector<Qx3DPoint>& points) {
    auto sq = [&](const QxChainVertex* a, const QxChainVertex* b) {
        return squaredDistance(points[a->index], points[b->index]);
    };
    auto edgeLength = [&](const QxChainEdge* e) { return e ? sq(e->endA, e->endB) : 0.0; };
    // Counts the edge and its neighbour on either side; a missing neighbour adds 0.
    auto cost = [&](const QxChainEdge* e) {
        return edgeLength(e) + edgeLength(otherEdge(e->endA, e)) +
               edgeLength(otherEdge(e->endB, e));
    };

    using Order = std::multimap<double, QxChainEdge*, std::greater<double>>;
    Order order;
    // Gives an edge's place in `order`, so that enter can replace an outdated cost. Both
    // containers must change together, or an iterator here would dangle.
    std::unordered_map<QxChainEdge*, Order::iterator> entry;
    auto enter = [&](QxChainEdge* e) {
        if (auto it = entry.find(e); it != entry.end()) {
            order.erase(it->second);
        }
        entry[e] = order.emplace(cost(e), e);
    };
    for (QxChainEdge* e = graph.firstEdge; e; e = e->next) {
        enter(e);
    }

    // An edge comes back only after an exchange, and each exchange lowers the summed squared
    // length, so the loop ends.
    while (!order.empty()) {
        QxChainEdge* e = order.begin()->second;
        order.erase(order.begin());
        entry.erase(e);
        QxChainVertex* a = e->endA;
        QxChainVertex* b = e->endB;
        QxChainEdge* m = otherEdge(a, e);
        QxChainEdge* g = otherEdge(b, e);
        QxChainVertex* mEnd = m ? m->otherEnd(a) : nullptr;
        QxChainVertex* gEnd = g ? g->otherEnd(b) : nullptr;
        // The edge's cost after exchanging A and B, less the shared |AB|^2,
        // against the same terms now. Both sides are sums of the same shape,
        // so an exchange and its reverse can never both look cheaper.
        const double after = (m ? sq(mEnd, b) : 0.0) + (g ? sq(a, gEnd) : 0.0);
        const double now = (m ? sq(mEnd, a) : 0.0) + (g ? sq(b, gEnd) : 0.0);
        // For points at 0, 2, 1, 3 along a line, the middle edge has now = 4 + 4 and after = 1 +
        // 1, and the exchange gives 0, 1, 2, 3. In a loop of three, mEnd and gEnd are the same
        // vertex, both sums match and nothing moves.
        if (!(after < now)) {
            continue;
        }
        if (m) {
            replaceEnd(m, a, b);
        }
        if (g) {
            replaceEnd(g, b, a);
        }
        // e keeps its ends while a and b trade outer edges. A null m makes b the open end of the
        // chain, and a null g does so for a.
        a->edgeA = e;
        a->edgeB = g;
        b->edgeA = e;
        b->edgeB = m;
        enter(e);
        if (m) {
            enter(m);
        }
        if (g) {
            enter(g);
        }
    }
}

} // namespace

void chainPoints(QxChainGraph& graph, const std::vector<Qx3DPoint>& points, double& radius) {
    if (points.empty()) {
        graph.searchRadius = radius;
        return;
    }
    double boxMax[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
    double boxMin[3] = {emptyBoxValue, emptyBoxValue, emptyBoxValue};
    for (const Qx3DPoint& p : points) {
        const double c[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            boxMax[i] = std::max(boxMax[i], c[i]);
            boxMin[i] = std::min(boxMin[i], c[i]);
        }
    }
    const double ex = boxMax[0] - boxMin[0];
    const double ey = boxMax[1] - boxMin[1];
    const double ez = boxMax[2] - boxMin[2];
    // The addend keeps the radius positive when all points coincide; extents 3, 1, 0 give 3.00005.
    if (radius <= 0.0) {
        radius = std::max({ex, ey, ez}) + 0.00005;
    }
    graph.searchRadius = radius;
    // Ties go to the later axis: extents 4, 4, 1 choose y, and 2, 2, 2 choose z.
    const int axis = (ex > ey && ex > ez) ? 0 : (ey > ez ? 1 : 2);

    const std::vector<std::pair<int, int>> links = linkPoints(points, radius, boxMax, boxMin, axis);

    std::vector<QxChainVertex*> vertices(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        QxChainVertex* v = graph.newVertex();
        v->index = static_cast<int>(i);
        graph.prependVertex(v);
        vertices[i] = v;
    }
    for (const auto& [p, c] : links) {
        QxChainVertex* a = vertices[p];
        QxChainVertex* b = vertices[c];
        // attach needs a free slot on both vertices, so a link without one is dropped.
        if ((a->edgeA && a->edgeB) || (b->edgeA && b->edgeB)) {
            continue;
        }
        QxChainEdge* e = graph.newEdge();
        e->endA = a;
        e->endB = b;
        attach(a, e);
        attach(b, e);
        graph.prependEdge(e);
    }
    improveChains(graph, points);
}

void extractChains(QxChainGraph& graph, std::vector<std::vector<int>>& chains,
                   std::vector<bool>& closed) {
    std::vector<std::vector<QxChainEdge*>> edgeChains;
    graph.getEdgeChains(edgeChains);
    for (const auto& edges : edgeChains) {
        const QxChainEdge* first = edges.front();
        QxChainVertex* start = first->endA;
        // The walk must start at the end that the second edge does not share. Edges 7-5 and 7-2
        // share 7, so it starts at 5 and gives 5, 7, 2.
        if (edges.size() > 1) {
            const QxChainEdge* second = edges[1];
            if (first->endA == second->endA || first->endA == second->endB) {
                start = first->endB;
            }
        }
        std::vector<int> indices;
        indices.reserve(edges.size() + 1);
        QxChainVertex* v = start;
        for (const QxChainEdge* e : edges) {
            indices.push_back(v->index);
            v = e->otherEnd(v);
        }
        // Edges 1-2, 2-3, 3-1 lead back to 1 and give 1, 2, 3 as a loop; an open chain still lacks
        // its last point here.
        const bool loop = v == start;
        if (!loop) {
            indices.push_back(v->index);
        }
        chains.push_back(std::move(indices));
        closed.push_back(loop);
    }
    for (const QxChainVertex* v = graph.firstVertex; v; v = v->next) {
        if (!v->edgeA && !v->edgeB) {
            chains.push_back({v->index});
            closed.push_back(false);
        }
    }
}
