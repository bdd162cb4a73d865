#pragma once
// The mouse operation of the editing views while no other runs: a left drag
// in the main view turns it, a left click selects or deselects the nearest
// figure with its group, and the right button opens the views' context menu.

#include "interfaces/QxInteractionHandler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Qx3DView;
class Qx3DViewManager;

// It only ever runs in the real editing views, so its slots treat the view
// they are given as a Qx3DView.
class QxDefaultInteractionHandler : public QxInteractionHandler {
public:
    explicit QxDefaultInteractionHandler(Qx3DViewManager& manager);

    bool isAutoSaveAllowed() override { return true; }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return arrowCursorId; }
    bool isUndoAllowed() override { return true; }
    bool isUndoAllowedAfterRecord() override { return false; }

    // Tests answer the click's pick without drawing (null: the view's own
    // selection pass). Same contract as Qx3DView::pickFigures over 5 x 5 pixels.
    using PickFunction =
        std::function<bool(Qx3DView& view, int x, int y, std::vector<std::int32_t>& names)>;
    static void setPickFunctionForTests(PickFunction pick);

    // The status-bar text of this operation.
    static const char16_t* const helpText;

    // A release this close to the press (in both directions) is a click.
    static constexpr int clickTolerance = 2;

    Qx3DViewManager& viewManager;
    bool buttonDown = false;
    QxMousePoint pressPoint{-1, -1};
    // The pressed view's angles at the press: first, second, third (degrees).
    double savedAngles[3] = {0, 0, 0};
    // Previous position of the current drag, for the free rotation.
    QxMousePoint previousPoint{-1, -1};

private:
    void rotateTwoAxes(const QxMousePoint& point, Qx3DView& view);
    void rotateFreely(const QxMousePoint& point, Qx3DView& view);
    void clickSelect(const QxMousePoint& point, Qx3DView& view);
    void endDrag(Qx3DView& view);
};
