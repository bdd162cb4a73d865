#include "commands/nurbs/QxCreaseDirectionCommands.h"

#include "commands/document/QxCommandFrame.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsSurface.h"

#include <string>
#include <vector>

namespace {

constexpr int kCurveType = 12;
constexpr int kSurfaceType = 13;

// Both crease commands: each gathered figure goes to its own operation; what
// it hands back joins the entry, a refused figure adds nothing.
void runCreaseCommand(CMy3DViewDoc& document, int commandId, const std::u16string& caption,
                      const std::u16string& name, bool set) {
    std::vector<int> targets;
    if (!takeCurveSurfaceTargets(document, selectedPartsRequest({kCurveType, kSurfaceType}, caption),
                                 commandId, targets))
        return;
    QxCommandEdit edit(document);
    for (const int index : targets) {
        if (QxNurbsCurveFigure* curve = curveFigureAt(document, index))
            edit.addRecord(set ? curve->addCreases() : curve->clearCreases());
        else if (QxNurbsSurfaceFigure* surface = surfaceFigureAt(document, index))
            edit.addRecord(set ? surface->addCreases() : surface->clearCreases());
    }
    edit.commit(name);
}

// The direction commands: every gathered surface changed in place.
void runDirectionCommand(CMy3DViewDoc& document, int commandId, const std::u16string& caption,
                         const std::u16string& name, void (*change)(QxNurbsSurface&)) {
    std::vector<int> targets;
    if (!takeCurveSurfaceTargets(document, wholeFiguresRequest({kSurfaceType}, caption), commandId,
                                 targets))
        return;
    QxCommandEdit edit(document);
    for (const int index : targets)
        changeSurfaceInPlace(edit, surfaceFigureAt(document, index), change);
    edit.commit(name);
}

} // namespace

void onSetCrease(CMy3DViewDoc& document) {
    runCreaseCommand(document, 33086, u"折り目をつける", u"折り目を付ける", true);
}

void onClearCrease(CMy3DViewDoc& document) {
    runCreaseCommand(document, 33088, u"折り目解除", u"折り目解除", false);
}

void onReverseSurfaceVertically(CMy3DViewDoc& document) {
    runDirectionCommand(document, 33095, u"縦方向の反転", u"曲面縦反転",
                        [](QxNurbsSurface& surface) { surface.reverseDirection(2); });
}

void onReverseSurfaceHorizontally(CMy3DViewDoc& document) {
    runDirectionCommand(document, 33098, u"横方向の反転", u"曲面横反転",
                        [](QxNurbsSurface& surface) { surface.reverseDirection(1); });
}

void onSwapSurfaceDirections(CMy3DViewDoc& document) {
    // The part counts of u and v exchange with the directions; the frame
    // clears the part selection and re-marks the creases after the change.
    runDirectionCommand(document, 33094, u"縦/横方向の交換", u"曲面の方向交換",
                        [](QxNurbsSurface& surface) { surface.swapDirections(); });
}
