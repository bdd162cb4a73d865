// Collapsing repeated corners and dropping unusable faces of an OBJ group.

#include "exchange/obj/QxObjFaceCleanup.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Whether the corners [first, last) name some vertex twice.
bool objNamesAVertexTwice(const std::int32_t* first, const std::int32_t* last,
                          std::vector<std::int32_t>& sorted) {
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

} // namespace

QxObjFaceCleanup cleanObjFaces(std::size_t vertexCount, QxObjGroupFaces& faces) {
    QxObjFaceCleanup dropped;
    std::vector<std::int32_t> sorted;
    std::vector<std::int32_t> faceEnds; // kept faces before each old face's end
    const std::size_t faceCount = faces.cornerCounts.size();
    faceEnds.reserve(faceCount + 1);
    faceEnds.push_back(0);
    std::size_t read = 0;
    std::size_t written = 0;
    std::size_t kept = 0;
    std::int32_t* const vertices = faces.vertexIndices.data();
    std::int32_t* const points = faces.texturePointIndices.data();
    for (std::size_t f = 0; f < faceCount; ++f) {
        const auto count = static_cast<std::size_t>(faces.cornerCounts[f]);
        const std::size_t start = written;
        bool missing = false;
        for (std::size_t k = 0; k < count; ++k, ++read) {
            const std::int32_t vertex = vertices[read];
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
        if (missing) {
            ++dropped.missingVertex;
            written = start;
        } else if (corners < 3 ||
                   objNamesAVertexTwice(vertices + start, vertices + written, sorted)) {
            ++dropped.degenerate;
            written = start;
        } else {
            faces.cornerCounts[kept++] = static_cast<std::int32_t>(corners);
        }
        faceEnds.push_back(static_cast<std::int32_t>(kept));
    }
    if (kept == faceCount && written == read)
        return dropped;
    faces.cornerCounts.resize(kept);
    faces.vertexIndices.resize(written);
    faces.texturePointIndices.resize(written);
    for (QxObjMaterialRange& range : faces.ranges) {
        const auto end = static_cast<std::size_t>(std::clamp<std::int64_t>(range.end, 0, static_cast<std::int64_t>(faceCount)));
        range.end = faceEnds[end];
    }
    return dropped;
}
