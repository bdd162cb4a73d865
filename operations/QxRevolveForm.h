#pragma once
// The window "回転押し出し" (310) of the revolve, without its controls: the
// angle (1175, degrees), the divisions (1177, 1 … 10000), "端の面" (1179), the
// axis point (1020, 1022, 1024) and direction (1275-1277) in the current user
// coordinate system, the moves along (1478) and away from (1479) the axis,
// the twist (1480, degrees) and the end scale (1251). All values but the
// collapse are kept for the run at OK; a zero axis is refused.

#include "figures/core/QxFormRows.h"
#include "interaction/QxFormCoordinates.h"
#include "operations/QxRevolve.h"

#include <functional>
#include <string>

class QxRevolveForm {
public:
    static constexpr int dialogId = 310;
    static constexpr int angleId = 1175;
    static constexpr int divisionsId = 1177;
    static constexpr int endFacesId = 1179;
    static constexpr int expandId = 1061;
    static constexpr int fromCursorId = 1380;
    static constexpr int axisPointIds[3] = {1020, 1022, 1024};
    static constexpr int axisPointLabelId = 1670;
    static constexpr int axisDirectionIds[3] = {1275, 1276, 1277};
    static constexpr int axisDirectionLabelId = 1673;
    static constexpr int axialMoveId = 1478;
    static constexpr int radialMoveId = 1479;
    static constexpr int twistId = 1480;
    static constexpr int scaleId = 1251;
    static constexpr int minimumDivisions = 1;
    static constexpr int maximumDivisions = 10000;

    struct Kept {
        float angle = 360.0f;
        int divisions = 12;
        float scale = 1.0f;
        bool endFaces = false;
        float radialMove = 0.0f;
        float axialMove = 0.0f;
        float twist = 0.0f;
        QxFloat3 axisDirection{0.0f, 0.0f, 0.0f};
        QxFloat3 axisPoint{0.0f, 0.0f, 0.0f};
        bool collapsed = true;
    };
    static Kept& kept();
    // The top strip's fields, beside OK and "ｷｬﾝｾﾙ"; the group "移動量"; the
    // twist and scale at the bottom.
    static QxFormRows topRows();
    static QxFormRows moveRows();
    static QxFormRows lowerRows();

    explicit QxRevolveForm(QxCurrentSystem system = {});

    static int clampedDivisions(long long typed);

    // OK: false, with `message` set, for a zero axis direction; otherwise the
    // values are kept and the revolve runs (which ends the operation). A
    // count below 1 becomes 1.
    bool pressOk(std::u16string& message);
    void pressCancel();
    // The window closes: the collapse state is kept.
    void windowClosed();

    // A clicked point: the axis point, or the axis end, which sets the
    // direction only.
    void pickAxisPoint(const Qx3DPoint& world);
    // "三次元カーソル": the axis runs along the cursor's Z axis through its
    // centre, from face to face.
    void pressFromCursor();

    Qx3DPoint axisPointWorld() const;
    Qx3DPoint axisEndWorld() const;
    Qx3DPoint axisDirectionWorld() const;
    // The sweep the values describe, world coordinates.
    QxRevolveSweep sweep() const;

    float angle = 360.0f;
    int divisions = 12;
    bool endFaces = false;
    float scale = 1.0f;
    float radialMove = 0.0f;
    float axialMove = 0.0f;
    float twist = 0.0f;
    QxFloat3 axisDirection{0.0f, 0.0f, 0.0f};
    QxFloat3 axisPoint{0.0f, 0.0f, 0.0f};
    bool collapsed = true;
    bool startPicked = false;
    // No selected polyline is closed: "端の面" is disabled.
    bool endFacesDisabled = true;
    QxOptionWindowPlace windowPlace;

    std::function<void()> revolve;
    std::function<void()> endOperation;
    // After "三次元カーソル": the arrow shows the new axis.
    std::function<void()> axisChanged;
    // The 3D cursor's centre and half its Z axis (as long as half its
    // height), world.
    std::function<void(Qx3DPoint& centre, Qx3DPoint& halfAxis)> cursorAxis;

private:
    QxCurrentSystem system_;
};
