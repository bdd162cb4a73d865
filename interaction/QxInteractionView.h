#pragma once
// What a mouse operation may use of the editing view that sent it a message,
// without knowing the window behind it. The editing view implements it; tests
// drive operations through a scripted view with a real camera.
//
// Pixel coordinates are device pixels of the view's client area, y downward.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QxCamera;
class QxDrawer;
class QxViewManagerServices;

// Handle of a rubber band shown in a view; null when none.
using QxRubberBandHandle = const void*;

// What a point given with the mouse is placed on: figures, the drawing plane
// (with its grid) and the 3D cursor, each switched on or off with its mode.
struct QxPointInputSettings {
    bool onFigures = true;
    int figureMode = 0;
    bool onDrawingPlane = true;
    int gridMode = 0;
    bool on3DCursor = false;
    int cursorMode = 0;
    bool operator==(const QxPointInputSettings&) const = default;
};

class QxInteractionView {
public:
    virtual ~QxInteractionView() = default;

    // ---- Fields operations set and read directly ----
    // The view manager the view belongs to.
    QxViewManagerServices* viewManager = nullptr;
    // Endless drag: set with both counters 0 at a press, cleared at the
    // release. While set, moves arrive with whole-screen offsets added.
    bool wrapCursor = false;
    int wrapCountX = 0;
    int wrapCountY = 0;
    // Restriction of get3DVectorByMouseMove: 0 XY, 1 ZX, 2 YZ, 3 screen,
    // 5/6/7 the X/Y/Z axis, 8 specifiedDirection, 11 the drawing plane, ...
    // Callers may set it for one call and restore it.
    int moveRestriction = 16;
    // Inputs of the restrictions "軸を中心に移動", "点を中心に移動" and "指定の方向".
    Qx3DSegment specifiedAxis;
    Qx3DPoint specifiedPoint{0, 0, 0};
    Qx3DPoint specifiedDirection{0, 0, 0};
    // The movement step and whether it always applies.
    double moveStep = 10.0;
    bool moveStepInverted = false;
    // Restriction of get3DRotationByMouseDrag: 3/4/5 about X/Y/Z, 6 about the
    // screen normal, 8 about specifiedRotationAxis, ...
    int rotationRestriction = 15;
    Qx3DPoint specifiedRotationAxis{0, 0, 100};
    double rotationStep = 30.0;
    bool rotationStepInverted = false;
    // 0/1 side, 2/3 front, 4/5 plan views (the two opposite directions of
    // each), 6 the freely rotated view.
    int viewType = 6;

    // ---- Camera and window ----
    virtual QxCamera& camera() const = 0;
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
    // Modifier keys held now.
    virtual bool isShiftDown() const = 0;
    virtual bool isCtrlDown() const = 0;
    virtual bool isAltDown() const { return false; }
    // Ctrl as the step switch: inverted when the view's invert option is set.
    virtual bool isCtrlModeActive() const { return isCtrlDown() != rotationStepInverted; }
    // The mouse capture; releasing it reports the capture lost to the
    // current operation (onCaptureLost) at once.
    virtual void captureMouse() = 0;
    virtual void releaseMouseCapture() = 0;
    virtual bool hasMouseCapture() const = 0;
    // Shows the cursor the current operation asks for.
    virtual void updateViewCursor() = 0;
    // Changes the camera with the view's drawing stopped and locked, so no
    // frame sees a change half done (a bare camera: the change only).
    virtual void changeCamera(const std::function<void(QxCamera&)>& change) { change(camera()); }
    // Invalidates the view and draws the new frame at once.
    virtual void redrawNow() {}

    // ---- Mouse to world ----
    // The snapped world point under the pixel with its normal ((0, 0, 1) when
    // none), the figure index (-1 from the drawing plane) and part kind. False
    // when no point is found.
    virtual bool get3DPointByMouse(Qx3DPoint& point, Qx3DPoint& normal, int& figureIndex,
                                   int& partKind, int x, int y) = 0;
    // The world movement of a drag by (dx, dy) pixels from basePoint under
    // moveRestriction, with the movement step applied.
    virtual void get3DVectorByMouseMove(Qx3DPoint& vector, int dx, int dy,
                                        const Qx3DPoint& basePoint) = 0;
    // The rotation (degrees about X, Y, Z) of a drag under rotationRestriction.
    virtual void get3DRotationByMouseDrag(double& angleX, double& angleY, double& angleZ,
                                          int startX, int startY, int x, int y, int previousX,
                                          int previousY, const Qx3DPoint& pivot) = 0;
    // The rotation (degrees about X, Y, Z) of a mouse movement by (dx, dy)
    // under rotationRestriction; (freeDx, freeDy) drives the free rotation.
    // Zero without a view that knows its rotation settings.
    virtual void get3DRotationByMouseMove(int dx, int dy, int freeDx, int freeDy, double& angleX,
                                          double& angleY, double& angleZ) {
        (void)dx;
        (void)dy;
        (void)freeDx;
        (void)freeDy;
        angleX = angleY = angleZ = 0.0;
    }
    // The view's widget (a QWidget*) as an opaque pointer; null without one.
    virtual void* widgetHandle() { return nullptr; }

    // ---- Snapping ----
    // Whether get3DPointByMouse may answer points on figures.
    virtual bool snapsOntoFigures() const { return true; }
    // The view's point-input settings; the setter keeps at least one target
    // on, and the 3D cursor excludes the other two.
    virtual QxPointInputSettings pointInputSettings() const { return {}; }
    virtual void setPointInputSettings(const QxPointInputSettings& /*settings*/) {}
    // Moves the point to the nearest node of the drawing plane's grid when
    // the view snaps to that grid; false, and the point unchanged, otherwise.
    virtual bool snapToDrawingPlaneGrid(Qx3DPoint& /*point*/) const { return false; }
    // The node of the drawing plane's grid nearest to the point on the plane,
    // whatever the view's own snap setting; false when there is no grid.
    virtual bool nearestDrawingPlaneGridNode(Qx3DPoint& /*point*/) const { return false; }

    // ---- Drawing plane ----
    virtual const Qx3DTriangle& getDrawingPlane() const = 0;
    virtual void setDrawingPlane(const Qx3DTriangle& plane) = 0;
    // Whether the view shows its drawing plane.
    virtual bool isDrawingPlaneShown() const = 0;

    // ---- Rubber bands (XOR lines over the presented picture; a repaint
    //      drops them, see onViewRepainted) ----
    virtual QxRubberBandHandle addRubberBandLine(int x1, int y1, int x2, int y2) = 0;
    // A strip through the points; null for fewer than two.
    virtual QxRubberBandHandle addRubberBand(const std::vector<std::pair<int, int>>& points) = 0;
    // Extends the band's strip to (x, y); false for an unknown handle.
    virtual bool updateRubberBand(int x, int y, QxRubberBandHandle handle) = 0;
    virtual bool removeRubberBand(QxRubberBandHandle handle) = 0;
    // Moves the band's last vertex to (x, y).
    virtual bool moveRubberBandEnd(int /*x*/, int /*y*/, QxRubberBandHandle /*handle*/) {
        return false;
    }
    // An XOR rectangle with corners (x1, y1) and (x2, y2).
    virtual QxRubberBandHandle addRubberBandRect(int x1, int y1, int x2, int y2) {
        return addRubberBand({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
    }

    // ---- Picking and redraw ----
    // The figure names under a width x height region around (x, y).
    virtual bool pickFigures(std::vector<std::int32_t>& names, int width, int height,
                             bool byDepth, int x, int y) = 0;
    // The drawing-mode numbers of the temporary drawers hit in a width x
    // height box centred on (x, y), every hit (by depth: nearest first);
    // false when none is hit. Runs at once while the drawing lock is held.
    virtual bool pickFigureParts(std::vector<std::int32_t>& /*names*/, int /*width*/,
                                 int /*height*/, bool /*byDepth*/, int /*x*/, int /*y*/) {
        return false;
    }
    // The drawing-mode numbers of the handle drawers (control points) hit in
    // a width x height box centred on (x, y), in selection order; false when
    // none is hit.
    virtual bool pickControlPoints(std::vector<std::int32_t>& /*modes*/, int /*width*/,
                                   int /*height*/, int /*x*/, int /*y*/) {
        return false;
    }
    // Maximum x, minimum x, maximum y, minimum y, maximum z, minimum z of
    // the visible region around the gaze point, in view coordinates.
    virtual void getViewBounds(double& maxX, double& minX, double& maxY, double& minY,
                               double& maxZ, double& minZ) const = 0;
};
