// Edits of the triangle-mesh figure that remove or append triangles, keeping
// the selection bits, texture lists and per-triangle materials in step, and
// the figure's export and render services.

#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFacesUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// False for an empty list as well as for one of null slots. The callers use it so that a figure
// whose triangles all fall back on its own material is given no list.
bool anyMaterial(const std::vector<QxMaterial*>& list) {
    return std::any_of(list.begin(), list.end(), [](const QxMaterial* m) { return m != nullptr; });
}

// The selection bits of the mesh's triangles (missing bits clear).
std::vector<bool> selectionFlags(const QxTriangleMeshFigure& figure) {
    // The result has one flag per triangle whatever the length of partSelection: with 5 triangles
    // and 3 stored bits, flags 3 and 4 stay false, and surplus bits are ignored. It is a copy, so
    // callers can go on using it after dropRemovedTriangleData has cleared partSelection.
    std::vector<bool> flags(static_cast<std::size_t>(figure.getTriangleCount()), false);
    for (std::size_t i = 0; i < flags.size() && i < figure.partSelection.size(); ++i)
        flags[i] = figure.partSelection[i];
    return flags;
}

// Nothing selected, no triangles, or every triangle selected: the removing
// edits leave the figure alone.
bool canRemoveSelection(const QxTriangleMeshFigure& figure) {
    // The subscript below has no bounds check of its own. It relies on arePartsSelected being
    // false for a selection shorter than the triangle count. The loop stops at the first
    // unselected triangle, so a fully selected mesh is the case that costs a whole pass.
    const int count = figure.getTriangleCount();
    if (count == 0 || !figure.arePartsSelected())
        return false;
    for (int i = 0; i < count; ++i)
        if (!figure.partSelection[static_cast<std::size_t>(i)])
            return true;
    return false;
}

// Shading after triangles went away. Inside an open change bracket the
// normals are freed and endChange computes them again.
void refreshShadingAfterRemoval(QxTriangleMeshFigure& figure) {
    // Normals are stored as nine floats per triangle in triangle order, so after a removal the old
    // array no longer matches the mesh. It has to be freed or recomputed even when the figure is
    // flat shaded.
    if (!figure.smoothShading || figure.isInChange())
        figure.freeNormals();
    else
        figure.updateNormals();
}

} // namespace

// Both removing edits call this before they touch the mesh, and add the record of the removal
// itself at the end. The texture and material records are added when the figure has such data; the
// attribute and member entry records are unconditional.
std::unique_ptr<QxTriangleMeshEditUndoRecord>
makeTriangleRemovalRecord(QxTriangleMeshFigure& figure) {
    auto record = std::make_unique<QxTriangleMeshEditUndoRecord>(&figure);
    record->addRecord(new QxTriangleMeshAttributeUndoRecord(&figure));
    record->addRecord(new QxMemberEntryBackupRecord(&figure));
    if (figure.hasTextureCoords())
        record->addRecord(new QxTriangleMeshTextureUndoRecord(&figure));
    if (figure.getPartialMaterials())
        record->addRecord(new QxTriangleMeshMaterialUndoRecord(&figure));
    return record;
}

// Splits the per-triangle lists by the flags, which are indexed by the triangle order before the
// removal. With flags 0,1,0,1 the entries 0 and 2 become slots 0 and 1 of the figure, and 1 and 3
// become slots 0 and 1 of the detached figure. Without a detached figure the taken entries are
// destroyed. Call it once per removal: a second call would drop entries of triangles that are
// still there.
void dropRemovedTriangleData(QxTriangleMeshFigure& figure, const std::vector<bool>& removed,
                             QxTriangleMeshFigure* detached) {
    // Entries beyond the end of the flags count as kept, so a longer list loses nothing at its
    // tail.
    auto isRemoved = [&removed](std::size_t i) { return i < removed.size() && removed[i]; };
    for (int k = 0; k < kTextureKindCount; ++k) {
        // Taking the list leaves the figure without one for this kind, so when nothing is kept the
        // kind simply stays absent.
        std::unique_ptr<QxTriangleTexCoordsList> list = figure.takeTextureCoordsOfKind(k);
        if (!list)
            continue;
        auto kept = std::make_unique<QxTriangleTexCoordsList>();
        auto taken = std::make_unique<QxTriangleTexCoordsList>();
        for (std::size_t i = 0; i < list->size(); ++i)
            (isRemoved(i) ? *taken : *kept).push_back(std::move((*list)[i]));
        if (!kept->empty())
            figure.setTextureCoordsOfKind(k, std::move(kept));
        if (detached)
            detached->setTextureCoordsOfKind(k, std::move(taken));
    }
    // Material pointers are copied into the new lists and the materials themselves are not deleted
    // here. A kept list without a single material is not put back, so getPartialMaterials then
    // returns null.
    if (std::unique_ptr<std::vector<QxMaterial*>> materials = figure.takePartialMaterials()) {
        std::vector<QxMaterial*> kept, taken;
        for (std::size_t i = 0; i < materials->size(); ++i)
            (isRemoved(i) ? taken : kept).push_back((*materials)[i]);
        if (anyMaterial(kept))
            figure.setPartialMaterials(kept);
        if (detached)
            detached->setPartialMaterials(taken);
    }
    // The bits followed the old triangle order and would now mark other triangles, so the whole
    // selection goes.
    figure.partSelection.clear();
}

// Returns the undo record, owned by the caller, or null when there is nothing to remove, the whole
// mesh is selected or the removal fails. The per-triangle lists are split after the mesh edit has
// succeeded, so a failed removal leaves them and the selection as they were.
QxTriangleMeshEditUndoRecord* deleteSelectedTriangles(QxTriangleMeshFigure& figure) {
    if (!canRemoveSelection(figure))
        return nullptr;
    const std::vector<bool> flags = selectionFlags(figure);
    std::unique_ptr<QxTriangleMeshEditUndoRecord> record = makeTriangleRemovalRecord(figure);

    auto removal = std::make_unique<QxTriangleMeshFacesUndoRecord>(false, &figure);
    removal->valid = true;
    removal->splitsVertices = true;
    if (!removeSelectedTriangles(flags, *removal, true))
        return nullptr;
    // The topology is rebuilt from the remaining triangles before the shading normals are
    // refreshed.
    figure.getMesh()->buildTopology();
    refreshShadingAfterRemoval(figure);
    dropRemovedTriangleData(figure, flags, nullptr);
    if (QxGroupNode* group = figure.getGroup())
        group->updateMemberEntry(&figure);
    record->addRecord(removal.release());
    return record.release();
}

// The algorithm edits the figure's mesh, fills newMesh and the list of removed triangles, and
// returns a record that this function owns. On success newFigure holds the detached part; on each
// null return it is empty, because it is reset first. No group is set on the new figure here,
// unlike in makeConnectedPartFigures.
QxTriangleMeshEditUndoRecord*
detachSelectedTrianglesWith(QxTriangleMeshFigure& figure,
                            std::unique_ptr<QxTriangleMeshFigure>& newFigure,
                            const QxDetachAlgorithm& algorithm) {
    newFigure.reset();
    if (!canRemoveSelection(figure))
        return nullptr;
    const std::vector<bool> flags = selectionFlags(figure);
    std::unique_ptr<QxTriangleMeshEditUndoRecord> record = makeTriangleRemovalRecord(figure);

    std::unique_ptr<QxTriangleMesh> newMesh;
    std::vector<int> removed;
    std::unique_ptr<QxUndoRecord> removal(
        algorithm(*figure.getMesh(), newMesh, removed, flags, figure));
    // Both results are needed: a record without a new mesh, or a mesh without a record, is
    // discarded and null returned.
    if (!removal || !newMesh)
        return nullptr;

    // Attributes go in before the shape, because setShape makes the normals and needs
    // smoothShading and smoothingAngle by then.
    auto detached = std::make_unique<QxTriangleMeshFigure>();
    detached->copyAttributes(figure);
    detached->setMaterial(figure.getMaterial());
    detached->setShape(newMesh.release());

    // The new figure is outside any change bracket: setShape gave it normals
    // when it shades smoothly.
    refreshShadingAfterRemoval(figure);

    // The data follows the triangles the algorithm reports, not the selection flags, since the two
    // may differ. Indices outside the old count are ignored. Going through flags also means that a
    // repeated index moves its entry once and that the detached lists are in ascending order of
    // old index, whatever order the algorithm used.
    std::vector<bool> removedFlags(flags.size(), false);
    for (int i : removed)
        if (i >= 0 && static_cast<std::size_t>(i) < removedFlags.size())
            removedFlags[static_cast<std::size_t>(i)] = true;
    // Read before dropRemovedTriangleData, which takes the list away from the figure.
    const bool hadMaterials = figure.getPartialMaterials() != nullptr;
    dropRemovedTriangleData(figure, removedFlags, detached.get());
    if (!hadMaterials)
        detached->clearPartialMaterials();
    if (QxGroupNode* group = figure.getGroup())
        group->updateMemberEntry(&figure);
    record->addRecord(removal.release());
    newFigure = std::move(detached);
    return record.release();
}

// Makes a figure from each mesh that has an index list; partIndices[p][j] names the source
// triangle whose data goes to slot j of part p. The meshes are moved out of parts, leaving null
// pointers there. The source figure keeps its shape and lists, as texture entries are copied
// rather than moved.
void makeConnectedPartFigures(QxTriangleMeshFigure& figure,
                              std::vector<std::unique_ptr<QxTriangleMesh>>& parts,
                              const std::vector<std::vector<int>>& partIndices,
                              std::vector<std::unique_ptr<QxTriangleMeshFigure>>& out) {
    for (std::size_t p = 0; p < parts.size() && p < partIndices.size(); ++p) {
        auto part = std::make_unique<QxTriangleMeshFigure>();
        part->copyAttributes(figure);
        part->setMaterial(figure.getMaterial());
        part->setShape(parts[p].release());
        const std::vector<int>& indices = partIndices[p];
        for (int k = 0; k < kTextureKindCount; ++k) {
            const QxTriangleTexCoordsList* list = figure.getTextureCoordsOfKind(k);
            if (!list)
                continue;
            auto copy = std::make_unique<QxTriangleTexCoordsList>();
            copy->reserve(indices.size());
            for (int i : indices) {
                // A bad index or an empty source slot still adds a null slot. Skipping it would
                // shift the later entries: for indices 4, 7, 9 triangle 9 must land in slot 2 even
                // if 7 has no entry.
                const QxTriangleTexCoords* entry =
                    i >= 0 && static_cast<std::size_t>(i) < list->size()
                        ? (*list)[static_cast<std::size_t>(i)].get()
                        : nullptr;
                copy->push_back(entry ? std::make_unique<QxTriangleTexCoords>(*entry) : nullptr);
            }
            part->setTextureCoordsOfKind(k, std::move(copy));
        }
        if (figure.getPartialMaterials()) {
            std::vector<QxMaterial*> materials;
            materials.reserve(indices.size());
            for (int i : indices)
                materials.push_back(figure.getTrianglePartialMaterial(i));
            if (anyMaterial(materials))
                part->setPartialMaterials(materials);
        }
        if (QxGroupNode* group = figure.getGroup()) {
            // The group receives the raw pointer while out gets the ownership. Moving the
            // unique_ptr does not change the figure's address, so the pointer stays good as long
            // as the figure in out lives.
            group->addMember(part.get(), false);
            part->setGroup(group);
        }
        out.push_back(std::move(part));
    }
}

// The callback must add its triangles after the existing ones: selection bits, texture entries and
// materials are extended at the end and keep their old indices. Returns null, with nothing
// changed, when the figure has no mesh; otherwise the caller owns the record.
QxTriangleMeshEditUndoRecord*
appendTrianglesWithUndo(QxTriangleMeshFigure& figure,
                        const std::function<void(QxTriangleMesh&)>& appendTriangles) {
    QxTriangleMesh* mesh = figure.getMesh();
    if (!mesh)
        return nullptr;
    auto record = std::make_unique<QxTriangleMeshEditUndoRecord>(&figure);
    record->addRecord(new QxTriangleMeshAttributeUndoRecord(&figure));
    record->addRecord(new QxTriangleMeshTextureUndoRecord(&figure));
    if (figure.getPartialMaterials())
        record->addRecord(new QxTriangleMeshMaterialUndoRecord(&figure));
    record->addRecord(new QxShapeBackupRecord(&figure));
    if (QxGroupNode* group = figure.getGroup())
        group->clearMemberEntry(&figure);

    // The count has to be read before the callback runs, as it later tells which lists were in
    // step with the mesh.
    const int n = figure.getTriangleCount();
    const bool hadSelection = !figure.partSelection.empty();
    appendTriangles(*mesh);
    const int total = figure.getTriangleCount();
    if (hadSelection)
        figure.partSelection.resize(static_cast<std::size_t>(total), false);
    if (figure.smoothShading && !figure.isInChange())
        figure.updateNormals();
    for (int k = 0; k < kTextureKindCount; ++k) {
        std::unique_ptr<QxTriangleTexCoordsList> list = figure.takeTextureCoordsOfKind(k);
        // With 10 triangles growing to 14, a list of 10 entries gets four null slots. A list of
        // any other length is not put back, since its entries cannot be matched to triangles.
        if (list && list->size() == static_cast<std::size_t>(n)) {
            list->resize(static_cast<std::size_t>(total));
            figure.setTextureCoordsOfKind(k, std::move(list));
        }
    }
    if (std::unique_ptr<std::vector<QxMaterial*>> materials = figure.takePartialMaterials()) {
        if (materials->size() == static_cast<std::size_t>(n)) {
            materials->resize(static_cast<std::size_t>(total), nullptr);
            figure.setPartialMaterials(*materials);
        }
    }
    return record.release();
}

// ---- export and render services -------------------------------------------------

void QxTriangleMeshFigure::groupTrianglesByMaterial(std::vector<std::vector<int>>& groups) const {
    // Entry g of pairs is the key of groups[g]; both grow together, which lets the search position
    // index the groups. Triangles using (A, t), (B, none), (A, t) give the groups {0, 2} and {1}.
    // The search is linear, so the cost grows with triangles times distinct pairs.
    groups.clear();
    std::vector<std::pair<const QxMaterial*, const QxTexture*>> pairs;
    const int count = getTriangleCount();
    for (int i = 0; i < count; ++i) {
        const QxMaterial* m = getTrianglePartialMaterial(i);
        // A triangle without its own material therefore shares a group with one that names the
        // figure's material explicitly.
        if (!m)
            m = material;
        const QxTriangleTexCoords* entry = getTriangleTextureCoords(kTextureStandard, i);
        const QxTexture* texture = entry ? entry->texture : nullptr;
        const auto key = std::make_pair(m, texture);
        const auto it = std::find(pairs.begin(), pairs.end(), key);
        if (it != pairs.end()) {
            groups[static_cast<std::size_t>(it - pairs.begin())].push_back(i);
        } else {
            pairs.push_back(key);
            groups.push_back({i});
        }
    }
}

namespace {

// Without a query function no material counts as displacing. An answer of exactly 1 means yes;
// other values count as no.
bool materialDisplaces(const QxMaterial* m, QxDisplacementQuery query) {
    if (!m || !query)
        return false;
    for (int e = 0; e < m->getEffectCount(); ++e) {
        const QxFunctionalMaterial* binding = m->getEffect(e);
        if (binding && query(*binding) == 1)
            return true;
    }
    return false;
}

} // namespace

// The figure's own material is asked even if each triangle has a material of its own. The tests
// stop at the first hit, and the bump textures come last.
bool QxTriangleMeshFigure::hasDisplacement() const {
    const QxDisplacementQuery query = getDisplacementQuery();
    if (materialDisplaces(material, query))
        return true;
    if (partialMaterials) {
        // Many triangles usually share few materials, so the set keeps the query from being
        // repeated for each triangle.
        std::set<const QxMaterial*> asked;
        for (const QxMaterial* m : *partialMaterials) {
            if (!m || !asked.insert(m).second)
                continue;
            if (materialDisplaces(m, query))
                return true;
        }
    }
    if (const QxTriangleTexCoordsList* bump = getTextureCoordsOfKind(kTextureBump)) {
        for (const auto& entry : *bump)
            if (entry && entry->texture && entry->texture->bumpDisplacement)
                return true;
    }
    return false;
}
