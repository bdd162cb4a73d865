/*
 * Collects the selected vertices of all figures outside bones, asks for a distance, and moves
 * vertices onto nearby earlier ones. Positions are read once before anything moves, so the offsets
 * do not depend on the order of the moves. The moves are applied figure by figure and gathered in
 * one record, which becomes an undo entry if at least one vertex moved. The drawing stays locked
 * from the search to the last move.
 */
#include "commands/document/QxAlignVertexPositionsCommand.h"

#include "commands/document/QxAlignVerticesForm.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "commands/document/QxVertexSnapping.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"

#include <memory>
#include <string>

namespace {

// Redone as done: the moves only, without the handles a curve or surface
// could carry along.
class QxAlignVerticesMoveRecord : public QxMoveControlPointsUndoRecord {
protected:
    // Entry k of figures, offsets and indices belongs together; the false matches the call that
    // made the move the first time.
    bool doRedo() override {
        for (std::size_t k = 0; k < figures.size(); ++k)
            figures[k]->offsetControlPoints(offsets[k], indices[k], false);
        return true;
    }
};

std::u16string alignVerticesCountText(int count) {
    std::u16string digits;
    for (char c : std::to_string(count))
        digits.push_back(static_cast<char16_t>(c));
    return u"動いた頂点の数：" + digits;
}

} // namespace

void onAlignVertexPositions(CMy3DViewDoc& document) {
    QxCommandSelectionRequest request;
    request.anyType = true;
    request.figures = true;
    request.parts = true;
    request.caption = u"頂点の位置を合わせる";
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 33221, targets))
        return;

    // The selected vertices of every figure outside bones, in document order.
    std::vector<std::unique_ptr<QxControlPoint>> collected;
    // Runs parallel to collected: index i means the same vertex in both, and in targetOf below.
    std::vector<Qx3DPoint> positions;
    std::vector<QxControlPoint*> fromFigure;
    for (QxModelFigure* figure : document.getFigureList()) {
        if (figure == nullptr || isBoneGroup(figure->getGroup()))
            continue;
        fromFigure.clear();
        figure->getSelectedControlPoints(fromFigure, false);
        for (QxControlPoint* point : fromFigure) {
            collected.emplace_back(point);
            Qx3DPoint p;
            positions.push_back(point->getPosition(p));
        }
    }
    if (collected.empty()) {
        showCommandMessage(document, u"ボーンに属している図形の頂点は編集できません。");
        return;
    }

    QxAlignVerticesForm form;
    if (!runCommandForm(form))
        return;

    QxViewManagerServices* views = document.viewManager();
    // Locked after the last early return, so the one unlock at the end always has its partner.
    if (views != nullptr)
        views->lockDrawing();
    const std::vector<int> targetOf = snapNearbyPoints(positions, form.distance);
    auto move = std::make_unique<QxAlignVerticesMoveRecord>();
    int moved = 0;
    QxModelFigure* gathering = nullptr;
    std::vector<Qx3DPoint> offsets;
    std::vector<int> indices;
    // Applies and records the offsets gathered for one figure. The move and the count come first,
    // because the vectors are given away to the record; clearing them afterwards makes them usable
    // again for the next figure.
    const auto close = [&] {
        if (gathering != nullptr && !offsets.empty()) {
            gathering->offsetControlPoints(offsets, indices, false);
            moved += static_cast<int>(offsets.size());
            move->addFigure(gathering, std::move(offsets), std::move(indices));
        }
        offsets.clear();
        indices.clear();
    };
    for (std::size_t i = 0; i < collected.size(); ++i) {
        const int target = targetOf[i];
        // A negative target marks a vertex that stays where it is.
        if (target < 0)
            continue;
        QxModelFigure* owner = collected[i]->getOwner();
        if (owner != gathering) {
            close();
            gathering = owner;
        }
        const Qx3DPoint offset = positions[static_cast<std::size_t>(target)] - positions[i];
        // A vertex already lying on its target is neither moved nor counted. With vertices at x =
        // 0, 0 and 0.005 and a distance of 0.01, the third alone moves, by −0.005.
        if (offset.x == 0.0 && offset.y == 0.0 && offset.z == 0.0)
            continue;
        offsets.push_back(offset);
        indices.push_back(collected[i]->getIndex());
    }
    // No change of owner follows the last figure, so its offsets are applied here.
    close();
    collected.clear();

    if (moved > 0) {
        auto entry = std::make_unique<QxCompoundUndoRecord>();
        entry->name = u"頂点の位置を合わせる";
        entry->addRecord(move.release());
        document.addUndoRecord(entry.release());
    }
    document.setModified();
    if (views != nullptr) {
        views->unlockDrawing();
        views->redraw(false);
    }
    showCommandMessage(document, moved > 0 ? alignVerticesCountText(moved)
                                           : std::u16string(u"動いた頂点はありません。"));
}
