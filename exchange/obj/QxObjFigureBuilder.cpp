// Building an OBJ group's subdivision-surface figure.

#include "exchange/obj/QxObjFigureBuilder.h"

#include "document/QxSDivConversion.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include "figures/materials/QxTexCoords.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "geometry/QxParallelFor.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Texture coordinates name their texture by its address.
std::uint64_t objTextureIdentifier(const QxTexture* texture) {
    std::uint64_t word = 0;
    static_assert(sizeof(texture) <= sizeof(word));
    std::memcpy(&word, &texture, sizeof(texture));
    return word;
}

// Groups of at least this many faces are checked and renumbered on all
// threads.
constexpr std::size_t objParallelFaces = 8192;

// Where each face's corners start in the group's corner lists, and their end.
std::vector<std::size_t> objFirstCorners(const QxObjGroupFaces& faces) {
    const std::size_t faceCount = faces.cornerCounts.size();
    std::vector<std::size_t> firstCorner(faceCount + 1, 0);
    for (std::size_t f = 0; f < faceCount; ++f)
        firstCorner[f + 1] = firstCorner[f] + static_cast<std::size_t>(faces.cornerCounts[f]);
    return firstCorner;
}

// Every corner names a vertex that was read, and no face names one twice.
bool objFacesAreValid(const QxObjVertexLists& lists, const QxObjGroupFaces& faces,
                      const std::vector<std::size_t>& firstCorner) {
    const auto vertexCount = static_cast<std::int64_t>(lists.positions.size());
    const auto faceCount = static_cast<std::ptrdiff_t>(faces.cornerCounts.size());
    const std::int32_t* const indices = faces.vertexIndices.data();
    std::atomic<int> invalid{0};
    const bool worthTeam = static_cast<std::size_t>(faceCount) >= objParallelFaces;
    QxParallelFor::ranges(faceCount, worthTeam, [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        std::vector<std::int32_t> sorted;
        int bad = 0;
        for (std::ptrdiff_t f = begin; f < end; ++f) {
            const std::int32_t* first = indices + firstCorner[static_cast<std::size_t>(f)];
            const std::int32_t* last = indices + firstCorner[static_cast<std::size_t>(f) + 1];
            for (const std::int32_t* c = first; c != last; ++c)
                bad |= *c < 0 || *c >= vertexCount ? 1 : 0;
            if (last - first <= 8) {
                // A few corners: every pair compared.
                for (const std::int32_t* c = first; c != last; ++c)
                    for (const std::int32_t* d = c + 1; d != last; ++d)
                        bad |= *c == *d ? 1 : 0;
                continue;
            }
            sorted.assign(first, last);
            std::sort(sorted.begin(), sorted.end());
            bad |= std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end() ? 1 : 0;
        }
        if (bad != 0)
            invalid.fetch_or(bad, std::memory_order_relaxed);
    });
    return invalid.load() == 0;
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

// The lists a group's control mesh is built of: the corners renumbered into
// the control points one after another, face f's from firstCorner[f]. Only
// faces of a textured material get texture slots; the others keep none, which
// every reader takes as slots without coordinates. `faceMaterials` stays
// empty while no face has a material of its own; `cornerCounts` is the
// faces' copy that the mesh is built with once the reader's lists are gone.
struct QxObjControlLists {
    std::vector<Qx3DPoint> positions;
    std::vector<std::int32_t> corners;
    std::vector<std::size_t> firstCorner;
    std::vector<QxSDivFaceTexCoords> texCoords;
    std::vector<QxSDivFaceMaterial> faceMaterials;
    std::vector<std::int32_t> cornerCounts;
    QxMaterial* figureMaterial = nullptr;
};

// The vertices the faces use, in file order, as numbers into the control
// points: `number[i]` for file vertex i (only used ones are read).
std::vector<std::int32_t> objControlPointNumbers(const QxObjVertexLists& lists,
                                                 const QxObjGroupFaces& faces,
                                                 std::vector<Qx3DPoint>& positions) {
    const std::size_t vertexCount = lists.positions.size();
    std::vector<std::int32_t> number(vertexCount, -1);
    const auto cornerTotal = static_cast<std::ptrdiff_t>(faces.vertexIndices.size());
    const bool worthTeam = faces.cornerCounts.size() >= objParallelFaces;
    QxParallelFor::each(cornerTotal, worthTeam, [&](std::ptrdiff_t c) {
        std::atomic_ref<std::int32_t>(
            number[static_cast<std::size_t>(faces.vertexIndices[static_cast<std::size_t>(c)])])
            .store(0, std::memory_order_relaxed);
    });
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
    if (faces.empty())
        return false;
    out.firstCorner = objFirstCorners(faces);
    const std::vector<std::size_t>& firstCorner = out.firstCorner;
    if (!objFacesAreValid(lists, faces, firstCorner))
        return false;

    // The vertices the faces use, in file order, and the faces renumbered:
    // through an array over the whole list when the group uses a fair share
    // of it, else through the sorted used vertices.
    const std::size_t faceCount = faces.cornerCounts.size();
    const bool dense = faces.vertexIndices.size() * 4 >= lists.positions.size();
    if (dense) {
        const std::vector<std::int32_t> number = objControlPointNumbers(lists, faces, out.positions);
        out.corners.resize(faces.vertexIndices.size());
        const auto cornerTotal = static_cast<std::ptrdiff_t>(faces.vertexIndices.size());
        QxParallelFor::each(cornerTotal, faceCount >= objParallelFaces, [&](std::ptrdiff_t c) {
            out.corners[static_cast<std::size_t>(c)] =
                number[static_cast<std::size_t>(faces.vertexIndices[static_cast<std::size_t>(c)])];
        });
    } else {
        const std::vector<std::int32_t> used = objSortedControlPoints(lists, faces, out.positions);
        out.corners.reserve(faces.vertexIndices.size());
        for (const std::int32_t index : faces.vertexIndices)
            out.corners.push_back(static_cast<std::int32_t>(
                std::lower_bound(used.begin(), used.end(), index) - used.begin()));
    }

    // Materials and texture coordinates, range by range.
    std::vector<QxSDivFaceTexCoords>& texCoords = out.texCoords;
    texCoords.resize(faceCount);
    out.faceMaterials.clear();
    out.figureMaterial = firstMaterial;
    std::size_t start = 0;
    for (const QxObjMaterialRange& range : faces.ranges) {
        const std::size_t end =
            std::clamp<std::size_t>(static_cast<std::size_t>(std::max(range.end, 0)), start, faceCount);
        const QxObjMaterialRecord* record = materials.find(range.name);
        if (record != nullptr) {
            if (faces.ranges.size() == 1)
                out.figureMaterial = record->material;
            else if (start < end) {
                if (out.faceMaterials.empty())
                    out.faceMaterials.assign(faceCount, QxSDivFaceMaterial{});
                for (std::size_t f = start; f < end; ++f)
                    out.faceMaterials[f].material = record->material;
            }
            if (!record->layers.empty())
                for (std::size_t f = start; f < end; ++f)
                    texCoords[f] = objFaceTexCoords(*record, lists,
                                                    faces.texturePointIndices.data() + firstCorner[f],
                                                    faces.cornerCounts[f]);
        }
        start = end;
    }
    return true;
}

} // namespace

QxObjControlMesh buildObjControlMesh(QxMaterial* firstMaterial, const QxObjVertexLists& lists,
                                     const QxObjGroupFaces& faces,
                                     const QxObjMaterialTable& materials,
                                     const std::function<void()>& listsRead) {
    QxObjControlMesh out;
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    QxObjControlLists control;
    if (!collectObjControlLists(firstMaterial, lists, faces, materials, control))
        return out;
    // The reader's lists may go before the records are made.
    const std::vector<std::int32_t>* cornerCounts = &faces.cornerCounts;
    if (listsRead) {
        control.cornerCounts = faces.cornerCounts;
        cornerCounts = &control.cornerCounts;
        listsRead();
    }
    if (!mesh->buildFlat(control.positions, QxFlatFaceCorners(control.corners, control.firstCorner),
                         *cornerCounts, std::move(control.texCoords), control.faceMaterials))
        return out;
    out.mesh = std::move(mesh);
    out.figureMaterial = control.figureMaterial;
    return out;
}

std::unique_ptr<QxSDivSurfaceFigure> makeObjFigure(QxObjControlMesh control) {
    if (control.mesh == nullptr)
        return nullptr;
    // The subdivided copy, the largest part, is built for the first frame.
    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->level = 0;
    figure->setMaterial(control.figureMaterial);
    figure->faceSelection.clear();
    figure->setShapeForFirstDraw(std::move(control.mesh));
    return figure;
}

std::unique_ptr<QxSDivSurfaceFigure> buildObjFigure(QxMaterial* firstMaterial,
                                                    const QxObjVertexLists& lists,
                                                    const QxObjGroupFaces& faces,
                                                    const QxObjMaterialTable& materials) {
    return makeObjFigure(buildObjControlMesh(firstMaterial, lists, faces, materials));
}

std::unique_ptr<QxTriangleMeshFigure> buildObjMeshFigure(QxMaterial* firstMaterial,
                                                         const QxObjVertexLists& lists,
                                                         const QxObjGroupFaces& faces,
                                                         const QxObjMaterialTable& materials) {
    QxObjControlLists control;
    if (!collectObjControlLists(firstMaterial, lists, faces, materials, control))
        return nullptr;
    if (control.faceMaterials.empty())
        control.faceMaterials.assign(faces.cornerCounts.size(), QxSDivFaceMaterial{});
    // The lists pass every check of the control mesh's build (valid faces
    // of at least three corners), so the surface would have been made.
    return makeMeshFigureFromControlLists(control.positions, control.corners, faces.cornerCounts,
                                          control.texCoords, control.faceMaterials,
                                          QxSDivSurfaceFigure::kTextureKindCount,
                                          control.figureMaterial);
}
