/*
 * Keeps a proposed coordinate system as an origin, two points and two directions, stored in the
 * current user system and converted from and to world at the interface. Clicks, typed values and
 * the 3D cursor end up in the same arrays, and nextPoint says which point the next click sets. The
 * origin has to be set before the X point and the X point before the Y point, because the
 * directions are computed from what is already stored. pressOk checks the points and ends the
 * operation through the callback.
 */
#include "interaction/QxAddUcsForm.h"

#include "geometry/Qx3DTriangle.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

Qx3DPoint point(const std::array<double, 3>& a) { return {a[0], a[1], a[2]}; }
std::array<double, 3> array(const Qx3DPoint& p) { return {p.x, p.y, p.z}; }

const QxUserCoordinateSystem* current(const QxCurrentSystem& system) {
    return system ? system() : nullptr;
}

Qx3DPoint shown(const QxCurrentSystem& system, Qx3DPoint world) {
    QxUcs::worldToUcs(current(system), world);
    return world;
}

Qx3DPoint world(const QxCurrentSystem& system, const std::array<double, 3>& shownPoint) {
    Qx3DPoint p = point(shownPoint);
    QxUcs::ucsToWorld(current(system), p);
    return p;
}

template <std::size_t N>
bool contains(const int (&ids)[N], int id) {
    return std::ranges::find(ids, id) != std::end(ids);
}

// A typed value differs from the one shown beyond the fields' tolerance.
bool edited(const std::array<double, 3>& typed, const std::array<double, 3>& shown) {
    // A direction of 0.70710678 read back as 0.7071 is off by about 7e-06 and counts as unedited,
    // so the exact value survives.
    for (int i = 0; i < 3; ++i)
        if (std::abs(typed[i] - shown[i]) > 5e-05)
            return true;
    return false;
}

} // namespace

bool& QxAddUcsForm::keptCollapsed() {
    static bool kept = true;
    return kept;
}

QxAddUcsForm::QxAddUcsForm(QxCurrentSystem system, int systemCount, double halfSide)
    : system_(std::move(system)) {
    const std::string number = std::to_string(systemCount);
    name = u"UCS" + std::u16string(number.begin(), number.end());
    collapsed = keptCollapsed();
    // Until points are set, the directions are halfSide long instead of unit vectors; with the
    // origin at zero they equal the points.
    xDirection = {halfSide, 0, 0};
    yDirection = {0, halfSide, 0};
    xPoint = xDirection;
    yPoint = yDirection;
}

QxAddUcsForm::~QxAddUcsForm() { keptCollapsed() = collapsed; }

void QxAddUcsForm::setOrigin(const Qx3DPoint& worldPoint) {
    const Qx3DPoint o = shown(system_, worldPoint);
    origin = array(o);
    // The points travel with the origin: directions (5,0,0) and (0,5,0) with origin (1,2,0) give
    // the points (6,2,0) and (1,7,0).
    xPoint = array(o + point(xDirection));
    yPoint = array(o + point(yDirection));
}

void QxAddUcsForm::setXPoint(const Qx3DPoint& worldPoint) {
    const Qx3DPoint p = shown(system_, worldPoint);
    xPoint = array(p);
    const Qx3DPoint d = p - point(origin);
    xDirection = d.length() < 1e-8 ? std::array<double, 3>{} : array(d * (1.0 / d.length()));
}

void QxAddUcsForm::setYPoint(const Qx3DPoint& worldPoint) {
    const Qx3DPoint p = shown(system_, worldPoint);
    yPoint = array(p);
    const Qx3DPoint d = p - point(origin);
    if (d.length() < 1e-8) {
        yDirection = {};
        return;
    }
    const Qx3DPoint x = point(xDirection);
    // The double cross product keeps the part of d perpendicular to X. For x = (1,0,0) and d =
    // (3,4,0) it gives (0,4,0), normalized to (0,1,0), while yPoint stays where it was given.
    Qx3DPoint y = Qx3DPoint::cross(Qx3DPoint::cross(x, d), x);
    y.normalize();
    yDirection = array(y);
}

Qx3DPoint QxAddUcsForm::getOrigin() const { return world(system_, origin); }
Qx3DPoint QxAddUcsForm::getXPoint() const { return world(system_, xPoint); }
Qx3DPoint QxAddUcsForm::getYPoint() const { return world(system_, yPoint); }

void QxAddUcsForm::applyClickedPoint(const Qx3DPoint& worldPoint) {
    switch (nextPoint) {
    case 0:
        setOrigin(worldPoint);
        nextPoint = 1;
        break;
    case 1:
        setXPoint(worldPoint);
        nextPoint = 2;
        break;
    default:
        setYPoint(worldPoint);
        nextPoint = 0;
        break;
    }
}

void QxAddUcsForm::stepBack() {
    // Only the turn moves back; the stored values stay until the next click overwrites them. At 0,
    // also reached after the third point, nothing happens.
    if (nextPoint > 0)
        --nextPoint;
}

void QxAddUcsForm::fieldFocused(int controlId) {
    // Focusing a field counts as giving that point by typing, so the next click sets the one after
    // it.
    if (contains(originIds, controlId))
        nextPoint = 1;
    else if (contains(xDirectionIds, controlId))
        nextPoint = 2;
    else if (contains(yDirectionIds, controlId))
        nextPoint = 0;
}

void QxAddUcsForm::setTyped(const std::u16string& typedName,
                            const std::array<double, 3>& typedOrigin,
                            const std::array<double, 3>& typedX,
                            const std::array<double, 3>& typedY) {
    name = typedName;
    origin = typedOrigin;
    // An unedited direction must not rebuild its point: the direction may be a unit vector, and a
    // point clicked 10 away would be pulled in to distance 1.
    if (edited(typedX, xDirection)) {
        xDirection = typedX;
        xPoint = array(point(origin) + point(typedX));
    }
    if (edited(typedY, yDirection)) {
        yDirection = typedY;
        yPoint = array(point(origin) + point(typedY));
    }
}

void QxAddUcsForm::end() {
    if (endOperation)
        endOperation();
}

std::u16string QxAddUcsForm::pressOk() {
    // This refuses coinciding or nearly collinear points, not skewed ones: systemFromPoints makes
    // the axes perpendicular itself.
    const Qx3DTriangle triangle(point(yPoint), point(xPoint), point(origin));
    if (triangle.getArea() < 5e-05)
        return u"3つの点が垂直を成していません。垂直になるように入力して下さい。";
    // Set before end(), because the handler reads the flag in its destructor to decide whether to
    // add the system.
    accepted = true;
    end();
    return {};
}

void QxAddUcsForm::pressCancel() {
    accepted = false;
    end();
}

std::u16string QxAddUcsForm::useCursor() {
    if (readCursor) {
        double centre[3], angles[3], size[3];
        readCursor(centre, angles, size);
        Qx3DTMatrix r;
        makeRotationMatrix(r, angles[0], angles[1], angles[2]);
        const Qx3DPoint c(centre[0], centre[1], centre[2]);
        const double halfX[4] = {size[0] / 2, 0, 0, 0};
        const double halfY[4] = {0, size[1] / 2, 0, 0};
        double dx[4], dy[4];
        transformDirection(r, halfX, dx);
        transformDirection(r, halfY, dy);
        // The origin is assigned directly, as both points are replaced next; it must come first
        // because the setters measure their directions from it.
        origin = array(shown(system_, c));
        setXPoint(c + Qx3DPoint(dx[0], dx[1], dx[2]));
        setYPoint(c + Qx3DPoint(dy[0], dy[1], dy[2]));
    }
    return pressOk();
}

std::array<Qx3DPoint, 3> QxAddUcsForm::previewAxes(const Qx3DPoint& o, const Qx3DPoint& xPointWorld,
                                                   const Qx3DPoint& yPointWorld) {
    const Qx3DPoint a = xPointWorld - o;
    const Qx3DPoint b = yPointWorld - o;
    const Qx3DPoint n = Qx3DPoint::cross(a, b);
    if (n.length() < 1e-9)
        return {Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 0)};
    const Qx3DPoint x = a;
    Qx3DPoint z = n.normalized();
    // Z is still a unit vector here, so Y comes out perpendicular to both and only needs its
    // length. With a = (4,0,0) and b = (3,4,0), Y becomes (0,5,0) and Z (0,0,4.5).
    Qx3DPoint y = Qx3DPoint::cross(z, x);
    y.setLength(b.length());
    z.setLength((x.length() + y.length()) / 2);
    return {x, y, z};
}

QxUcsFromPoints QxAddUcsForm::systemFromPoints(const Qx3DPoint& o, const Qx3DPoint& xPointWorld,
                                               const Qx3DPoint& yPointWorld) {
    const Qx3DPoint a = xPointWorld - o;
    const Qx3DPoint b = yPointWorld - o;
    QxUcsFromPoints result;
    result.length = std::max(a.length(), b.length());
    const Qx3DPoint x = a.normalized();
    const Qx3DPoint z = Qx3DPoint::cross(a, b).normalized();
    const Qx3DPoint y = Qx3DPoint::cross(z, x);
    setIdentityMatrix(result.systemToWorld);
    // The columns are the unit axes and the origin, so the system's point (1,0,0) maps to o + x.
    // The scaled axes below do not enter the matrix.
    const Qx3DPoint columns[4] = {x, y, z, o};
    for (int c = 0; c < 4; ++c) {
        result.systemToWorld(0, c) = columns[c].x;
        result.systemToWorld(1, c) = columns[c].y;
        result.systemToWorld(2, c) = columns[c].z;
    }
    result.origin = o;
    result.x = x * result.length;
    result.y = y * result.length;
    result.z = z * result.length;
    return result;
}
