/*
 * Runs caller-supplied mesh algorithms on a figure and keeps its selection bits, texture entries
 * and materials in step, since these belong to triangles only by list position. Subdivision,
 * thickness and push build an undo record first, run the algorithm, then re-index the data from
 * the weights or map it reported, and refresh the figure last. Corner cut and bevel get no such
 * report, so they drop texture entries and materials, and their undo record must be made by a
 * separate earlier call. Orientation alignment and splitting build new shapes triangle by
 * triangle, appending the data in the same step, and make no undo record.
 */
#include "figures/trimesh/QxTriangleMeshRebuild.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "figures/trimesh/QxTriangleTexCoords.h"

#include <utility>

namespace {

using MaterialList = QxTriangleMeshFigure::MaterialList;

// A negative value would wrap to a huge index, so callers test for i >= 0 first or pass a count.
std::size_t toIndex(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

// The material backup is added only when the figure has a per-triangle list; without one there is
// nothing to bring back.
void addTextureAndMaterialBackups(QxTriangleMeshEditUndoRecord& record,
                                  QxTriangleMeshFigure& figure) {
    record.addRecord(new QxTriangleMeshTextureUndoRecord(&figure));
    if (figure.getPartialMaterials() != nullptr) {
        record.addRecord(new QxTriangleMeshMaterialUndoRecord(&figure));
    }
}

// Attribute record (optional), texture backup, material backup, shape backup.
std::unique_ptr<QxTriangleMeshEditUndoRecord> makeRebuildRecord(QxTriangleMeshFigure& figure,
                                                                bool withAttributes) {
    // Must run before the algorithm touches the mesh, because the child records are constructed
    // from the figure as it stands at this moment.
    auto record = std::make_unique<QxTriangleMeshEditUndoRecord>(&figure);
    if (withAttributes) {
        record->addRecord(new QxTriangleMeshAttributeUndoRecord(&figure));
    }
    addTextureAndMaterialBackups(*record, figure);
    record->addRecord(new QxShapeBackupRecord(&figure));
    return record;
}

// Does nothing for a figure outside any group. Called as the last step of an edit, so the group's
// entry is updated from the finished figure.
void refreshMemberEntry(QxTriangleMeshFigure& figure) {
    if (QxGroupNode* group = figure.getGroup()) {
        group->updateMemberEntry(&figure);
    }
}

// Matches the corner order of a reversed triangle: (c0, c1, c2) becomes (c0, c2, c1), so u = {0,
// 1, 0.5} becomes {0, 0.5, 1} and each corner keeps its own texture point.
void swapCorners12(QxTriangleTexCoords& entry) {
    std::swap(entry.u[1], entry.u[2]);
    std::swap(entry.v[1], entry.v[2]);
}

// A list can have full length and still hold only nulls; such a list carries no information and
// counts as empty here.
bool hasEntry(const QxTriangleTexCoordsList& list) {
    for (const auto& entry : list) {
        if (entry) {
            return true;
        }
    }
    return false;
}

bool hasMaterial(const MaterialList& list) {
    for (QxMaterial* m : list) {
        if (m != nullptr) {
            return true;
        }
    }
    return false;
}

// Adds the triangle to the mesh as (c0, c1, c2) or reversed as (c0, c2, c1).
bool addOriented(QxTriangleMesh& mesh, const Qx3DTriangle& t, bool reversed) {
    // Corner 0 stays in place; exchanging the other two turns the winding round and so flips the
    // front side.
    const Qx3DTriangle oriented =
        reversed ? Qx3DTriangle(t.getVertex0(), t.getVertex2(), t.getVertex1()) : t;
    // False means the mesh refused the triangle. Callers must then append no data for it, or the
    // lists would run ahead of the triangles.
    return mesh.addTriangle(oriented, orientationMergeTolerance);
}

// Returns a fresh copy, so the source list stays intact while a new one is built. Null stands for
// a missing list, an index outside it or an empty slot, and callers push that null to keep the
// positions aligned.
std::unique_ptr<QxTriangleTexCoords> orientedEntry(const QxTriangleTexCoordsList* list,
                                                   std::int32_t triangle, bool reversed) {
    if (list == nullptr || triangle < 0 || toIndex(triangle) >= list->size() ||
        !(*list)[toIndex(triangle)]) {
        return nullptr;
    }
    auto entry = std::make_unique<QxTriangleTexCoords>(*(*list)[toIndex(triangle)]);
    if (reversed) {
        swapCorners12(*entry);
    }
    return entry;
}

} // namespace

// ---- carrying per-triangle data ---------------------------------------------

void carryTriangleDataThroughSubdivision(QxTriangleMeshFigure& figure, int oldCount,
                                         const QxSubdivisionWeights& weights) {
    // A new triangle needs both weights, so only the range covered by both lists can be
    // interpolated.
    const std::size_t newCount =
        weights.first.size() < weights.second.size() ? weights.first.size() : weights.second.size();
    // The figure already holds the subdivided mesh here, so this is the new count, not oldCount.
    const std::size_t total = static_cast<std::size_t>(figure.getTriangleCount());

    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        // Taking the list removes it from the figure but keeps the old entries alive in `old`,
        // which `source` points into until the new list is set.
        std::unique_ptr<QxTriangleTexCoordsList> old = figure.takeTextureCoordsOfKind(kind);
        if (!old) {
            continue;
        }
        auto list = std::make_unique<QxTriangleTexCoordsList>(total);
        // Runs on across all old triangles. With counts {1, 4, 1}, old triangle 0 fills slot 0,
        // old triangle 1 fills slots 1 to 4 and old triangle 2 fills slot 5.
        std::size_t next = 0;
        for (std::size_t i = 0; i < weights.counts.size(); ++i) {
            const QxTriangleTexCoords* source = i < old->size() ? (*old)[i].get() : nullptr;
            for (std::int32_t n = 0; n < weights.counts[i]; ++n, ++next) {
                // The slot stays null, but `next` still advances in the loop header; otherwise
                // every later triangle would read the wrong weights.
                if (source == nullptr || next >= newCount || next >= total) {
                    continue;
                }
                auto entry = std::make_unique<QxTriangleTexCoords>();
                entry->texture = source->texture;
                for (int c = 0; c < 3; ++c) {
                    const double a = weights.first[next][static_cast<std::size_t>(c)];
                    const double b = weights.second[next][static_cast<std::size_t>(c)];
                    // The three weights sum to 1. A new corner halfway between old corners 0 and 1
                    // has a = b = 0.5 and rest = 0, so u values 0.2 and 0.6 give 0.4. The sum is
                    // formed in double and narrowed to float only at the end.
                    const double rest = 1.0 - a - b;
                    entry->u[c] = static_cast<float>(a * source->u[0] + b * source->u[1] +
                                                     rest * source->u[2]);
                    entry->v[c] = static_cast<float>(a * source->v[0] + b * source->v[1] +
                                                     rest * source->v[2]);
                }
                (*list)[next] = std::move(entry);
            }
        }
        figure.setTextureCoordsOfKind(kind, std::move(list));
    }

    if (std::unique_ptr<MaterialList> old = figure.takePartialMaterials()) {
        // All pieces of a divided triangle share the same material pointer. No weights are
        // involved, so only the triangle count bounds the slots.
        MaterialList list(total, nullptr);
        std::size_t next = 0;
        for (std::size_t i = 0; i < weights.counts.size(); ++i) {
            QxMaterial* m = i < old->size() ? (*old)[i] : nullptr;
            for (std::int32_t n = 0; n < weights.counts[i]; ++n, ++next) {
                if (next < total) {
                    list[next] = m;
                }
            }
        }
        figure.setPartialMaterials(list);
    }

    std::vector<bool> selection;
    // The old bits can be matched to `counts` only when there is exactly one per old triangle; in
    // the other cases the empty vector replaces the selection.
    if (oldCount > 0 && figure.partSelection.size() == static_cast<std::size_t>(oldCount)) {
        // New triangles that `counts` does not reach stay unselected.
        selection.assign(total, false);
        std::size_t next = 0;
        for (std::size_t i = 0; i < weights.counts.size(); ++i) {
            const bool bit = i < figure.partSelection.size() && figure.partSelection[i];
            for (std::int32_t n = 0; n < weights.counts[i]; ++n, ++next) {
                if (next < total) {
                    selection[next] = bit;
                }
            }
        }
    }
    figure.partSelection = std::move(selection);
}

void carryTriangleDataThroughMap(QxTriangleMeshFigure& figure,
                                 const std::vector<std::int32_t>& triangleMap,
                                 bool remapSelection) {
    const std::int32_t total = figure.getTriangleCount();
    // Folds every target outside the current mesh into -1, so the loops below need a single test.
    // It reads triangleMap[i] unchecked; each loop therefore keeps i below the map's size, by
    // equal lengths or by its own bound.
    auto mapped = [&](std::size_t i) {
        const std::int32_t j = triangleMap[i];
        return j >= 0 && j < total ? j : -1;
    };

    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        std::unique_ptr<QxTriangleTexCoordsList> old = figure.takeTextureCoordsOfKind(kind);
        // The list has already been taken from the figure, so skipping it here is what removes it.
        if (!old || old->size() != triangleMap.size()) {
            continue; // a list of another length cannot be placed: dropped
        }
        auto list = std::make_unique<QxTriangleTexCoordsList>(toIndex(total));
        // Map {0, -1, 1} with two triangles left moves entry 0 to slot 0, deletes entry 1 and
        // moves entry 2 to slot 1. Slots that no old triangle maps to stay null, and if two map to
        // the same slot the later one wins.
        for (std::size_t i = 0; i < old->size(); ++i) {
            const std::int32_t j = mapped(i);
            if (j >= 0) {
                (*list)[toIndex(j)] = std::move((*old)[i]);
            }
        }
        figure.setTextureCoordsOfKind(kind, std::move(list));
    }

    if (std::unique_ptr<MaterialList> old = figure.takePartialMaterials()) {
        // On a length mismatch the taken list is not set again, so the figure ends up without
        // per-triangle materials.
        if (old->size() == triangleMap.size()) {
            MaterialList list(toIndex(total), nullptr);
            for (std::size_t i = 0; i < old->size(); ++i) {
                const std::int32_t j = mapped(i);
                if (j >= 0) {
                    list[toIndex(j)] = (*old)[i];
                }
            }
            figure.setPartialMaterials(list);
        }
    }

    if (remapSelection && !figure.partSelection.empty()) {
        std::vector<bool> selection(toIndex(total), false);
        // Bits are only ever set, never cleared: if several old triangles share a target, one
        // selected among them is enough to select it.
        for (std::size_t i = 0; i < figure.partSelection.size() && i < triangleMap.size(); ++i) {
            const std::int32_t j = mapped(i);
            if (j >= 0 && figure.partSelection[i]) {
                selection[toIndex(j)] = true;
            }
        }
        figure.partSelection = std::move(selection);
    }
}

bool getRebuildWorkFlags(const QxTriangleMeshFigure& figure, std::vector<bool>& flags) {
    const std::size_t count = static_cast<std::size_t>(figure.getTriangleCount());
    // Selection of the whole figure takes precedence over any part bits.
    if (figure.isSelected()) {
        flags.assign(count, true);
        return true;
    }
    if (!figure.arePartsSelected()) {
        return false;
    }
    // Copies one bit per triangle, so partSelection must hold at least `count` bits when parts are
    // selected; surplus bits are left out.
    flags.assign(figure.partSelection.begin(),
                 figure.partSelection.begin() + static_cast<std::ptrdiff_t>(count));
    return true;
}

// ---- edits framed for undo ----------------------------------------------------

std::unique_ptr<QxTriangleMeshEditUndoRecord>
subdivideSelectedTrianglesWith(QxTriangleMeshFigure& figure,
                               const QxSubdivideAlgorithm& algorithm) {
    std::vector<bool> flags;
    QxTriangleMesh* mesh = figure.getMesh();
    // Checked before any record is built, so a null result means the figure was not touched.
    if (mesh == nullptr || !getRebuildWorkFlags(figure, flags)) {
        return nullptr;
    }
    auto record = makeRebuildRecord(figure, true);
    // Must be read before the algorithm replaces the triangles; the carrying step compares it with
    // the length of the old selection.
    const int oldCount = figure.getTriangleCount();
    QxSubdivisionWeights weights;
    algorithm(*mesh, weights, flags);
    carryTriangleDataThroughSubdivision(figure, oldCount, weights);
    mesh->updateBoundingBox();
    // The subdivision recomputes the normals at once, even inside a change.
    if (figure.smoothShading) {
        figure.updateNormals();
    }
    refreshMemberEntry(figure);
    return record;
}

namespace {

// `thickness` decides two things together: whether the attribute record is added and whether the
// selection is re-indexed through the map.
std::unique_ptr<QxTriangleMeshEditUndoRecord>
rebuildThroughMap(QxTriangleMeshFigure& figure, const QxTriangleMapAlgorithm& algorithm,
                  bool thickness) {
    QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr) {
        return nullptr;
    }
    auto record = makeRebuildRecord(figure, thickness);
    std::vector<std::int32_t> triangleMap;
    // If the algorithm leaves the map empty, non-empty texture and material lists are dropped, and
    // a remapped selection comes out with all bits clear.
    algorithm(*mesh, triangleMap);
    mesh->updateBoundingBox();
    // Has to follow the algorithm, because the new lists are sized by the figure's triangle count
    // after the edit.
    carryTriangleDataThroughMap(figure, triangleMap, thickness);
    figure.refreshAfterGeometryChange();
    return record;
}

} // namespace

std::unique_ptr<QxTriangleMeshEditUndoRecord>
giveMeshThicknessWith(QxTriangleMeshFigure& figure, const QxTriangleMapAlgorithm& algorithm) {
    return rebuildThroughMap(figure, algorithm, true);
}

std::unique_ptr<QxTriangleMeshEditUndoRecord>
pushMeshPartWith(QxTriangleMeshFigure& figure, const QxTriangleMapAlgorithm& algorithm) {
    return rebuildThroughMap(figure, algorithm, false);
}

// Call it before cutMeshCornersWith or bevelMeshTrianglesWith: both clear texture coordinates and
// materials and return only a bool, so the old state has to be recorded by then.
std::unique_ptr<QxTriangleMeshEditUndoRecord> makeCornerCutRecord(QxTriangleMeshFigure& figure) {
    auto record = std::make_unique<QxTriangleMeshEditUndoRecord>(&figure);
    record->addRecord(new QxTriangleMeshTextureUndoRecord(&figure));
    record->addRecord(new QxTriangleMeshAttributeUndoRecord(&figure));
    // The cut deletes the per-triangle materials: back them up so undo brings them back.
    if (figure.getPartialMaterials() != nullptr) {
        record->addRecord(new QxTriangleMeshMaterialUndoRecord(&figure));
    }
    record->addRecord(new QxShapeBackupRecord(&figure));
    return record;
}

bool cutMeshCornersWith(QxTriangleMeshFigure& figure, const QxCornerCutAlgorithm& algorithm) {
    std::vector<bool> flags;
    QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr || !getRebuildWorkFlags(figure, flags)) {
        return false;
    }
    // `flags` says where to cut, `selection` is what the user sees selected afterwards. For a
    // selected figure without part bits the flags are all set while the selection starts all
    // clear, one bit per triangle.
    std::vector<bool> selection;
    if (figure.arePartsSelected()) {
        selection = figure.partSelection;
    } else {
        selection.assign(flags.size(), false);
    }
    algorithm(*mesh, flags, selection);
    figure.partSelection = std::move(selection);
    // The cut reports neither weights nor a map, so the old entries cannot be assigned to the new
    // triangles.
    figure.clearTextureCoords();
    figure.clearPartialMaterials();
    figure.refreshAfterGeometryChange();
    refreshMemberEntry(figure);
    return true;
}

bool bevelMeshTrianglesWith(QxTriangleMeshFigure& figure,
                            std::vector<std::unique_ptr<QxTriangleMeshFigure>>& newFigures,
                            const QxBevelAlgorithm& algorithm) {
    QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr) {
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(figure.getTriangleCount());
    // Works on a copy, so a refusal by the algorithm leaves the figure's own selection as it was.
    std::vector<bool> selection = figure.partSelection;
    if (selection.empty()) {
        selection.assign(count, true);
    }
    std::vector<std::unique_ptr<QxTriangleMesh>> meshes;
    if (!algorithm(*mesh, meshes, selection)) {
        return false;
    }
    // Null meshes are skipped, so fewer figures than meshes may be added. Figures already in
    // newFigures stay, as the new ones are appended.
    for (auto& made : meshes) {
        if (!made) {
            continue;
        }
        auto added = std::make_unique<QxTriangleMeshFigure>();
        added->copyAttributes(figure);
        // Set after copyAttributes so that it stays off whatever value the copy brings.
        added->smoothShading = false;
        added->setMaterial(figure.getMaterial());
        added->setShape(made.release());
        newFigures.push_back(std::move(added));
    }
    // Reached only once the algorithm has accepted; from here on the old per-triangle data no
    // longer describes the mesh.
    figure.partSelection.clear();
    figure.smoothShading = false;
    figure.freeNormals();
    figure.clearTextureCoords();
    figure.clearPartialMaterials();
    figure.refreshAfterGeometryChange();
    refreshMemberEntry(figure);
    return true;
}

// ---- orientation alignment ----------------------------------------------------

void alignOrientationWithFlips(QxTriangleMeshFigure& figure, const std::vector<bool>& flips) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr) {
        return;
    }
    const int count = mesh->getFaceCount();
    // The new shape is built beside the old one, because `mesh` and the figure's texture lists are
    // read until the loop ends. Only then does setShape replace the old shape.
    auto rebuilt = std::make_unique<QxTriangleMeshShape>();
    std::vector<bool> kept(static_cast<std::size_t>(count), false);
    bool allKept = true;
    // A null slot marks a texture kind the figure does not have; the loops below pass over it.
    std::array<std::unique_ptr<QxTriangleTexCoordsList>, kTextureKindCount> lists;
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        if (figure.getTextureCoordsOfKind(kind) != nullptr) {
            lists[static_cast<std::size_t>(kind)] = std::make_unique<QxTriangleTexCoordsList>();
        }
    }
    for (int i = 0; i < count; ++i) {
        const bool reversed = static_cast<std::size_t>(i) < flips.size() && flips[toIndex(i)];
        Qx3DTriangle t;
        mesh->getTriangle(i, t);
        // Skipping all pushes keeps each list parallel to the accepted triangles. If triangle 2 of
        // 4 is refused, old triangle 3 becomes triangle 2 and its entry lands in slot 2 as well.
        if (!addOriented(*rebuilt, t, reversed)) {
            allKept = false;
            continue;
        }
        kept[toIndex(i)] = true;
        for (int kind = 0; kind < kTextureKindCount; ++kind) {
            if (auto& list = lists[static_cast<std::size_t>(kind)]) {
                list->push_back(orientedEntry(figure.getTextureCoordsOfKind(kind), i, reversed));
            }
        }
    }
    // Per-triangle data of triangles the rebuild refused goes with them.
    std::unique_ptr<MaterialList> materials;
    // With every triangle kept, count and order are unchanged, and reversing a triangle affects
    // neither its material nor its selection bit, so both stay as they are.
    if (!allKept) {
        if (const MaterialList* old = figure.getPartialMaterials()) {
            materials = std::make_unique<MaterialList>();
            for (std::size_t i = 0; i < old->size() && i < kept.size(); ++i) {
                if (kept[i]) {
                    materials->push_back((*old)[i]);
                }
            }
        }
        std::vector<bool> selection;
        // A selection with fewer bits than the mesh has triangles is not filtered but replaced by
        // an empty one.
        if (figure.partSelection.size() >= kept.size()) {
            for (std::size_t i = 0; i < kept.size(); ++i) {
                if (kept[i]) {
                    selection.push_back(figure.partSelection[i]);
                }
            }
        }
        figure.partSelection = std::move(selection);
    }
    // Comes after the last triangle has been added and before the figure receives the shape.
    rebuilt->buildTopology();
    figure.setShape(rebuilt.release());
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        auto& list = lists[static_cast<std::size_t>(kind)];
        // A list without entries needs no replacement while the triangles keep their indices. Once
        // some have dropped out, the figure's list has the wrong length, so it is replaced or,
        // with no entry left, removed by passing null.
        if (list && (hasEntry(*list) || !allKept)) {
            figure.setTextureCoordsOfKind(kind, hasEntry(*list) ? std::move(list) : nullptr);
        }
    }
    // Set only when triangles dropped out and the figure had materials; otherwise its own list
    // still fits.
    if (materials) {
        if (hasMaterial(*materials)) {
            figure.setPartialMaterials(*materials);
        } else {
            figure.clearPartialMaterials();
        }
    }
}

void splitByOrientationGroups(QxTriangleMeshFigure& figure,
                              const std::vector<std::vector<std::int32_t>>& groups,
                              const std::vector<std::vector<bool>>& groupFlags,
                              std::vector<std::unique_ptr<QxTriangleMeshFigure>>& out) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr) {
        return;
    }
    const int count = mesh->getFaceCount();
    const MaterialList* materials = figure.getPartialMaterials();
    // Each group yields a figure, even an empty one, so `out` grows by groups.size(). Entries are
    // copied from the source, so a triangle may appear in more than one group.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::vector<std::int32_t>& group = groups[g];
        auto rebuilt = std::make_unique<QxTriangleMeshShape>();
        std::vector<bool> selection;
        MaterialList groupMaterials;
        std::array<std::unique_ptr<QxTriangleTexCoordsList>, kTextureKindCount> lists;
        for (int kind = 0; kind < kTextureKindCount; ++kind) {
            if (figure.getTextureCoordsOfKind(kind) != nullptr) {
                lists[static_cast<std::size_t>(kind)] = std::make_unique<QxTriangleTexCoordsList>();
            }
        }
        for (std::size_t n = 0; n < group.size(); ++n) {
            const std::int32_t i = group[n];
            // An index outside the mesh is skipped before anything is pushed, just like a refused
            // triangle, so the group's lists stay aligned with its triangles.
            if (i < 0 || i >= count) {
                continue;
            }
            const bool reversed =
                g < groupFlags.size() && n < groupFlags[g].size() && groupFlags[g][n];
            Qx3DTriangle t;
            mesh->getTriangle(i, t);
            if (!addOriented(*rebuilt, t, reversed)) {
                continue;
            }
            // The reversed triangles become the selected parts. Group {5, 2} with flags {false,
            // true} gives triangle 0 from old 5, unselected, and triangle 1 from old 2, reversed
            // and selected.
            selection.push_back(reversed);
            if (materials != nullptr) {
                // Null fills in for a source list that is too short, so later materials do not
                // slip forward.
                groupMaterials.push_back(toIndex(i) < materials->size() ? (*materials)[toIndex(i)]
                                                                        : nullptr);
            }
            for (int kind = 0; kind < kTextureKindCount; ++kind) {
                if (auto& list = lists[static_cast<std::size_t>(kind)]) {
                    list->push_back(
                        orientedEntry(figure.getTextureCoordsOfKind(kind), i, reversed));
                }
            }
        }
        rebuilt->buildTopology();

        auto added = std::make_unique<QxTriangleMeshFigure>();
        added->setShape(rebuilt.release());
        added->setMaterial(figure.getMaterial());
        added->partSelection = std::move(selection);
        for (int kind = 0; kind < kTextureKindCount; ++kind) {
            auto& list = lists[static_cast<std::size_t>(kind)];
            if (list && hasEntry(*list)) {
                added->setTextureCoordsOfKind(kind, std::move(list));
            }
        }
        if (hasMaterial(groupMaterials)) {
            added->setPartialMaterials(groupMaterials);
        }
        // The group is given the plain pointer; moving the unique_ptr into `out` at the end does
        // not change that address.
        if (QxGroupNode* node = figure.getGroup()) {
            node->addMember(added.get(), false);
        }
        added->copyAttributes(figure);
        // Tested after copyAttributes, since the freshly made figure takes its shading setting
        // from the source.
        if (added->smoothShading) {
            added->updateNormals();
        }
        // The second group call comes last so that the entry reflects the copied attributes and
        // the updated normals.
        if (QxGroupNode* node = figure.getGroup()) {
            node->updateMemberEntry(added.get());
        }
        out.push_back(std::move(added));
    }
}
