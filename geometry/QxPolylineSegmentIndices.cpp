/*
 * Lends each vertex's scratch field to its list position, so a segment's ends are numbered by a
 * direct read, not a search.
 */
#include "geometry/QxPolylineSegmentIndices.h"

void getPolylineSegmentIndices(QxPointList& list, std::vector<std::uint32_t>& starts,
                               std::vector<std::uint32_t>& ends) {
    starts.clear();
    ends.clear();
    auto& vertices = list.getVertexRecords();
    std::vector<std::uintptr_t> saved;
    saved.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        saved.push_back(vertices[i]->scratch);
        vertices[i]->scratch = i;
    }
    const auto& segments = list.getSegmentRecords();
    starts.reserve(segments.size());
    ends.reserve(segments.size());
    for (const auto& segment : segments) {
        // A segment lacking either vertex adds to neither list: the two stay paired, but later
        // entries no longer sit at their segment's position.
        if (segment->startVertex == nullptr || segment->endVertex == nullptr)
            continue;
        starts.push_back(static_cast<std::uint32_t>(segment->startVertex->scratch));
        ends.push_back(static_cast<std::uint32_t>(segment->endVertex->scratch));
    }
    // saved[i] belongs to vertices[i], so the vertex order must not change before this.
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i]->scratch = saved[i];
}
