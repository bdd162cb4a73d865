#pragma once
// Gives a new move-path joint its path (mode 71): a click or a rectangle
// picks a curve figure, which is selected while it is the choice; OK of
// "曲線の選択" (473) makes it the joint's path and takes the figure out of the
// document in the same history entry. The selection from before the
// operation comes back when it ends.

#include "interaction/QxRubberBandHolder.h"
#include "operations/QxJointPlacementForms.h"
#include "operations/QxJointPlacementHandler.h"

#include <vector>

class QxPickMovePathCurveHandler : public QxJointPlacementHandler {
public:
    static constexpr int mode = 71;
    static constexpr int pickCursorId = 149;

    QxPickMovePathCurveHandler(QxViewManagerServices& views, QxGroupNode* node,
                               std::unique_ptr<QxGroupListUndoRecord> record,
                               std::u16string undoName);
    ~QxPickMovePathCurveHandler() override;

    void onViewRepainted(QxInteractionView& view) override;
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return pickCursorId; }

    QxSetMovePathJointParamForm& form() { return form_; }
    int chosenFigure() const { return chosen_; }
    const QxRubberBandHolder& rubberBand() const { return rubberBand_; }

private:
    void pressOk() override;
    // The first curve among the picked figure indices; -1 when none.
    int firstCurve(const std::vector<int>& names, bool nearestOnly) const;

    QxSetMovePathJointParamForm form_;
    QxRubberBandHolder rubberBand_;
    QxMousePoint press_;
    bool pressed_ = false;
    std::vector<int> keptSelection_;
    int chosen_ = -1;
};
