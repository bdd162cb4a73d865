#pragma once
// Places a new move, rotate, scale or free-rotation joint (mode 70): two
// clicks give its position and direction (a line follows the mouse from the
// first point; the right button lets the first point go), or the values are
// typed into "関節の位置" (441). A double click is the window's OK.

#include "interaction/QxRubberBandHolder.h"
#include "operations/QxJointPlacementForms.h"
#include "operations/QxJointPlacementHandler.h"

class QxSetJointAxisHandler : public QxJointPlacementHandler {
public:
    static constexpr int mode = 70;

    QxSetJointAxisHandler(std::unique_ptr<QxGroupListUndoRecord> record, std::u16string undoName,
                          QxViewManagerServices& views, QxGroupNode* node);
    // Commits the joint when a pair was placed or OK pressed, else takes it
    // back out.
    ~QxSetJointAxisHandler() override;

    void onViewRepainted(QxInteractionView& view) override;
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return placementCursorId; }

    QxSetJointAxisForm& form() { return form_; }
    const QxRubberBandHolder& rubberBand() const { return rubberBand_; }

private:
    void pressOk() override;

    QxSetJointAxisForm form_;
    QxRubberBandHolder rubberBand_;
};
