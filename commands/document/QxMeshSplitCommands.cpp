/*
 * Divides, detaches and splits triangle meshes, with the geometry done by the mesh edit functions
 * and the document changes and undo handled here. Each command picks its targets, drops bone
 * figures and opens a QxCommandEdit that collects the records in the order the changes were made.
 * Detaching and splitting also create figures; these go through appendSelectedMesh, which keeps a
 * separate record of added figures in step with the document's list.
 */
#include "commands/document/QxMeshSplitCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "document/QxDocumentPrompts.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "mesh/QxPartialSubdivisionForm.h"
#include "mesh/QxTriangleMeshRefineEdits.h"
#include "mesh/QxTriangleMeshSplitEdits.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The figure's type is not checked here; callers pass indices from requests that admit triangle
// meshes alone.
QxTriangleMeshFigure& meshAt(CMy3DViewDoc& document, int index) {
    return static_cast<QxTriangleMeshFigure&>(
        *document.getFigureList()[static_cast<std::size_t>(index)]);
}

// Decimal digits are plain ASCII, so each char widens directly to one UTF-16 unit: 12 becomes
// u"12".
std::u16string meshSplitDecimal(std::size_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Appends the figure, selected, and notes it in `added`.
void appendSelectedMesh(CMy3DViewDoc& document, QxFigureListUndoRecord& added,
                        QxTriangleMeshFigure* figure) {
    // The document receives the raw pointer, so callers release theirs. The index is read after
    // the append: a list of five figures grows to six and 5 is recorded.
    figure->select(true);
    document.addFigure(figure);
    added.recordAddedFigure(static_cast<int>(document.getFigureList().size()) - 1);
}

} // namespace

void onSubdivideMeshPart(CMy3DViewDoc& document) {
    std::vector<int> meshes;
    if (!takeCommandTargets(document, figuresOrPartsRequest({kFigureTriangleMesh}, u"分割"), 32908,
                            meshes))
        return;
    if (!dropBoneFigures(document, meshes))
        return;
    QxPartialSubdivisionForm form;
    if (!runCommandForm(form))
        return;

    QxCommandEdit edit(document);
    for (int index : meshes) {
        // The first flag is true for the curved mode of the dialog and false for its other choice.
        std::unique_ptr<QxTriangleMeshEditUndoRecord> record = subdivideSelectedTriangles(
            meshAt(document, index), form.subdivisionMode == QxPartialSubdivisionForm::curvedMode,
            form.subdivideSurroundings, form.subdivisionAngle);
        edit.addRecord(record.release());
    }
    edit.commit(u"三角形メッシュの自動分割");
}

void onDetachMeshPart(CMy3DViewDoc& document) {
    std::vector<int> meshes;
    if (!takeCommandTargets(document, selectedPartsRequest({kFigureTriangleMesh}, u"切り離し"),
                            33054, meshes))
        return;
    if (!dropBoneFigures(document, meshes))
        return;

    QxCommandEdit edit(document);
    auto added = std::make_unique<QxFigureListUndoRecord>(&document);
    for (int index : meshes) {
        std::unique_ptr<QxTriangleMeshFigure> detached;
        // `detached` is filled by the call. Without a record the mesh is passed over; with a
        // record but no new figure, only the edit of the source is noted.
        std::unique_ptr<QxTriangleMeshEditUndoRecord> record =
            detachSelectedTriangles(meshAt(document, index), detached);
        if (!record)
            continue;
        edit.addRecord(record.release());
        if (detached)
            appendSelectedMesh(document, *added, detached.release());
    }
    // Undo takes the new meshes out first, then restores the sources.
    edit.addRecord(added.release());
    edit.commit(u"三角形メッシュの部分の切り離し");
}

void onSplitMeshByConnection(CMy3DViewDoc& document) {
    std::vector<int> meshes;
    if (!takeCommandTargets(document, wholeFiguresRequest({kFigureTriangleMesh}, u"連結ごとに分割"),
                            33120, meshes))
        return;
    if (!dropBoneFigures(document, meshes))
        return;

    QxDocumentPrompts* prompts = document.prompts();
    QxCommandEdit edit(document);
    // The cursor is switched by hand instead of by a scope object, so both ways out of this
    // function have to switch it back.
    if (prompts != nullptr)
        prompts->setWaitCursor(true);
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> parts;
    for (int index : meshes)
        splitMeshByConnectivity(meshAt(document, index), parts);

    // The counts are compared over all meshes together: three one-piece meshes give three parts
    // and stop here, while one of them falling in two makes four, and then all three are replaced.
    if (parts.size() == meshes.size()) {
        // Every mesh is one piece: the parts never reach the document, so
        // they leave their groups before they go.
        for (std::unique_ptr<QxTriangleMeshFigure>& part : parts)
            if (QxGroupNode* group = part->getGroup())
                group->removeMember(part.get());
        parts.clear();
        if (prompts != nullptr)
            prompts->setWaitCursor(false);
        // The text is queued on the edit, which still holds the views at this point, and appears
        // after the release.
        edit.showAfterRelease(u"すべての三角形がつながっており、分割されませんでした。");
        edit.abandon();
        return;
    }

    // The sources go before the parts are appended.
    edit.addRecord(document.replaceFiguresWithUndo(meshes));
    auto added = std::make_unique<QxFigureListUndoRecord>(&document);
    // Releasing empties each pointer but leaves the vector's length alone, so parts.size() still
    // gives the right count for the message below.
    for (std::unique_ptr<QxTriangleMeshFigure>& part : parts)
        appendSelectedMesh(document, *added, part.release());
    edit.addRecord(added.release());
    if (prompts != nullptr)
        prompts->setWaitCursor(false);
    // Shown once the views are unlocked.
    edit.showAfterRelease(meshSplitDecimal(parts.size()) +
                          u"個の三角形メッシュに分割されました。");
    edit.commit(u"連結ごとに分割");
}
