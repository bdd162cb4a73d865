#pragma once
// "注視点の設定" (dialog 198) without its controls: the gaze point X, Y, Z in
// the current user coordinate system, the keep flag and the buttons' rules.

#include "interaction/QxFormCoordinates.h"

#include <functional>

class QxGazePointForm {
public:
    static constexpr int pointIds[3] = {1020, 1022, 1024};
    static constexpr int applyId = 1078;

    explicit QxGazePointForm(QxCurrentSystem system) : system_(std::move(system)) {}

    void setPoint(const Qx3DPoint& world) { point = QxFormCoordinates::shownPoint(system_, world); }
    Qx3DPoint getPoint() const { return QxFormCoordinates::worldPoint(system_, point); }

    // "適用": the typed point becomes the gaze point.
    void pressApply() {
        if (apply)
            apply(getPoint());
    }
    void pressOk() {
        pressApply();
        keep = true;
        end();
    }
    void pressCancel() {
        keep = false;
        end();
    }

    QxFloat3 point{};
    // Cleared by Cancel: the tool's end puts the starting gaze point back.
    bool keep = true;
    QxOptionWindowPlace windowPlace;
    std::function<void(const Qx3DPoint& world)> apply;
    std::function<void()> endOperation;

private:
    void end() {
        if (endOperation)
            endOperation();
    }

    QxCurrentSystem system_;
};
