/*
 * Walks the figure list for two selected curve ends, joins those curves into a new figure and
 * swaps it for the two sources within one QxCommandEdit. takeCommandTargets serves only as the
 * gate: its index list is not used afterwards, since the walk builds its own list of ends.
 * Everything taken over from the sources, from shape to group, is read before removeSources is
 * called.
 */
#include "commands/nurbs/QxJoinCurvesCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "nurbs/QxCurveJoin.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A chosen end: the figure's index and whether it is the curve's end.
struct JoinEnd {
    // Position in the document's figure list; it holds only as long as no figure before it is
    // removed.
    int index;
    bool atEnd;
};

} // namespace

void onJoinCurves(CMy3DViewDoc& document) {
    std::vector<int> gathered;
    if (!takeCommandTargets(document, selectedPartsRequest({kFigureNurbsCurve}, u"連結"), 33093,
                            gathered))
        return;

    std::vector<JoinEnd> ends;
    bool boneMet = false;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* figure = dynamic_cast<const QxNurbsCurveFigure*>(list[i]);
        if (figure == nullptr || figure->getCurve() == nullptr || figure->getCurve()->isClosed())
            continue;
        if (isBoneGroup(figure->getGroup())) {
            boneMet = true;
            continue;
        }
        if (!figure->arePartsSelected())
            continue;
        const int parts = figure->getPartCount();
        // With 5 parts, part 0 is the start and part 4 the end. The else keeps a curve to one
        // entry, so a curve with both ends selected is never paired with itself.
        if (parts != 0 && figure->isPartSelected(0))
            ends.push_back({static_cast<int>(i), false});
        else if (figure->isPartSelected(parts - 1))
            ends.push_back({static_cast<int>(i), true});
    }
    if (ends.size() < 2) {
        showCommandMessage(document, boneMet
                                         ? u"ボーンに属している図形の頂点は編集できません。"
                                         : u"この操作は、開いた2つの曲線の端点を部分選択してから行ってください。");
        return;
    }

    const auto* f1 = static_cast<const QxNurbsCurveFigure*>(list[std::size_t(ends[0].index)]);
    const auto* f2 = static_cast<const QxNurbsCurveFigure*>(list[std::size_t(ends[1].index)]);
    QxCommandEdit edit(document);
    std::unique_ptr<QxNurbsCurve> joined =
        joinCurveEnds(*f1->getCurve(), ends[0].atEnd, *f2->getCurve(), ends[1].atEnd);
    // A null result means the two ends gave no curve; the edit is dropped before any figure was
    // added or removed.
    if (!joined) {
        edit.abandon();
        return;
    }
    QxMaterial* material = f1->getMaterial();
    // Materials are compared by pointer, so two separate materials with equal settings count as
    // different. The fallback is the first of the document's list, or null when that list is
    // empty.
    if (material != f2->getMaterial()) {
        const std::vector<QxMaterial*>& materials = document.getMaterialList();
        material = materials.empty() ? nullptr : materials.front();
    }
    QxGroupNode* group = f1->getGroup() == f2->getGroup() ? f1->getGroup() : nullptr;

    auto figure = std::make_unique<QxNurbsCurveFigure>();
    figure->copyAttributes(*f1);
    figure->drawPrecision = std::max(f1->drawPrecision, f2->drawPrecision);
    figure->setMaterial(material);
    figure->setShape(joined.release());
    // The plain pointer is kept because addMember still needs the figure after the unique_ptr has
    // given it up.
    QxNurbsCurveFigure* added = figure.release();
    edit.addFigure(added, nullptr);
    if (group != nullptr)
        group->addMember(added, true);
    // Both sources go in one call, so the second index is not shifted by the removal of the first.
    edit.removeSources({ends[0].index, ends[1].index});
    edit.commit(u"曲線の連結");
}
