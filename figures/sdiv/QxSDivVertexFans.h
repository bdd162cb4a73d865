#pragma once
// The outgoing edges of every vertex of a mesh, grouped into fans: runs of
// faces joined through twins around the vertex. A manifold vertex has one fan,
// a vertex where separate fans touch (a bow-tie) has several; the edit
// operations must visit all of them, or edges of a missed fan would keep a
// deleted vertex as origin.

#include "geometry/QxMeshTopology.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

struct QxSDivVertexFan {
    std::vector<QxMeshEdge*> outgoing; // ring order
    bool closed = false;               // the last face joins the first one
};

class QxSDivVertexFans {
public:
    // Numbers the vertices in list order and buckets the edges by origin in
    // edge-list order.
    explicit QxSDivVertexFans(const QxMeshTopology& mesh);

    std::int32_t vertexCount() const { return static_cast<std::int32_t>(vertices_.size()); }
    QxMeshVertex* vertex(std::int32_t i) const { return vertices_[static_cast<std::size_t>(i)]; }
    // -1 for a vertex outside the mesh's list.
    std::int32_t indexOf(const QxMeshVertex* v) const;

    // Replaces `fans` by the fans of vertex i: first the fan of the vertex's
    // own edge, in the order of collectVertexRing (an open fan starts at its
    // outgoing edge without twin), then every fan that ring did not reach.
    void collectFans(std::int32_t i, std::vector<QxSDivVertexFan>& fans) const;

private:
    std::vector<QxMeshVertex*> vertices_;
    std::unordered_map<const QxMeshVertex*, std::int32_t> numbers_;
    std::vector<std::int32_t> firstOutgoing_; // per vertex, into outgoing_; one extra entry
    std::vector<QxMeshEdge*> outgoing_;
};

// Splits a fan into runs of consecutive edges of equal state; a closed fan is
// read from its first change of state, so no run crosses the start.
std::vector<std::vector<QxMeshEdge*>>
splitFanIntoRuns(const QxSDivVertexFan& fan, const std::function<bool(const QxMeshEdge*)>& state);
