#pragma once
// The references between Collada nodes (a node's instanced nodes and its
// child nodes) as a graph over node indices, and one walk over it that
// orders the nodes so that each follows those it refers to, cuts the
// references that would close a cycle and those nested too deeply.

#include <cstddef>
#include <vector>

class QxColladaParseContext;

// The deepest nesting of part references kept (as deep as the other readers
// nest their blocks).
inline constexpr int maxColladaPartNesting = 64;

struct QxColladaNodeWalk {
    // Every node, each after the nodes its kept references reach.
    std::vector<std::size_t> order;
    // Per node, per reference: false when the reference was cut.
    std::vector<std::vector<bool>> kept;
    // Per node, the longest chain of kept references below it.
    std::vector<int> height;
    // The references cut for closing a cycle or for nesting too deeply.
    std::size_t cut = 0;
};

// One depth-first walk, without recursion, from the last node back to the
// first and through each node's references from its last back: a reference
// to a node still on the walk (itself included) would close a cycle and is
// cut, so of two nodes referring to each other the later one's reference
// stays. With `maxNesting` >= 0 a reference whose target already nests that
// many levels is cut too. Linear in nodes and references; polls the stop
// request.
QxColladaNodeWalk walkColladaNodeGraph(const std::vector<std::vector<std::size_t>>& references,
                                       int maxNesting, QxColladaParseContext& context);
