/*
 * Takes segments out of a polyline's point list and puts them back under their old numbers.
 * removeSegments notes ascending indices as they were before the removal, and apply(true) merges
 * the noted records with the remaining ones by those indices. apply(false) goes through
 * removeSegments again, which notes everything afresh, so one record can switch between the two
 * states repeatedly. As indices are all that ties the record to the list, the list must have the
 * numbering the record left behind whenever it is applied.
 */
#include "figures/basic/QxPolylineStructureUndoRecord.h"

#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxPolylinePointLists.h"

#include <memory>

QxPolylineStructureUndoRecord::QxPolylineStructureUndoRecord(int recordMode,
                                                             QxPolylineFigure* target)
    : mode(recordMode), figure(target) {}

bool QxPolylineStructureUndoRecord::removeSegments(const std::vector<bool>& bits) {
    QxPointList* list = figure->getPointList();
    if (list == nullptr || bits.size() != static_cast<std::size_t>(list->getSegmentCount()))
        return false;
    // A record is reused on each undo and redo, so the notes of an earlier removal must go before
    // new ones are appended.
    vertexIndices.clear();
    segmentIndices.clear();
    startIndices.clear();
    endIndices.clear();
    positions.clear();
    marks.clear();

    auto& vertices = list->getVertexRecords();
    auto& segments = list->getSegmentRecords();
    const auto vertexIndex = makeVertexIndexMap(*list);
    const auto segmentIndex = makeSegmentIndexMap(*list);
    const auto removedSegment = [&](const QxPointListSegmentBase* s) {
        return s != nullptr && bits[static_cast<std::size_t>(segmentIndex.at(s))];
    };

    std::vector<bool> removedVertex(vertices.size(), false);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const QxPointListVertex& v = *vertices[i];
        // A vertex goes only if all its segments go. In a chain of vertices 0 to 3 with segments 0
        // to 2, removing segment 0 removes vertex 0 and keeps vertex 1, while removing segment 1
        // removes no vertex. A vertex that had no segment before stays.
        removedVertex[i] = removedSegment(v.seg1) && (v.seg2 == nullptr || removedSegment(v.seg2));
        if (removedVertex[i]) {
            vertexIndices.push_back(static_cast<int>(i));
            positions.emplace_back(v.x, v.y, v.z);
        }
    }
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!bits[i])
            continue;
        QxPointListSegment* s = segments[i].get();
        segmentIndices.push_back(static_cast<int>(i));
        // Vertex numbers are those before the removal, the same numbering the vertices have again
        // once apply(true) has rebuilt the list.
        startIndices.push_back(vertexIndex.at(s->startVertex));
        endIndices.push_back(vertexIndex.at(s->endVertex));
        marks.push_back(s->attribute);
        for (QxPointListVertex* v : {s->startVertex, s->endVertex}) {
            if (removedVertex[static_cast<std::size_t>(vertexIndex.at(v))])
                continue;
            // A kept vertex loses exactly one of its two segments here. The other one is moved to
            // seg1 if needed, since rebuildFreeEnds looks for free ends by a set seg1 and a null
            // seg2.
            if (v->seg1 == s)
                v->seg1 = v->seg2;
            v->seg2 = nullptr;
            v->degree = 1;
        }
    }

    // Closes the gaps without changing the order. Only the owning pointers move, so the records
    // keep their addresses and the links between the remaining ones hold. Before the first gap a
    // pointer is moved onto itself, which unique_ptr leaves intact. Removed records are destroyed
    // in this step, so all notes must have been taken by now.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!bits[i])
            segments[kept++] = std::move(segments[i]);
    }
    segments.resize(kept);
    kept = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!removedVertex[i])
            vertices[kept++] = std::move(vertices[i]);
    }
    vertices.resize(kept);

    rebuildFreeEnds(*list);
    list->updateBoundingBox();
    return true;
}

bool QxPolylineStructureUndoRecord::recordAddedSegments(const std::vector<Qx3DSegment>& added) {
    QxPointList* list = figure->getPointList();
    if (list == nullptr)
        return false;
    const int before = list->getSegmentCount();
    list->addSegments(added, {});
    // Just the segment indices are noted. Vertices, positions and marks follow when apply(false)
    // first takes the segments out, so a redo needs that undo before it.
    segmentIndices.clear();
    for (int i = before; i < list->getSegmentCount(); ++i)
        segmentIndices.push_back(i);
    return true;
}

bool QxPolylineStructureUndoRecord::apply(bool reinsert) {
    QxPointList* list = figure->getPointList();
    if (!valid || list == nullptr)
        return false;
    if (!reinsert) {
        // The indices are turned into separate bits because removeSegments clears segmentIndices
        // before it fills it again.
        std::vector<bool> bits(static_cast<std::size_t>(list->getSegmentCount()), false);
        for (int i : segmentIndices) {
            if (i < 0 || static_cast<std::size_t>(i) >= bits.size())
                return false;
            bits[static_cast<std::size_t>(i)] = true;
        }
        return removeSegments(bits);
    }

    auto& vertices = list->getVertexRecords();
    auto& segments = list->getSegmentRecords();
    const std::size_t vertexTotal = vertices.size() + vertexIndices.size();
    const std::size_t segmentTotal = segments.size() + segmentIndices.size();
    // A record that does not fit the list would break its links: refuse it whole.
    for (int i : vertexIndices) {
        if (i < 0 || static_cast<std::size_t>(i) >= vertexTotal)
            return false;
    }
    for (int i : segmentIndices) {
        if (i < 0 || static_cast<std::size_t>(i) >= segmentTotal)
            return false;
    }
    // After an insertion the link lists are empty while segmentIndices is kept, so inserting the
    // same segments twice in a row is refused here.
    if (startIndices.size() != segmentIndices.size() || endIndices.size() != segmentIndices.size())
        return false;
    for (std::size_t k = 0; k < segmentIndices.size(); ++k) {
        if (startIndices[k] < 0 || static_cast<std::size_t>(startIndices[k]) >= vertexTotal ||
            endIndices[k] < 0 || static_cast<std::size_t>(endIndices[k]) >= vertexTotal)
            return false;
    }

    QxPointList::VertexList rebuiltVertices;
    rebuiltVertices.reserve(vertexTotal);
    std::size_t next = 0;
    std::size_t current = 0;
    for (std::size_t k = 0; k < vertexTotal; ++k) {
        // The merge relies on ascending indices. With vertices 1 and 3 noted and two in the list,
        // slots 0 and 2 take the current ones and slots 1 and 3 the noted ones. Vertices are
        // completed before segments because the noted links are positions in the full vertex list.
        if (next < vertexIndices.size() && static_cast<std::size_t>(vertexIndices[next]) == k) {
            const Qx3DPoint& p = positions[next++];
            rebuiltVertices.push_back(std::make_unique<QxPointListVertex>(p.x, p.y, p.z));
        } else {
            rebuiltVertices.push_back(std::move(vertices[current++]));
        }
    }

    QxPointList::SegmentList rebuiltSegments;
    rebuiltSegments.reserve(segmentTotal);
    next = 0;
    current = 0;
    for (std::size_t k = 0; k < segmentTotal; ++k) {
        if (next < segmentIndices.size() && static_cast<std::size_t>(segmentIndices[next]) == k) {
            auto s = std::make_unique<QxPointListSegment>();
            s->attribute = next < marks.size() ? marks[next] : 0;
            s->startVertex = rebuiltVertices[static_cast<std::size_t>(startIndices[next])].get();
            s->endVertex = rebuiltVertices[static_cast<std::size_t>(endIndices[next])].get();
            for (QxPointListVertex* v : {s->startVertex, s->endVertex}) {
                // A kept vertex still has its other segment in seg1, so the returning one goes to
                // seg2; a newly made vertex fills seg1 first.
                if (v->seg1 == nullptr)
                    v->seg1 = s.get();
                else
                    v->seg2 = s.get();
                v->degree = v->seg2 != nullptr ? 2 : 1;
            }
            rebuiltSegments.push_back(std::move(s));
            ++next;
        } else {
            rebuiltSegments.push_back(std::move(segments[current++]));
        }
    }
    vertices = std::move(rebuiltVertices);
    segments = std::move(rebuiltSegments);

    // segmentIndices stays, as the next apply(false) finds the segments to remove by it.
    vertexIndices.clear();
    startIndices.clear();
    endIndices.clear();
    positions.clear();
    marks.clear();
    rebuildFreeEnds(*list);
    list->updateBoundingBox();
    return true;
}
