#include "geometry/QxRotationAngles.h"

#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxTransforms.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

const Qx3DPoint origin;

bool isZeroVector(const Qx3DPoint& v) {
    return v == origin;
}

// Arc cosine with the argument clamped into [-1, 1].
double clampedAcos(double c) {
    if (c > 1.0) {
        return 0.0;
    }
    if (c < -1.0) {
        return pi;
    }
    return std::acos(c);
}

Qx3DPoint transformDirectionOf(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    double a[4] = {v.x, v.y, v.z, 1.0};
    transformDirection(m, a, a);
    return {a[0], a[1], a[2]};
}

// Three half turns about X, Y and Z are the identity.
void dropThreeHalfTurns(double& ax, double& ay, double& az) {
    const auto halfTurn = [](double a) { return std::fabs(std::fabs(a) - pi) <= 1e-9; };
    if (halfTurn(ax) && halfTurn(ay) && halfTurn(az)) {
        ax = ay = az = 0.0;
    }
}

// The unit direction e = a / |a| and the frame vector z = e x unit(b x a), or
// false as the frame routines require.
enum class FrameResult { Ok, Short, Parallel };

FrameResult frameVectors(const Qx3DPoint& a, const Qx3DPoint& b, Qx3DPoint& e, Qx3DPoint& z) {
    const double la = a.length();
    const double lb = b.length();
    if (la < 1e-9 || lb < 1e-9) {
        return FrameResult::Short;
    }
    e = a * (1.0 / la);
    const Qx3DPoint f = b * (1.0 / lb);
    Qx3DPoint c = Qx3DPoint::cross(f, e);
    if (isZeroVector(c)) {
        return FrameResult::Parallel;
    }
    c.normalize();
    z = Qx3DPoint::cross(e, c);
    return FrameResult::Ok;
}

// Angle of the rotation about axis (unit) that carries p onto q, measured
// between their projections onto the plane perpendicular to the axis.
double signedAngleAbout(const Qx3DPoint& axis, const Qx3DPoint& p, const Qx3DPoint& q) {
    const Qx3DPoint pp = p - axis * Qx3DPoint::dot(axis, p);
    const Qx3DPoint qq = q - axis * Qx3DPoint::dot(axis, q);
    double angle = 0.0;
    angleBetween(pp, qq, angle);
    if (Qx3DPoint::dot(Qx3DPoint::cross(pp, qq), axis) < 0.0) {
        angle = -angle;
    }
    return angle;
}

// For a direction with the unit components (along, across, up): the turn in
// the along-across plane (from along towards across; 0 when the direction is
// up or down) and the tilt out of it (-asin(up), taken through the in-plane
// length). False, nothing set, for a zero direction.
bool directionTurnAndTilt(const Qx3DPoint& direction, double Qx3DPoint::*along,
                          double Qx3DPoint::*across, double Qx3DPoint::*up, double& turn,
                          double& tilt) {
    const double l = direction.length();
    if (l < geometricTolerance) {
        return false;
    }
    const Qx3DPoint u = direction * (1.0 / l);
    const double s = std::sqrt(u.*along * u.*along + u.*across * u.*across);
    double t = 0.0;
    if (s >= geometricTolerance) {
        t = clampedAcos(u.*along / s);
        if (u.*across < 0.0) {
            t = -t;
        }
    }
    double e = clampedAcos(s);
    if (u.*up >= 0.0) {
        e = -e;
    }
    tilt = e;
    turn = t;
    return true;
}

} // namespace

bool getFrameRotationAngles(const Qx3DPoint& a, const Qx3DPoint& b, double& ax, double& ay,
                            double& az) {
    Qx3DPoint e, z;
    switch (frameVectors(a, b, e, z)) {
    case FrameResult::Short:
        ax = ay = az = 0.0;
        return false;
    case FrameResult::Parallel:
        return false;
    case FrameResult::Ok:
        break;
    }
    // Angles that turn e onto +X: first about Z into the xz-plane, then about Y.
    const double s = std::sqrt(e.x * e.x + e.y * e.y);
    double turnY = 0.0;
    double turnZ = 0.0;
    if (s < geometricTolerance) {
        turnY = e.z < 0.0 ? -pi / 2 : pi / 2;
    } else {
        turnZ = -clampedAcos(e.x / s);
        if (e.y < 0.0) {
            turnZ = -turnZ;
        }
        turnY = clampedAcos(s);
        if (e.z < 0.0) {
            turnY = -turnY;
        }
    }
    Qx3DTMatrix m;
    makeInverseRotationMatrix(m, 0.0, -turnY, -turnZ);
    // With e on +X, the turn about X that carries z onto +Z remains.
    const Qx3DPoint w = transformDirectionOf(m, z);
    double turnX = 0.0;
    angleBetween(w, {0, 0, 1}, turnX);
    if (w.y < 0.0) {
        turnX = -turnX;
    }
    ax = -turnX;
    ay = -turnY;
    az = -turnZ;
    dropThreeHalfTurns(ax, ay, az);
    return true;
}

bool getFrameRotationAnglesXYZ(const Qx3DPoint& a, const Qx3DPoint& b, double& ax, double& ay,
                               double& az) {
    Qx3DPoint e, z;
    switch (frameVectors(a, b, e, z)) {
    case FrameResult::Short:
        ax = ay = az = 0.0;
        return false;
    case FrameResult::Parallel:
        return false;
    case FrameResult::Ok:
        break;
    }
    // Rx(ax) * Ry(ay) maps +Z onto z; Rz(az) keeps +Z and turns +X within the
    // frame.
    const double s = std::sqrt(z.y * z.y + z.z * z.z);
    double rx = 0.0;
    double ry = pi / 2;
    if (s >= geometricTolerance) {
        rx = clampedAcos(z.z / s);
        if (z.y > 0.0) {
            rx = -rx;
        }
        ry = clampedAcos(s);
    }
    if (z.x < 0.0) {
        ry = -ry;
    }
    Qx3DTMatrix m;
    makeInverseRotationMatrixXYZ(m, rx, ry, 0.0);
    const Qx3DPoint w = transformDirectionOf(m, e);
    double rz = 0.0;
    angleBetween(w, {1, 0, 0}, rz);
    if (w.y < 0.0) {
        rz = -rz;
    }
    ax = rx;
    ay = ry;
    az = rz;
    dropThreeHalfTurns(ax, ay, az);
    return true;
}

bool axisAngleToRotationAngles(const Qx3DPoint& axis, double angle, double& ax, double& ay,
                               double& az) {
    Qx3DTMatrix m;
    if (!makeAxisRotationMatrix(m, angle, axis)) {
        return false;
    }
    double xImage[4];
    double zImage[4];
    getScaledAxisX(m, 1.0, xImage);
    getScaledAxisZ(m, 1.0, zImage);
    return getFrameRotationAngles(Qx3DPoint::fromArray(xImage), Qx3DPoint::fromArray(zImage), ax,
                                  ay, az);
}

bool directionToRotationAngles(const Qx3DPoint& direction, double& ay, double& az) {
    return directionTurnAndTilt(direction, &Qx3DPoint::x, &Qx3DPoint::y, &Qx3DPoint::z, az, ay);
}

bool directionToRotationAnglesXY(const Qx3DPoint& direction, double& ax, double& ay) {
    return directionTurnAndTilt(direction, &Qx3DPoint::z, &Qx3DPoint::x, &Qx3DPoint::y, ay, ax);
}

bool directionToSphericalAngles(const Qx3DPoint& direction, double& polar, double& azimuth) {
    const double s = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (s < geometricTolerance) {
        azimuth = 0.0;
        polar = direction.z >= 0.0 ? 0.0 : pi;
        return true;
    }
    polar = clampedAcos(direction.z / direction.length());
    azimuth = clampedAcos(direction.x / s);
    if (direction.y < 0.0) {
        azimuth = -azimuth;
    }
    return true;
}

bool directionToPolarAngles(const Qx3DPoint& direction, double& polar, double& azimuth) {
    const double s = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (s < geometricTolerance) {
        polar = azimuth = direction.z > 0.0 ? 0.0 : pi;
        return true;
    }
    azimuth = clampedAcos(-direction.y / s);
    if (direction.x < 0.0) {
        azimuth = 2.0 * pi - azimuth;
    }
    polar = clampedAcos(direction.z / direction.length());
    return true;
}

bool getAxisAngleBetweenFrames(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                               const Qx3DPoint& d, Qx3DPoint& axis, double& angle) {
    if (isZeroVector(a) || isZeroVector(b) || isZeroVector(c) || isZeroVector(d)) {
        return false;
    }
    const Qx3DPoint sa = a.normalized();
    const Qx3DPoint tc = c.normalized();
    Qx3DPoint n1 = Qx3DPoint::cross(b, a);
    Qx3DPoint n2 = Qx3DPoint::cross(d, c);
    if (isZeroVector(n1) || isZeroVector(n2)) {
        return false;
    }
    // Unit normals, so that the two frames are orthonormal whatever the input
    // lengths; the bisector constructions below need equal lengths.
    n1.normalize();
    n2.normalize();
    const Qx3DPoint r = Qx3DPoint::cross(n1, sa);
    const Qx3DPoint m = Qx3DPoint::cross(n2, tc);
    const bool oZero = isZeroVector(Qx3DPoint::cross(sa, tc));
    const bool tZero = isZeroVector(Qx3DPoint::cross(n1, n2));
    const bool uZero = isZeroVector(Qx3DPoint::cross(r, m));

    if (oZero && tZero && uZero) {
        // Every frame vector stays on its line: the identity or a half turn
        // about the one frame vector that keeps its direction.
        const bool directionKept = Qx3DPoint::dot(sa, tc) > 0.0;
        const bool normalKept = Qx3DPoint::dot(n1, n2) > 0.0;
        if (directionKept && normalKept) {
            axis.assign({0, 0, 1});
            angle = 0.0;
        } else {
            axis.assign(directionKept ? sa : (normalKept ? n1 : r));
            angle = pi;
        }
        return true;
    }

    // The axis is perpendicular to how each frame vector moves: to c - a, to
    // n2 - n1 and to m - r. Two of these moves give the axis as their cross
    // product; the choice follows which frame vectors stay on their lines.
    const Qx3DPoint moveA = tc - sa;
    const Qx3DPoint moveN = n2 - n1;
    const Qx3DPoint moveR = m - r;
    struct Choice {
        Qx3DPoint axis;
        const Qx3DPoint* from;
        const Qx3DPoint* to;
    };
    const Choice choices[3] = {
        {Qx3DPoint::cross(moveA, moveN), &sa, &tc},
        {Qx3DPoint::cross(moveR, moveA), &sa, &tc},
        {Qx3DPoint::cross(moveN, moveR), &n1, &n2},
    };
    int chosen = 2;
    if (!oZero && !tZero) {
        chosen = 0;
    } else if (!oZero && !uZero) {
        chosen = 1;
    }
    // Two moves may be parallel (a half turn about a diagonal of the frame);
    // then the longest of the three products defines the axis instead, and the
    // angle is measured on the frame vector farthest from the axis.
    Choice choice = choices[chosen];
    if (choice.axis.length() < 1e-6) {
        int longest = 0;
        for (int k = 1; k < 3; ++k) {
            if (choices[k].axis.length() > choices[longest].axis.length()) {
                longest = k;
            }
        }
        choice.axis = choices[longest].axis;
        const Qx3DPoint unit = choice.axis.normalized();
        const Qx3DPoint* pairs[3][2] = {{&sa, &tc}, {&n1, &n2}, {&r, &m}};
        double farthest = -1.0;
        for (const auto& pair : pairs) {
            const double reach = Qx3DPoint::cross(unit, *pair[0]).length();
            if (reach > farthest) {
                farthest = reach;
                choice.from = pair[0];
                choice.to = pair[1];
            }
        }
    }
    const Qx3DPoint unit = choice.axis.normalized();
    angle = signedAngleAbout(unit, *choice.from, *choice.to);
    axis.assign(unit);
    return true;
}
