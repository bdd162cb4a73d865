#pragma once
// The camera window's view logic, free of the window: its own view angles and
// perspective angle, the current mouse mode and the mode commands, the
// built-in view drag of the drag button, the wheel, the standard directions,
// the perspective toggle, the fits and the copy of another camera. Everything
// reaches the camera through the view's host interface.
//
// Angles: A is the tilt about the viewing direction, B the vertical and C the
// horizontal angle, handed to the camera as its angles 1, 2, 3.

#include "view/QxCameraViewHost.h"
#include "view/QxCameraViewMode.h"

#include <memory>

class CMy3DViewDoc;
class QxCamera;
class QxZoomSphereDrawer;

enum class QxCameraViewButton { left, right, middle };

struct QxCameraViewKeys {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

class QxCameraViewControl {
public:
    explicit QxCameraViewControl(QxCameraViewHost& host);
    ~QxCameraViewControl();
    QxCameraViewControl(const QxCameraViewControl&) = delete;
    QxCameraViewControl& operator=(const QxCameraViewControl&) = delete;

    QxCameraViewHost& host() { return viewHost; }
    double angleA() const { return a; }
    double angleB() const { return b; }
    double angleC() const { return c; }
    double perspectiveAngle() const { return ownPerspectiveAngle; }
    int modeNumber() const { return mode; }
    int previousModeNumber() const { return previousMode; }
    QxCameraViewMode& currentMode() { return *modeObject; }
    bool isDragActive() const { return drag.active; }

    // Each angle beyond ±180 wrapped; stored and handed to the engine.
    void setViewAngles(double tiltA, double verticalB, double horizontalC);
    // Commands 33188..33191 (modes 0..3).
    void modeCommand(int number);
    // 33196 front, 33197 side, 33198 top.
    void standardDirection(int command);
    // 33195.
    void togglePerspective();
    // Zoom 1, no pan, the view range fitted to the box.
    void fitToBox(const double box[6]);
    // 33192: every figure's box, the ±20 cube for an empty document.
    void fitToFigures(CMy3DViewDoc* document);
    // 33193: the selected figures and parts; the message when nothing is.
    void fitToSelection(CMy3DViewDoc* document);
    // 33194 and new windows: projection, angles, zoom, pan and the visible box
    // of another camera; the own perspective angle stays.
    void copyCamera(const QxCamera& source, const double visibleBox[6]);

    // Mouse messages, y downward in client pixels.
    void press(QxCameraViewButton button, int x, int y, const QxCameraViewKeys& keys);
    void release(QxCameraViewButton button, int x, int y);
    void doubleClick(QxCameraViewButton button, int x, int y, CMy3DViewDoc* document);
    void move(int x, int y);
    void wheel(int delta, int x, int y, const QxCameraViewKeys& keys);
    void captureLost();
    QxCameraViewCursor cursor() const { return modeObject->cursor(); }

    // One trackball step; the axis is taken in the current user system when
    // convertAxis, else in the world.
    void trackballStep(int dx, int dy, bool convertAxis);
    // The view-plane point under a pixel: on the front plane in parallel
    // projection, on the plane through the box centre across the central ray
    // in perspective.
    Qx3DPoint planePointAt(int x, int y, const double box[6]) const;
    // The world shift of a pan drag by the pixel step, perspective factor as
    // given.
    Qx3DPoint panShift(int startX, int startY, int x, int y, double factor) const;

private:
    enum class DragButtonRole { none, left, other, drag };
    DragButtonRole roleOf(QxCameraViewButton button) const;
    void dragDown(int x, int y, const QxCameraViewKeys& keys);
    void dragMove(int x, int y);
    void dragUp(int x, int y);
    void restartDrag(int x, int y);
    void endSphere();

    QxCameraViewHost& viewHost;
    std::unique_ptr<QxCameraViewMode> modeObject;
    double a = 0.0;
    double b = -45.0;
    double c = -45.0;
    double ownPerspectiveAngle = 20.0;
    int mode = 0;
    int previousMode = 0;
    struct DragState {
        bool active = false;
        int x = 0;
        int y = 0;
        double a = 0.0, b = 0.0, c = 0.0;
        double panX = 0.0, panY = 0.0;
        double box[6] = {};
        bool pan = false;
        bool roll = false;
        bool sphere = false;
    } drag;
    int lastX = 0;
    int lastY = 0;
    Qx3DPoint sphereCentre{0, 0, 0};
    std::unique_ptr<QxZoomSphereDrawer> sphereMarker;
};
