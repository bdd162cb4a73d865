#include "geometry/QxChainGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A graph description: vertices in list order; per vertex the numbers of its edgeA
// and edgeB (-1: none); per edge its two ends.
struct ChainCase {
    const char* name;
    int vertices;
    std::vector<std::pair<int, int>> incident; // (edgeA, edgeB) per vertex
    std::vector<std::pair<int, int>> ends;     // (endA, endB) per edge
    std::vector<std::vector<int>> expected;    // edge numbers per chain
};

TEST(ChainGraph, GetEdgeChainsWalksPathsAndLoops) {
    const std::vector<ChainCase> cases = {
        {"isolated vertex", 1, {{-1, -1}}, {}, {}},
        {"one edge", 2, {{0, -1}, {0, -1}}, {{0, 1}}, {{0}}},
        // Vertex i has edge i in edgeA (outgoing) and edge i - 1 in edgeB.
        {"loop of four",
         4,
         {{0, 3}, {1, 0}, {2, 1}, {3, 2}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}},
         {{0, 1, 2, 3}}},
        // The same loop with the slots mixed: the walk still follows it.
        {"loop, mixed slots", 3, {{0, 2}, {0, 1}, {2, 1}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}}},
        // Path 0-1-2-3-4 whose vertex list starts with vertex 2 (list slot 0):
        // the edges before it come first.
        {"path from a middle vertex",
         5,
         {{2, 1}, {0, -1}, {1, 0}, {3, 2}, {-1, 3}},
         {{1, 2}, {2, 0}, {0, 3}, {3, 4}},
         {{0, 1, 2, 3}}},
        {"only edgeB set", 2, {{-1, 0}, {0, -1}}, {{0, 1}}, {{0}}},
        {"two pieces and an isolated vertex",
         5,
         {{0, -1}, {0, -1}, {-1, -1}, {1, -1}, {-1, 1}},
         {{0, 1}, {3, 4}},
         {{0}, {1}}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        QxChainGraph graph;
        std::vector<QxChainVertex*> v;
        std::vector<QxChainEdge*> e;
        for (int i = 0; i < c.vertices; ++i) {
            v.push_back(graph.newVertex());
            graph.appendVertex(v.back());
        }
        for (const auto& [a, b] : c.ends) {
            e.push_back(graph.newEdge());
            e.back()->endA = v[a];
            e.back()->endB = v[b];
            graph.appendEdge(e.back());
        }
        for (int i = 0; i < c.vertices; ++i) {
            const auto [a, b] = c.incident[i];
            v[i]->edgeA = a < 0 ? nullptr : e[a];
            v[i]->edgeB = b < 0 ? nullptr : e[b];
            v[i]->visited = 7; // overwritten by the walk
        }
        std::vector<std::vector<QxChainEdge*>> chains;
        graph.getEdgeChains(chains);
        std::vector<std::vector<int>> numbers;
        for (const auto& chain : chains) {
            std::vector<int>& row = numbers.emplace_back();
            for (const QxChainEdge* edge : chain) {
                row.push_back(static_cast<int>(std::find(e.begin(), e.end(), edge) - e.begin()));
            }
        }
        EXPECT_EQ(numbers, c.expected);
    }
}

} // namespace
