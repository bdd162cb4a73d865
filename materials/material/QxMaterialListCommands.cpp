/*
 * Carries out the material list's commands on a document: creating, copying, loading and deleting
 * materials, selecting the figures that use them, and giving one to figures. Callers name
 * materials by position in the document's list, which holds plain pointers. A new material is
 * built in a unique_ptr and released into the list, while a deleted one passes to its undo record.
 * Deleting moves figures to a replacement before the list shrinks and joins everything in one
 * compound entry. Dropping a material on a figure borrows the live selection, uses the same path
 * as giving to the selection, and then restores it.
 */
#include "materials/material/QxMaterialListCommands.h"

#include "commands/document/QxCommandFrame.h"
#include "commands/document/QxMaterialCommands.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxSelectionUndoRecord.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxFigureMaterialUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "materials/material/QxMaterialFile.h"
#include "subdivision/QxSDivFaceMaterialUndoRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

// The digits are plain ASCII, so widening them one by one is enough.
std::u16string materialListNumber(std::size_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

bool materialListHasName(const CMy3DViewDoc& document, const std::u16string& name) {
    return document.findMaterialByName(name) != nullptr;
}

QxMaterial* materialListAt(CMy3DViewDoc& document, int position) {
    auto& list = document.getMaterialList();
    if (position < 0 || position >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(position)];
}

// The selected materials in selection order (positions outside are dropped).
std::vector<QxMaterial*> materialListPicked(CMy3DViewDoc& document, const std::vector<int>& positions) {
    std::vector<QxMaterial*> picked;
    for (int p : positions)
        if (QxMaterial* m = materialListAt(document, p)) picked.push_back(m);
    return picked;
}

// Null never matches, so a triangle or face that yields no material of its own does not count as
// using a picked one.
bool materialListContains(const std::vector<QxMaterial*>& materials, const QxMaterial* m) {
    return m != nullptr && std::find(materials.begin(), materials.end(), m) != materials.end();
}

// The first of `picked`, in selection order, that the figure uses.
QxMaterial* materialListFirstUsed(const QxModelFigure& figure, const std::vector<QxMaterial*>& picked) {
    for (QxMaterial* m : picked)
        if (figure.usesMaterial(m)) return m;
    return nullptr;
}

// The type code guards the static_cast; the figure itself must not be null.
QxTriangleMeshFigure* materialListMesh(QxModelFigure* figure) {
    return figure->getType() == kFigureTriangleMesh ? static_cast<QxTriangleMeshFigure*>(figure) : nullptr;
}

QxSDivSurfaceFigure* materialListSurface(QxModelFigure* figure) {
    return figure->getType() == kFigureSDivSurface ? static_cast<QxSDivSurfaceFigure*>(figure) : nullptr;
}

void materialListGive(CMy3DViewDoc& document, QxFigureMaterialUndoRecord& record, QxModelFigure* figure,
                      QxMaterial* material) {
    // The old material is recorded before it is replaced. The figure leaves the meta surface while
    // it still has the old one and rejoins with the new one.
    record.addFigure(figure, figure->getMaterial());
    figure->removeFromMetaSurface(&document);
    figure->setMaterial(material);
    figure->addToMetaSurface(&document);
}

// Delete step 5 for one figure; true when it changed.
bool materialListReplaceOnFigure(CMy3DViewDoc& document, QxCompoundUndoRecord& compound,
                                 QxFigureMaterialUndoRecord& record, QxModelFigure* figure,
                                 const std::vector<QxMaterial*>& picked, QxMaterial* replacement) {
    QxMaterial* matched = materialListFirstUsed(*figure, picked);
    if (matched == nullptr) return false;
    bool changed = false;
    if (QxTriangleMeshFigure* mesh = materialListMesh(figure); mesh && mesh->getPartialMaterials()) {
        // Built before the first triangle changes; if no triangle matches it is dropped and the
        // compound gets no empty record.
        auto backup = std::make_unique<QxTriangleMeshMaterialUndoRecord>(mesh);
        bool any = false;
        for (int t = 0; t < mesh->getTriangleCount(); ++t) {
            if (materialListContains(picked, mesh->getTrianglePartialMaterial(t))) {
                mesh->setPartialMaterial(t, replacement);
                any = true;
            }
        }
        if (any) {
            compound.addRecord(backup.release());
            changed = true;
        }
    } else if (QxSDivSurfaceFigure* surface = materialListSurface(figure);
               surface && surface->controlMesh() && surface->controlMesh()->hasPartialMaterial()) {
        QxSDivSurfaceMesh* mesh = surface->controlMesh();
        // Matching faces are collected first, because the undo record is given their indices
        // before any material changes. Null face slots are passed over.
        std::vector<std::int32_t> faces;
        for (std::size_t f = 0; f < mesh->faces.size(); ++f) {
            if (mesh->faces[f] && materialListContains(picked, mesh->faces[f]->material))
                faces.push_back(static_cast<std::int32_t>(f));
        }
        if (!faces.empty()) {
            auto backup = std::make_unique<QxSDivFaceMaterialUndoRecord>(surface);
            backup->setFaceMaterialsFrom(faces);
            compound.addRecord(backup.release());
            for (std::int32_t f : faces) mesh->faces[static_cast<std::size_t>(f)]->material = replacement;
            surface->updateSubdivision();
            changed = true;
        }
    }
    if (figure->getMaterial() == matched) {
        materialListGive(document, record, figure, replacement);
        changed = true;
    }
    return changed;
}

// Every figure of the document, then of every part definition.
template <typename Visit>
void materialListEachFigure(CMy3DViewDoc& document, Visit visit) {
    for (QxModelFigure* figure : document.getFigureList())
        if (figure) visit(figure);
    // Part definitions hold figures of their own, and a delete must reach them too, since they can
    // use a material that is leaving the list.
    for (QxPart* part : document.getPartList())
        if (part)
            for (QxModelFigure* figure : part->figures)
                if (figure) visit(figure);
}

} // namespace

std::u16string newMaterialName(const CMy3DViewDoc& document) {
    // The number is the list's current size, so the name is made before the material is appended:
    // with three materials it is 材質3.
    return u"材質" + materialListNumber(const_cast<CMy3DViewDoc&>(document).getMaterialList().size());
}

std::u16string copyMaterialName(const CMy3DViewDoc& document, const std::u16string& sourceName) {
    const std::u16string base = u"コピー" + sourceName;
    if (!materialListHasName(document, base)) return base;
    // Numbering starts at 2 because the plain name is the first copy: 鉄 gives コピー鉄, then コピー鉄2,
    // then コピー鉄3.
    for (std::size_t n = 2;; ++n) {
        std::u16string name = base + materialListNumber(n);
        if (!materialListHasName(document, name)) return name;
    }
}

int createListMaterial(CMy3DViewDoc& document) {
    auto& list = document.getMaterialList();
    // The first material is the template for the new one, so an empty list gives -1 and no history
    // entry.
    if (list.empty()) return -1;
    auto material = std::make_unique<QxMaterial>(u"");
    material->assign(*list.front());
    // Set after assign(), so the new name stands whatever assign() does to it.
    material->name = newMaterialName(document);
    list.push_back(material.release());
    const int position = static_cast<int>(list.size()) - 1;
    document.addUndoRecord(new QxMaterialListUndoRecord(&document, QxMaterialListUndoRecord::kindCreate, position));
    document.setModified();
    return position;
}

std::vector<int> copyListMaterials(CMy3DViewDoc& document, std::vector<int> selected) {
    // Sorting makes the copies follow list order whatever the selection order: with four
    // materials, {2, 0} puts the copy of 0 at 4 and the copy of 2 at 5.
    std::sort(selected.begin(), selected.end());
    std::vector<QxMaterial*> sources = materialListPicked(document, selected);
    std::vector<int> added;
    auto& list = document.getMaterialList();
    for (QxMaterial* source : sources) {
        auto copy = std::make_unique<QxMaterial>(*source);
        // Earlier copies are already in the list by now, so two sources both named A can become
        // コピーA and コピーA2.
        copy->name = copyMaterialName(document, source->name);
        list.push_back(copy.release());
        const int position = static_cast<int>(list.size()) - 1;
        // Each copy is a history entry of its own, so three copies take three undo steps. The
        // compound around the single record carries the entry's name.
        auto compound = std::make_unique<QxCompoundUndoRecord>();
        compound->name = u"材質の複製";
        compound->addRecord(new QxMaterialListUndoRecord(&document, QxMaterialListUndoRecord::kindRead, position));
        document.addUndoRecord(compound.release());
        added.push_back(position);
    }
    if (!added.empty()) {
        document.setModified();
        if (QxViewManagerServices* views = document.viewManager()) views->refreshMaterialWindows();
    }
    return added;
}

int loadListMaterial(CMy3DViewDoc& document, const std::string& path) {
    auto material = std::make_unique<QxMaterial>(u"");
    // The file is read into a separate material that is freed on failure, so a damaged file leaves
    // the list and the history alone.
    if (readMaterialFile(path, *material) != materialFileRead) return -1;
    auto& list = document.getMaterialList();
    list.push_back(material.release());
    const int position = static_cast<int>(list.size()) - 1;
    document.addUndoRecord(new QxMaterialListUndoRecord(&document, QxMaterialListUndoRecord::kindRead, position));
    document.setModified();
    if (QxViewManagerServices* views = document.viewManager()) views->refreshMaterialWindows();
    return position;
}

bool deleteListMaterials(CMy3DViewDoc& document, std::vector<int> selected) {
    auto& list = document.getMaterialList();
    const int count = static_cast<int>(list.size());
    // Outside positions and repeats must go first: {0, 0} in a list of two would otherwise pass
    // for the whole list in the size test, and the erase loop would hit a second, wrong entry.
    std::erase_if(selected, [count](int p) { return p < 0 || p >= count; });
    {
        std::set<int> unique;
        std::erase_if(selected, [&unique](int p) { return !unique.insert(p).second; });
    }
    if (selected.empty() || count <= 1) return false;
    // At least one material must remain. When all are selected, the first in selection order is
    // spared: {2, 0, 1} of three deletes 0 and 1 and keeps 2.
    if (static_cast<int>(selected.size()) == count) selected.erase(selected.begin());

    QxViewManagerServices* views = document.viewManager();
    QxDrawingLock lock(views);
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = u"材質の削除";
    // The compound owns this record from addRecord on; the plain pointer is used for the figure
    // pass, before the compound is handed to the document.
    auto* figureRecord = new QxFigureMaterialUndoRecord();
    compound->addRecord(figureRecord);

    // The lowest position not being deleted takes over. There is one, because the selection is now
    // smaller than the list.
    QxMaterial* replacement = nullptr;
    for (int p = 0; p < count && !replacement; ++p)
        if (std::find(selected.begin(), selected.end(), p) == selected.end())
            replacement = list[static_cast<std::size_t>(p)];
    // Resolved to pointers while the positions still hold; the erase loop shifts them.
    const std::vector<QxMaterial*> picked = materialListPicked(document, selected);
    bool figuresChanged = false;
    materialListEachFigure(document, [&](QxModelFigure* figure) {
        if (materialListReplaceOnFigure(document, *compound, *figureRecord, figure, picked, replacement))
            figuresChanged = true;
    });

    // Highest position first, so an erase does not shift those still to come: for {1, 3}, erasing
    // 1 first would move the material at 3 to 2.
    std::vector<int> descending = selected;
    std::sort(descending.rbegin(), descending.rend());
    for (int p : descending) {
        auto record = std::make_unique<QxMaterialListUndoRecord>(&document, QxMaterialListUndoRecord::kindDelete, p);
        // The record takes ownership before the list entry goes, so the material is kept for undo
        // instead of being lost.
        record->heldMaterial.reset(list[static_cast<std::size_t>(p)]);
        list.erase(list.begin() + p);
        compound->addRecord(record.release());
    }
    document.addUndoRecord(compound.release());
    document.setModified();
    // The views are redrawn only when a figure changed; otherwise refreshing the material windows
    // is enough.
    if (figuresChanged) {
        document.setMaterialsChanged();
        document.setMaterialToShow(nullptr);
        if (views) views->redraw(false);
    } else if (views) {
        views->refreshMaterialWindows();
    }
    return true;
}

bool selectFiguresOfListMaterials(CMy3DViewDoc& document, const std::vector<int>& selected) {
    const std::vector<QxMaterial*> picked = materialListPicked(document, selected);
    if (picked.empty()) return false;
    QxViewManagerServices* views = document.viewManager();
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = u"材質から図形選択";
    auto partial = std::make_unique<QxPartialSelectionUndoRecord>(&document);
    bool partsSelected = false;
    std::vector<QxModelFigure*> collected;
    {
        QxDrawingLock lock(views);
        resetInteractionForCommand(document);
        auto& figures = document.getFigureList();
        for (std::size_t i = 0; i < figures.size(); ++i) {
            QxModelFigure* figure = figures[i];
            if (!figure || !materialListFirstUsed(*figure, picked)) continue;
            // Triangles or faces that carry a picked material themselves, less those already
            // selected: if 1 and 3 match and 3 is selected, only 1 is taken.
            std::vector<int> parts;
            if (QxTriangleMeshFigure* mesh = materialListMesh(figure); mesh && mesh->getPartialMaterials()) {
                for (int t = 0; t < mesh->getTriangleCount(); ++t)
                    if (materialListContains(picked, mesh->getTrianglePartialMaterial(t)) && !mesh->isPartSelected(t))
                        parts.push_back(t);
            } else if (QxSDivSurfaceFigure* surface = materialListSurface(figure);
                       surface && surface->controlMesh() && surface->controlMesh()->hasPartialMaterial()) {
                const std::vector<std::int32_t> already = surface->selectedFaceIndices(false);
                const auto& faces = surface->controlMesh()->faces;
                for (std::size_t f = 0; f < faces.size(); ++f) {
                    const auto index = static_cast<std::int32_t>(f);
                    if (faces[f] && materialListContains(picked, faces[f]->material) &&
                        std::find(already.begin(), already.end(), index) == already.end())
                        parts.push_back(index);
                }
            }
            // The record is given the figure's index in the document's list, so null entries are
            // skipped in the loop but still counted.
            if (!parts.empty() && partial->setParts(static_cast<std::uint32_t>(i), true, parts))
                partsSelected = true;
            // Tested apart from the parts: a figure can have parts selected and also be collected
            // as a whole.
            if (materialListContains(picked, figure->getMaterial())) collected.push_back(figure);
        }
    }
    std::erase_if(collected, [](QxModelFigure* f) { return f->isSelected(); });
    auto selection = std::make_unique<QxSelectionUndoRecord>(&document);
    if (!collected.empty() && selection->setFigureList(collected, true)) compound->addRecord(selection.release());
    if (partsSelected) compound->addRecord(partial.release());
    // Nothing was newly selected, so the compound is dropped without a history entry.
    if (compound->getRecordCount() == 0) return false;
    document.addUndoRecord(compound.release());
    document.setSelectionCountsDirty();
    if (views) views->redraw(false);
    return true;
}

bool giveListMaterialToSelection(CMy3DViewDoc& document, int position) {
    QxMaterial* material = materialListAt(document, position);
    if (material == nullptr) return false;
    return giveMaterialToSelection(document, material);
}

bool dropListMaterialOnFigure(CMy3DViewDoc& document, int position, QxModelFigure* target) {
    // Tested before anything is touched, since the steps below change the live selection.
    if (target == nullptr || !target->canHaveMaterial() || materialListAt(document, position) == nullptr)
        return false;
    resetInteractionForCommand(document);
    // Put the selection aside.
    std::vector<QxModelFigure*> selectedFigures;
    // The numbers are triangles for a mesh and faces for a subdivision surface; the figure's type
    // tells which when they are restored.
    struct SetAsideParts {
        QxModelFigure* figure;
        std::vector<std::int32_t> parts;
    };
    std::vector<SetAsideParts> setAside;
    for (QxModelFigure* figure : document.getFigureList()) {
        if (!figure) continue;
        if (figure->isSelected()) {
            selectedFigures.push_back(figure);
            figure->select(false);
        }
        // The target's selected parts stay as they are, because they decide below whether the
        // whole figure gets selected.
        if (figure == target) continue;
        if (QxTriangleMeshFigure* mesh = materialListMesh(figure)) {
            SetAsideParts entry{figure, {}};
            for (int t = 0; t < mesh->getTriangleCount(); ++t)
                if (mesh->isPartSelected(t)) entry.parts.push_back(t);
            for (std::int32_t t : entry.parts) mesh->selectTriangle(t, false);
            if (!entry.parts.empty()) setAside.push_back(std::move(entry));
        } else if (QxSDivSurfaceFigure* surface = materialListSurface(figure)) {
            SetAsideParts entry{figure, surface->selectedFaceIndices(false)};
            for (std::int32_t f : entry.parts) surface->selectFace(f, false);
            if (!entry.parts.empty()) setAside.push_back(std::move(entry));
        }
    }
    // With parts selected, those alone form the selection handed on; otherwise the whole target
    // does.
    if (!target->arePartsSelected()) target->select(true);
    // The selection was changed on the figures directly, so the document's counts are marked stale
    // before the material is given, and again after the restore.
    document.setSelectionCountsDirty();
    // The result is kept for the return value, because the selection must be restored whether or
    // not the material was given.
    const bool given = giveListMaterialToSelection(document, position);
    // Bring the selection back.
    target->select(false);
    for (QxModelFigure* figure : selectedFigures) figure->select(true);
    for (SetAsideParts& entry : setAside) {
        if (QxTriangleMeshFigure* mesh = materialListMesh(entry.figure)) {
            for (std::int32_t t : entry.parts)
                mesh->selectTriangle(t, true);
        } else if (QxSDivSurfaceFigure* surface = materialListSurface(entry.figure)) {
            for (std::int32_t f : entry.parts) surface->selectFace(f, true);
        }
    }
    document.setSelectionCountsDirty();
    if (QxViewManagerServices* views = document.viewManager()) views->redraw(false);
    return given;
}
