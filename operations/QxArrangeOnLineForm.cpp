/*
 * Moves the selected control points to their feet on a line that is given by two points. Both
 * points are held as floats in user coordinates, while the fit, the preview and the final move
 * work in world coordinates. Setting an axis line, fitting and picking the second point end alike:
 * the points are stored, writeFields runs, then preview, which calls readFields again before it
 * draws. ok reads the fields once more and hands arrangeSelection a function that returns one
 * displacement per point. The last values sit in a static that the forms of this type share.
 */
#include "operations/QxArrangeOnLineForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxMoveControlPointsHandler.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

// Marks a projection plane without a fit. It also seeds the minimum and maximum searches in
// fitLine, so real residuals and distances have to stay below it.
constexpr double noFit = 9999999999.0;
constexpr std::uint32_t previewWhite = 0x00FFFFFF;

Qx3DPoint lineFormPoint(const float p[3]) { return Qx3DPoint(p[0], p[1], p[2]); }

// Narrowing to float keeps about seven significant digits: 1234567.89 is stored as 1234567.875, so
// a point read back can differ slightly from the one computed.
void storeLineFormPoint(float out[3], const Qx3DPoint& p) {
    out[0] = static_cast<float>(p.x);
    out[1] = static_cast<float>(p.y);
    out[2] = static_cast<float>(p.z);
}

// Least squares of v on u: false when the fit does not exist.
bool lineFormRegression(const std::vector<double>& u, const std::vector<double>& v, double& a,
                        double& residual) {
    const double n = static_cast<double>(u.size());
    double su = 0, sv = 0, suu = 0, suv = 0;
    for (std::size_t k = 0; k < u.size(); ++k) {
        su += u[k];
        sv += v[k];
        suu += u[k] * u[k];
        suv += u[k] * v[k];
    }
    // d is n squared times the variance of u, so it is near zero when all u are equal, and for one
    // point or none; the slope would then be meaningless. For (0,0), (1,1), (2,2): su = 3, suu =
    // 5, d = 15 - 9 = 6, a = (15 - 9) / 6 = 1 and b = 0.
    const double d = n * suu - su * su;
    if (std::abs(d) <= 5e-5)
        return false;
    a = (n * suv - su * sv) / d;
    const double b = (suu * sv - su * suv) / d;
    residual = 0;
    for (std::size_t k = 0; k < u.size(); ++k) {
        const double r = a * u[k] + b - v[k];
        residual += r * r;
    }
    return true;
}

} // namespace

QxArrangeOnLineForm::Remembered& QxArrangeOnLineForm::remembered() {
    static Remembered values;
    return values;
}

QxArrangeOnLineForm::QxArrangeOnLineForm(QxMoveControlPointsHandler& handler, bool animatedOperation)
    : QxArrangeToolForm(handler, animatedOperation, false) {
    const Remembered& r = remembered();
    for (int k = 0; k < 3; ++k) {
        point1[k] = r.point1[k];
        point2[k] = r.point2[k];
    }
    compact = r.compact;
}

// Runs however the form ends, so points entered before a cancel are offered again by the next
// form.
QxArrangeOnLineForm::~QxArrangeOnLineForm() {
    Remembered& r = remembered();
    for (int k = 0; k < 3; ++k) {
        r.point1[k] = point1[k];
        r.point2[k] = point2[k];
    }
    r.compact = compact;
}

std::u16string QxArrangeOnLineForm::caption() const {
    return animated ? u"Arrange control points on line(animation)" : u"Arrange control points on line";
}

Qx3DPoint QxArrangeOnLineForm::pickedWorldPoint() const {
    return handler_.document().ucsToWorld(lineFormPoint(point1));
}

void QxArrangeOnLineForm::preview() {
    if (!readFields())
        return;
    const CMy3DViewDoc& document = handler_.document();
    const Qx3DPoint a = document.ucsToWorld(lineFormPoint(point1));
    const Qx3DPoint b = document.ucsToWorld(lineFormPoint(point2));
    // Both ends are pushed out from the middle so that the drawn line overshoots the points. Ends
    // at 0 and 10 have their middle at 5 and are drawn from -1 to 11.
    const Qx3DPoint m = (a + b) * 0.5;
    QxViewManagerServices& views = handler_.views();
    views.deleteTemporaryDrawers();
    views.addTemporarySegment(m + (a - m) * 1.2, m + (b - m) * 1.2, previewWhite);
    views.redraw(true);
}

void QxArrangeOnLineForm::setAxisLine(int axis) {
    const std::vector<int>& selection = handler_.selection();
    if (selection.empty())
        return;
    // The mean fixes the two coordinates across the axis, the bounds fix the one along it. For
    // (0,0,0) and (4,2,0) with axis 0 the mean is (2,1,0) and the line runs from (0,1,0) to
    // (4,1,0).
    Qx3DPoint c(0, 0, 0);
    for (const int i : selection)
        c += handler_.document().worldToUcs(handler_.pointPosition(i));
    c = c * (1.0 / static_cast<double>(selection.size()));
    double maxX, minX, maxY, minY, maxZ, minZ;
    handler_.getSelectionBoundsInUcs(maxX, minX, maxY, minY, maxZ, minZ);
    Qx3DPoint p1 = c;
    Qx3DPoint p2 = c;
    if (axis == 0) {
        p1.x = minX;
        p2.x = maxX;
    } else if (axis == 1) {
        p1.y = minY;
        p2.y = maxY;
    } else {
        p1.z = minZ;
        p2.z = maxZ;
    }
    storeLineFormPoint(point1, p1);
    storeLineFormPoint(point2, p2);
    // Has to come before preview, which starts by reading the fields back.
    writeFields();
    preview();
}

// Builds the line as the intersection of two planes. The points are regressed in the xy, yz and zx
// projections; each fitted line, extended along the missing axis, is a plane, and the cross
// product of two plane normals is the direction. A least squares line passes through the mean, so
// c completes it. With nothing selected, or all points in one place, the old line stays.
void QxArrangeOnLineForm::fitLine() {
    const std::vector<int>& selection = handler_.selection();
    std::vector<Qx3DPoint> points;
    for (const int i : selection)
        points.push_back(handler_.pointPosition(i));
    if (points.empty())
        return;
    Qx3DPoint c(0, 0, 0);
    for (const Qx3DPoint& p : points)
        c += p;
    c = c * (1.0 / static_cast<double>(points.size()));

    std::vector<double> xs, ys, zs;
    for (const Qx3DPoint& p : points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
        zs.push_back(p.z);
    }
    std::array<double, 3> residuals{noFit, noFit, noFit};
    std::array<Qx3DPoint, 3> normals{Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 0)};
    // Per plane: the first fit when it exists, the second when strictly better.
    auto fitPlane = [&](int plane, const std::vector<double>& u1, const std::vector<double>& v1,
                        auto normal1, const std::vector<double>& u2,
                        const std::vector<double>& v2, auto normal2) {
        // Both directions are tried because a line parallel to an axis has no slope one way round:
        // with x constant, y on x has no fit, while x on y gives a = 0 and the normal (-1, 0, 0).
        double a = 0, r = 0;
        if (lineFormRegression(u1, v1, a, r)) {
            residuals[plane] = r;
            normals[plane] = normal1(a);
        }
        if (lineFormRegression(u2, v2, a, r) && r < residuals[plane]) {
            residuals[plane] = r;
            normals[plane] = normal2(a);
        }
    };
    fitPlane(0, xs, ys, [](double a) { return Qx3DPoint(a, -1, 0); }, ys, xs,
             [](double a) { return Qx3DPoint(-1, a, 0); });
    fitPlane(1, ys, zs, [](double a) { return Qx3DPoint(0, a, -1); }, zs, ys,
             [](double a) { return Qx3DPoint(0, -1, a); });
    fitPlane(2, zs, xs, [](double a) { return Qx3DPoint(-1, 0, a); }, xs, zs,
             [](double a) { return Qx3DPoint(a, 0, -1); });
    const double e0 = residuals[0], e1 = residuals[1], e2 = residuals[2];
    // Whether a regression exists depends on its u values alone, so either at most one plane lacks
    // a fit or all three do. Past this test at least two normals are set.
    if (e0 == noFit && e1 == noFit && e2 == noFit)
        return;
    int first, second, spare;
    auto choose = [&](int a, int b, int c2) {
        first = a;
        second = b;
        spare = c2;
    };
    // Normally the plane with the largest residual is left out. If the other two are practically
    // exact they may be the same plane, so the worst one is used after all, provided it has a fit.
    // For (0,0,0), (1,1,0), (2,0,0), yz and zx both give (0,0,-1) with residual 0, while xy gives
    // (0,-1,0) with 2/3; choosing 0 and 1 yields the direction (1,0,0).
    if (e0 > e1 && e0 > e2) {
        if (e1 < 5e-5 && e2 < 5e-5 && e0 != noFit)
            choose(0, 1, 2);
        else
            choose(1, 2, 0);
    } else if (e1 > e2) {
        if (e2 < 5e-5 && e0 < 5e-5 && e1 != noFit)
            choose(1, 2, 0);
        else
            choose(2, 0, 1);
    } else {
        if (e0 < 5e-5 && e1 < 5e-5 && e2 != noFit)
            choose(2, 0, 1);
        else
            choose(0, 1, 2);
    }
    // Parallel normals have a zero cross product and no direction, so the spare plane takes the
    // place of the second.
    Qx3DPoint d = Qx3DPoint::cross(normals[first], normals[second]);
    if (std::abs(d.x) < 1e-7 && std::abs(d.y) < 1e-7 && std::abs(d.z) < 1e-7)
        d = Qx3DPoint::cross(normals[first], normals[spare]);
    d.normalize();

    double smallest = noFit, largest = -noFit;
    Qx3DPoint lowFoot = c, highFoot = c;
    const Qx3DSegment axis(c, c + d);
    for (const Qx3DPoint& p : points) {
        Qx3DPoint f;
        if (!projectPointOntoSegment(p, f, axis))
            f = c;
        // s is the signed distance from the mean, counted against d: a foot two units along d gets
        // -2. lowFoot is therefore the end farthest along d and becomes point 1.
        double s = (c - f).length();
        if (Qx3DPoint::dot(c - f, d) < 0)
            s = -s;
        if (s < smallest) {
            smallest = s;
            lowFoot = f;
        }
        if (s > largest) {
            largest = s;
            highFoot = f;
        }
    }
    storeLineFormPoint(point1, handler_.document().worldToUcs(lowFoot));
    storeLineFormPoint(point2, handler_.document().worldToUcs(highFoot));
    writeFields();
    preview();
}

void QxArrangeOnLineForm::addPickedPoint(const Qx3DPoint& world) {
    const Qx3DPoint p = handler_.document().worldToUcs(world);
    // pointInput is 0 while point 1 is awaited and 1 while point 2 is. The second pick sets it
    // back to 0, so a third click starts a new line.
    if (pointInput == 0) {
        storeLineFormPoint(point1, p);
        pointInput = 1;
        writeFields();
        if (window != nullptr)
            window->focusField(point1Fields[0]);
    } else {
        pointInput = 0;
        storeLineFormPoint(point2, p);
        writeFields();
        preview();
    }
}

void QxArrangeOnLineForm::dropFirstPoint() {
    pointInput = 0;
    if (window != nullptr)
        window->focusField(point1Fields[0]);
}

bool QxArrangeOnLineForm::ok() {
    if (!readFields())
        return false;
    const CMy3DViewDoc& document = handler_.document();
    const Qx3DPoint a = document.ucsToWorld(lineFormPoint(point1));
    const Qx3DPoint b = document.ucsToWorld(lineFormPoint(point2));
    // Equal points give no direction to project on. The form refuses even when there are no
    // prompts to show the message.
    if (a == b) {
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showMessage(u"Please input the line to arrange.");
        return false;
    }
    const Qx3DSegment line(a, b);
    // The function returns a move, not a position: for a line along x, (3,4,0) has the foot
    // (3,0,0) and the result is (0,-4,0). A failed projection yields zero and leaves the point in
    // place. line is captured by reference, so the function must not be kept beyond this call.
    arrangeSelection([this, &line](int i) {
        const Qx3DPoint p = handler_.pointPosition(i);
        Qx3DPoint f;
        if (!projectPointOntoSegment(p, f, line))
            f = p;
        return f - p;
    });
    return true;
}
