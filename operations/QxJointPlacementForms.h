#pragma once
// The forms of the windows through which a new joint is placed: "関節の位置"
// (441: position and direction by two clicks or typed values), "曲線の選択"
// (473: a curve figure becomes the move path) and "自由移動回転関節の位置"
// (703: a position by a click or typed values). Positions and directions are
// world coordinates, held as floats as the windows show them. OK and Cancel
// end the operation; whether it then commits the joint is the accepted flag
// (the curve-chosen flag for the path).

#include "geometry/Qx3DPoint.h"
#include "interaction/QxFormCoordinates.h"

#include <array>
#include <functional>

class QxGroupNode;
class QxViewManagerServices;

using QxPlacementFloats = std::array<float, 3>;

// The directions a placed joint takes from the direction d the user gave.
// While placing they are worked out from the directions the joint had when
// the window opened, so repeated placements do not build on each other; at
// the end from its current ones, and the reference vector of kinds 1, 3 and
// 4 is then halved.
void aimPlacedJoint(QxGroupNode& node, const Qx3DPoint& d, const Qx3DPoint& keptAxis,
                    const Qx3DPoint& keptReference);
void aimCommittedJoint(QxGroupNode& node, const Qx3DPoint& d);

// What the position windows 441 and 703 share: the joint they place, and
// OK and Cancel that end the operation with or without the placement.
class QxJointPositionForm {
public:
    void pressOk();
    void pressCancel();

    QxGroupNode& node() const { return node_; }

    bool accepted = false;
    QxOptionWindowPlace windowPlace;

    std::function<void()> endOperation;
    std::function<void()> valuesChanged;

protected:
    QxJointPositionForm(QxViewManagerServices& views, QxGroupNode& node)
        : views_(views), node_(node) {}

    QxViewManagerServices& views_;
    QxGroupNode& node_;

private:
    // The operation ends; `accept` says whether with the placement.
    void end(bool accept);
};

class QxSetJointAxisForm : public QxJointPositionForm {
public:
    static constexpr int positionIds[3] = {1045, 1048, 1051};
    static constexpr int directionIds[3] = {1052, 1054, 1055};

    QxSetJointAxisForm(QxViewManagerServices& views, QxGroupNode& node);

    // A clicked point: the first of a pair waits; the second places the joint.
    void addPoint(const Qx3DPoint& q);
    // The right button lets a waiting first point go.
    void dropFirstPoint() { firstPending = false; }

    Qx3DPoint firstPoint() const { return {first[0], first[1], first[2]}; }
    Qx3DPoint positionValue() const { return {position[0], position[1], position[2]}; }
    Qx3DPoint directionValue() const { return {direction[0], direction[1], direction[2]}; }

    QxPlacementFloats position{};
    QxPlacementFloats direction{};
    bool firstPending = false;
    QxPlacementFloats first{};
    Qx3DPoint keptAxis;
    Qx3DPoint keptReference;
};

class QxSetFreeMoveRotateJointParamForm : public QxJointPositionForm {
public:
    static constexpr int positionIds[3] = {2189, 2190, 2191};
    static constexpr int applyId = 1333;

    QxSetFreeMoveRotateJointParamForm(QxViewManagerServices& views, QxGroupNode& node);

    // "適用" with the values read: the joint stands at them, world X as its
    // axis and world Z as its reference direction.
    void apply();
    // A clicked point shown and applied.
    void placeAt(const Qx3DPoint& p);

    Qx3DPoint positionValue() const { return {position[0], position[1], position[2]}; }

    QxPlacementFloats position{};
};

class QxSetMovePathJointParamForm {
public:
    // OK waits for a picked curve.
    void enableOk();
    void pressOk();
    // Cancel forgets the curve; the close box only ends the operation.
    void pressCancel();
    void closeWindow();

    bool okEnabled = false;
    bool curveChosen = false;
    QxOptionWindowPlace windowPlace;

    std::function<void()> endOperation;
    std::function<void()> valuesChanged;

private:
    void end();
};
