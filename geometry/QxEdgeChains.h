#pragma once
// The vertex chains of a point list (every vertex has one or two segments):
// what the polyline writers emit, one chain per open chain or loop.

#include "geometry/QxBasicPointList.h"

#include <algorithm>
#include <cstdint>
#include <vector>

struct QxEdgeChain {
    // Indices into the point list's vertex records, in walking order; a loop
    // lists each vertex once (the segment back to the first is implied).
    std::vector<std::int32_t> vertices;
    bool closed = false;
};

// Replaces `chains` with the chains of the list: first the open chains, one
// per free end that starts a walk, in vertex order; then the loops, each from
// its first vertex in vertex order. A chain of two or more vertices runs the
// way its segments run (its first segment starts at its first vertex).
// Vertices without a segment form no chain. The vertices' scratch fields are
// used during the walk and left 0.
template <typename SegmentT, typename AttributeT>
void collectEdgeChains(const QxBasicPointList<SegmentT, AttributeT>& list,
                       std::vector<QxEdgeChain>& chains) {
    chains.clear();
    const auto& vertices = list.getVertexRecords();
    // While walking, a vertex's scratch holds its index + 1.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i]->scratch = i + 1;
    }
    auto indexOf = [](const QxPointListVertex* v) {
        return static_cast<std::int32_t>(v->scratch - 1);
    };
    std::vector<char> visited(vertices.size(), 0);

    // Walks from `start` through `first`, then on through each vertex's other
    // segment, until a free end or the start again.
    auto walk = [&](const QxPointListVertex* start, const QxPointListSegmentBase* first) {
        QxEdgeChain chain;
        const QxPointListVertex* v = start;
        const QxPointListSegmentBase* via = first;
        for (;;) {
            const std::int32_t index = indexOf(v);
            visited[static_cast<std::size_t>(index)] = 1;
            chain.vertices.push_back(index);
            if (via == nullptr) {
                break;
            }
            const QxPointListVertex* w = via->startVertex == v ? via->endVertex : via->startVertex;
            if (w == start) {
                chain.closed = true;
                break;
            }
            if (w == nullptr || w->scratch == 0 || visited[static_cast<std::size_t>(indexOf(w))]) {
                break; // a broken link: end the chain here
            }
            via = w->seg1 == via ? w->seg2 : w->seg1;
            v = w;
        }
        if (chain.vertices.size() >= 2 && first != nullptr && first->startVertex != start) {
            // Runs against its segments: turn it, a loop keeping its first vertex.
            if (chain.closed) {
                std::reverse(chain.vertices.begin() + 1, chain.vertices.end());
            } else {
                std::reverse(chain.vertices.begin(), chain.vertices.end());
            }
        }
        chains.push_back(std::move(chain));
    };

    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const QxPointListVertex* v = vertices[i].get();
        if (!visited[i] && v->seg1 != nullptr && v->seg2 == nullptr) {
            walk(v, v->seg1);
        }
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const QxPointListVertex* v = vertices[i].get();
        if (!visited[i] && v->seg1 != nullptr) {
            walk(v, v->seg2 != nullptr ? v->seg2 : v->seg1);
        }
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i]->scratch = 0;
    }
}
