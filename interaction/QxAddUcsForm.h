#pragma once
// The form of "ユーザー座標系の追加" (650): a name and three points (the
// origin, a point on the new X axis, a point in the new XY plane) given by
// clicks, typing or the 3D cursor, in the current user coordinate system.
// The X and Y directions shown are unit vectors from the origin towards the
// stored points; a typed direction moves its stored point to origin +
// direction.

#include "geometry/Qx3DTMatrix.h"
#include "interaction/QxFormCoordinates.h"

#include <array>
#include <functional>
#include <string>

// The coordinate system three world points define: the map from its
// coordinates to world, and its axes scaled by the longer of the two given
// distances.
struct QxUcsFromPoints {
    Qx3DTMatrix systemToWorld;
    Qx3DPoint origin;
    Qx3DPoint x, y, z;
    double length = 0;
};

class QxAddUcsForm {
public:
    static constexpr int nameId = 1098;
    static constexpr int originIds[3] = {1045, 1048, 1051};
    static constexpr int xDirectionIds[3] = {1052, 1054, 1055};
    static constexpr int yDirectionIds[3] = {1028, 1029, 1041};
    static constexpr int collapseButtonId = 1061;
    static constexpr int cursorButtonId = 1380;

    // systemCount: entries of the document's coordinate-system list (World
    // included), which numbers the proposed name. halfSide: the proposal's
    // axis length (the current system itself, with both directions that long).
    QxAddUcsForm(QxCurrentSystem system, int systemCount, double halfSide);
    ~QxAddUcsForm();

    // World points in and out.
    void setOrigin(const Qx3DPoint& world);
    void setXPoint(const Qx3DPoint& world);
    void setYPoint(const Qx3DPoint& world);
    Qx3DPoint getOrigin() const;
    Qx3DPoint getXPoint() const;
    Qx3DPoint getYPoint() const;
    // A click: origin, X point, Y point in turn (by nextPoint).
    void applyClickedPoint(const Qx3DPoint& world);
    void stepBack();
    void fieldFocused(int controlId);
    // The values the window read from its fields.
    void setTyped(const std::u16string& typedName, const std::array<double, 3>& typedOrigin,
                  const std::array<double, 3>& typedX, const std::array<double, 3>& typedY);

    // OK: the refusal message, or empty when the operation ends accepted.
    std::u16string pressOk();
    void pressCancel();
    // Button 1380: the 3D cursor's system, then OK.
    std::u16string useCursor();
    void toggleCollapsed() { collapsed = !collapsed; }

    // The arrows of the system being clicked (X, Y, Z from the origin);
    // zero vectors for collinear points.
    static std::array<Qx3DPoint, 3> previewAxes(const Qx3DPoint& origin, const Qx3DPoint& xPoint,
                                                const Qx3DPoint& yPoint);
    static QxUcsFromPoints systemFromPoints(const Qx3DPoint& origin, const Qx3DPoint& xPoint,
                                            const Qx3DPoint& yPoint);
    // Kept from one use of the form to the next during the program's run.
    static bool& keptCollapsed();

    std::u16string name;
    std::array<double, 3> origin{};
    std::array<double, 3> xDirection{};
    std::array<double, 3> yDirection{};
    std::array<double, 3> xPoint{};
    std::array<double, 3> yPoint{};
    int nextPoint = 0;
    bool collapsed = true;
    bool accepted = false;
    QxOptionWindowPlace windowPlace;
    std::function<void()> endOperation;
    // The 3D cursor: centre (world), angles (radians), sizes.
    std::function<void(double centre[3], double angles[3], double size[3])> readCursor;

private:
    void end();

    QxCurrentSystem system_;
};
