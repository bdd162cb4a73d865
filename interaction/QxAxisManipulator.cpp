/*
 * Draws the three-axis gizmo and finds the part under a pixel. hitTest and drawPart each project
 * origin and axes afresh, so a hit matches the picture as long as those fields and the camera are
 * unchanged in between. highlightPartAt stores the hit in highlightedPart, which the next drawPart
 * colours. With no part highlighted, the owner view's automatic plane mode can choose the
 * highlight instead. The owner's modes count only while the owner's own camera is being drawn.
 */
#include "interaction/QxAxisManipulator.h"

#include "figures/core/QxDocumentLookups.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxGLEngine.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxManipulatorDrawing.h"
#include "interaction/QxManipulatorGeometry.h"

#include <cmath>

namespace geo = QxManipulatorGeometry;

namespace {

// Move restriction that picks its plane from the view direction, and the
// rotation restrictions that draw a ring.
constexpr int automaticPlaneMode = 16;
constexpr int screenRotationMode = 6;
constexpr int givenAxisRotationMode = 8;
constexpr int cursorXRotationMode = 11;
constexpr int automaticAxisRotationMode = 15;

// The view direction through the client centre, in user coordinates.
Qx3DPoint centralViewDirection(const QxCamera& camera, const QxUserCoordinates* coordinates) {
    const Qx3DSegment line =
        camera.getScreenLine(camera.viewportWidth / 2.0, camera.viewportHeight / 2.0);
    Qx3DPoint front = line.getStart(), back = line.getEnd();
    if (coordinates != nullptr) {
        front = coordinates->worldToUcs(front);
        back = coordinates->worldToUcs(back);
    }
    // Both ends were converted as points before subtracting, which cancels the user system's
    // origin.
    return (back - front).normalized();
}

// The 3D cursor's axis k in user coordinates.
Qx3DPoint cursorAxis(QxViewManagerServices& manager, const QxUserCoordinates* coordinates,
                     int k) {
    double centre[3], angles[3], size[3];
    manager.get3DCursor(centre, angles, size);
    // Stored about z, x and y in that order.
    Qx3DTMatrix r;
    makeRotationMatrix(r, angles[1], angles[2], angles[0]);
    const Qx3DPoint c(centre[0], centre[1], centre[2]);
    const Qx3DPoint axis(r(0, k), r(1, k), r(2, k));
    if (coordinates == nullptr) {
        return axis;
    }
    // The axis, column k of the rotation, is a direction; taking the difference of two converted
    // points drops the shift of the origin.
    return coordinates->worldToUcs(c + axis) - coordinates->worldToUcs(c);
}

} // namespace

QxAxisManipulator::QxAxisManipulator(QxInteractionView* ownerView) : owner(ownerView) {}

// A plane maps to the axis perpendicular to it: planeYZ turns about X just as axisX does, so both
// give 3.
int QxAxisManipulator::rotationModeOfPart(int code) {
    switch (code) {
    case planeYZ:
    case axisX: return 3;
    case planeZX:
    case axisY: return 4;
    case planeXY:
    case axisZ: return 5;
    default: return -1;
    }
}

bool QxAxisManipulator::highlightPartAt(const QxMousePoint& pixel, QxInteractionView& view) {
    int code = noPart;
    // The returned flag can be ignored because a miss leaves noPart in code. A hidden gizmo also
    // yields noPart, so a hover during that time clears the highlight.
    hitTest(pixel, view, code);
    if (code == highlightedPart)
        return false;
    highlightedPart = code;
    return true;
}

bool QxAxisManipulator::hitTest(const QxMousePoint& pixel, QxInteractionView& view,
                                int& code) const {
    code = noPart;
    if (!visible) {
        return false;
    }
    const geo::Projection p =
        geo::project(view.camera(), geo::userCoordinatesOf(&view), origin, axes, 3);
    const double px = pixel.x, py = pixel.y;
    static constexpr int axisCodes[3] = {axisX, axisY, axisZ};
    // Axes come before planes because each triangle has two axes as sides, and a pixel close to
    // such a side counts as the axis. The first axis within reach wins, not the nearest, so at the
    // pivot the answer is X.
    for (int i = 0; i < 3; ++i) {
        const geo::Axis& a = p.axes[static_cast<std::size_t>(i)];
        if (geo::distanceToSegment(px, py, p.originX, p.originY, a.tipX, a.tipY) <
            geo::axisHitDistance) {
            code = axisCodes[i];
            return true;
        }
    }
    // Planes: the triangle whose tips lie nearest the viewer wins, the earlier
    // one on a tie.
    struct Plane {
        int first, second, code;
    };
    static constexpr Plane planes[3] = {{0, 1, planeXY}, {1, 2, planeYZ}, {2, 0, planeZX}};
    double bestKey = -2.0;
    for (const Plane& plane : planes) {
        const geo::Axis& a = p.axes[static_cast<std::size_t>(plane.first)];
        const geo::Axis& b = p.axes[static_cast<std::size_t>(plane.second)];
        // With depths X 0.2, Y 0.6 and Z -0.4 the keys are XY 0.4, YZ 0.1 and ZX -0.1, so XY wins
        // wherever the triangles overlap.
        const double key = (a.depth + b.depth) / 2;
        if (key > bestKey && geo::insideTriangle(px, py, p.originX, p.originY, a.tipX, a.tipY,
                                                 b.tipX, b.tipY)) {
            code = plane.code;
            bestKey = key;
        }
    }
    return code != noPart;
}

void QxAxisManipulator::drawPart(int& /*load*/, int /*part*/, bool /*wireframe*/,
                                 bool /*selected*/, bool secondPass, QxGLEngine& engine) {
    const QxCamera* camera = engine.getCamera();
    if (!visible || secondPass || camera == nullptr) {
        return;
    }
    const QxUserCoordinates* coordinates = geo::userCoordinatesOf(owner);
    const geo::Projection p = geo::project(*camera, coordinates, origin, axes, 3);
    bool endOn[3], sideOn[3];
    for (int i = 0; i < 3; ++i) {
        const double d = std::fabs(p.axes[static_cast<std::size_t>(i)].depth);
        // An axis near the view direction shrinks almost to a point on screen, and one near the
        // screen plane means that the plane perpendicular to it is seen edge-on. The edge lambda
        // below leaves out the edges this affects.
        endOn[i] = d > geo::endOnDepth;
        sideOn[i] = d < geo::sideOnDepth;
    }
    std::uint32_t axisColour[3] = {geo::xAxisColour, geo::yAxisColour, geo::zAxisColour};
    std::uint32_t xy = geo::edgeColour, yz = geo::edgeColour, zx = geo::edgeColour;
    const std::uint32_t yellow = geo::highlightColour;
    // A local copy, so the automatic hint below changes the colours but not the part stored by the
    // hover.
    int shown = highlightedPart;
    const bool ownerDrawn = owner != nullptr && camera == &owner->camera();
    if (shown != planeXY && shown != planeZX && shown != planeYZ && shown != axisX &&
        shown != axisY && shown != axisZ && ownerDrawn &&
        owner->moveRestriction == automaticPlaneMode) {
        // The plane the automatic mode will use.
        const Qx3DPoint v = centralViewDirection(*camera, coordinates);
        // The largest component of v decides which plane faces the viewer most. The 0.001 settles
        // ties: equal positive components fail both tests and give XY, equal negative ones pass
        // the first and give YZ.
        const double a = std::fabs(v.x - 0.001);
        if (std::fabs(v.y) < a && a > std::fabs(v.z)) {
            shown = planeYZ;
        } else if (std::fabs(v.z) < std::fabs(v.y - 0.001)) {
            shown = planeZX;
        } else {
            shown = planeXY;
        }
    }
    switch (shown) {
    case planeXY: axisColour[0] = axisColour[1] = xy = yellow; break;
    case planeZX: axisColour[2] = axisColour[0] = zx = yellow; break;
    case planeYZ: axisColour[1] = axisColour[2] = yz = yellow; break;
    case axisX: axisColour[0] = yellow; break;
    case axisY: axisColour[1] = yellow; break;
    case axisZ: axisColour[2] = yellow; break;
    default: break;
    }

    std::vector<geo::Line> lines;
    double keys[3];
    for (int i = 0; i < 3; ++i) {
        const geo::Axis& a = p.axes[static_cast<std::size_t>(i)];
        // Half the tip's depth; an edge gets the mean of its two axes' keys. Depths 0.8 and 0.4
        // give 0.4 and 0.2, and 0.3 for the edge.
        keys[i] = a.depth / 2;
        lines.push_back({p.originX, p.originY, a.tipX, a.tipY, axisColour[i], keys[i]});
    }
    const auto edge = [&](int i, int j, int normal, std::uint32_t colour) {
        if (endOn[i] || endOn[j] || sideOn[normal]) {
            return;
        }
        const geo::Axis& a = p.axes[static_cast<std::size_t>(i)];
        const geo::Axis& b = p.axes[static_cast<std::size_t>(j)];
        lines.push_back({a.tipX, a.tipY, b.tipX, b.tipY, colour, (keys[i] + keys[j]) / 2});
    };
    edge(0, 1, 2, xy);
    edge(1, 2, 0, yz);
    edge(2, 0, 1, zx);

    QxManipulatorDrawing drawing(engine);
    if (rotationFeedback && ownerDrawn) {
        bool ring = true;
        Qx3DPoint axis;
        const int restriction = owner->rotationRestriction;
        if (restriction == screenRotationMode) {
            // This normal is already in view coordinates, so it bypasses the toViewDirection step
            // that the other modes go through below.
            drawing.drawRing(p, Qx3DPoint(0, 0, 1));
            ring = false;
        } else if (restriction == givenAxisRotationMode) {
            axis = owner->specifiedRotationAxis;
            ring = !(std::fabs(axis.x) < 1e-7 && std::fabs(axis.y) < 1e-7 &&
                     std::fabs(axis.z) < 1e-7);
        } else if (restriction >= cursorXRotationMode && restriction <= cursorXRotationMode + 2 &&
                   owner->viewManager != nullptr) {
            // Modes 11, 12 and 13 become cursor axes 0, 1 and 2.
            axis = cursorAxis(*owner->viewManager, coordinates, restriction - cursorXRotationMode);
        } else if (restriction == automaticAxisRotationMode) {
            const Qx3DPoint v = centralViewDirection(*camera, coordinates);
            // The same comparisons as for the automatic plane, so the ring's axis is the normal of
            // the plane that would be highlighted there; change both together.
            if (std::fabs(v.x - 0.001) > std::fabs(v.y) && std::fabs(v.x - 0.001) > std::fabs(v.z)) {
                axis = Qx3DPoint(1, 0, 0);
            } else if (std::fabs(v.z) < std::fabs(v.y - 0.001)) {
                axis = Qx3DPoint(0, 1, 0);
            } else {
                axis = Qx3DPoint(0, 0, 1);
            }
        } else {
            ring = false;
        }
        if (ring) {
            drawing.drawRing(p, geo::toViewDirection(*camera, axis));
        }
    }
    drawing.drawLines(lines);
}

