/*
 * Keeps vertices and edges in two doubly linked lists and walks the vertex-edge links to put edges
 * in order. The list links only record ownership and scan order; the shape of a chain comes from
 * edgeA, edgeB and the edge ends, which the caller sets. Linking does not check for a record
 * already in a list, so each must be linked once.
 */
#include "geometry/QxChainGraph.h"

#include <deque>

namespace {

template <typename Record>
void linkAtEnd(Record* r, Record*& first, Record*& last, std::int32_t& count) {
    r->prev = last;
    r->next = nullptr;
    if (last) {
        last->next = r;
    } else {
        first = r;
    }
    last = r;
    ++count;
}

template <typename Record>
void linkAtFront(Record* r, Record*& first, Record*& last, std::int32_t& count) {
    r->prev = nullptr;
    r->next = first;
    if (first) {
        first->prev = r;
    } else {
        last = r;
    }
    first = r;
    ++count;
}

// The edge to leave v by when arriving through `from`.
QxChainEdge* nextEdge(const QxChainVertex* v, const QxChainEdge* from) {
    // At a vertex with one edge, arriving through that edge gives null, which ends the walk.
    return v->edgeA == from ? v->edgeB : v->edgeA;
}

} // namespace

// A virtual call in a destructor runs this class's own clear, not an override in a derived class.
QxChainGraph::~QxChainGraph() {
    clear();
}

void QxChainGraph::clear() {
    for (QxChainVertex* v = firstVertex; v;) {
        QxChainVertex* next = v->next;
        delete v;
        v = next;
    }
    for (QxChainEdge* e = firstEdge; e;) {
        QxChainEdge* next = e->next;
        delete e;
        e = next;
    }
    firstVertex = lastVertex = nullptr;
    firstEdge = lastEdge = nullptr;
    vertexCount = 0;
    edgeCount = 0;
}

QxChainVertex* QxChainGraph::newVertex() {
    return new QxChainVertex;
}

QxChainEdge* QxChainGraph::newEdge() {
    return new QxChainEdge;
}

void QxChainGraph::appendVertex(QxChainVertex* v) {
    linkAtEnd(v, firstVertex, lastVertex, vertexCount);
}

void QxChainGraph::prependVertex(QxChainVertex* v) {
    linkAtFront(v, firstVertex, lastVertex, vertexCount);
}

void QxChainGraph::appendEdge(QxChainEdge* e) {
    linkAtEnd(e, firstEdge, lastEdge, edgeCount);
}

void QxChainGraph::prependEdge(QxChainEdge* e) {
    linkAtFront(e, firstEdge, lastEdge, edgeCount);
}

void QxChainGraph::getEdgeChains(std::vector<std::vector<QxChainEdge*>>& chains) {
    for (QxChainVertex* v = firstVertex; v; v = v->next) {
        v->visited = 0;
    }
    for (QxChainVertex* start = firstVertex; start; start = start->next) {
        if (start->visited) {
            continue;
        }
        start->visited = 1;
        std::deque<QxChainEdge*> chain;

        // Forward, leaving the start by edgeA (by edgeB when edgeA is null).
        bool deadEnd = false;
        QxChainVertex* v = start;
        // Pretending to arrive by edgeB makes the first step take edgeA; if that is null, the
        // forward walk ends at once and the backward walk finds the whole chain.
        QxChainEdge* previous = start->edgeB;
        for (;;) {
            QxChainEdge* e = nextEdge(v, previous);
            if (!e) {
                deadEnd = true;
                break;
            }
            chain.push_back(e);
            v = e->otherEnd(v);
            // Back at the start, the loop is complete and deadEnd stays false, so the backward
            // walk cannot add its edges again.
            if (v == start) {
                break;
            }
            v->visited = 1;
            previous = e;
        }

        // Backward from the start along edgeB, prepending.
        if (deadEnd && start->edgeB) {
            v = start;
            previous = start->edgeA;
            for (;;) {
                QxChainEdge* e = nextEdge(v, previous);
                if (!e) {
                    break;
                }
                // For a path of edges p, q started at the vertex between them with edgeA = q,
                // forward gives q and this puts p before it.
                chain.push_front(e);
                v = e->otherEnd(v);
                v->visited = 1;
                previous = e;
            }
        }
        if (!chain.empty()) {
            chains.emplace_back(chain.begin(), chain.end());
        }
    }
}
