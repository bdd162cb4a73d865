#pragma once
// The arithmetic behind an editing view's mouse mapping: snapped 3D points,
// restricted movements and rotations, computed on a camera and the view's
// restriction settings. Kept free of the widget so that it can be checked on a
// bare QxCamera; Qx3DView fills a QxMouseMapping from its fields and the key
// state at each call.
//
// Pixels are device pixels of the client area, y downward. Points and vectors
// named "world" are in world coordinates, the others in the current user
// coordinate system (null `ucs`: World). Angles of the rotation results are
// degrees about the user system's X, Y and Z axes, as makeRotationMatrix
// composes them.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"

class QxCamera;
class QxUserCoordinateSystem;

// v rounded towards zero to a multiple of step; 0 for a step of (nearly) zero.
double truncateToStep(double value, double step);

// Every coordinate below geometricTolerance in magnitude becomes 0.
void cleanSmallCoordinates(Qx3DPoint& p);

// The point a 3D cursor offers for snapping: mode 0 the centre of its top face,
// 1 its centre, 2 the centre of its bottom face, along the cursor's own Z axis
// (angles in radians; sizeZ its edge along that axis). normal is the unit Z
// axis. False for any other mode.
bool cursorSnapPoint(const double centre[3], const double angles[3], double sizeZ, int mode,
                     Qx3DPoint& point, Qx3DPoint& normal);

// Cuts the part of a pick ray that the view's clipping at `plane` hides (mode
// 1 hides the side the plane's normal points to, mode 2 the other side; other
// modes clip nothing). False when the whole ray is hidden.
bool clipPickRay(Qx3DSegment& ray, const Qx3DTriangle& plane, int clipMode);

// The point where the ray's line meets the plane, optionally moved to the
// nearest grid node (gridSpacing along the plane's grid directions), with the
// plane's (unnormalised) normal turned towards the viewer. False for a line
// parallel to the plane and for a point at 9999999999 or beyond.
bool pickPointOnPlane(const Qx3DSegment& ray, const Qx3DTriangle& plane, bool gridSnap,
                      double gridSpacing, Qx3DPoint& point, Qx3DPoint& normal);

// The grid directions of a plane: u along vertex 0 -> 1, w = unit(n x u).
void planeGridDirections(const Qx3DTriangle& plane, Qx3DPoint& u, Qx3DPoint& w);

// One call's worth of a view's movement and rotation settings.
class QxMouseMapping {
public:
    explicit QxMouseMapping(const QxCamera& viewCamera) : camera(viewCamera) {}

    const QxCamera& camera;
    // Client size in device pixels; 0 when the window has no area.
    int clientWidth = 0;
    int clientHeight = 0;
    const QxUserCoordinateSystem* ucs = nullptr;
    // Whether the step key is in effect (Ctrl, after the view's inversion).
    bool moveStepActive = false;
    bool rotationStepActive = false;
    int moveRestriction = 16;
    int rotationRestriction = 15;
    double moveStep = 10.0;
    double rotationStep = 30.0;
    // World direction, centre and axis of the specified restrictions.
    Qx3DPoint specifiedDirection{0, 0, 0};
    Qx3DPoint specifiedPoint{0, 0, 0};
    Qx3DSegment specifiedAxis{Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 100)};
    Qx3DPoint specifiedRotationAxis{0, 0, 100};
    Qx3DTriangle workingPlane;
    // The 3D cursor's X, Y and Z axes in world: from its angles for moves, from
    // the explicit cursor frame (when one is held) for rotations.
    Qx3DPoint cursorAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Qx3DPoint cursorRotationAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    // The world movement of a drag by (dx, dy) pixels of the point basePoint
    // (user coordinates). vector is left as it was when the restriction gives
    // nothing.
    void vectorByMouseMove(Qx3DPoint& vector, int dx, int dy, const Qx3DPoint& basePoint) const;
    // The movement along a world direction of a world point; false when the
    // direction is seen end-on or the step is too small.
    bool movementAlongDirection(Qx3DPoint& vector, const Qx3DPoint& direction, int dx, int dy,
                                const Qx3DPoint& basePointWorld) const;
    // Angles of a drag from (startX, startY) to (x, y) about pivot (user
    // coordinates); all zero when the restriction gives nothing.
    void rotationByMouseDrag(double angles[3], int startX, int startY, int x, int y, int previousX,
                             int previousY, const Qx3DPoint& pivot) const;
    // Angles of a plain displacement; freeDx, freeDy feed the free rotation.
    void rotationByMouseMove(double angles[3], int dx, int dy, int freeDx, int freeDy) const;

private:
    bool hasClientArea() const { return clientWidth > 0 && clientHeight > 0; }
    Qx3DPoint ucsAxisInWorld(int index) const;
    Qx3DPoint toUcsVector(const Qx3DPoint& world) const;
    // Direction of the pick ray through the client centre, in user components.
    Qx3DPoint centralRayDirectionInUcs() const;
    // Index (0 X, 1 Y, 2 Z) of the user axis that faces the viewer most.
    int facingAxisIndex(const Qx3DPoint& directionUcs) const;
    // The world axis of an axis restriction, unit length; false when it has none.
    bool rotationAxisInWorld(int restriction, Qx3DPoint& axis) const;
    // Degrees of the rotation by `degrees` about a world axis, about the user axes.
    void axisRotationToAngles(const Qx3DPoint& worldAxis, double degrees, double angles[3]) const;
    bool movementInPlane(Qx3DPoint& vector, int dx, int dy, const Qx3DPoint& baseWorld,
                         int normalAxis) const;
    bool movementParallelToDrawingPlane(Qx3DPoint& vector, int dx, int dy,
                                        const Qx3DPoint& baseWorld) const;
};
