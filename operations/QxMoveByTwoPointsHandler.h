#pragma once
// Move by two points (mode 14): clicks pick the reference point and then
// its destination (a rubber band follows the mouse from the reference
// point, an arrow shows the chosen pair); the right button lets the
// reference point go again; a double click is the window's OK. The figures
// move once, when the operation ends (see QxMoveByTwoPointsForm).

#include "operations/QxMoveByTwoPointsForm.h"
#include "operations/QxPickedMotionHandler.h"

#include <memory>

class QxMoveByTwoPointsHandler : public QxPickedMotionHandler {
public:
    static constexpr int mode = 14;
    static constexpr int commandId = 32964;

    explicit QxMoveByTwoPointsHandler(QxViewManagerServices& views);
    ~QxMoveByTwoPointsHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;

    QxMoveByTwoPointsForm& form() { return form_; }
    const QxPointMarkerDrawer& marker() const { return *marker_; }

private:
    void pressFormOk() override { form_.pressOk(); }

    QxMoveByTwoPointsForm form_;
    std::unique_ptr<QxPointMarkerDrawer> marker_;
};
