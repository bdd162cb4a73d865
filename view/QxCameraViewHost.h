#pragma once
// What the camera window's mouse modes, drags and commands need of their view:
// its camera and the engine setters that change it, the client size, rubber
// bands, mouse capture, the cursor, the pop-up menu, messages and the few
// services of the view manager and the document. The Qt view implements it;
// tests script it.

#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QxCamera;
class QxDrawer;

// Cursor resources of the camera view's modes.
enum class QxCameraViewCursor { arrow = 0, zoom = 138, moveRotate = 145, move = 147, rotate = 156 };

class QxCameraViewHost {
public:
    using RubberBandHandle = std::uint64_t;
    using Pixels = std::vector<std::pair<int, int>>;

    virtual ~QxCameraViewHost() = default;

    virtual const QxCamera& camera() const = 0;
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;

    // Engine setters: each waits for or locks the drawing thread.
    // False (camera unchanged) for an angle outside -180..180.
    virtual bool setEngineViewAngles(double a1, double a2, double a3) = 0;
    virtual void getViewBounds(double box[6]) const = 0;
    virtual void setViewRangeByBox(const double box[6]) = 0;
    virtual void setZoomAndPan(double zoom, double panX, double panY) = 0;
    // Projection kind and the opening angle in degrees.
    virtual void setProjection(bool perspective, double angleDegrees) = 0;

    // 0 for no rubber band.
    virtual RubberBandHandle addRubberBand(const Pixels& strip) = 0;
    virtual void removeRubberBand(RubberBandHandle band) = 0;

    virtual void captureMouse() = 0;
    virtual void releaseMouse() = 0;
    virtual void setCursor(QxCameraViewCursor cursor) = 0;
    // Invalidate, erase and update at once.
    virtual void repaintNow() = 0;
    virtual void showContextMenu(int x, int y) = 0;
    virtual void showMessage(const std::u16string& text) = 0;

    // Mouse settings and the view manager's services.
    virtual int rotateEyeDirection() const = 0;
    virtual bool exchangeRightAndMiddle() const = 0;
    virtual bool reverseWheelZoom() const = 0;
    virtual Qx3DPoint worldToUcsVector(const Qx3DPoint& v) const = 0;
    // The world point on a figure under the pixel; false on empty space.
    virtual bool pickPointOnFigures(int x, int y, Qx3DPoint& point) = 0;
    virtual void addTemporaryDrawer(QxDrawer* drawer) = 0;
    virtual void removeTemporaryDrawer(QxDrawer* drawer) = 0;
    // The view manager's redraw of every view.
    virtual void redrawAll() = 0;
};
