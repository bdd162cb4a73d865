// Mouse drags of an editing view turned into restricted movements and
// rotations; the arithmetic is QxMouseMapping's.

#include "view/Qx3DView.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "view/QxViewMapping.h"

#include <QGuiApplication>

// A drag is converted by building a fresh QxMouseMapping from the view's present state and passing
// the mouse distances to it. No mapping is kept between calls, so a change of key, camera,
// restriction or cursor frame takes effect at the next mouse event. The Ctrl key reverses a stored
// preference: with moveStepInverted false, holding Ctrl turns stepping on, and with it true,
// holding Ctrl turns stepping off.
bool Qx3DView::isMoveCtrlModeActive() const {
    const bool ctrl = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    return ctrl != moveStepInverted;
}

// Rotation has its own inversion flag, so the same Ctrl state can mean stepped rotation and free
// movement at once.
bool Qx3DView::isCtrlModeActive() const {
    const bool ctrl = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    return ctrl != rotationStepInverted;
}

QxMouseMapping Qx3DView::makeMouseMapping() const {
    QxMouseMapping mapping(camera());
    mapping.clientWidth = clientWidth();
    mapping.clientHeight = clientHeight();
    mapping.moveStepActive = isMoveCtrlModeActive();
    mapping.rotationStepActive = isCtrlModeActive();
    mapping.moveRestriction = moveRestriction;
    mapping.rotationRestriction = rotationRestriction;
    mapping.moveStep = moveStep;
    mapping.rotationStep = rotationStep;
    mapping.specifiedDirection = specifiedDirection;
    mapping.specifiedPoint = specifiedPoint;
    mapping.specifiedAxis = specifiedAxis;
    mapping.specifiedRotationAxis = specifiedRotationAxis;
    mapping.workingPlane = workingPlane;
    // Without a manager there is no document or 3D cursor to ask, so the coordinate system and
    // cursor axes keep the mapping's defaults.
    if (viewManager == nullptr)
        return mapping;

    // Only an index above 0 sets the pointer. It refers to the document's own object, so a mapping
    // must stay as short-lived as the temporaries used below.
    if (const CMy3DViewDoc* doc = viewManager->document();
        doc != nullptr && doc->getCurrentUserCoordinateSystemIndex() > 0)
        mapping.ucs = &doc->getCurrentUserCoordinateSystem();

    double centre[3], angles[3], size[3];
    viewManager->get3DCursor(centre, angles, size);
    Qx3DTMatrix m;
    makeRotationMatrix(m, angles[0], angles[1], angles[2]);
    // Column c of the matrix becomes axis c: m(0,0), m(1,0) and m(2,0) make up axis 0.
    for (int c = 0; c < 3; ++c) {
        mapping.cursorAxes[c] = Qx3DPoint(m(0, c), m(1, c), m(2, c));
        mapping.cursorRotationAxes[c] = mapping.cursorAxes[c];
    }
    // While an operation holds the cursor's frame explicitly, rotations turn
    // about that frame's axes.
    Qx3DPoint origin;
    Qx3DPoint frame[3];
    // Only the rotation axes are replaced. Movements keep the axes made from the cursor's angles,
    // and a false result leaves both sets equal.
    if (viewManager->get3DCursorFrame(origin, frame)) {
        for (int c = 0; c < 3; ++c)
            mapping.cursorRotationAxes[c] = frame[c];
    }
    return mapping;
}

void Qx3DView::get3DVectorByMouseMove(Qx3DPoint& vector, int dx, int dy,
                                      const Qx3DPoint& basePoint) {
    makeMouseMapping().vectorByMouseMove(vector, dx, dy, basePoint);
}

bool Qx3DView::getMovementAlongDirection(Qx3DPoint& vector, const Qx3DPoint& direction, int dx,
                                         int dy, const Qx3DPoint& basePoint) {
    return makeMouseMapping().movementAlongDirection(vector, direction, dx, dy, basePoint);
}

void Qx3DView::get3DRotationByMouseDrag(double& angleX, double& angleY, double& angleZ, int startX,
                                        int startY, int x, int y, int previousX, int previousY,
                                        const Qx3DPoint& pivot) {
    double angles[3];
    makeMouseMapping().rotationByMouseDrag(angles, startX, startY, x, y, previousX, previousY,
                                           pivot);
    angleX = angles[0];
    angleY = angles[1];
    angleZ = angles[2];
}

void Qx3DView::get3DRotationByMouseMove(int dx, int dy, int freeDx, int freeDy, double& angleX,
                                        double& angleY, double& angleZ) {
    double angles[3];
    makeMouseMapping().rotationByMouseMove(angles, dx, dy, freeDx, freeDy);
    angleX = angles[0];
    angleY = angles[1];
    angleZ = angles[2];
}
