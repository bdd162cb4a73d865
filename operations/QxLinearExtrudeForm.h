#pragma once
// The window "直線押し出し" (311) of the linear extrusion, without its
// controls: the divisions (1177, 1 … 10000, 1 every time the window opens),
// the drag mode (1723), the vector in the current user coordinate system
// (1170-1172), the caps "上面" (1166) and "下面" (1167), the turn in degrees
// (1175) and the end scale (1243). OK keeps the values for the next window
// of the run and extrudes; a zero vector is refused with a message.

#include "figures/core/QxFormRows.h"
#include "interaction/QxFormCoordinates.h"
#include "operations/QxLinearExtrude.h"

#include <functional>
#include <string>

class QxLinearExtrudeForm {
public:
    static constexpr int dialogId = 311;
    static constexpr int divisionsId = 1177;
    static constexpr int dragModeId = 1723;
    static constexpr int expandId = 1061;
    static constexpr int vectorIds[3] = {1170, 1171, 1172};
    static constexpr int vectorLabelId = 1670;
    static constexpr int fromCursorId = 1380;
    static constexpr int topCapId = 1166;
    static constexpr int bottomCapId = 1167;
    static constexpr int angleId = 1175;
    static constexpr int scaleId = 1243;
    static constexpr int minimumDivisions = 1;
    static constexpr int maximumDivisions = 10000;

    // What the run remembers from one window to the next.
    struct Kept {
        float scale = 1.0f;
        bool collapsed = true;
        QxFloat3 vector{0.0f, 0.0f, 0.0f};
        float angle = 0.0f;
        bool bottomCap = true;
        bool topCap = true;
        bool dragMode = true;
    };
    static Kept& kept();
    // The top strip's fields, beside OK and "ｷｬﾝｾﾙ"; the two rows under the
    // caps.
    static QxFormRows topRows();
    static QxFormRows lowerRows();

    explicit QxLinearExtrudeForm(QxCurrentSystem system = {});

    static int clampedDivisions(long long typed);

    // OK: false, with `message` set, for a zero vector; otherwise the values
    // are kept and the extrusion runs (which ends the operation).
    bool pressOk(std::u16string& message);
    void pressCancel();
    // The window closes: the drag mode and the collapse state are kept.
    void windowClosed();

    // "ドラッグ": a picked start point is forgotten.
    void setDragMode(bool on);
    // A clicked point: the start, or the end, which sets the vector.
    void pickPoint(const Qx3DPoint& world);
    // "三次元カーソル": the vector becomes the 3D cursor's Z axis as long as
    // its height.
    void pressFromCursor();

    Qx3DPoint startPointWorld() const;
    Qx3DPoint endPointWorld() const;
    Qx3DPoint vectorWorld() const;
    void setVectorFromWorld(const Qx3DPoint& world);

    int divisions = 1;
    bool dragMode = true;
    QxFloat3 vector{0.0f, 0.0f, 0.0f};
    float angle = 0.0f;
    float scale = 1.0f;
    bool topCap = true;
    bool bottomCap = true;
    bool collapsed = true;
    // Point mode has its start and waits for the end.
    bool startPicked = false;
    // User coordinates.
    Qx3DPoint startPoint{0, 0, 0};
    // No selected polyline is closed: the cap boxes are disabled.
    bool capsDisabled = true;
    QxOptionWindowPlace windowPlace;

    // The operation's parts: the extrusion, the end, the marker shown again
    // after "三次元カーソル", the overlay after "ドラッグ".
    std::function<void()> extrude;
    std::function<void()> endOperation;
    std::function<void()> markerChanged;
    std::function<void()> dragModeChanged;
    // The 3D cursor's Z axis scaled by its height, world.
    std::function<Qx3DPoint()> cursorVector;

private:
    QxCurrentSystem system_;
};
