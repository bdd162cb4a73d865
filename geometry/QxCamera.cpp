/*
 * Maps between world space and screen pixels for a parallel or perspective view. The setters store
 * zoom, pan, gaze sphere and angles; from these updateDerivedValues gets the sizes and distances,
 * and computeViewWindow then gets the window and depth limits, so they must run in that order. The
 * queries build their matrices afresh from the stored values, so no matrix other than the
 * orientation and its inverse has to be kept in step. View space has x right, y up and z towards
 * the viewer.
 */
#include "geometry/QxCamera.h"

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double degreesToRadians = 0.0174532925199433;
constexpr double radiansToDegrees = 57.29577951308230155;

// Row-major 4x4 on the stack: the per-point queries build their transforms
// without touching the heap.
using Matrix4 = std::array<double, 16>;

constexpr Matrix4 identity4 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Ry(90 deg) * Rz(90 deg), exact: view x -> world y, view y -> world z, view z
// -> world x. The transpose is its inverse.
constexpr Matrix4 baseFrame = {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
constexpr Matrix4 baseFrameInverse = {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1};

// Vectors are columns, so the product applies b first and a second; the chains below read from
// right to left.
Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] +
                           a[i * 4 + 3] * b[12 + j];
        }
    }
    return r;
}

// The three rotations take radians and turn counterclockwise about their axis: rotationZ(pi / 2)
// takes +x to +y.
Matrix4 rotationX(double t) {
    const double c = std::cos(t), s = std::sin(t);
    return {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
}
Matrix4 rotationY(double t) {
    const double c = std::cos(t), s = std::sin(t);
    return {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
}
Matrix4 rotationZ(double t) {
    const double c = std::cos(t), s = std::sin(t);
    return {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}
Matrix4 translation(double x, double y, double z) {
    return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
}

// Copies 16 values without checking the shape, so m must be 4x4; setOrientation refuses any other
// shape.
Matrix4 toArray(const Qx3DTMatrix& m) {
    Matrix4 r;
    std::copy(m.data(), m.data() + 16, r.begin());
    return r;
}

void toMatrix(const Matrix4& a, Qx3DTMatrix& out) {
    out = Qx3DTMatrix(a.data());
}

// Affine image (fourth row ignored).
Qx3DPoint transformByMatrix(const Matrix4& m, double x, double y, double z) {
    return {m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7],
            m[8] * x + m[9] * y + m[10] * z + m[11]};
}
Qx3DPoint transformByMatrix(const Matrix4& m, const Qx3DPoint& p) {
    return transformByMatrix(m, p.x, p.y, p.z);
}
Qx3DPoint applyDirection(const Matrix4& m, const Qx3DPoint& v) {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
            m[8] * v.x + m[9] * v.y + m[10] * v.z};
}

// View -> world.
Matrix4 viewMatrix(const QxCamera& c) {
    // The gaze centre is held in orientation coordinates, so its translation is applied before the
    // orientation. worldToGaze undoes these factors in reverse order and must change together with
    // them.
    Matrix4 m = multiply(toArray(c.orientation),
                         translation(c.gazeCentre.x, c.gazeCentre.y, c.gazeCentre.z));
    m = multiply(m, baseFrame);
    // Because baseFrame stands to the left, these turns about view y, x and z act as turns about
    // the z, y and x axes of the orientation frame: viewAngle3 is the heading, viewAngle2 the tilt
    // and viewAngle1 the roll about the line of sight.
    m = multiply(m, rotationY(c.viewAngle3 * degreesToRadians));
    m = multiply(m, rotationX(c.viewAngle2 * degreesToRadians));
    m = multiply(m, rotationZ(c.viewAngle1 * degreesToRadians));
    if (c.perspective) {
        // Puts the origin of view space at the eye, eyeDistance from the gaze centre towards the
        // viewer. In a parallel view the origin stays at the gaze centre.
        m = multiply(m, translation(0, 0, c.eyeDistance));
    }
    return m;
}

// World -> gaze-centred view axes.
Matrix4 worldToGaze(const QxCamera& c) {
    // Leaves out the eye translation even in perspective, so a caller that needs eye-centred
    // coordinates subtracts eyeDistance from z itself, as worldToScreenMatrix and worldToScreen
    // do.
    Matrix4 m = multiply(rotationZ(-c.viewAngle1 * degreesToRadians),
                         rotationX(-c.viewAngle2 * degreesToRadians));
    m = multiply(m, rotationY(-c.viewAngle3 * degreesToRadians));
    m = multiply(m, baseFrameInverse);
    m = multiply(m, translation(-c.gazeCentre.x, -c.gazeCentre.y, -c.gazeCentre.z));
    return multiply(m, toArray(c.inverseOrientation));
}

Matrix4 worldToScreenMatrix(const QxCamera& c) {
    const double l = c.left, r = c.right, b = c.bottom, t = c.top, n = c.near;
    const double w = c.viewportWidth, h = c.viewportHeight;
    Matrix4 p;
    // clang-format off
    if (c.perspective) {
        // The fourth row yields the distance in front of the eye, by which the caller must divide
        // x and y. The third row yields the same distance and is meant to be read undivided, as
        // undividedDepth does.
        p = {2 * n / (r - l), 0, (r + l) / (r - l), 0, 0, 2 * n / (t - b), (t + b) / (t - b), 0,
             0, 0, -1, 0, 0, 0, -1, 0};
    } else {
        p = {2 / (r - l), 0, 0, -(r + l) / (r - l), 0, 2 / (t - b), 0, -(t + b) / (t - b),
             0, 0, -1, 0, 0, 0, 0, 1};
    }
    // clang-format on
    const Matrix4 v = {w / 2, 0, 0, w / 2, 0, -h / 2, 0, h / 2, 0, 0, 1, 0, 0, 0, 0, 1};
    // The viewport step flips y, since pixel rows grow downwards: with a height of 600, y = 1
    // becomes row 0 and y = -1 becomes row 600.
    Matrix4 m = multiply(v, p);
    if (c.perspective) {
        m = multiply(m, translation(0, 0, -c.eyeDistance));
    }
    return multiply(m, worldToGaze(c));
}

// The view-space point under a pixel on the front plane, and on the back plane.
void viewPointsUnderPixel(const QxCamera& c, double px, double py, Qx3DPoint& front,
                          Qx3DPoint& back) {
    const double w = c.viewportWidth, h = c.viewportHeight;
    const double vx = c.left + (c.right - c.left) * px / w;
    // Row 0 maps to top and row h to bottom.
    const double vy = c.bottom + (c.top - c.bottom) * (h - py) / h;
    if (c.perspective) {
        // Scaling x and y by the ratio of the depths keeps both points on one ray through the eye,
        // which is the origin here.
        const double k = c.perspectiveFar / c.perspectiveNear;
        front = {vx, vy, -c.perspectiveNear};
        back = {vx * k, vy * k, -c.perspectiveFar};
    } else {
        // View z grows towards the viewer, so in a parallel view the larger limit, far, is the
        // front plane and near the back one.
        front = {vx, vy, c.far};
        back = {vx, vy, c.near};
    }
}

// Reads only the third row. With the world-to-screen matrix this is minus view z, so it grows away
// from the viewer in both kinds of view.
double undividedDepth(const Matrix4& m, const Qx3DPoint& p) {
    return m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11];
}

} // namespace

QxCamera::QxCamera() {
    setIdentityMatrix(orientation);
    setIdentityMatrix(inverseOrientation);
    updateDerivedValues();
    computeViewWindow(true);
}

void QxCamera::updateDerivedValues() {
    // Leaves a margin of 1% around the sphere: radius 100 at ratio 2 gives 50.5. The three values
    // below use halfSize, so it comes first, and expandRatio must not be 0.
    halfSize = viewRadius * 1.01 / expandRatio;
    perspectiveNear = halfSize * nearFactor;
    // The ratio cancels the division inside halfSize, so zooming moves the near plane but not the
    // far one.
    perspectiveFar = expandRatio * halfSize * farFactor;
    // At this distance a sphere of radius halfSize just touches the view cone, perspectiveAngle
    // being the half angle: 30 degrees gives twice halfSize.
    eyeDistance = halfSize / std::sin(perspectiveAngle);
}

// Needs current derived values. It also has to run after `perspective` changes, because near and
// far mean different things in the two kinds of view.
void QxCamera::computeViewWindow(bool fromSphere) {
    const double w = viewportWidth, h = viewportHeight;
    const bool narrow =
        static_cast<std::uint32_t>(viewportWidth) < static_cast<std::uint32_t>(viewportHeight);
    // Half extent of the shorter viewport side, measured on the front plane in perspective. The
    // longer side is stretched to keep pixels square: t = 50 in an 800 x 400 viewport gives half
    // sizes of 100 and 50.
    const double t = perspective ? std::tan(perspectiveAngle) * perspectiveNear : halfSize;
    const double halfWidth = narrow ? t : t * w / h;
    const double halfHeight = narrow ? t * h / w : t;
    left = panX - halfWidth;
    right = panX + halfWidth;
    bottom = panY - halfHeight;
    top = panY + halfHeight;
    if (perspective) {
        near = perspectiveNear;
        far = perspectiveFar;
        return;
    }
    // The depth box grows with the zoom only when zoomed in, except for a new
    // view range, whose box always follows the zoom.
    double m = halfSize;
    // halfSize is already divided by expandRatio, so the product below is 1.01 * viewRadius at any
    // zoom. Only when zoomed out without fromSphere does m stay at halfSize: radius 100 and ratio
    // 0.5 give m = 202 instead of 101.
    if (fromSphere || expandRatio > 1.0) {
        m = expandRatio * halfSize;
    }
    // Depths are measured from the gaze centre here, so the limits lie on either side of 0.
    near = -5.0 * m;
    far = 5.0 * m;
}

void QxCamera::setViewportSize(int width, int height) {
    // A negative side is as unusable as 0: it would mirror the window.
    viewportWidth = width > 0 ? width : 1;
    viewportHeight = height > 0 ? height : 1;
    // An unusable size leaves the window as it was, while the stored sides of at least 1 keep
    // later divisions by them defined.
    if (width <= 0 || height <= 0) {
        return;
    }
    computeViewWindow(false);
}

void QxCamera::setPerspectiveAngle(double degrees) {
    // The limits keep the sine in eyeDistance away from 0 and the tangent in computeViewWindow
    // finite. The window itself keeps its old values until computeViewWindow next runs.
    perspectiveAngle = std::clamp(degrees, 1.0, 80.0) * degreesToRadians;
    updateDerivedValues();
}

// Refreshes the derived values but not the window. The eye setters below call setViewRangeBySphere
// afterwards, which recomputes it.
void QxCamera::setZoomAndPan(double expand, double newPanX, double newPanY) {
    expandRatio = expand;
    panX = newPanX;
    panY = newPanY;
    updateDerivedValues();
}

void QxCamera::setViewRangeBySphere(const Qx3DPoint& centre, double radius, bool centreInWorld) {
    viewRadius = radius;
    // Stored in orientation coordinates, so a later setOrientation carries the gaze centre along
    // with it in the world.
    gazeCentre = centreInWorld ? centre.transformed(inverseOrientation) : centre;
    updateDerivedValues();
    if (viewportWidth > 0 && viewportHeight > 0) {
        computeViewWindow(true);
    }
}

void QxCamera::getViewRangeBySphere(Qx3DPoint& centre, double& radius, bool inWorld) const {
    centre = inWorld ? gazeCentre.transformed(orientation) : gazeCentre;
    radius = viewRadius;
}

void QxCamera::getVisibleSphere(Qx3DPoint& centre, double& visibleHalfSize) const {
    const double cx = viewportWidth / 2.0, cy = viewportHeight / 2.0;
    const Qx3DPoint s0 = getScreenLine(cx, cy).getStart();
    // Ten pixels right and ten pixels down give the screen axes as world directions. Since ey
    // points down the screen, panY is subtracted below.
    const Qx3DPoint ex = (getScreenLine(cx + 10, cy).getStart() - s0).normalized();
    const Qx3DPoint ey = (getScreenLine(cx, cy + 10).getStart() - s0).normalized();
    // ex and ey are world directions, so the pan is added to the gaze centre
    // once it is in the world too.
    centre = gazeCentre.transformed(orientation) + ex * panX - ey * panY;
    visibleHalfSize = 1.01 / expandRatio * viewRadius;
}

bool QxCamera::setOrientation(const Qx3DTMatrix& m) {
    Qx3DTMatrix inverse;
    // On failure both matrices become the identity and the former orientation is lost. The inverse
    // goes into a local first, so the two members always change as a pair.
    if (m.rows() != 4 || m.cols() != 4 || !invertMatrix(m, inverse)) {
        setIdentityMatrix(orientation);
        setIdentityMatrix(inverseOrientation);
        return false;
    }
    orientation = m;
    inverseOrientation = inverse;
    return true;
}

void QxCamera::getViewMatrix(Qx3DTMatrix& out) const {
    toMatrix(viewMatrix(*this), out);
}

void QxCamera::getOrientationMatrix(Qx3DTMatrix& out) const {
    // The view matrix's rotation part inverted is its transpose.
    Qx3DTMatrix view;
    // Gives the rotation from world to view axes, angles included, not the `orientation` member.
    // The transpose equals the inverse only while `orientation` is a rotation without scale. The
    // translation stays zero.
    getViewMatrix(view);
    setIdentityMatrix(out);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out(row, column) = view(column, row);
}

void QxCamera::getWorldToGazeMatrix(Qx3DTMatrix& out) const {
    toMatrix(worldToGaze(*this), out);
}

void QxCamera::getWorldToScreenMatrix(Qx3DTMatrix& out) const {
    toMatrix(worldToScreenMatrix(*this), out);
}

void QxCamera::worldToScreen(const Qx3DPoint& p, double& x, double& y) const {
    const Qx3DPoint q = transformByMatrix(worldToGaze(*this), p);
    const double w = viewportWidth, h = viewportHeight;
    if (!perspective) {
        x = (q.x - left) * w / (right - left);
        y = (top - q.y) * h / (top - bottom);
        return;
    }
    // Depth from the eye in units of the front-plane distance; the window is s times as large
    // there. With eyeDistance 100, near 10 and q.z 60, s is 4, so a window of -5 to 5 spans -20 to
    // 20, and q.x = 10 in a width of 800 lands on pixel 600.
    const double s = (eyeDistance - q.z) / near;
    const double u = (right - left) * s;
    const double v = (top - bottom) * s;
    // A point level with the eye has no projection; it is reported at the viewport centre. Points
    // behind the eye have a negative s and are not filtered out.
    if (!std::isfinite(s) || std::fabs(u) < geometricTolerance ||
        std::fabs(v) < geometricTolerance) {
        x = w / 2;
        y = h / 2;
        return;
    }
    x = (q.x - left * s) * w / u;
    y = (top * s - q.y) * h / v;
}

// The segment runs from the front plane to the back plane in world coordinates; other methods rely
// on its start being the front point.
Qx3DSegment QxCamera::getScreenLine(double px, double py) const {
    Qx3DPoint front, back;
    viewPointsUnderPixel(*this, px, py, front, back);
    const Matrix4 m = viewMatrix(*this);
    return {transformByMatrix(m, front), transformByMatrix(m, back)};
}

Qx3DPoint QxCamera::screenToWorld(double px, double py) const {
    Qx3DPoint front, back;
    viewPointsUnderPixel(*this, px, py, front, back);
    return transformByMatrix(viewMatrix(*this), front);
}

bool QxCamera::getEyePointAndDirection(Qx3DPoint& eye, Qx3DPoint& direction, Qx3DPoint& up) const {
    if (!perspective) {
        return false;
    }
    const Matrix4 m = viewMatrix(*this);
    eye = transformByMatrix(m, 0, 0, 0);
    direction = transformByMatrix(m, 0, 0, -1) - eye;
    // With this length, eye + direction is the gaze centre, the same convention that
    // setEyePointAndDirection takes as input.
    direction.setLength(eyeDistance);
    up = (transformByMatrix(m, 0, 1, 0) - eye).normalized();
    return true;
}

bool QxCamera::getViewAxes(Qx3DPoint& point, Qx3DPoint& forward, Qx3DPoint& up) const {
    if (!perspective) {
        return false;
    }
    const Matrix4 m = viewMatrix(*this);
    // View space looks along -z from the eye, so this point lies perspectiveNear behind the eye.
    point = transformByMatrix(m, 0, 0, perspectiveNear);
    forward = (transformByMatrix(m, 0, 0, perspectiveNear - 1) - point).normalized();
    up = (transformByMatrix(m, 0, 1, perspectiveNear) - point).normalized();
    return true;
}

bool QxCamera::setEyePointAndDirection(const Qx3DPoint& eye, const Qx3DPoint& direction,
                                       const Qx3DPoint& up, double& a1, double& a2, double& a3) {
    // Perspective stays switched on even when the vectors are rejected below; the angles and the
    // three outputs are written only on success.
    perspective = true;
    if (direction.length() < geometricTolerance || up.length() < geometricTolerance) {
        return false;
    }
    const Qx3DPoint side = Qx3DPoint::cross(direction, up);
    // Also catches an up vector parallel to the direction, which leaves the roll undefined.
    if (side.length() < geometricTolerance) {
        return false;
    }
    // Perpendicular to the direction and on the same side as `up`, so `up` itself need not be
    // perpendicular.
    const Qx3DPoint trueUp = Qx3DPoint::cross(side, direction);
    const Matrix4 inverse = toArray(inverseOrientation);
    const Qx3DPoint localBack = -applyDirection(inverse, direction.normalized());
    const Qx3DPoint localUp = applyDirection(inverse, trueUp);
    // View z (towards the viewer) = world X under the base frame, view y = world
    // Z, so the view angles are the frame angles of (back, up).
    double ax = 0.0, ay = 0.0, az = 0.0;
    getFrameRotationAngles(localBack, localUp, ax, ay, az);
    viewAngle1 = a1 = ax * radiansToDegrees;
    viewAngle2 = a2 = ay * radiansToDegrees;
    viewAngle3 = a3 = az * radiansToDegrees;
    const double length = direction.length();
    // eyeDistance is inversely proportional to expandRatio, so this makes it equal to `length`:
    // distance 200, length 50 and ratio 1 give ratio 4 and distance 50. The range call must
    // follow, as it recomputes the window from the new values.
    setZoomAndPan(eyeDistance / length * expandRatio, 0.0, 0.0);
    setViewRangeBySphere(eye + direction, viewRadius, true);
    return true;
}

bool QxCamera::setEyePointAndDirection(const Qx3DPoint& eye, const Qx3DPoint& direction,
                                       const Qx3DPoint& up) {
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    return setEyePointAndDirection(eye, direction, up, a1, a2, a3);
}

// The first argument is the vector from the eye to the gaze centre, not a point. Roll is reset to
// 0, and a false return leaves the camera unchanged.
bool QxCamera::setEyePointAndObservationPoint(const Qx3DPoint& direction, const Qx3DPoint& eye) {
    const double length = direction.length();
    if (!perspective || length < geometricTolerance) {
        return false;
    }
    // The angles are in orientation coordinates, the direction is in the world.
    const Qx3DPoint localBack =
        -applyDirection(toArray(inverseOrientation), direction * (1.0 / length));
    double ay = 0.0, az = 0.0;
    if (!directionToRotationAngles(localBack, ay, az)) {
        return false;
    }
    viewAngle1 = 0.0;
    viewAngle2 = ay * radiansToDegrees;
    viewAngle3 = az * radiansToDegrees;
    setZoomAndPan(eyeDistance / length * expandRatio, 0.0, 0.0);
    setViewRangeBySphere(eye + direction, viewRadius, true);
    return true;
}

bool QxCamera::setDistanceToScreen(double distance) {
    if (!perspective || distance < geometricTolerance || !(perspectiveNear > 0.0)) {
        return false;
    }
    // Scaling the radius by f scales perspectiveNear and eyeDistance alike. Moving the centre to f
    // times its distance therefore holds the eye still: near 20 and distance 50 give f = 2.5, and
    // an eye distance of 200 becomes 500.
    const double f = distance / perspectiveNear;
    Qx3DPoint eye, direction, up;
    getEyePointAndDirection(eye, direction, up);
    const Qx3DPoint centre = eye + direction.normalized() * (f * eyeDistance);
    setViewRangeBySphere(centre, viewRadius * f, true);
    return true;
}

void QxCamera::scaleToPointDepth(double& dx, double& dy, const Qx3DPoint& p) const {
    if (!perspective) {
        return;
    }
    const Qx3DPoint eye = transformByMatrix(viewMatrix(*this), 0, 0, 0);
    double px = 0.0, py = 0.0;
    worldToScreen(p, px, py);
    // Distance from the eye to the front-plane point on the ray through p. If it is 10 and p is 40
    // away, a front-plane shift of 3 becomes 12 at p. A parallel view needs no scaling.
    const double d = (screenToWorld(px, py) - eye).length();
    if (d < geometricTolerance) {
        return;
    }
    const double k = (p - eye).length() / d;
    dx *= k;
    dy *= k;
}

void QxCamera::getCornerDepthFactors(double factors[4]) const {
    const Matrix4 m = worldToScreenMatrix(*this);
    const double w = viewportWidth, h = viewportHeight;
    // Order: top left, top right, bottom left, bottom right.
    const double corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        const Qx3DSegment line = getScreenLine(corners[i][0], corners[i][1]);
        const Qx3DPoint& s = line.getStart();
        const Qx3DPoint u = line.getDirection().normalized();
        // Depth gained per unit of length along the corner's ray: the cosine of its angle to the
        // view axis while the orientation has no scale, and so 1 in a parallel view.
        factors[i] = undividedDepth(m, s + u) - undividedDepth(m, s);
    }
}

void QxCamera::getCentralDepthRange(double& front, double& back) const {
    const Matrix4 m = worldToScreenMatrix(*this);
    const Qx3DSegment line = getScreenLine(viewportWidth / 2.0, viewportHeight / 2.0);
    // In perspective the pair equals perspectiveNear and perspectiveFar; in a parallel view it is
    // -far and -near, so front is still the smaller value.
    front = undividedDepth(m, line.getStart());
    back = undividedDepth(m, line.getEnd());
}
