// Building an OBJ group's subdivision-surface figure.

#include "exchange/obj/QxObjFigureBuilder.h"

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

} // namespace

std::unique_ptr<QxSDivSurfaceFigure> buildObjFigure(QxMaterial* firstMaterial,
                                                    const QxObjVertexLists& lists,
                                                    const QxObjGroupFaces& faces,
                                                    const QxObjMaterialTable& materials) {
    if (faces.empty() || !objFacesAreValid(lists, faces))
        return nullptr;

    // The vertices the faces use, in file order, and the faces renumbered.
    std::vector<std::int32_t> used(faces.vertexIndices);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    std::vector<Qx3DPoint> positions;
    positions.reserve(used.size());
    for (const std::int32_t index : used) {
        const QxObjVertex& p = lists.positions[static_cast<std::size_t>(index)];
        positions.emplace_back(p.x, p.y, p.z);
    }
    const std::size_t faceCount = faces.cornerCounts.size();
    std::vector<std::vector<std::int32_t>> indexLists(faceCount);
    std::size_t at = 0;
    for (std::size_t f = 0; f < faceCount; ++f) {
        const auto count = static_cast<std::size_t>(faces.cornerCounts[f]);
        indexLists[f].resize(count);
        for (std::size_t k = 0; k < count; ++k)
            indexLists[f][k] = static_cast<std::int32_t>(
                std::lower_bound(used.begin(), used.end(), faces.vertexIndices[at + k]) -
                used.begin());
        at += count;
    }

    // Materials and texture coordinates, range by range.
    std::vector<QxSDivFaceTexCoords> texCoords(faceCount);
    std::vector<QxSDivFaceMaterial> faceMaterials(faceCount);
    QxMaterial* figureMaterial = firstMaterial;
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
                figureMaterial = record->material;
            else
                for (std::size_t f = start; f < end; ++f)
                    faceMaterials[f].material = record->material;
            if (!record->layers.empty())
                for (std::size_t f = start; f < end; ++f)
                    texCoords[f] = objFaceTexCoords(*record, lists,
                                                    faces.texturePointIndices.data() + firstCorner[f],
                                                    faces.cornerCounts[f]);
        }
        start = end;
    }
    for (auto& slots : texCoords)
        if (!slots)
            slots = std::make_unique<std::unique_ptr<QxTexCoords>[]>(
                QxSDivSurfaceFigure::kTextureKindCount);

    auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    if (!mesh->build(positions, indexLists, faces.cornerCounts, std::move(texCoords),
                     faceMaterials))
        return nullptr;
    mesh->rebuildArrays();
    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->level = 0;
    figure->setMaterial(figureMaterial);
    figure->faceSelection.clear();
    figure->setShape(mesh.release()); // builds the subdivided copy
    return figure;
}
