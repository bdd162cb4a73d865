#include "commands/document/QxSDivSurfaceCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxSDivConversion.h"
#include "document/QxWaitCursorScope.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxMemoryBudget.h"
#include "interaction/QxMakeMeshFromSDivSurfaceForm.h"
#include "subdivision/QxSDivControlMeshRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

const char16_t* const kNotBoneSurfaces = u"この操作は、ボーンに属していない細分割曲面に対して実行できます。";
const char16_t* const kTwoRegions = u"この操作は、細分割曲面の離れた二ヶ所を部分選択してから行ってください。";
const char16_t* const kTwoSurfaces = u"この操作は、細分割曲面を2つ以上選択してから行ってください。";
const char16_t* const kMirrorOn = u"この操作は、鏡面反転が有効になっている細分割曲面を選択してから行ってください。";

// Steps 1 and 2 and the bone filter: the selected surfaces (whole figures,
// or figures with selected faces when `parts`) not bound to a bone, in
// selection order; empty after `refusal` was shown.
std::vector<QxSDivSurfaceFigure*> takeSDivTargets(CMy3DViewDoc& document, int commandId,
                                                  const char16_t* caption, bool parts,
                                                  const char16_t* refusal,
                                                  std::vector<int>* indices = nullptr) {
    const QxCommandSelectionRequest request =
        parts ? selectedPartsRequest({kFigureSDivSurface}, caption)
              : wholeFiguresRequest({kFigureSDivSurface}, caption);
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, commandId, targets))
        return {};
    std::vector<QxSDivSurfaceFigure*> surfaces;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (const int index : targets) {
        QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        if (figure->getType() != kFigureSDivSurface || isBoneGroup(figure->getGroup()))
            continue;
        surfaces.push_back(static_cast<QxSDivSurfaceFigure*>(figure));
        if (indices != nullptr)
            indices->push_back(index);
    }
    if (surfaces.empty())
        showCommandMessage(document, refusal);
    return surfaces;
}

} // namespace

void onMakeMeshFromSDivSurface(CMy3DViewDoc& document) {
    std::vector<int> indices;
    const std::vector<QxSDivSurfaceFigure*> surfaces = takeSDivTargets(
        document, 33169, u"三角形メッシュ作成", false, kNotBoneSurfaces, &indices);
    if (surfaces.empty())
        return;
    QxMakeMeshFromSDivSurfaceForm form;
    if (!runCommandForm(form))
        return;
    const bool fromControlMesh = form.source == QxMakeMeshFromSDivSurfaceForm::ControlMesh;

    QxCommandEdit edit(document);
    QxWaitCursorScope wait(document.prompts());
    for (QxSDivSurfaceFigure* surface : surfaces) {
        std::unique_ptr<QxTriangleMeshFigure> mesh =
            makeMeshFigureFromFigure(*surface, fromControlMesh);
        if (!mesh)
            continue;
        mesh->select(true);
        QxTriangleMeshFigure* added = mesh.release();
        document.addFigure(added);
        // One record per new figure, each its own child of the entry.
        auto record = std::make_unique<QxFigureListUndoRecord>(&document);
        record->recordAddedFigure(static_cast<int>(document.getFigureList().size()) - 1);
        edit.addRecord(record.release());
        if (QxGroupNode* group = surface->getGroup())
            group->addMember(added, true);
    }
    // The removal comes last, so that undo brings the surfaces back before
    // it takes the meshes out at the positions they were added at.
    edit.addRecord(document.replaceFiguresWithUndo(indices));
    wait.end();
    edit.commit(u"細分割曲面から三角形メッシュ作成");
}

// Bytes a face of a subdivision surface takes in the document (control
// record, refined cache, drawing arrays), measured on imports of 10^6-
// triangle OBJ files read as subdivision surfaces: about 662 a triangle, two
// triangles a quad.
constexpr std::uint64_t kSDivBytesPerFace = 1'330;

// Refuses, with the sizes, a step whose new faces (one quad a corner) the
// memory available cannot hold.
bool subdivisionFits(CMy3DViewDoc& document, const std::vector<QxSDivSurfaceFigure*>& surfaces) {
    std::uint64_t faces = 0;
    for (QxSDivSurfaceFigure* surface : surfaces)
        if (const QxSDivSurfaceMesh* mesh = surface->controlMesh())
            faces += static_cast<std::uint64_t>(std::max(mesh->edgeCount, 0));
    const std::uint64_t asked = QxMemoryBudget::bytesFor(faces, kSDivBytesPerFace);
    const std::uint64_t available = QxMemoryBudget::availableBytes();
    if (asked <= available)
        return true;
    showCommandMessage(document, QxMemoryBudget::refusalMessage(asked, available));
    return false;
}

void onSubdivideSDivSurface(CMy3DViewDoc& document) {
    const std::vector<QxSDivSurfaceFigure*> surfaces =
        takeSDivTargets(document, 33176, u"細分割", false, kNotBoneSurfaces);
    if (surfaces.empty() || !subdivisionFits(document, surfaces))
        return;
    QxCommandEdit edit(document);
    QxWaitCursorScope wait(document.prompts());
    // The records made so far (owned by the edit): a step that runs out of
    // memory or threads puts every surface back before the failure goes on
    // to the command's boundary, which says it; no history entry is made.
    std::vector<QxSDivControlMeshRecord*> records;
    try {
        for (QxSDivSurfaceFigure* surface : surfaces) {
            const QxSDivSurfaceMesh* mesh = surface->controlMesh();
            if (mesh == nullptr)
                continue;
            // The step reads the control mesh in place into a new mesh, and
            // the record keeps the old one for undo: no mesh is copied. A
            // failed step leaves the surface as it was.
            auto refined = std::make_unique<QxSDivSurfaceMesh>(mesh->textureKindCount);
            refined->subdivideFrom(*mesh);
            auto record = std::make_unique<QxSDivControlMeshRecord>(surface, std::move(refined),
                                                                    std::vector<bool>());
            records.reserve(records.size() + 1);
            edit.addRecord(record.get());
            records.push_back(record.release());
            records.back()->exchange();
            // A surface that would show only its control polygon for want of
            // memory is no finished step: it is refused like any other.
            surface->updateSubdivision();
            if (surface->cacheRanOut())
                throw std::bad_alloc();
        }
    } catch (...) {
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            (*it)->undo();
        throw;
    }
    wait.end();
    edit.commit(u"細分割");
}

void onConnectSDivSurfaceParts(CMy3DViewDoc& document) {
    const std::vector<QxSDivSurfaceFigure*> surfaces =
        takeSDivTargets(document, 33177, u"連結", true, kTwoRegions);
    if (surfaces.empty())
        return;
    QxCommandEdit edit(document);
    QxWaitCursorScope wait(document.prompts());
    bool connected = false;
    for (QxSDivSurfaceFigure* surface : surfaces) {
        if (QxFigureBackupRecord* record = surface->connectSelectedFaces()) {
            edit.addRecord(record);
            connected = true;
        }
    }
    wait.end();
    if (!connected) {
        edit.showAfterRelease(kTwoRegions);
        edit.abandon();
        return;
    }
    edit.commit(u"連結");
}

void onMergeSDivSurfaces(CMy3DViewDoc& document) {
    std::vector<int> indices;
    const std::vector<QxSDivSurfaceFigure*> surfaces =
        takeSDivTargets(document, 33178, u"1つにまとめる", false, kTwoSurfaces, &indices);
    if (surfaces.empty())
        return;
    QxCommandEdit edit(document);
    QxWaitCursorScope wait(document.prompts());
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    QxGroupNode* group = surfaces.front()->getGroup();
    QxMaterial* material = surfaces.front()->getMaterial();
    const std::vector<QxMaterial*>& materials = document.getMaterialList();
    QxMaterial* defaultMaterial = materials.empty() ? nullptr : materials.front();
    for (std::size_t k = 0; k < surfaces.size(); ++k) {
        const QxSDivSurfaceFigure* surface = surfaces[k];
        if (const QxSDivSurfaceMesh* control = surface->controlMesh())
            mesh->appendMesh(*control, true);
        if (k == 0)
            continue;
        // Any later surface in a group drops the group, even the same one.
        if (surface->getGroup() != nullptr)
            group = nullptr;
        if (surface->getMaterial() != material)
            material = defaultMaterial;
    }
    mesh->rebuildArrays();
    auto merged = std::make_unique<QxSDivSurfaceFigure>();
    merged->copyAttributes(*surfaces.front());
    merged->setMaterial(material);
    merged->setShape(mesh.release());
    merged->select(true);
    QxSDivSurfaceFigure* added = merged.release();
    if (group != nullptr)
        group->addMember(added, true);
    added->updateSubdivision();
    edit.addFigure(added, nullptr);
    edit.removeSources(indices);
    wait.end();
    edit.commit(u"1つにまとめる");
}

void onDetachSDivSurfaceParts(CMy3DViewDoc& document) {
    const std::vector<QxSDivSurfaceFigure*> surfaces =
        takeSDivTargets(document, 33182, u"切り離し", true, kNotBoneSurfaces);
    if (surfaces.empty())
        return;
    QxCommandEdit edit(document);
    QxWaitCursorScope wait(document.prompts());
    for (QxSDivSurfaceFigure* surface : surfaces) {
        std::unique_ptr<QxSDivSurfaceFigure> piece;
        QxFigureBackupRecord* record = surface->detachSelectedFaces(piece);
        if (record == nullptr || !piece) {
            delete record;
            continue;
        }
        edit.addRecord(record);
        piece->select(true);
        // The piece is a member of the surface's group already.
        edit.addFigure(piece.release(), nullptr);
    }
    wait.end();
    if (!edit.hasAddedFigures()) {
        edit.showAfterRelease(u"切り離せる場所がありませんでした。");
        edit.abandon();
        return;
    }
    edit.commit(u"切り離し");
}

void onRealiseSDivMirrorShape(CMy3DViewDoc& document) {
    std::vector<QxSDivSurfaceFigure*> surfaces =
        takeSDivTargets(document, 33691, u"反転形状の実体化", false, kMirrorOn);
    if (surfaces.empty())
        return;
    std::erase_if(surfaces, [](const QxSDivSurfaceFigure* s) { return !s->mirror; });
    if (surfaces.empty()) {
        showCommandMessage(document, kMirrorOn);
        return;
    }
    QxCommandEdit edit(document);
    QxWaitCursorScope wait(document.prompts());
    bool realised = false;
    for (QxSDivSurfaceFigure* surface : surfaces) {
        if (QxCompoundUndoRecord* record = surface->realizeMirror()) {
            edit.addRecord(record);
            realised = true;
        }
    }
    wait.end();
    if (!realised) {
        edit.showAfterRelease(kMirrorOn);
        edit.abandon();
        return;
    }
    edit.commit(u"鏡面反転形状の実体化");
}
