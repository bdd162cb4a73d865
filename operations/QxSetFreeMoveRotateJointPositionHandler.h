#pragma once
// Places a new free move/rotate joint (mode 72): a click of either button
// puts it at the point under the mouse, or the position is typed into
// "自由移動回転関節の位置" (703) and applied. A double click is the window's OK.

#include "operations/QxJointPlacementForms.h"
#include "operations/QxJointPlacementHandler.h"

class QxSetFreeMoveRotateJointPositionHandler : public QxJointPlacementHandler {
public:
    static constexpr int mode = 72;

    QxSetFreeMoveRotateJointPositionHandler(std::unique_ptr<QxGroupListUndoRecord> record,
                                            std::u16string undoName,
                                            QxViewManagerServices& views, QxGroupNode* node);
    // Commits the joint once a position was applied or OK pressed, else
    // takes it back out.
    ~QxSetFreeMoveRotateJointPositionHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return placementCursorId; }

    QxSetFreeMoveRotateJointParamForm& form() { return form_; }

private:
    void placeAtPoint(const QxMousePoint& point, QxInteractionView& view);
    void pressOk() override;

    QxSetFreeMoveRotateJointParamForm form_;
};
