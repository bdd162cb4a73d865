#pragma once
// The form of "中心点の指定" (217): the point that mouse moves turn about.
// Its Cancel ends the operation like OK, so the shown point is applied.

#include "interaction/QxFormCoordinates.h"

#include <functional>

class QxMoveCentreForm {
public:
    static constexpr int pointIds[3] = {1020, 1022, 1024};

    explicit QxMoveCentreForm(QxCurrentSystem system) : system_(std::move(system)) {}

    void setPoint(const Qx3DPoint& world) { point = QxFormCoordinates::shownPoint(system_, world); }
    Qx3DPoint getPoint() const { return QxFormCoordinates::worldPoint(system_, point); }

    void pressOk() {
        accepted = true;
        end();
    }
    void pressCancel() { end(); }

    QxFloat3 point{};
    bool accepted = true;
    QxOptionWindowPlace windowPlace;
    std::function<void()> endOperation;

private:
    void end() {
        if (endOperation)
            endOperation();
    }

    QxCurrentSystem system_;
};
