/*
 * Moves the selected control points perpendicularly onto a plane given by three points in user
 * coordinates. The points come from the fields, from three picks, from the selection's bounds or
 * mean along an axis, or from a fitted plane; once complete they go through writeFields and then
 * preview, which reads the fields back. The first point is the corner between the other two, and
 * preview derives the fourth corner from them. ok takes the normal from the same three points and
 * passes arrangeSelection a displacement function.
 */
#include "operations/QxArrangeOnPlaneForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxPlaneFitting.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxMoveControlPointsHandler.h"
#include "operations/QxPlaneDisplayDrawer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

QxArrangeOnPlaneForm::Remembered& QxArrangeOnPlaneForm::remembered() {
    static Remembered values;
    return values;
}

QxArrangeOnPlaneForm::QxArrangeOnPlaneForm(QxMoveControlPointsHandler& handler, bool animatedOperation)
    : QxArrangeToolForm(handler, animatedOperation, false) {
    compact = remembered().compact;
    // The material has to exist before the drawer, which is given its raw pointer. The drawer
    // starts with four equal corners and gets real ones in preview.
    planeMaterial_.reset(handler_.document().getMaterialByColor(0x00FFFFFF, false, false));
    const Qx3DPoint zero(0, 0, 0);
    planeDisplay_ = std::make_unique<QxPlaneDisplayDrawer>(
        std::array<Qx3DPoint, 4>{zero, zero, zero, zero}, planeMaterial_.get());
}

QxArrangeOnPlaneForm::~QxArrangeOnPlaneForm() { remembered().compact = compact; }

std::u16string QxArrangeOnPlaneForm::caption() const {
    return animated ? u"制御点を平面上に整列（アニメーション）" : u"制御点を平面上に整列";
}

void QxArrangeOnPlaneForm::setPoint(int k, const Qx3DPoint& p) {
    points[k][0] = static_cast<float>(p.x);
    points[k][1] = static_cast<float>(p.y);
    points[k][2] = static_cast<float>(p.z);
}

Qx3DPoint QxArrangeOnPlaneForm::pickedWorldPoint(int k) const {
    return handler_.document().ucsToWorld(point(k));
}

void QxArrangeOnPlaneForm::preview() {
    if (!readFields())
        return;
    const CMy3DViewDoc& document = handler_.document();
    const Qx3DPoint p1 = document.ucsToWorld(point(0));
    const Qx3DPoint p2 = document.ucsToWorld(point(1));
    const Qx3DPoint p3 = document.ucsToWorld(point(2));
    // The middle of points 2 and 3 is the centre of the parallelogram, so scaling about it adds an
    // even margin. (0,0), (10,0), (0,10) have the centre (5,5) and give c0 = (-0.5,-0.5), c1 =
    // (10.5,-0.5), c3 = (-0.5,10.5) and c2 = (10.5,10.5).
    const Qx3DPoint m = (p2 + p3) * 0.5;
    const Qx3DPoint c0 = m + (p1 - m) * 1.1;
    const Qx3DPoint c1 = m + (p2 - m) * 1.1;
    const Qx3DPoint c3 = m + (p3 - m) * 1.1;
    const Qx3DPoint c2 = c1 + (c3 - c0);
    planeDisplay_->setCorners({c0, c1, c2, c3});
    QxViewManagerServices& views = handler_.views();
    views.clearTemporaryDrawers();
    // planeDisplay_ keeps ownership; the same drawer is handed over again on each preview.
    views.addTemporaryDrawer(planeDisplay_.get());
    views.redraw(true);
}

void QxArrangeOnPlaneForm::setAxisPlane(int axis, int kind) {
    const std::vector<int>& selection = handler_.selection();
    if (selection.empty())
        return;
    double maxV[3], minV[3];
    handler_.getSelectionBoundsInUcs(maxV[0], minV[0], maxV[1], minV[1], maxV[2], minV[2]);
    double centre[3], d = 0;
    for (int k = 0; k < 3; ++k) {
        centre[k] = (maxV[k] + minV[k]) / 2;
        // d is the largest half extent over all three axes, including the one the plane is normal
        // to. A selection that is a line along that axis therefore still gets a square of nonzero
        // size.
        d = std::max(d, (maxV[k] - minV[k]) / 2);
    }
    // A kind that is neither maximum nor mean gives the minimum. The mean averages the points
    // themselves, so it can differ from the middle of the bounds.
    double level = kind == maximumKind ? maxV[axis] : minV[axis];
    if (kind == meanKind) {
        level = 0;
        for (const int i : selection) {
            const Qx3DPoint p = handler_.document().worldToUcs(handler_.pointPosition(i));
            level += axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
        }
        level /= static_cast<double>(selection.size());
    }
    const double cx = centre[0], cy = centre[1], cz = centre[2];
    // The order of the points makes the normal face the positive axis in all three cases, which is
    // why axis 1 steps along z before x. Bounds 0..4, 0..2, 1..3 with axis 2 and the maximum give
    // d = 2 and the points (0,-1,3), (4,-1,3), (0,3,3).
    if (axis == 0) {
        setPoint(0, {level, cy - d, cz - d});
        setPoint(1, {level, cy + d, cz - d});
        setPoint(2, {level, cy - d, cz + d});
    } else if (axis == 1) {
        setPoint(0, {cx - d, level, cz - d});
        setPoint(1, {cx - d, level, cz + d});
        setPoint(2, {cx + d, level, cz - d});
    } else {
        setPoint(0, {cx - d, cy - d, level});
        setPoint(1, {cx + d, cy - d, level});
        setPoint(2, {cx - d, cy + d, level});
    }
    writeFields();
    preview();
}

void QxArrangeOnPlaneForm::fitPlane() {
    std::vector<Qx3DPoint> positions;
    for (const int i : handler_.selection())
        positions.push_back(handler_.document().worldToUcs(handler_.pointPosition(i)));
    Qx3DPoint c(0, 0, 0), normal, second, third;
    double l1 = 0, l2 = 0, l3 = 0;
    Qx3DPoint u(1, 0, 0), v(0, 1, 0);
    if (fitPlaneToPoints(positions, c, normal, second, third, l1, l2, l3)) {
        // The axis of largest spread, then the second largest.
        u = third;
        v = second;
    } else {
        // Without a fit the result is the xy plane through the user origin. c is reset because the
        // failed call may have changed it.
        c = Qx3DPoint(0, 0, 0);
    }
    // Starting at minus infinity lets negative reaches count, which occur when the origin stands
    // in for the centre and all points lie on its negative side.
    double su = -std::numeric_limits<double>::infinity();
    double sv = su;
    for (const Qx3DPoint& p : positions) {
        su = std::max(su, Qx3DPoint::dot(p - c, u));
        sv = std::max(sv, Qx3DPoint::dot(p - c, v));
    }
    // With no points the infinities would remain, and multiplying them by the zero components of u
    // and v would put NaN into the fields.
    if (positions.empty())
        su = sv = 0;
    setPoint(0, c - u * su - v * sv);
    setPoint(1, c + u * su - v * sv);
    setPoint(2, c - u * su + v * sv);
    writeFields();
    preview();
}

void QxArrangeOnPlaneForm::addPickedPoint(const Qx3DPoint& world) {
    const Qx3DPoint p = handler_.document().worldToUcs(world);
    // pointInput is the index of the point awaited, 0 to 2. It is raised before the focus moves,
    // so the focus lands on the next point's fields. The third pick wraps it to 0.
    if (pointInput < 2) {
        setPoint(pointInput, p);
        ++pointInput;
        writeFields();
        if (window != nullptr)
            window->focusField(pointFields[pointInput][0]);
        return;
    }
    pointInput = 0;
    setPoint(2, p);
    writeFields();
    preview();
}

void QxArrangeOnPlaneForm::dropPickedPoint() {
    if (pointInput == 0)
        return;
    // Steps back one pick. The stored coordinates stay until the next pick overwrites them.
    --pointInput;
    if (window != nullptr)
        window->focusField(pointFields[pointInput][0]);
}

bool QxArrangeOnPlaneForm::ok() {
    if (!readFields())
        return false;
    const CMy3DViewDoc& document = handler_.document();
    const Qx3DPoint p1 = document.ucsToWorld(point(0));
    const Qx3DPoint p2 = document.ucsToWorld(point(1));
    const Qx3DPoint p3 = document.ucsToWorld(point(2));
    const Qx3DPoint n = Qx3DPoint::cross(p2 - p1, p3 - p1);
    // The cross product vanishes when points coincide or lie on one line, as with (0,0,0),
    // (1,1,0), (2,2,0), and then no plane is defined.
    if (n == Qx3DPoint(0, 0, 0)) {
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showMessage(u"投影する平面を指定して下さい。");
        return false;
    }
    // The foot of p on the plane is the point of the line through p along n that is closest to p1.
    // With p1 at the origin and n along z, (3,4,5) goes to (3,4,0), a move of (0,0,-5).
    arrangeSelection([this, &n, &p1](int i) {
        const Qx3DPoint p = handler_.pointPosition(i);
        Qx3DPoint f;
        if (!closestPointOnLine(p, n, f, p1))
            f = p;
        return f - p;
    });
    return true;
}
