#pragma once
// A mouse message as the camera view's modes see it.

class QxCameraViewMouseEvent {
public:
    // kind: 1 the left button, 2 the other button, 0 a plain move. left and
    // other are set for presses and releases of that button (not for double
    // clicks).
    QxCameraViewMouseEvent(int x, int y, int kind, bool left, bool other)
        : posX(x), posY(y), buttonKind(kind), leftFlag(left), otherFlag(other) {}
    virtual ~QxCameraViewMouseEvent() = default;

    int x() const { return posX; }
    int y() const { return posY; }
    int button() const { return buttonKind; }
    bool leftFlagSet() const { return leftFlag; }
    bool otherFlagSet() const { return otherFlag; }
    bool isLeft() const { return buttonKind == 1; }
    bool isOther() const { return buttonKind == 2; }

private:
    int posX;
    int posY;
    int buttonKind;
    bool leftFlag;
    bool otherFlag;
};
