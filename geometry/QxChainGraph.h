#pragma once
// A graph whose vertices have at most two edges: the container that point
// chaining fills and that the loft reads back as ordered chains. It owns its
// vertex and edge records (two intrusive lists with counts); mesh kinds with
// larger records supply them through the factories.

#include <cstdint>
#include <vector>

struct QxChainEdge;

struct QxChainVertex {
    QxChainVertex() = default;
    QxChainVertex(const QxChainVertex&) = delete;
    QxChainVertex& operator=(const QxChainVertex&) = delete;
    virtual ~QxChainVertex() = default;

    QxChainEdge* edgeA = nullptr; // incident edges; either may be null
    QxChainEdge* edgeB = nullptr;
    int visited = 0;               // work flag of the walks
    QxChainVertex* prev = nullptr; // list links
    QxChainVertex* next = nullptr;
    int index = 0; // the point this vertex stands for
};

struct QxChainEdge {
    QxChainEdge() = default;
    QxChainEdge(const QxChainEdge&) = delete;
    QxChainEdge& operator=(const QxChainEdge&) = delete;
    virtual ~QxChainEdge() = default;

    QxChainVertex* endA = nullptr;
    QxChainVertex* endB = nullptr;
    QxChainEdge* prev = nullptr; // list links
    QxChainEdge* next = nullptr;

    QxChainVertex* otherEnd(const QxChainVertex* v) const { return endA == v ? endB : endA; }
};

class QxChainGraph {
public:
    QxChainGraph() = default;
    QxChainGraph(const QxChainGraph&) = delete;
    QxChainGraph& operator=(const QxChainGraph&) = delete;
    virtual ~QxChainGraph();

    // Deletes every vertex, then every edge, and zeroes both counts.
    virtual void clear();
    // Factories: allocate a fresh record; they never link it into a list.
    virtual QxChainVertex* newVertex();
    virtual QxChainEdge* newEdge();

    // The graph owns a record from the moment it is linked.
    void appendVertex(QxChainVertex* v);
    void prependVertex(QxChainVertex* v);
    void appendEdge(QxChainEdge* e);
    void prependEdge(QxChainEdge* e);

    // Appends one vector per connected piece that has an edge: its edges in
    // order along an open path (from its far backward end) or around a loop
    // (starting with the start vertex's edgeA). Overwrites `visited`.
    void getEdgeChains(std::vector<std::vector<QxChainEdge*>>& chains);

    QxChainVertex* firstVertex = nullptr;
    QxChainVertex* lastVertex = nullptr;
    QxChainEdge* firstEdge = nullptr;
    QxChainEdge* lastEdge = nullptr;
    std::int32_t vertexCount = 0;
    std::int32_t edgeCount = 0;
    // Search radius used when the graph was filled by chainPoints.
    double searchRadius = 0.0;
};
