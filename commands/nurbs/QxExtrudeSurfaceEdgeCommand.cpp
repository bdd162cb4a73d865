/*
 * Extends surfaces beyond their selected open edges by two amounts typed once for all of them.
 * Qualifying surfaces are first collected together with their edge flags, and the dialog appears
 * only if there is at least one. Each surface is then computed as a new shape, its undo records
 * are added, and the new shape replaces the old one in the same figure.
 */
#include "commands/nurbs/QxExtrudeSurfaceEdgeCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "commands/nurbs/QxSurfaceEdgeExtrudeHook.h"
#include "nurbs/QxSurfaceEdgeExtrusion.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxNurbsSurfaceUndoRecord.h"
#include "figures/groups/QxGroupNode.h"

#include <vector>

namespace {

// The selected edges lying across open directions.
int extrusionEdgeFlags(const QxNurbsSurfaceFigure& figure, const QxNurbsSurface& surface) {
    // Part indices run through both directions in one sequence, U lines first. With d = 4 and e =
    // 3 the U edges are parts 0 and 3, and the V edges are parts 4 and 6.
    const int d = figure.getPartCountU();
    const int e = figure.getPartCountV();
    int flags = 0;
    // A closed direction has no start or end edge, so selected lines there count for nothing.
    // Inner lines are not looked at either, and a surface with only those selected gets 0.
    if (!surface.isClosed(1)) {
        if (figure.isPartSelectedAt(0))
            flags |= extrudeUStart;
        if (figure.isPartSelectedAt(d - 1))
            flags |= extrudeUEnd;
    }
    if (!surface.isClosed(2)) {
        if (figure.isPartSelectedAt(d))
            flags |= extrudeVStart;
        if (figure.isPartSelectedAt(d + e - 1))
            flags |= extrudeVEnd;
    }
    return flags;
}

} // namespace

void onExtrudeSurfaceEdge(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, selectedPartsRequest({13}, u"縁の押し出し"),
                            extrudeSurfaceEdgeCommandId, targets))
        return;
    // The flags are kept with the figure so that the selection is read once, before the dialog.
    struct Extruded {
        QxNurbsSurfaceFigure* figure;
        int flags;
    };
    std::vector<Extruded> work;
    bool boneSkipped = false;
    for (const int index : targets) {
        QxNurbsSurfaceFigure* figure = surfaceWithSelectedEdgesAt(document, index, boneSkipped);
        if (figure == nullptr)
            continue;
        const QxNurbsSurface& surface = *figure->getSurface();
        const int flags = extrusionEdgeFlags(*figure, surface);
        if (flags != 0)
            work.push_back({figure, flags});
    }
    // Bone surfaces are passed over silently as long as another surface qualifies; the flag only
    // decides which message explains an empty result.
    if (work.empty()) {
        showCommandMessage(document,
                           boneSkipped ? u"ボーンに属している図形の頂点は編集できません。"
                                       : u"この操作は、閉じていない曲面の端を部分選択してから行ってください。");
        return;
    }
    float inward = 0.0f;
    float upward = 0.0f;
    // Declining the dialog ends the command before the edit exists, so nothing is recorded.
    if (!askSurfaceEdgeExtrudeAmounts(inward, upward))
        return;

    QxCommandEdit edit(document);
    for (const Extruded& item : work) {
        QxNurbsSurface grown =
            extrudeSurfaceEdges(*item.figure->getSurface(), item.flags, inward, upward);
        // Both records must be made before setShape, while the figure still holds its old surface.
        edit.addRecord(new QxNurbsSurfaceUndoRecord(item.figure));
        edit.addRecord(new QxShapeBackupRecord(item.figure));
        item.figure->setShape(new QxNurbsSurface(std::move(grown)));
        if (QxGroupNode* group = item.figure->getGroup(); isBoneGroup(group))
            group->updateMemberEntry(item.figure);
    }
    edit.commit(u"曲面の縁の押し出し");
}
