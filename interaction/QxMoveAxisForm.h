#pragma once
// The form of "中心軸の指定" (218): the two points of the axis that mouse
// moves turn about. The next click sets the first point or the second one;
// focusing a field of a point's group chooses that point.

#include "interaction/QxFormCoordinates.h"

#include <functional>
#include <string>

class QxMoveAxisForm {
public:
    static constexpr int firstPointIds[3] = {1035, 1038, 1039};
    static constexpr int secondPointIds[3] = {1025, 1026, 1027};

    explicit QxMoveAxisForm(QxCurrentSystem system);
    virtual ~QxMoveAxisForm() = default;

    // World points in and out; the form keeps them in shown coordinates.
    void setFirstPoint(const Qx3DPoint& world);
    void setSecondPoint(const Qx3DPoint& world);
    Qx3DPoint getFirstPoint() const;
    Qx3DPoint getSecondPoint() const;

    // OK with the fields read: the refusal message, or empty when the
    // operation ends (through endOperation) with the values accepted.
    virtual std::u16string pressOk();
    // Cancel and the close box: the values are dropped and the operation ends.
    void pressCancel();
    // A field got the keyboard focus.
    void fieldFocused(int controlId);

    QxFloat3 first{};
    QxFloat3 second{};
    bool nextIsFirst = true;
    bool accepted = true;
    QxOptionWindowPlace windowPlace;
    // Ends the operation (the view manager's reset); the form is not touched
    // after it returns.
    std::function<void()> endOperation;

protected:
    bool pointsDiffer() const;
    void end();

    QxCurrentSystem system_;
};
