/*
 * Rounds or chamfers polyline corners in place. Both commands go through changePolylineCorners,
 * which takes the dialog step and the change itself as callbacks. The dialog callback writes the
 * values into locals of the command, and the change callback reads them for each polyline;
 * capturing by reference works because both run before changePolylineCorners returns.
 */
#include "commands/document/QxPolylineCornerCommands.h"

#include "commands/document/QxChamferForm.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "commands/document/QxDivideLinesForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineAttributeUndoRecord.h"
#include "figures/basic/QxPolylineCorners.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxRoundCornersForm.h"
#include "figures/core/QxShapeBackupRecord.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The selection step, bone filter and the in-place change of every kept
// polyline, recorded as its selection state and a backup of the figure.
void changePolylineCorners(CMy3DViewDoc& document, int commandId, const std::u16string& caption,
                           const std::function<bool()>& askValues,
                           const std::function<void(QxPolylineFigure&)>& change,
                           const std::u16string& undoName) {
    const QxCommandSelectionRequest request = figuresOrPartsRequest({kFigurePolyline}, caption);
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, commandId, targets))
        return;
    if (!dropBoneFigures(document, targets))
        return;
    // Asked last, so no dialog opens when the selection or the bone filter has already ended the
    // command. A cancelled dialog returns before the edit exists.
    if (!askValues())
        return;

    QxCommandEdit edit(document);
    const std::vector<QxModelFigure*> figures = document.getFigureList();
    for (const int index : targets) {
        auto& polyline = static_cast<QxPolylineFigure&>(*figures[static_cast<std::size_t>(index)]);
        edit.addRecord(new QxPolylineAttributeUndoRecord(&polyline));
        // Created before the change so that it is taken from the unchanged figure, and handed to
        // the edit afterwards, behind the selection state record.
        auto* backup = new QxFigureBackupRecord(&polyline);
        change(polyline);
        edit.addRecord(backup);
    }
    edit.commit(undoName);
}

} // namespace

void onRoundPolylineCorners(CMy3DViewDoc& document) {
    double radius = 0.0;
    int divisions = 0;
    changePolylineCorners(
        document, QxPolylineCornerCommandId::round, u"丸み付け",
        [&] {
            QxRoundCornersForm form;
            if (!runCommandForm(form))
                return false;
            radius = form.radius;
            // Capped while still unsigned, so a huge entry such as 4000000000 is cut to
            // maximumCount before the conversion to int.
            divisions = static_cast<int>(std::min<unsigned>(form.divisions, QxDivideLinesForm::maximumCount));
            return true;
        },
        [&](QxPolylineFigure& polyline) { roundPolylineCorners(polyline, radius, divisions); },
        u"丸み付け");
}

void onChamferPolylineCorners(CMy3DViewDoc& document) {
    double length = 0.0;
    changePolylineCorners(
        document, QxPolylineCornerCommandId::chamfer, u"面取り",
        [&] {
            QxChamferForm form;
            if (!runCommandForm(form))
                return false;
            // Set only once the form is accepted; on cancel the change callback never runs, so the
            // initial 0 is not used.
            length = form.length;
            return true;
        },
        [&](QxPolylineFigure& polyline) { chamferPolylineCorners(polyline, length); },
        u"面取り");
}
