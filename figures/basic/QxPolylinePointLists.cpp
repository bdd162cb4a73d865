/*
 * Copies a polyline's point list record for record and rebuilds the data derived from those
 * records. Vertices and segments point at each other, so the copy goes through index maps: a
 * source address becomes a position, and that position picks the record in the target. Segments
 * are linked once all vertices exist, and vertices are linked back once all segments exist.
 */
#include "figures/basic/QxPolylinePointLists.h"

#include "geometry/QxPointIndex.h"

#include <memory>

void copyPointListExactly(const QxPointList& source, QxPointList& target) {
    // The target is cleared before the source is read, so copying a list onto itself would empty
    // it.
    if (&source == &target)
        return;
    target.clear();
    const std::unordered_map<const QxPointListVertex*, int> vertexIndex =
        makeVertexIndexMap(source);
    const std::unordered_map<const QxPointListSegmentBase*, int> segmentIndex =
        makeSegmentIndexMap(source);
    auto& vertices = target.getVertexRecords();
    auto& segments = target.getSegmentRecords();
    vertices.reserve(source.getVertexRecords().size());
    segments.reserve(source.getSegmentRecords().size());
    for (const auto& v : source.getVertexRecords())
        vertices.push_back(std::make_unique<QxPointListVertex>(v->x, v->y, v->z));
    for (const auto& s : source.getSegmentRecords()) {
        segments.push_back(std::make_unique<QxPointListSegment>());
        QxPointListSegment& copy = *segments.back();
        copy.attribute = s->attribute;
        // Each vertex a segment refers to must belong to the source list; at() throws
        // std::out_of_range otherwise.
        copy.startVertex = vertices[static_cast<std::size_t>(vertexIndex.at(s->startVertex))].get();
        copy.endVertex = vertices[static_cast<std::size_t>(vertexIndex.at(s->endVertex))].get();
    }
    const auto& sourceVertices = source.getVertexRecords();
    for (std::size_t i = 0; i < sourceVertices.size(); ++i) {
        const QxPointListVertex& from = *sourceVertices[i];
        QxPointListVertex& to = *vertices[i];
        if (from.seg1 != nullptr)
            to.seg1 = segments[static_cast<std::size_t>(segmentIndex.at(from.seg1))].get();
        if (from.seg2 != nullptr)
            to.seg2 = segments[static_cast<std::size_t>(segmentIndex.at(from.seg2))].get();
        to.degree = from.degree;
    }
    rebuildFreeEnds(target);
    target.updateBoundingBox();
}

void rebuildFreeEnds(QxPointList& list) {
    // Every in-place edit of the records ends here.
    list.noteStructureChange();
    QxPointIndex& ends = list.getEndIndex();
    // The entries are addresses of vertex records, so they go stale as soon as records are
    // destroyed; the index is refilled from nothing rather than patched.
    ends.clear();
    for (const auto& v : list.getVertexRecords()) {
        // A lone segment has to sit in seg1: a vertex with only seg2 set would not be found here,
        // and one with no segment at all is not a free end.
        if (v->seg1 != nullptr && v->seg2 == nullptr)
            ends.insert(v->x, v->y, v->z, reinterpret_cast<QxPointIndexValue>(v.get()));
    }
}

std::unordered_map<const QxPointListVertex*, int> makeVertexIndexMap(const QxPointList& list) {
    std::unordered_map<const QxPointListVertex*, int> map;
    const auto& vertices = list.getVertexRecords();
    map.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        map.emplace(vertices[i].get(), static_cast<int>(i));
    return map;
}

std::unordered_map<const QxPointListSegmentBase*, int>
makeSegmentIndexMap(const QxPointList& list) {
    std::unordered_map<const QxPointListSegmentBase*, int> map;
    const auto& segments = list.getSegmentRecords();
    map.reserve(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i)
        map.emplace(segments[i].get(), static_cast<int>(i));
    return map;
}
