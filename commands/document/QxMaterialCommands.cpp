/*
 * Gives figures a new colour or material. The commands on all figures walk the figure list inside
 * a view update bracket and hand their record straight to the history. Those on the selection take
 * their targets and the choice first, then go through changeMaterialOfSelection, which expands
 * part figures and changes the figures inside one QxCommandEdit. On both paths old materials are
 * noted before new ones are set, and the materials of single triangles or faces are recorded
 * before they are cleared or overwritten.
 */
#include "commands/document/QxMaterialCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/materials/QxFigureMaterialUndoRecord.h"
#include "figures/materials/QxMaterialChooser.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "subdivision/QxSDivFaceMaterialUndoRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char16_t* materialChangeName = u"図形の材質の変更";

// Null until a chooser is installed; the menu rule and the command both test for that.
QxMaterialChooser* installedChooser = nullptr;

// Figures of the types, visible or hidden, at the last count.
bool anyFigureOfTypes(const CMy3DViewDoc& document, std::initializer_list<int> types) {
    // Visible and hidden figures are counted in separate ranges, each indexed by figure type, so a
    // type with 0 visible and 2 hidden figures still answers true.
    const auto& counts = document.figureStatistics();
    for (int type : types)
        if (counts[static_cast<std::size_t>(CMy3DViewDoc::statVisible + type)] != 0 ||
            counts[static_cast<std::size_t>(CMy3DViewDoc::statHidden + type)] != 0)
            return true;
    return false;
}

// The colour dialog on black; false on Cancel or without dialogs.
bool chooseCommandColor(std::uint32_t& colour) {
    QxCommandDialogs* dialogs = commandDialogs();
    colour = 0;
    return dialogs != nullptr && dialogs->chooseColor(colour);
}

// The colour commands on all figures: no drawing lock, an update bracket
// around dialog and change, the drawing threads waited for after the dialog.
class QxAllFiguresUpdate {
public:
    explicit QxAllFiguresUpdate(CMy3DViewDoc& document) : views_(document.viewManager()) {
        resetInteractionForCommand(document);
        if (views_ != nullptr)
            views_->beginUpdate();
    }
    // Covers the early return on Cancel, where the bracket closes without a redraw. After finish()
    // views_ is null, so the bracket is not ended twice.
    ~QxAllFiguresUpdate() {
        if (views_ != nullptr)
            views_->endUpdate();
    }
    // A copy would hold the same views_ and end the bracket a second time.
    QxAllFiguresUpdate(const QxAllFiguresUpdate&) = delete;
    QxAllFiguresUpdate& operator=(const QxAllFiguresUpdate&) = delete;

    void waitForDrawing() {
        if (views_ != nullptr)
            views_->waitForDrawingThreads();
    }
    // Ends the bracket, then redraws every view.
    void finish() {
        if (views_ == nullptr)
            return;
        views_->endUpdate();
        views_->redraw(false);
        views_ = nullptr;
    }

private:
    QxViewManagerServices* views_;
};

// Every figure of the types gets the colour's material, noted in one
// record handed to the history on its own.
void setColorOfAll(CMy3DViewDoc& document, std::initializer_list<int> types) {
    QxAllFiguresUpdate update(document);
    std::uint32_t colour = 0;
    if (!chooseCommandColor(colour))
        return;
    update.waitForDrawing();
    auto record = std::make_unique<QxFigureMaterialUndoRecord>();
    for (QxModelFigure* figure : document.getFigureList()) {
        if (figure == nullptr ||
            std::find(types.begin(), types.end(), figure->getType()) == types.end())
            continue;
        // Fetched inside the loop, so no material is looked up or made for the colour unless a
        // figure of the types turns up.
        QxMaterial* material = document.getMaterialByColor(colour, true, true);
        record->addFigure(figure, figure->getMaterial());
        figure->setMaterial(material);
    }
    document.addUndoRecord(record.release());
    // Marked before finish(), whose redraw then meets the changed scene.
    document.setSceneChanged();
    update.finish();
    document.setModified();
}

// The type number is what makes the static_cast valid; the figure must not be null.
QxSDivSurfaceFigure* asSubdivisionSurface(QxModelFigure* figure) {
    return figure->getType() == kFigureSDivSurface ? static_cast<QxSDivSurfaceFigure*>(figure)
                                                   : nullptr;
}

QxTriangleMeshFigure* asTriangleMesh(QxModelFigure* figure) {
    return figure->getType() == kFigureTriangleMesh ? static_cast<QxTriangleMeshFigure*>(figure)
                                                    : nullptr;
}

// A subdivision surface's faces that carry a material or texture of their
// own are recorded as a whole and lose them; the subdivision is rebuilt.
QxUndoRecord* clearFaceMaterials(QxSDivSurfaceFigure& figure) {
    QxSDivSurfaceMesh* mesh = figure.controlMesh();
    // Null tells the caller that nothing was changed and there is nothing to record.
    if (mesh == nullptr || !mesh->hasPartialMaterial())
        return nullptr;
    // The faces must be captured while they still carry their materials; after
    // clearPartialMaterials() undo would have nothing to bring back. The unique_ptr keeps the
    // record until release() passes it to the caller.
    auto record = std::make_unique<QxSDivFaceMaterialUndoRecord>(&figure);
    record->restoreFaceMaterials(); // captures every face
    mesh->clearPartialMaterials();
    figure.updateSubdivision();
    return record.release();
}

// A mesh's per-triangle material list is recorded and deleted.
QxUndoRecord* clearTriangleMaterials(QxTriangleMeshFigure& mesh) {
    if (mesh.getPartialMaterials() == nullptr)
        return nullptr;
    // Built before the list is deleted, for the same reason as with the faces above; the caller
    // takes the record over.
    auto* record = new QxTriangleMeshMaterialUndoRecord(&mesh);
    mesh.clearPartialMaterials();
    return record;
}

// Every figure of the definitions of the part figures in `work` that can
// carry a material joins the list, each definition visited once (nested
// parts included, breadth first); the part figures themselves leave it.
void expandPartFigures(std::vector<QxModelFigure*>& work) {
    std::set<const QxPart*> visited;
    std::deque<QxPart*> queue;
    const auto visit = [&](QxPart* part) {
        // insert().second is true only for a definition not met before. Two part figures sharing a
        // definition queue it once, so its figures join the list once, and definitions nested in a
        // circle cannot keep the walk going forever.
        if (part != nullptr && visited.insert(part).second)
            queue.push_back(part);
    };
    for (QxModelFigure* figure : work)
        if (figure->getType() == kFigurePart)
            visit(static_cast<QxPartFigure*>(figure)->getPart());
    std::vector<QxModelFigure*> inside;
    while (!queue.empty()) {
        QxPart* part = queue.front();
        queue.pop_front();
        for (QxModelFigure* figure : part->figures) {
            if (figure == nullptr)
                continue;
            if (figure->getType() == kFigurePart)
                visit(static_cast<QxPartFigure*>(figure)->getPart());
            else if (figure->canHaveMaterial())
                inside.push_back(figure);
        }
    }
    // Has to follow the walk, which starts from the part figures in `work`. A point and a part
    // holding a line and an arc, both able to carry a material, end up as point, line, arc.
    std::erase_if(work, [](QxModelFigure* f) { return f->getType() == kFigurePart; });
    work.insert(work.end(), inside.begin(), inside.end());
}

// Whole figures and parts of figures can both be picked, parts only on the two types that
// applySelectionMaterial can change piece by piece. The commands differ in the caption alone.
QxCommandSelectionRequest selectionMaterialRequest(const char16_t* caption) {
    QxCommandSelectionRequest request;
    request.figureTypes = {0, 1, 2, 3, 4, 6, 7, 8, 10, 11, 18, 19, 14, 23, 12, 13, 15, 16, 22, 21, 20};
    request.partTypes = {kFigureTriangleMesh, kFigureSDivSurface};
    request.anyType = false;
    request.figures = true;
    request.parts = true;
    request.caption = caption;
    request.prompt = u"次の図形を選択して下さい。\r\nカメラ経路、光源、関節、パーツ図形以外の図形";
    return request;
}

// The materials the selected figures use: the own materials of selected
// triangles and faces of figures not selected as a whole (empty entries
// left out), the material of every other figure; each once, in order.
std::vector<QxMaterial*> materialsInUse(const std::vector<QxModelFigure*>& work) {
    std::vector<QxMaterial*> found;
    const auto note = [&found](QxMaterial* material) {
        if (material != nullptr && std::find(found.begin(), found.end(), material) == found.end())
            found.push_back(material);
    };
    for (QxModelFigure* figure : work) {
        // A figure selected as a whole counts by its figure material, even if some of its
        // triangles are selected too. For a partly selected mesh, selected triangles with the
        // materials A, none, B, A add A and B.
        const bool partly = !figure->isSelected() && figure->arePartsSelected();
        if (QxTriangleMeshFigure* mesh = asTriangleMesh(figure); mesh != nullptr && partly) {
            for (int t = 0; t < mesh->getTriangleCount(); ++t)
                if (mesh->isPartSelected(t))
                    note(mesh->getTrianglePartialMaterial(t));
        } else if (QxSDivSurfaceFigure* surface = asSubdivisionSurface(figure);
                   surface != nullptr && partly) {
            QxSDivSurfaceMesh* mesh = surface->controlMesh();
            for (std::int32_t face : surface->selectedFaceIndices(false)) {
                QxSDivFaceMaterial own;
                if (mesh != nullptr && mesh->getFaceMaterial(face, own))
                    note(own.material);
            }
        } else {
            note(figure->getMaterial());
        }
    }
    return found;
}

int materialIndex(CMy3DViewDoc& document, const QxMaterial* material) {
    const std::vector<QxMaterial*>& list = document.getMaterialList();
    const auto it = std::find(list.begin(), list.end(), material);
    // A material that is not in the list gives 0, so the chooser starts on the first entry.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// Gives one figure of the work list the material, recording first.
void applySelectionMaterial(CMy3DViewDoc& document, QxCommandEdit& edit,
                            QxFigureMaterialUndoRecord& materials, QxModelFigure* figure,
                            QxMaterial* material) {
    // There are three outcomes. A partly selected mesh or surface changes only the selected
    // triangles or faces and returns early. One selected as a whole first loses its per-triangle
    // or per-face materials, then gets the figure material. Any other figure, such as an
    // unselected one reached through a part definition, gets the figure material alone.
    const bool partly = !figure->isSelected() && figure->arePartsSelected();
    if (QxTriangleMeshFigure* mesh = asTriangleMesh(figure)) {
        if (partly) {
            // Recorded once ahead of the loop, since the record covers the mesh's whole list and
            // not a single triangle.
            edit.addRecord(new QxTriangleMeshMaterialUndoRecord(mesh));
            for (int t = 0; t < mesh->getTriangleCount(); ++t)
                if (mesh->isPartSelected(t))
                    mesh->setPartialMaterial(t, material);
            return;
        }
        if (figure->isSelected())
            edit.addRecord(clearTriangleMaterials(*mesh));
    } else if (QxSDivSurfaceFigure* surface = asSubdivisionSurface(figure)) {
        QxSDivSurfaceMesh* mesh = surface->controlMesh();
        // Without a control mesh there are no faces to change, so a partly selected surface goes
        // on to the figure material below.
        if (partly && mesh != nullptr) {
            auto record = std::make_unique<QxSDivFaceMaterialUndoRecord>(surface);
            const std::vector<std::int32_t> faces = surface->selectedFaceIndices(false);
            record->setFaceMaterialsFrom(faces);
            edit.addRecord(record.release());
            // Indices outside the control mesh are skipped: with 6 faces, 0 to 5 are written, −1
            // and 6 are not. The subdivision is rebuilt once after the loop, not for each face.
            for (std::int32_t face : faces)
                if (face >= 0 && static_cast<std::size_t>(face) < mesh->faces.size())
                    mesh->faces[static_cast<std::size_t>(face)]->material = material;
            surface->updateSubdivision();
            return;
        }
        if (figure->isSelected())
            edit.addRecord(clearFaceMaterials(*surface));
    }
    materials.addFigure(figure, figure->getMaterial());
    // The figure leaves its metaball surface under the old material and joins again under the new
    // one, so setMaterial() has to stay between the two calls.
    figure->removeFromMetaSurface(&document);
    figure->setMaterial(material);
    figure->addToMetaSurface(&document);
}

// 32795 and 32864 after their dialogs: `material` gives the material once
// the drawing lock is held.
template <typename MaterialSource>
void changeMaterialOfSelection(CMy3DViewDoc& document, std::vector<QxModelFigure*> work,
                               MaterialSource material) {
    // From here on `work` holds no part figure. The change lands in the definitions, so it reaches
    // every part figure that uses one of them.
    expandPartFigures(work);
    QxCommandEdit edit(document);
    // Paired with refreshMetaballField() after the loop: one invalidation and one refresh, however
    // many figures change.
    document.invalidateMetaballField();
    // Asked for only now because a colour may create a material, whose own history entry has to
    // come before the one commit() makes.
    QxMaterial* chosen = material();
    // The edit holds this record from the start while the loop still fills it, so the reference
    // must stay valid until commit().
    auto* materials = new QxFigureMaterialUndoRecord();
    edit.addRecord(materials);
    for (QxModelFigure* figure : work)
        applySelectionMaterial(document, edit, *materials, figure, chosen);
    document.refreshMetaballField();
    edit.commit(materialChangeName);
}

std::vector<QxModelFigure*> figuresAt(CMy3DViewDoc& document, const std::vector<int>& indices) {
    std::vector<QxModelFigure*> figures;
    // The indices are positions in the figure list and must lie inside it; they are not checked
    // here.
    for (int index : indices)
        figures.push_back(document.getFigureList()[static_cast<std::size_t>(index)]);
    return figures;
}

} // namespace

void installSelectionMaterialChooser(QxMaterialChooser* chooser) {
    installedChooser = chooser;
}

QxMaterialChooser* selectionMaterialChooser() {
    return installedChooser;
}

void onSetFaceColorOfAll(CMy3DViewDoc& document) {
    QxAllFiguresUpdate update(document);
    std::uint32_t colour = 0;
    if (!chooseCommandColor(colour))
        return;
    update.waitForDrawing();
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = materialChangeName;
    auto* materials = new QxFigureMaterialUndoRecord();
    compound->addRecord(materials);
    for (QxModelFigure* figure : document.getFigureList()) {
        if (figure == nullptr)
            continue;
        // A break leads on to the material step below the switch, while the continue in the
        // default case skips the figure. The cast results are used without a null test because the
        // case has already settled the type.
        switch (figure->getType()) {
        case kFigureTriangle:
        case kFigureNurbsSurface:
        case kFigureHeightField:
            break;
        case kFigureTriangleMesh:
            if (QxUndoRecord* record = clearTriangleMaterials(*asTriangleMesh(figure)))
                compound->addRecord(record);
            break;
        case kFigureSDivSurface:
            if (QxUndoRecord* record = clearFaceMaterials(*asSubdivisionSurface(figure)))
                compound->addRecord(record);
            break;
        default:
            continue;
        }
        QxMaterial* material = document.getMaterialByColor(colour, true, true);
        materials->addFigure(figure, figure->getMaterial());
        figure->setMaterial(material);
    }
    document.addUndoRecord(compound.release());
    document.setSceneChanged();
    update.finish();
    document.setModified();
}

void onSetPointColorOfAll(CMy3DViewDoc& document) {
    setColorOfAll(document, {kFigurePoint});
}

void onSetLineColorOfAll(CMy3DViewDoc& document) {
    setColorOfAll(document, {kFigureLineSegment, kFigurePolyline, kFigureNurbsCurve, kFigureArc});
}

void onChangeColorOfSelection(CMy3DViewDoc& document) {
    std::vector<int> targets;
    // Selection and colour are both settled before an edit exists, so Cancel at either step
    // records nothing.
    if (!takeCommandTargets(document, selectionMaterialRequest(u"色の変更"), 32795, targets))
        return;
    std::uint32_t colour = 0;
    if (!chooseCommandColor(colour))
        return;
    changeMaterialOfSelection(document, figuresAt(document, targets), [&document, colour] {
        return document.getMaterialByColor(colour, true, true);
    });
}

void onChangeMaterialOfSelection(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, selectionMaterialRequest(u"材質の変更"), 32864, targets))
        return;
    QxMaterialChooser* chooser = selectionMaterialChooser();
    if (chooser == nullptr || document.getMaterialList().empty())
        return;
    std::vector<QxModelFigure*> work = figuresAt(document, targets);
    const std::vector<QxMaterial*> inUse = materialsInUse(work);
    // One material in use is preselected, so a selection using A and A starts on A. With none, or
    // with two or more, the document's current material is taken.
    const int preselected = inUse.size() == 1 ? materialIndex(document, inUse.front())
                                              : materialIndex(document, document.getCurrentMaterial());
    // Starts out of range, so a chooser that reports success without writing an index is caught by
    // the range test below.
    int chosen = -1;
    if (!chooser->chooseMaterial(preselected, chosen))
        return;
    // Fetched after the dialog, so the index is tested against the list as it stands then: with 3
    // materials, 0 to 2 pass.
    const std::vector<QxMaterial*>& list = document.getMaterialList();
    if (chosen < 0 || chosen >= static_cast<int>(list.size()))
        return;
    QxMaterial* material = list[static_cast<std::size_t>(chosen)];
    changeMaterialOfSelection(document, std::move(work), [material] { return material; });
}

bool onUpdateSetFaceColorOfAll(const CMy3DViewDoc& document) {
    // The same five types as the cases of the switch in onSetFaceColorOfAll; a type added to one
    // belongs in the other, or menu and command disagree.
    return anyFigureOfTypes(document, {kFigureTriangle, kFigureTriangleMesh, kFigureNurbsSurface,
                                       kFigureSDivSurface, kFigureHeightField});
}

bool onUpdateSetPointColorOfAll(const CMy3DViewDoc& document) {
    return anyFigureOfTypes(document, {kFigurePoint});
}

bool onUpdateSetLineColorOfAll(const CMy3DViewDoc& document) {
    return anyFigureOfTypes(document,
                            {kFigureLineSegment, kFigurePolyline, kFigureNurbsCurve, kFigureArc});
}

bool onUpdateChangeMaterialOfSelection(const CMy3DViewDoc& document) {
    return selectionMaterialChooser() != nullptr && onUpdateMaterialFiguresShown(document);
}

bool giveMaterialToSelection(CMy3DViewDoc& document, QxMaterial* material) {
    // Tested first, so a null material never starts the selection step.
    if (material == nullptr)
        return false;
    std::vector<int> targets;
    if (!takeCommandTargets(document, selectionMaterialRequest(u"材質の変更"), 32864, targets))
        return false;
    changeMaterialOfSelection(document, figuresAt(document, targets), [material] { return material; });
    return true;
}
