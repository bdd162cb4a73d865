/*
 * Converts the metaball field to a triangle mesh, changes its voxel size and shading, and makes
 * curve metaballs from curves and arcs. The field is reached through document.metaballs(), and the
 * enable rules and commands read the same state. The mesh conversion gathers its changes in a
 * QxCommandEdit, whereas the curve conversion receives a finished record and adds it to the
 * document itself. The views are redrawn explicitly where no edit object is used.
 */
#include "commands/document/QxMetaballSurfaceCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxWaitCursorScope.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxMetaballFigureTypes.h"
#include "figures/core/QxModelFigure.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "metaball/QxMakeMetaCurve.h"
#include "metaball/QxMetaApproximation.h"
#include "metaball/QxMetaballDocument.h"

#include <memory>
#include <vector>

namespace {

constexpr int makeMeshFromMetaballsCommand = 33044;
constexpr int metaCurveFromCurvesCommand = 33705;


// Does nothing when the document has no view manager.
void redrawAllViews(CMy3DViewDoc& document) {
    if (QxFigureViewServices* views = document.getViewManager())
        views->redraw(false);
}

} // namespace

void onMakeMeshFromMetaballs(CMy3DViewDoc& document) {
    QxMetaballDocument& metaballs = document.metaballs();
    // Tested before the interaction is reset, so the message alone leaves a running interaction as
    // it was.
    if (metaballs.getMetaSurface() == nullptr || !metaballs.hasMetaElements()) {
        showCommandMessage(document, noMetaballsForMeshMessage);
        return;
    }
    resetInteractionForCommand(document);

    QxCommandEdit edit(document);
    std::unique_ptr<QxTriangleMeshFigure> mesh;
    {
        QxWaitCursorScope wait(document.prompts());
        mesh = metaballs.makeTriangleMeshFromMetaSurface();
    }
    // A field whose elements give no surface: nothing to convert, and the
    // metaballs stay.
    if (!mesh) {
        edit.abandon();
        return;
    }
    mesh->select(true);
    // The mesh is handed over before the list is scanned, so the indices fit the list as it then
    // stands. The new mesh is no metaball type and is not collected for removal.
    edit.addFigure(mesh.release(), nullptr);

    std::vector<int> metaballFigures;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] != nullptr && isMetaballFigureType(list[i]->getType()))
            metaballFigures.push_back(static_cast<int>(i));
    edit.removeSources(metaballFigures);
    edit.commit(metaSurfaceMeshUndoName);
}

bool onUpdateMakeMeshFromMetaballs(const CMy3DViewDoc& document) {
    // The accessor is not const, hence the cast; the field is only read.
    const QxMetaSurface* field = const_cast<CMy3DViewDoc&>(document).metaballs().getMetaSurface();
    return field != nullptr && field->getPolygonTotal() != 0;
}

void onMetaApproximation(CMy3DViewDoc& document) {
    resetInteractionForCommand(document);
    QxMetaApproximationForm form;
    // The dialog starts from the size in force, so confirming it unchanged sets the same value
    // again.
    form.value = document.getMetaballVoxelSize();
    if (!runCommandForm(form))
        return;
    {
        // The same size polygonizes the whole field again too.
        QxDrawingLock lock(document.getViewManager());
        // Declared after the lock, so it is destroyed first: the cursor returns, then drawing is
        // unlocked, and the redraw below comes after both.
        QxWaitCursorScope wait(document.prompts());
        document.metaballs().setMetaSurfaceVoxelSize(form.value);
        document.setModified();
    }
    redrawAllViews(document);
}

void onToggleMetaSmoothDisplay(CMy3DViewDoc& document) {
    // The settings' "PhongShading" and the metaball half's copy move together.
    const bool on = !document.metaSurfacePhongShading;
    document.metaSurfacePhongShading = on;
    document.metaballs().setSmoothShading(on);
    redrawAllViews(document);
}

bool isMetaSmoothDisplayOn(const CMy3DViewDoc& document) {
    return document.metaSurfacePhongShading;
}

void onMetaCurveFromCurves(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(
            document,
            wholeFiguresRequest({kFigureNurbsCurve, kFigureArc}, u"円弧/曲線から曲線メタボール作成"),
            metaCurveFromCurvesCommand, targets))
        return;
    // This dialog is passed on to makeMetaCurvesFromCurves instead of being run through
    // runCommandForm, so its absence has to be tested here.
    QxMakeMetaCurveDialog* dialog = installedFormDialog<QxMakeMetaCurveForm>();
    if (dialog == nullptr)
        return;
    QxMakeMetaCurveResult result = makeMetaCurvesFromCurves(document, targets, *dialog);
    // This outcome is the one that brings a message for the user; any other outcome but Done ends
    // silently below.
    if (result.outcome == QxMakeMetaCurveResult::Outcome::OnlyPosedJoints) {
        showCommandMessage(document, result.message);
        return;
    }
    if (result.outcome != QxMakeMetaCurveResult::Outcome::Done || !result.record)
        return;
    {
        QxDrawingLock lock(document.getViewManager());
        // The removal of the sources joins the record that holds the new metaballs, so a single
        // undo step covers both.
        result.record->addRecord(document.replaceFiguresWithUndo(result.sourcesToRemove));
        document.addUndoRecord(result.record.release());
        document.setSceneChanged();
        document.setModified();
    }
    redrawAllViews(document);
}

bool onUpdateMetaCurveFromCurves(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, kFigureNurbsCurve) != 0 ||
           visibleFigureCount(document, kFigureArc) != 0;
}
