/*
 * Sends a figure's triangles through a polygon mesh and back, either to subdivide them or to work
 * out smoothing offsets. For rounding, the figure is copied into a QxRoundingMeshData,
 * roundTriangleMeshData rewrites that copy, buildRoundedMesh loads it into the figure's mesh, and
 * the surviving texture and material lists are handed back to the figure. Entry t of those lists
 * describes triangle t at each stage, so whatever adds or drops a triangle must do the same to the
 * lists. Bump reduction shares the polygon mesh setup but only reports offsets and leaves the
 * figure alone.
 */
#include "figures/trimesh/QxMeshRounding.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"

#include <cstddef>
#include <cstring>

namespace {

// Packs the pointer's own bits into an integer, so a texture can travel through the polygon mesh
// as a plain identifier and textureOf can restore the same pointer. Starting from zero defines the
// upper bytes where pointers are narrower than 64 bits, and a null pointer also survives the round
// trip.
std::uint64_t textureId(const QxTexture* t) {
    std::uint64_t id = 0;
    static_assert(sizeof(t) <= sizeof(id));
    std::memcpy(&id, &t, sizeof(t));
    return id;
}

QxTexture* textureOf(std::uint64_t id) {
    QxTexture* t = nullptr;
    std::memcpy(&t, &id, sizeof(t));
    return t;
}

// Adapts fixed triples to the general polygon input, where each face has its own index list and a
// corner count, here 3 throughout. Empty texture and material lists are passed when the faces
// carry no such data.
bool buildTriangleMesh(QxSDivMesh& mesh, const std::vector<Qx3DPoint>& positions,
                       const std::vector<std::array<std::int32_t, 3>>& triangles,
                       std::vector<QxSDivFaceTexCoords> texCoords,
                       const std::vector<QxSDivFaceMaterial>& materials) {
    std::vector<std::vector<std::int32_t>> indexLists(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        indexLists[i].assign(triangles[i].begin(), triangles[i].end());
    }
    const std::vector<std::int32_t> cornerCounts(triangles.size(), 3);
    return mesh.build(positions, indexLists, cornerCounts, std::move(texCoords), materials);
}

} // namespace

// Works on a separate mesh and assigns the result to data only at the end, which is why a failed
// build leaves the input intact. With an empty step or a stepCount of 0 no subdivision runs, but
// merging and the fan triangulation still do.
bool roundTriangleMeshData(QxRoundingMeshData& data, const std::vector<bool>& selection, int kind,
                           int stepCount, bool merge, double angleDegrees,
                           const QxSubdivisionStep& step) {
    constexpr int kinds = QxRoundingMeshData::textureKindCount;
    const std::size_t triangleCount = data.triangles.size();
    bool anyTexture = false;
    for (const auto& list : data.textureCoords) {
        anyTexture = anyTexture || list.has_value();
    }

    std::vector<QxSDivFaceTexCoords> texCoords;
    // Without any texture list the vector stays empty and the mesh is created with 0 kinds.
    // Otherwise each triangle gets an array of 7 slots, and a slot stays null where the kind has
    // no list, the list is too short or the entry is empty.
    if (anyTexture) {
        texCoords.resize(triangleCount);
        for (std::size_t t = 0; t < triangleCount; ++t) {
            texCoords[t] = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds);
            for (int k = 0; k < kinds; ++k) {
                const auto& list = data.textureCoords[k];
                if (!list || t >= list->size() || !(*list)[t]) {
                    continue;
                }
                const QxTriangleTextureCoords& src = *(*list)[t];
                auto c = std::make_unique<QxTexCoords>(3);
                c->identifier = textureId(src.texture);
                for (int j = 0; j < 3; ++j) {
                    c->getU()[j] = src.u[j];
                    c->getV()[j] = src.v[j];
                }
                texCoords[t][k] = std::move(c);
            }
        }
    }
    std::vector<QxSDivFaceMaterial> materials;
    // A material list whose length differs from the triangle count cannot be matched to the faces,
    // so it is ignored and the result then has no materials from it.
    if (data.materials && data.materials->size() == triangleCount) {
        for (QxMaterial* m : *data.materials) {
            materials.push_back({m, nullptr});
        }
    }

    QxSDivMesh mesh(anyTexture ? kinds : 0);
    if (!buildTriangleMesh(mesh, data.positions, data.triangles, std::move(texCoords), materials)) {
        return false;
    }
    // An empty selection is passed as null, so that merging does not look up bits that are not
    // there.
    if (kind != 2 && merge) {
        mesh.mergeTrianglePairs(angleDegrees, selection.empty() ? nullptr : &selection);
    }
    // Kind 2 never merges, so before the first step face t is still triangle t and the triangle
    // selection can serve as face selection. Padding with false gives each face a flag even when
    // no parts were selected. The same vector goes into every step, so each one sees what the step
    // before left in it.
    std::vector<bool> faceSelection;
    if (kind == 2) {
        faceSelection = selection;
        faceSelection.resize(triangleCount, false);
    }
    for (int i = 0; i < stepCount && step; ++i) {
        step(mesh, kind, faceSelection);
    }

    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> cornerCounts;
    std::vector<QxSDivFaceTexCoords> faceTexCoords;
    std::vector<QxSDivFaceMaterial> faceMaterials;
    mesh.getVertexPositions(positions);
    mesh.copyTopologyAndData(indexLists, cornerCounts, faceTexCoords, faceMaterials);

    QxRoundingMeshData out;
    out.positions = std::move(positions);
    std::vector<QxMaterial*> newMaterials;
    bool anyMaterial = false;
    std::array<std::vector<std::optional<QxTriangleTextureCoords>>, kinds> lists;
    std::array<bool, kinds> mapped{};
    for (std::size_t f = 0; f < indexLists.size(); ++f) {
        const std::vector<std::int32_t>& c = indexLists[f];
        const int n = cornerCounts[f];
        // Fans each polygon out from its corner 0. A quadrilateral with corners 0 to 3 gives (0,
        // 1, 2) for k = 2 and (0, 2, 3) for k = 3, and a face with fewer than three corners gives
        // nothing.
        for (int k = 2; k < n; ++k) {
            out.triangles.push_back({c[0], c[k - 1], c[k]});
            newMaterials.push_back(faceMaterials[f].material);
            anyMaterial = anyMaterial || faceMaterials[f].material != nullptr;
            // Positions within the face, not vertex indices: texture coordinates are stored per
            // face corner, so they must be read with the same fan pattern as the triangle above.
            const int corners[3] = {0, k - 1, k};
            for (int kindIndex = 0; kindIndex < kinds; ++kindIndex) {
                const QxTexCoords* t =
                    faceTexCoords[f] ? faceTexCoords[f][kindIndex].get() : nullptr;
                // A face without usable coordinates still adds an empty entry, since skipping it
                // would shift the entries of all later triangles.
                if (!t || t->getLength() < n) {
                    lists[kindIndex].emplace_back();
                    continue;
                }
                QxTriangleTextureCoords tc;
                tc.texture = textureOf(t->identifier);
                for (int j = 0; j < 3; ++j) {
                    tc.u[j] = t->getU()[corners[j]];
                    tc.v[j] = t->getV()[corners[j]];
                }
                lists[kindIndex].push_back(tc);
                mapped[kindIndex] = true;
            }
        }
    }
    // Each kind has collected one entry per triangle by now, even if all are empty, so mapped
    // decides whether its list is worth keeping.
    for (int k = 0; k < kinds; ++k) {
        if (mapped[k]) {
            out.textureCoords[k] = std::move(lists[k]);
        }
    }
    if (anyMaterial) {
        out.materials = std::move(newMaterials);
    }
    data = std::move(out);
    return true;
}

void computeBumpReductionOffsets(std::vector<Qx3DPoint>& offsets,
                                 const std::vector<Qx3DPoint>& positions,
                                 const std::vector<std::array<std::int32_t, 3>>& triangles,
                                 const std::vector<std::int32_t>& movingVertices, int stepCount,
                                 bool merge, double angleDegrees) {
    // Zeroed before the build, so the early return below already hands back a valid result of one
    // zero offset per position.
    offsets.assign(positions.size(), Qx3DPoint());
    QxSDivMesh mesh(0);
    if (!buildTriangleMesh(mesh, positions, triangles, {}, {})) {
        return;
    }
    if (merge) {
        mesh.mergeTrianglePairs(angleDegrees, nullptr);
    }
    // A vertex named twice still moves once per step.
    std::vector<bool> isMoving(positions.size(), false);
    std::vector<std::int32_t> moving;
    for (std::int32_t i : movingVertices) {
        if (i >= 0 && static_cast<std::size_t>(i) < positions.size() && !isMoving[i]) {
            isMoving[i] = true;
            moving.push_back(i);
        }
    }
    // Stays equal to positions plus offsets. Entries of vertices that do not move keep their
    // original value, which holds them in place when the whole array is written back to the mesh.
    std::vector<Qx3DPoint> current = positions;
    std::vector<Qx3DPoint> step;
    for (int s = 0; s < stepCount; ++s) {
        // Smoothing is computed from the positions the previous step wrote, so the offsets add up:
        // a vertex moved by 0.5 and then by 0.25 ends with 0.75.
        mesh.computeSmoothingOffsets(step);
        for (std::int32_t i : moving) {
            offsets[i] += step[i];
            current[i] += step[i];
        }
        mesh.setVertexPositions(current);
    }
}

namespace {

// Corner indices refer to the order of getVertices, so positions must be filled in that same order
// with no vertex skipped.
void readTriangles(const QxTriangleMesh& mesh, std::vector<Qx3DPoint>& positions,
                   std::vector<std::array<std::int32_t, 3>>& triangles) {
    positions.clear();
    for (const auto& v : mesh.getVertices()) {
        positions.emplace_back(v->x, v->y, v->z);
    }
    std::vector<std::int32_t> c0, c1, c2;
    mesh.getFaceCorners(c0, c1, c2);
    triangles.resize(c0.size());
    for (std::size_t i = 0; i < c0.size(); ++i) {
        triangles[i] = {c0[i], c1[i], c2[i]};
    }
}

} // namespace

bool buildRoundedMesh(QxTriangleMesh& mesh, QxRoundingMeshData& data) {
    std::vector<std::int32_t> c0, c1, c2;
    for (const auto& t : data.triangles) {
        c0.push_back(t[0]);
        c1.push_back(t[1]);
        c2.push_back(t[2]);
    }
    std::vector<bool> accepted;
    if (!mesh.build(accepted, data.positions, c0, c1, c2)) {
        return false;
    }
    // Keep the entries of the triangles that became faces, in order.
    auto keepAccepted = [&accepted](auto& list) {
        // Compacts the list in place. The write position never passes the read position, so no
        // unread entry is overwritten: with accepted = {true, false, true}, entry 2 moves to slot
        // 1 and the size becomes 2.
        std::size_t kept = 0;
        for (std::size_t t = 0; t < list.size(); ++t) {
            if (t < accepted.size() && accepted[t]) {
                list[kept++] = std::move(list[t]);
            }
        }
        list.resize(kept);
    };
    keepAccepted(data.triangles);
    for (auto& list : data.textureCoords) {
        if (list) {
            keepAccepted(*list);
        }
    }
    if (data.materials) {
        keepAccepted(*data.materials);
    }
    return true;
}

std::unique_ptr<QxTriangleMeshEditUndoRecord> roundTriangleMesh(QxTriangleMeshFigure& figure,
                                                                int kind, int stepCount, bool merge,
                                                                double angleDegrees,
                                                                const QxSubdivisionStep& step) {
    QxTriangleMesh* mesh = figure.getMesh();
    if (!mesh) {
        return nullptr;
    }
    QxRoundingMeshData data;
    readTriangles(*mesh, data.positions, data.triangles);
    for (int k = 0; k < QxRoundingMeshData::textureKindCount; ++k) {
        const QxTriangleTexCoordsList* list = figure.getTextureCoordsOfKind(k);
        if (!list) {
            continue;
        }
        auto& out = data.textureCoords[k].emplace();
        for (const auto& entry : *list) {
            out.push_back(entry ? std::optional<QxTriangleTextureCoords>(*entry) : std::nullopt);
        }
    }
    if (const auto* materials = figure.getPartialMaterials()) {
        data.materials = *materials;
    }
    const std::vector<bool> selection =
        figure.arePartsSelected() ? figure.partSelection : std::vector<bool>();

    // The snapshots have to be taken before buildRoundedMesh, which rebuilds the figure's own mesh
    // in place. If rounding fails, the unfinished record is simply destroyed.
    auto record = std::make_unique<QxTriangleMeshEditUndoRecord>(&figure);
    record->addRecord(new QxTriangleMeshAttributeUndoRecord(&figure));
    if (figure.hasTextureCoords()) {
        record->addRecord(new QxTriangleMeshTextureUndoRecord(&figure));
    }
    if (figure.getPartialMaterials()) {
        record->addRecord(new QxTriangleMeshMaterialUndoRecord(&figure));
    }
    record->addRecord(new QxShapeBackupRecord(&figure));

    if (!roundTriangleMeshData(data, selection, kind, stepCount, merge, angleDegrees, step)) {
        return nullptr;
    }
    if (!buildRoundedMesh(*mesh, data)) {
        return nullptr;
    }
    // The old lists are indexed by the old triangles and mean nothing for the new ones, so they go
    // even when no new list replaces them.
    figure.clearTextureCoords();
    figure.clearPartialMaterials();
    for (int k = 0; k < QxRoundingMeshData::textureKindCount; ++k) {
        if (!data.textureCoords[k]) {
            continue;
        }
        auto list = std::make_unique<QxTriangleTexCoordsList>();
        for (const auto& entry : *data.textureCoords[k]) {
            list->push_back(entry ? std::make_unique<QxTriangleTexCoords>(*entry) : nullptr);
        }
        figure.setTextureCoordsOfKind(k, std::move(list));
    }
    if (data.materials) {
        figure.setPartialMaterials(*data.materials);
    }
    figure.refreshAfterGeometryChange();
    // The selection flags also belong to the old triangles.
    figure.partSelection.clear();
    if (QxGroupNode* group = figure.getGroup()) {
        group->updateMemberEntry(&figure);
    }
    return record;
}

void computeBumpReduction(const QxTriangleMeshFigure& figure, std::vector<Qx3DPoint>& offsets,
                          int stepCount, bool merge, double angleDegrees) {
    offsets.clear();
    const QxTriangleMesh* mesh = figure.getMesh();
    if (!mesh) {
        return;
    }
    std::vector<Qx3DPoint> positions;
    std::vector<std::array<std::int32_t, 3>> triangles;
    readTriangles(*mesh, positions, triangles);
    // Selected parts win over the figure's own selection.
    std::vector<int> moving;
    if (figure.arePartsSelected()) {
        selectedTriangleVertexIndices(*mesh, moving, figure.partSelection);
    } else if (figure.isSelected()) {
        // One true flag per triangle selects the corners of the whole mesh.
        selectedTriangleVertexIndices(*mesh, moving, std::vector<bool>(triangles.size(), true));
    }
    computeBumpReductionOffsets(offsets, positions, triangles,
                                std::vector<std::int32_t>(moving.begin(), moving.end()), stepCount,
                                merge, angleDegrees);
}
