#pragma once
// The form of "マウスによる移動方向の指定" (189): the direction mouse moves
// follow, typed, given by two clicks or taken from the 3D cursor's Z axis
// (button 1380).

#include "interaction/QxFormCoordinates.h"

#include <functional>

class QxMoveDirectionForm {
public:
    static constexpr int vectorIds[3] = {1020, 1022, 1024};
    static constexpr int cursorAxisButtonId = 1380;

    explicit QxMoveDirectionForm(QxCurrentSystem system) : system_(std::move(system)) {}

    void setVector(const Qx3DPoint& world) {
        vector = QxFormCoordinates::shownVector(system_, world);
    }
    Qx3DPoint getVector() const { return QxFormCoordinates::worldVector(system_, vector); }

    // Button 1380 (the fields read before, shown after).
    void useCursorZAxis() {
        if (cursorZAxis)
            setVector(cursorZAxis());
    }
    void pressOk() {
        accepted = true;
        end();
    }
    void pressCancel() {
        accepted = false;
        end();
    }

    QxFloat3 vector{};
    bool accepted = true;
    QxOptionWindowPlace windowPlace;
    std::function<void()> endOperation;
    // The 3D cursor's Z axis (a world unit vector).
    std::function<Qx3DPoint()> cursorZAxis;

private:
    void end() {
        if (endOperation)
            endOperation();
    }

    QxCurrentSystem system_;
};
