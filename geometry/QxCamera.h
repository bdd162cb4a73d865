#pragma once
// How a scene is looked at: gaze centre and radius, three view angles, zoom and
// pan, parallel or perspective projection and the viewport. A plain copyable
// value shared by the views, eye positions, the exported interface and the
// renderer, so that every picture of the same camera agrees.
//
// View coordinates: x right on screen, y up, z towards the viewer. In
// perspective the eye is at the view origin and the gaze centre at
// (0, 0, -eyeDistance); in parallel projection the gaze centre is the view
// origin. With all view angles 0 the viewer looks along world -x with +y to the
// right and +z up. Gaze centre and view angles are in orientation coordinates
// (the current user coordinate system); `orientation` maps them to the world.
//
// Owners change `perspective`, the view angles, the gaze centre and the radius
// also directly; only the setters recompute the derived values and the view
// window, and no operation reports an error.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstdint>

class QxCamera {
public:
    // The view window: the six arguments of glFrustum / glOrtho.
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    double near = 0.0;
    double far = 0.0;
    // Zoom factor: larger values show less of the scene.
    double expandRatio = 1.0;
    // Offset of the window centre, in view units.
    double panX = 0.0;
    double panY = 0.0;
    Qx3DPoint gazeCentre;
    double viewRadius = 1.0;
    // Derived: viewRadius * 1.01 / expandRatio and what follows from it.
    double halfSize = 0.0;
    double perspectiveNear = 0.0;
    double perspectiveFar = 0.0;
    // Distance at which a sphere of radius halfSize just fills the view cone.
    double eyeDistance = 0.0;
    double nearFactor = 0.125;
    double farFactor = 40.0;
    // Degrees, each kept in -180..180 by the callers.
    double viewAngle1 = 0.0;
    double viewAngle2 = 0.0;
    double viewAngle3 = 0.0;
    bool perspective = false;
    // Half opening angle across the viewport's shorter side, radians.
    double perspectiveAngle = 0.3490658503988659;
    std::int32_t viewportWidth = 1000;
    std::int32_t viewportHeight = 1000;
    // Orientation coordinates -> world, and its inverse (always kept in step).
    Qx3DTMatrix orientation;
    Qx3DTMatrix inverseOrientation;

    // The defaults above, with the derived values and the view window of a
    // radius-1 view range already computed, so a fresh camera never divides by 0.
    QxCamera();

    // A 0 (or negative) side is stored as 1 and then nothing else happens;
    // otherwise the view window is recomputed.
    void setViewportSize(int width, int height);
    // Clamped to 1..80 degrees; the window follows at the next setViewportSize.
    void setPerspectiveAngle(double degrees);
    // Derived values follow; the window is left alone.
    void setZoomAndPan(double expand, double panX, double panY);
    // centre is mapped through inverseOrientation first when centreInWorld.
    void setViewRangeBySphere(const Qx3DPoint& centre, double radius, bool centreInWorld);
    void getViewRangeBySphere(Qx3DPoint& centre, double& radius, bool inWorld) const;
    // World centre and half size of the sphere the view shows.
    void getVisibleSphere(Qx3DPoint& centre, double& visibleHalfSize) const;
    // A singular matrix sets both matrices to identity and gives false.
    bool setOrientation(const Qx3DTMatrix& m);

    // View -> world.
    void getViewMatrix(Qx3DTMatrix& out) const;
    // World -> view axes: the rotation by minus the three view angles (and the
    // inverse of the orientation), without translation; the inverse of the
    // rotation part of getViewMatrix.
    void getOrientationMatrix(Qx3DTMatrix& out) const;
    // World -> gaze-centred view axes (the view matrix without the eye offset,
    // inverted).
    void getWorldToGazeMatrix(Qx3DTMatrix& out) const;
    // World -> pixels (homogeneous; divide x and y by w, pixel y grows downwards).
    void getWorldToScreenMatrix(Qx3DTMatrix& out) const;
    // Pixel of a world point; the viewport centre for a degenerate perspective.
    void worldToScreen(const Qx3DPoint& p, double& x, double& y) const;
    // The pick ray under a pixel, front to back: from the near plane to the far
    // plane in perspective, across the depth box in parallel projection.
    Qx3DSegment getScreenLine(double px, double py) const;
    // The world point under a pixel on the front clipping plane ("the screen").
    Qx3DPoint screenToWorld(double px, double py) const;

    // Perspective only (false, outputs untouched, in parallel projection):
    // eye + direction is the gaze centre in the world; up is a unit vector.
    bool getEyePointAndDirection(Qx3DPoint& eye, Qx3DPoint& direction, Qx3DPoint& up) const;
    // point lies perspectiveNear behind the eye; forward and up are unit vectors.
    bool getViewAxes(Qx3DPoint& point, Qx3DPoint& forward, Qx3DPoint& up) const;
    // Switches to perspective and places the eye at eye looking at eye +
    // direction; the radius is kept. False (only the perspective flag set) for
    // vectors shorter than 5e-5 or direction parallel to up. The new view angles
    // (degrees) are also written to a1, a2, a3.
    bool setEyePointAndDirection(const Qx3DPoint& eye, const Qx3DPoint& direction,
                                 const Qx3DPoint& up, double& a1, double& a2, double& a3);
    bool setEyePointAndDirection(const Qx3DPoint& eye, const Qx3DPoint& direction,
                                 const Qx3DPoint& up);
    // direction = observation point - eye point (world); perspective only.
    bool setEyePointAndObservationPoint(const Qx3DPoint& direction, const Qx3DPoint& eye);
    // Keeps the eye and makes the near distance (the screen) distance; the
    // radius scales with it. Perspective only, distance >= 5e-5.
    bool setDistanceToScreen(double distance);
    // Scales a displacement on the screen plane to the depth of p (perspective);
    // unchanged in parallel projection.
    void scaleToPointDepth(double& dx, double& dy, const Qx3DPoint& p) const;
    // For the pixels (0, 0), (w, 0), (0, h), (w, h): the change of the
    // undivided screen depth per unit length along the pixel's screen line.
    void getCornerDepthFactors(double factors[4]) const;
    // Undivided screen depth of the start and end of the central screen line.
    void getCentralDepthRange(double& front, double& back) const;

private:
    void updateDerivedValues();
    void computeViewWindow(bool fromSphere);
};

// The width and height, in model units, of what the camera's window shows:
// right − left and top − bottom, and in perspective both scaled from the
// screen (the near plane) out to the gaze centre by eyeDistance /
// perspectiveNear.
void getViewExtent(const QxCamera& camera, double& width, double& height);
