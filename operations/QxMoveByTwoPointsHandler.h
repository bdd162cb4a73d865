#pragma once
// Move by two points (mode 14): clicks pick the reference point and then
// its destination (a rubber band follows the mouse from the reference
// point, an arrow shows the chosen pair); the right button lets the
// reference point go again; a double click is the window's OK. The figures
// move once, when the operation ends (see QxMoveByTwoPointsForm).

#include "interaction/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"
#include "operations/QxMoveByTwoPointsForm.h"

#include <memory>
#include <vector>

class QxMaterial;
class QxPointMarkerDrawer;
class QxViewManagerServices;

class QxMoveByTwoPointsHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 14;
    static constexpr int commandId = 32964;

    explicit QxMoveByTwoPointsHandler(QxViewManagerServices& views);
    ~QxMoveByTwoPointsHandler() override;

    void setFigures(const std::vector<int>& indices) { figureIndices_ = indices; }

    void onViewRepainted(QxInteractionView& view) override;
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return placementCursorId; }

    QxMoveByTwoPointsForm& form() { return form_; }
    const QxPointMarkerDrawer& marker() const { return *marker_; }
    const QxRubberBandHolder& rubberBand() const { return rubberBand_; }

private:
    void pressOk();

    QxViewManagerServices& views_;
    QxMoveByTwoPointsForm form_;
    std::unique_ptr<QxMaterial> material_;
    std::unique_ptr<QxPointMarkerDrawer> marker_;
    std::vector<int> figureIndices_;
    QxRubberBandHolder rubberBand_;
    std::unique_ptr<QxOptionWindow> window_;
};
