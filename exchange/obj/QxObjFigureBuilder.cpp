// Building an OBJ group's subdivision-surface figure.

#include "exchange/obj/QxObjFigureBuilder.h"

#include "document/QxSDivConversion.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include "figures/materials/QxTexCoords.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cstring>

namespace {

// Texture coordinates name their texture by its address.
std::uint64_t objTextureIdentifier(const QxTexture* texture) {
    std::uint64_t word = 0;
    static_assert(sizeof(texture) <= sizeof(word));
    std::memcpy(&word, &texture, sizeof(texture));
    return word;
}

// Every corner names a vertex that was read, and no face names one twice.
bool objFacesAreValid(const QxObjVertexLists& lists, const QxObjGroupFaces& faces) {
    const auto vertexCount = static_cast<std::int64_t>(lists.positions.size());
    std::vector<std::int32_t> corners;
    std::size_t at = 0;
    for (const std::int32_t count : faces.cornerCounts) {
        const auto first = faces.vertexIndices.begin() + static_cast<std::ptrdiff_t>(at);
        corners.assign(first, first + count);
        at += static_cast<std::size_t>(count);
        for (const std::int32_t index : corners)
            if (index < 0 || index >= vertexCount)
                return false;
        std::sort(corners.begin(), corners.end());
        if (std::adjacent_find(corners.begin(), corners.end()) != corners.end())
            return false;
    }
    return true;
}

// The texture slots of one face of a textured material: every layer in
// order fills the slot of its kind (a later layer of a kind wins).
QxSDivFaceTexCoords objFaceTexCoords(const QxObjMaterialRecord& record,
                                     const QxObjVertexLists& lists,
                                     const std::int32_t* texturePoints, std::int32_t count) {
    auto slots = std::make_unique<std::unique_ptr<QxTexCoords>[]>(QxSDivSurfaceFigure::kTextureKindCount);
    for (const QxObjTextureLayer& layer : record.layers) {
        auto& slot = slots[static_cast<std::size_t>(layer.kind)];
        if (!slot)
            slot = std::make_unique<QxTexCoords>(count);
        slot->identifier = objTextureIdentifier(layer.texture);
        float* u = slot->getU();
        float* v = slot->getV();
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t index = texturePoints[k];
            const bool given =
                index >= 0 && static_cast<std::size_t>(index) < lists.texturePoints.size();
            u[k] = given ? lists.texturePoints[static_cast<std::size_t>(index)].u : 0.0f;
            v[k] = given ? lists.texturePoints[static_cast<std::size_t>(index)].v : 0.0f;
        }
    }
    return slots;
}

// The lists a group's control mesh is built of. The corners are renumbered
// into the control points either per face (`indexLists`, what the surface
// build takes) or one after another (`corners`, for the triangle mesh).
struct QxObjControlLists {
    bool perFaceLists = true;
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> corners;
    std::vector<QxSDivFaceTexCoords> texCoords;
    std::vector<QxSDivFaceMaterial> faceMaterials;
    QxMaterial* figureMaterial = nullptr;
};

// Stores corner `k` of face `f` (the corners are visited in order).
void setObjControlCorner(QxObjControlLists& out, std::size_t f, std::size_t k, std::size_t count,
                         std::int32_t number) {
    if (!out.perFaceLists) {
        out.corners.push_back(number);
        return;
    }
    std::vector<std::int32_t>& indices = out.indexLists[f];
    if (k == 0)
        indices.resize(count);
    indices[k] = number;
}

// The vertices the faces use, in file order, as numbers into the control
// points: `number[i]` for file vertex i (only used ones are read).
std::vector<std::int32_t> objControlPointNumbers(const QxObjVertexLists& lists,
                                                 const QxObjGroupFaces& faces,
                                                 std::vector<Qx3DPoint>& positions) {
    const std::size_t vertexCount = lists.positions.size();
    std::vector<std::int32_t> number(vertexCount, -1);
    for (const std::int32_t index : faces.vertexIndices)
        number[static_cast<std::size_t>(index)] = 0;
    std::int32_t next = 0;
    for (std::size_t i = 0; i < vertexCount; ++i)
        if (number[i] == 0)
            number[i] = next++;
    positions.clear();
    positions.reserve(static_cast<std::size_t>(next));
    for (std::size_t i = 0; i < vertexCount; ++i)
        if (number[i] >= 0) {
            const QxObjVertex& p = lists.positions[i];
            positions.emplace_back(p.x, p.y, p.z);
        }
    return number;
}

// The same numbering by sorting the used vertices, for a group that uses
// few of a long list (no array as long as the list per group).
std::vector<std::int32_t> objSortedControlPoints(const QxObjVertexLists& lists,
                                                 const QxObjGroupFaces& faces,
                                                 std::vector<Qx3DPoint>& positions) {
    std::vector<std::int32_t> used(faces.vertexIndices);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    positions.clear();
    positions.reserve(used.size());
    for (const std::int32_t index : used) {
        const QxObjVertex& p = lists.positions[static_cast<std::size_t>(index)];
        positions.emplace_back(p.x, p.y, p.z);
    }
    return used;
}

// False where the group makes no figure.
bool collectObjControlLists(QxMaterial* firstMaterial, const QxObjVertexLists& lists,
                            const QxObjGroupFaces& faces, const QxObjMaterialTable& materials,
                            QxObjControlLists& out) {
    if (faces.empty() || !objFacesAreValid(lists, faces))
        return false;

    // The vertices the faces use, in file order, and the faces renumbered:
    // through an array over the whole list when the group uses a fair share
    // of it, else through the sorted used vertices.
    const std::size_t faceCount = faces.cornerCounts.size();
    if (out.perFaceLists)
        out.indexLists.resize(faceCount);
    else
        out.corners.reserve(faces.vertexIndices.size());
    const bool dense = faces.vertexIndices.size() * 4 >= lists.positions.size();
    if (dense) {
        const std::vector<std::int32_t> number = objControlPointNumbers(lists, faces, out.positions);
        std::size_t at = 0;
        for (std::size_t f = 0; f < faceCount; ++f) {
            const auto count = static_cast<std::size_t>(faces.cornerCounts[f]);
            for (std::size_t k = 0; k < count; ++k)
                setObjControlCorner(out, f, k, count,
                                    number[static_cast<std::size_t>(faces.vertexIndices[at + k])]);
            at += count;
        }
    } else {
        const std::vector<std::int32_t> used = objSortedControlPoints(lists, faces, out.positions);
        std::size_t at = 0;
        for (std::size_t f = 0; f < faceCount; ++f) {
            const auto count = static_cast<std::size_t>(faces.cornerCounts[f]);
            for (std::size_t k = 0; k < count; ++k)
                setObjControlCorner(
                    out, f, k, count,
                    static_cast<std::int32_t>(
                        std::lower_bound(used.begin(), used.end(), faces.vertexIndices[at + k]) -
                        used.begin()));
            at += count;
        }
    }

    // Materials and texture coordinates, range by range.
    std::vector<QxSDivFaceTexCoords>& texCoords = out.texCoords;
    texCoords.resize(faceCount);
    out.faceMaterials.assign(faceCount, QxSDivFaceMaterial{});
    out.figureMaterial = firstMaterial;
    std::vector<std::size_t> firstCorner(faceCount + 1, 0);
    for (std::size_t f = 0; f < faceCount; ++f)
        firstCorner[f + 1] = firstCorner[f] + static_cast<std::size_t>(faces.cornerCounts[f]);
    std::size_t start = 0;
    for (const QxObjMaterialRange& range : faces.ranges) {
        const std::size_t end =
            std::clamp<std::size_t>(static_cast<std::size_t>(std::max(range.end, 0)), start, faceCount);
        const QxObjMaterialRecord* record = materials.find(range.name);
        if (record != nullptr) {
            if (faces.ranges.size() == 1)
                out.figureMaterial = record->material;
            else
                for (std::size_t f = start; f < end; ++f)
                    out.faceMaterials[f].material = record->material;
            if (!record->layers.empty())
                for (std::size_t f = start; f < end; ++f)
                    texCoords[f] = objFaceTexCoords(*record, lists,
                                                    faces.texturePointIndices.data() + firstCorner[f],
                                                    faces.cornerCounts[f]);
        }
        start = end;
    }
    // The surface gives every face its slots; the triangle mesh reads a
    // face without slots as one with empty slots.
    if (out.perFaceLists)
        for (auto& slots : texCoords)
            if (!slots)
                slots = std::make_unique<std::unique_ptr<QxTexCoords>[]>(
                    QxSDivSurfaceFigure::kTextureKindCount);
    return true;
}

} // namespace

std::unique_ptr<QxSDivSurfaceFigure> buildObjFigure(QxMaterial* firstMaterial,
                                                    const QxObjVertexLists& lists,
                                                    const QxObjGroupFaces& faces,
                                                    const QxObjMaterialTable& materials) {
    QxObjControlLists control;
    if (!collectObjControlLists(firstMaterial, lists, faces, materials, control))
        return nullptr;
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    if (!mesh->build(control.positions, control.indexLists, faces.cornerCounts,
                     std::move(control.texCoords), control.faceMaterials))
        return nullptr;
    mesh->rebuildArrays();
    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->level = 0;
    figure->setMaterial(control.figureMaterial);
    figure->faceSelection.clear();
    figure->setShape(mesh.release()); // builds the subdivided copy
    return figure;
}

std::unique_ptr<QxTriangleMeshFigure> buildObjMeshFigure(QxMaterial* firstMaterial,
                                                         const QxObjVertexLists& lists,
                                                         const QxObjGroupFaces& faces,
                                                         const QxObjMaterialTable& materials) {
    QxObjControlLists control;
    control.perFaceLists = false;
    if (!collectObjControlLists(firstMaterial, lists, faces, materials, control))
        return nullptr;
    // The lists pass every check of the control mesh's build (valid faces
    // of at least three corners), so the surface would have been made.
    return makeMeshFigureFromControlLists(control.positions, control.corners, faces.cornerCounts,
                                          control.texCoords, control.faceMaterials,
                                          QxSDivSurfaceFigure::kTextureKindCount,
                                          control.figureMaterial);
}
