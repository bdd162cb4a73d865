// Collapsing repeated corners and dropping unusable faces of an OBJ group.

#include "exchange/obj/QxObjFaceCleanup.h"

#include "exchange/common/QxBridgedFace.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// Whether the corners [first, last) name some vertex twice.
bool objNamesAVertexTwice(const std::int32_t* first, const std::int32_t* last,
                          std::vector<std::int32_t>& sorted) {
    // Up to 8 corners take at most 28 comparisons and no copy. Longer faces are sorted in the
    // caller's reusable buffer, because the face itself must keep its corner order.
    if (last - first <= 8) {
        for (const std::int32_t* c = first; c != last; ++c)
            for (const std::int32_t* d = c + 1; d != last; ++d)
                if (*c == *d)
                    return true;
        return false;
    }
    sorted.assign(first, last);
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// A face kept in place of a bridged one: the kept face's number and its
// triangles as corner offsets into it.
struct QxObjBridgedFace {
    // Counted among the kept faces, not the faces as they were read.
    std::size_t face = 0;
    std::vector<std::array<std::int32_t, 3>> triangles;
};

// The triangles of the bridged face at corners [first, first + count).
bool objBridgedTriangles(const std::vector<QxObjVertex>& positions, const std::int32_t* first,
                         std::size_t count, std::vector<std::array<std::int32_t, 3>>& triangles,
                         const std::function<void()>& poll) {
    // The positions are indexed without a check, so the caller must have ruled out missing
    // vertices before. A false result means that the face gave no usable triangles.
    std::vector<std::int32_t> vertices(first, first + count);
    std::vector<Qx3DPoint> at;
    at.reserve(count);
    for (const std::int32_t v : vertices) {
        const QxObjVertex& p = positions[static_cast<std::size_t>(v)];
        at.emplace_back(p.x, p.y, p.z);
    }
    return triangulateBridgedFace(vertices, at, triangles, poll);
}

// Replaces every bridged face by its triangles; the material ranges, given
// in faces kept, move on by the triangles added before their ends.
void expandObjBridgedFaces(QxObjGroupFaces& faces, const std::vector<QxObjBridgedFace>& bridged) {
    // Builds new arrays, since the triangles can take more room than the faces they replace. The
    // list of bridged faces must be in ascending face order, because it is walked once alongside
    // the faces.
    const std::size_t faceCount = faces.cornerCounts.size();
    std::vector<std::int32_t> counts;
    std::vector<std::int32_t> vertices;
    std::vector<std::int32_t> points;
    // With three faces, the middle one replaced by four triangles, this becomes 0, 1, 5, 6, and a
    // range that ended at 2 now ends at 5.
    std::vector<std::int32_t> newEnd(faceCount + 1, 0); // faces written before old face f
    std::size_t corner = 0;
    std::size_t next = 0;
    for (std::size_t f = 0; f < faceCount; ++f) {
        newEnd[f] = static_cast<std::int32_t>(counts.size());
        const auto n = static_cast<std::size_t>(faces.cornerCounts[f]);
        if (next < bridged.size() && bridged[next].face == f) {
            for (const auto& t : bridged[next].triangles) {
                counts.push_back(3);
                for (const std::int32_t k : t) {
                    // The triangle's offsets count from the face's first corner. Vertex and
                    // texture point are taken from the same corner, so the two arrays stay
                    // parallel.
                    vertices.push_back(faces.vertexIndices[corner + static_cast<std::size_t>(k)]);
                    points.push_back(faces.texturePointIndices[corner + static_cast<std::size_t>(k)]);
                }
            }
            ++next;
        } else {
            counts.push_back(static_cast<std::int32_t>(n));
            vertices.insert(vertices.end(), faces.vertexIndices.begin() + static_cast<std::ptrdiff_t>(corner),
                            faces.vertexIndices.begin() + static_cast<std::ptrdiff_t>(corner + n));
            points.insert(points.end(), faces.texturePointIndices.begin() + static_cast<std::ptrdiff_t>(corner),
                          faces.texturePointIndices.begin() + static_cast<std::ptrdiff_t>(corner + n));
        }
        corner += n;
    }
    // The extra last entry serves ranges that end with the last face.
    newEnd[faceCount] = static_cast<std::int32_t>(counts.size());
    for (QxObjMaterialRange& range : faces.ranges) {
        const auto end = static_cast<std::size_t>(
            std::clamp<std::int64_t>(range.end, 0, static_cast<std::int64_t>(faceCount)));
        range.end = newEnd[end];
    }
    faces.cornerCounts = std::move(counts);
    faces.vertexIndices = std::move(vertices);
    faces.texturePointIndices = std::move(points);
}

} // namespace

// Compacts the faces in place: `read` walks the old corners while `written` and `kept` mark the
// end of what stays and never overtake it. The corner counts must add up to no more than the index
// arrays hold, and both index arrays must run in parallel. Bridged faces stay as they are during
// the walk and are expanded at the end.
QxObjFaceCleanup cleanObjFaces(const std::vector<QxObjVertex>& positions, QxObjGroupFaces& faces,
                               const std::function<void()>& poll) {
    const std::size_t vertexCount = positions.size();
    std::vector<QxObjBridgedFace> bridged;
    std::vector<std::array<std::int32_t, 3>> triangles;
    QxObjFaceCleanup dropped;
    std::vector<std::int32_t> sorted;
    std::vector<std::int32_t> faceEnds; // kept faces before each old face's end
    const std::size_t faceCount = faces.cornerCounts.size();
    faceEnds.reserve(faceCount + 1);
    // Entry e holds how many of the first e faces were kept. With the second of four faces dropped
    // it reads 0, 1, 1, 2, 3, so a range ending at 4 then ends at 3.
    faceEnds.push_back(0);
    std::size_t read = 0;
    std::size_t written = 0;
    std::size_t kept = 0;
    // These pointers stay valid because neither array is resized before the walk is over.
    std::int32_t* const vertices = faces.vertexIndices.data();
    std::int32_t* const points = faces.texturePointIndices.data();
    for (std::size_t f = 0; f < faceCount; ++f) {
        const auto count = static_cast<std::size_t>(faces.cornerCounts[f]);
        const std::size_t start = written;
        bool missing = false;
        // Corners 5 5 6 7 5 become 5 6 7 5 in this loop and 5 6 7 after the closing one. Of
        // repeated corners the first keeps its texture point.
        for (std::size_t k = 0; k < count; ++k, ++read) {
            if (poll && read % bridgedFacePollCorners == 0)
                poll();
            const std::int32_t vertex = vertices[read];
            // Noted rather than acted on at once, because `read` has to pass all corners of the
            // face to reach the next one.
            missing |= vertex < 0 || static_cast<std::size_t>(vertex) >= vertexCount;
            // A corner that repeats the one before it is that corner.
            if (written > start && vertices[written - 1] == vertex)
                continue;
            vertices[written] = vertex;
            points[written] = points[read];
            ++written;
        }
        // The last corner repeating the first closes the polygon a second time.
        while (written - start > 1 && vertices[written - 1] == vertices[start])
            --written;
        const std::size_t corners = written - start;
        // Must be tested first: the bridged case below looks the vertices up in the positions. A
        // face that is also too short counts as missing a vertex only.
        if (missing) {
            ++dropped.missingVertex;
            // Moving back to the start of the face discards its corners; the next face overwrites
            // them.
            written = start;
        } else if (corners < 3) {
            ++dropped.degenerate;
            written = start;
        } else if (objNamesAVertexTwice(vertices + start, vertices + written, sorted)) {
            triangles.clear();
            if (objBridgedTriangles(positions, vertices + start, corners, triangles, poll)) {
                // Records the number that the next line gives the face, so it has to run before
                // `kept` is advanced. The triangles are copied because the buffer is reused.
                bridged.push_back({kept, triangles});
                faces.cornerCounts[kept++] = static_cast<std::int32_t>(corners);
            } else {
                ++dropped.degenerate;
                written = start;
            }
        } else {
            faces.cornerCounts[kept++] = static_cast<std::int32_t>(corners);
        }
        faceEnds.push_back(static_cast<std::int32_t>(kept));
    }
    // The second test covers faces that were all kept but lost repeated corners, so the index
    // arrays still need shortening.
    if (kept != faceCount || written != read) {
        faces.cornerCounts.resize(kept);
        faces.vertexIndices.resize(written);
        faces.texturePointIndices.resize(written);
        for (QxObjMaterialRange& range : faces.ranges) {
            // Clamping keeps a range end that lies outside the group from indexing past the table.
            const auto end = static_cast<std::size_t>(std::clamp<std::int64_t>(range.end, 0, static_cast<std::int64_t>(faceCount)));
            range.end = faceEnds[end];
        }
    }
    // Comes last because it expects compacted arrays and range ends counted in kept faces.
    if (!bridged.empty())
        expandObjBridgedFaces(faces, bridged);
    return dropped;
}
