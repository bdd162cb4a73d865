/*
 * Turns the pointers of a half-edge list into parallel arrays indexed by list position. Twins are
 * settled during the walk where possible, and the rest are marked with a placeholder that a final
 * pass replaces.
 */
#include "figures/sdiv/QxSDivEdgeNumbering.h"

#include <functional>

void numberSDivEdges(QxMeshEdge* first, std::size_t expected,
                     QxUninitialisedVector<QxMeshEdge*>& edges,
                     QxUninitialisedVector<std::int32_t>& twin,
                     QxUninitialisedVector<unsigned char>& crease,
                     QxSDivSavedMarks* savedMarks) {
    constexpr std::int32_t kAfterWalk = -2;
    edges.clear();
    twin.clear();
    crease.clear();
    edges.reserve(expected);
    twin.reserve(expected);
    crease.reserve(expected);
    if (savedMarks) {
        savedMarks->reset();
        savedMarks->expect(expected);
    }
    for (QxMeshEdge* e = first; e; e = e->listNext) {
        const auto j = static_cast<std::int32_t>(edges.size());
        if (savedMarks) {
            savedMarks->push_back(e->mark);
        }
        e->mark = j;
        edges.push_back(e);
        crease.push_back(QxSDivMesh::sdivEdge(e)->crease ? 1 : 0);
        const QxMeshEdge* t = e->twin;
        std::int32_t number = -1;
        if (t) {
            number = kAfterWalk;
            // Behind the walk in memory: numbered already when the list
            // runs in address order, which its entry in `edges` confirms.
            if (std::less<const QxMeshEdge*>()(t, e)) {
                // The mark may be left over from earlier work, so it is range-checked before it
                // serves as an index.
                const std::int32_t m = t->mark;
                if (m >= 0 && m < j && edges[static_cast<std::size_t>(m)] == t) {
                    number = m;
                    // Both directions are filled at once: with t at 2 and e at 5, twin[5] becomes
                    // 2 and twin[2] changes from the placeholder to 5.
                    if (t->twin == e) {
                        twin[static_cast<std::size_t>(m)] = j;
                    }
                }
            }
        }
        twin.push_back(number);
    }
    for (std::size_t j = 0; j < edges.size(); ++j) {
        if (twin[j] == kAfterWalk) {
            twin[j] = edges[j]->twin->mark;
        }
    }
}
