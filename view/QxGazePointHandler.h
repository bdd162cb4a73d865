#pragma once
// Mode 27, "注視点の設定": the point the views look at, picked with a click
// (shown as a red temporary point) or typed into "注視点の設定"; "適用" and
// OK make it the gaze point. Cancel puts the starting gaze point back; being
// ended by another command keeps what was applied.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "view/QxGazePointForm.h"

#include <memory>

class QxViewManagerServices;

class QxGazePointHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 27;

    explicit QxGazePointHandler(QxViewManagerServices& viewManager);
    ~QxGazePointHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return placementCursorId; }

    QxGazePointForm& form() { return form_; }
    const Qx3DPoint& startingGazePoint() const { return restore_; }

private:
    void showMarker(const Qx3DPoint& world);

    QxViewManagerServices& viewManager_;
    QxGazePointForm form_;
    Qx3DPoint restore_{0, 0, 0};
    std::unique_ptr<QxOptionWindow> window_;
};
