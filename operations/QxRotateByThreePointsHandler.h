#pragma once
// Rotate by three points (mode 15): three clicks give the centre, a point
// of the start direction and a point of the end direction, which fill the
// option window (406) with the centre, the axis (start × end) and the
// angle; rubber bands follow the mouse and two arrows show the last triple.
// The right button steps back one point; a double click is the window's
// OK. The figures turn once, when the operation ends.

#include "operations/QxPickedMotionHandler.h"
#include "operations/QxRotateByThreePointsForm.h"

#include <memory>

class QxRotateByThreePointsHandler : public QxPickedMotionHandler {
public:
    static constexpr int mode = 15;
    static constexpr int commandId = 33186;

    explicit QxRotateByThreePointsHandler(QxViewManagerServices& views);
    ~QxRotateByThreePointsHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;

    QxRotateByThreePointsForm& form() { return form_; }
    // 0 waiting for the centre, 1 for the first point, 2 for the second.
    int pickState() const { return pickState_; }
    const QxPointMarkerDrawer& startMarker() const { return *startMarker_; }
    const QxPointMarkerDrawer& endMarker() const { return *endMarker_; }

private:
    void pressFormOk() override { form_.pressOk(); }

    QxRotateByThreePointsForm form_;
    std::unique_ptr<QxPointMarkerDrawer> startMarker_;
    std::unique_ptr<QxPointMarkerDrawer> endMarker_;
    int pickState_ = 0;
    Qx3DPoint points_[3];
};
