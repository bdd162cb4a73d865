/*
 * Provides angle folding, loop normals, circumcentres and plane fitting by eigenvectors. The plane
 * fit averages the points, builds their 3 x 3 covariance, diagonalises it with the Jacobi routine
 * and sorts the resulting axes by eigenvalue. The routines share no state and return results
 * through reference parameters, with false for input they refuse.
 */
#include "geometry/QxPlaneFitting.h"

#include <cmath>
#include <numbers>
#include <utility>

double normalizeAngle(double a) {
    constexpr double twoPi = 2.0 * std::numbers::pi;
    // fmod keeps the sign of a and stays below a full turn in magnitude, so one shift is enough:
    // 4.0 becomes about -2.283. Exactly pi and -pi both pass through unchanged.
    const double r = std::fmod(a, twoPi);
    if (r < -std::numbers::pi) {
        return r + twoPi;
    }
    if (r > std::numbers::pi) {
        return r - twoPi;
    }
    return r;
}

namespace {

// Divides by the count, so callers must rule out an empty list first.
Qx3DPoint meanOf(const std::vector<Qx3DPoint>& points) {
    Qx3DPoint centre;
    for (const Qx3DPoint& p : points) {
        centre += p;
    }
    centre *= 1.0 / static_cast<double>(points.size());
    return centre;
}

} // namespace

bool getPolygonCentroidAndNormal(const std::vector<Qx3DPoint>& points, Qx3DPoint& centre,
                                 Qx3DPoint& normal) {
    if (points.empty()) {
        return false;
    }
    const Qx3DPoint c = meanOf(points);
    Qx3DPoint n;
    // Each cross product is twice the area of a triangle at the centre, so long thin loops weigh
    // by area rather than by corner count. The unit square taken counter-clockwise adds 0.5 three
    // times along +z.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        n += Qx3DPoint::cross(points[i] - c, points[i + 1] - c);
    }
    // A single point or collinear points leave a sum near zero. It is returned unnormalised and
    // the result is still true, so callers needing a direction must check the length.
    if (n.length() >= 1e-12) {
        n.normalize();
    }
    centre = c;
    normal = n;
    return true;
}

bool circumcenter2D(const double* xs, const double* ys, double& cx, double& cy) {
    // Working relative to the third point removes one unknown. For (1, 0), (0, 1), (0, 0), c, a2
    // and b2 are all 1 and the centre is (0.5, 0.5).
    const double ax = xs[0] - xs[2];
    const double ay = ys[0] - ys[2];
    const double bx = xs[1] - xs[2];
    const double by = ys[1] - ys[2];
    // Twice the signed area. Reversing the corner order flips its sign and that of both numerators
    // below, so the centre does not change.
    const double c = ax * by - ay * bx;
    if (std::fabs(c) < 1e-13) {
        return false;
    }
    const double a2 = ax * ax + ay * ay;
    const double b2 = bx * bx + by * by;
    cx = xs[2] - (ay * b2 - by * a2) / (2.0 * c);
    cy = ys[2] + (ax * b2 - bx * a2) / (2.0 * c);
    return true;
}

bool jacobiEigenDecomposition(std::vector<double>& eigenvalues,
                              std::vector<std::vector<double>>& eigenvectors, int& iterationLimit,
                              const QxMatrix<double>& a, double tolerance) {
    const int n = a.rows();
    if (n != a.cols() || n == 0) {
        return false;
    }
    // w is a working copy that turns diagonal; v starts as the identity and collects the
    // rotations, so its columns become the eigenvectors.
    QxMatrix<double> w(a);
    QxMatrix<double> v(n, n);
    for (int i = 0; i < n; ++i) {
        v(i, i) = 1.0;
    }
    int done = 0;
    while (done < iterationLimit) {
        int p = 0;
        int q = 0;
        double largest = -1.0;
        // Only the upper triangle is searched, which is why a must be symmetric.
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                const double value = std::fabs(w(i, j));
                if (value > largest) {
                    largest = value;
                    p = i;
                    q = j;
                }
            }
        }
        // A 1x1 matrix has no off-diagonal element and is already diagonal.
        if (largest < tolerance) {
            break;
        }
        // Equal diagonal elements would divide by zero, and their angle is pi/4. For [[2, 1], [1,
        // 2]] that single rotation leaves 1 and 3 on the diagonal.
        const double theta = w(p, p) == w(q, q)
                                 ? std::numbers::pi / 4.0
                                 : 0.5 * std::atan(2.0 * w(p, q) / (w(q, q) - w(p, p)));
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        // w = G^T w G with G = identity but G(p,p) = G(q,q) = c, G(p,q) = s,
        // G(q,p) = -s; this angle makes w(p,q) vanish.
        for (int k = 0; k < n; ++k) {
            const double kp = w(k, p);
            const double kq = w(k, q);
            w(k, p) = c * kp - s * kq;
            w(k, q) = s * kp + c * kq;
        }
        // The rows must be rotated from the result of the column pass; together the two passes
        // keep w symmetric.
        for (int k = 0; k < n; ++k) {
            const double pk = w(p, k);
            const double qk = w(q, k);
            w(p, k) = c * pk - s * qk;
            w(q, k) = s * pk + c * qk;
        }
        // Set exactly, so that rounding residue cannot make this pair the pivot again straight
        // away.
        w(p, q) = 0.0;
        w(q, p) = 0.0;
        for (int k = 0; k < n; ++k) {
            const double kp = v(k, p);
            const double kq = v(k, q);
            v(k, p) = c * kp - s * kq;
            v(k, q) = s * kp + c * kq;
        }
        ++done;
    }
    // Reaching the limit is not reported as failure: the current diagonal and vectors are returned
    // with true.
    iterationLimit = done;
    eigenvalues.assign(static_cast<std::size_t>(n), 0.0);
    eigenvectors.assign(static_cast<std::size_t>(n), std::vector<double>(n));
    for (int k = 0; k < n; ++k) {
        eigenvalues[k] = w(k, k);
        for (int i = 0; i < n; ++i) {
            // The vectors are columns of v but are stored as rows here.
            eigenvectors[k][i] = v(i, k);
        }
    }
    return true;
}

bool fitPlaneToPoints(const std::vector<Qx3DPoint>& points, Qx3DPoint& centre, Qx3DPoint& normal,
                      Qx3DPoint& secondAxis, Qx3DPoint& thirdAxis, double& lambda1, double& lambda2,
                      double& lambda3) {
    if (points.empty()) {
        return false;
    }
    const Qx3DPoint c = meanOf(points);
    centre = c;
    QxMatrix<double> covariance(3, 3);
    for (const Qx3DPoint& p : points) {
        const double d[3] = {p.x - c.x, p.y - c.y, p.z - c.z};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                covariance(i, j) += d[i] * d[j];
            }
        }
    }
    const double inverseCount = 1.0 / static_cast<double>(points.size());
    for (int i = 0; i < 9; ++i) {
        covariance.data()[i] *= inverseCount;
    }

    std::vector<double> values;
    std::vector<std::vector<double>> vectors;
    int limit = 20;
    // The result needs no check because a 3 x 3 matrix passes the size test. The tolerance is
    // absolute, in squared coordinate units.
    jacobiEigenDecomposition(values, vectors, limit, covariance, 1e-9);

    Qx3DPoint axes[3];
    for (int k = 0; k < 3; ++k) {
        axes[k] = Qx3DPoint::fromArray(vectors[k].data());
    }
    const auto order = [&](int i, int j) {
        if (values[j] < values[i]) {
            std::swap(values[i], values[j]);
            std::swap(axes[i], axes[j]);
        }
    };
    // Three compare-and-swap steps sort three values, moving each axis with its eigenvalue: 3, 2,
    // 1 becomes 2, 3, 1, then 2, 1, 3, then 1, 2, 3.
    order(0, 1);
    order(1, 2);
    order(0, 1);
    // The smallest eigenvalue is the mean squared distance of the points from the plane.
    lambda1 = values[0];
    lambda2 = values[1];
    lambda3 = values[2];
    normal = axes[0];
    secondAxis = axes[1];
    thirdAxis = axes[2];
    // Eigenvectors have no natural sign and swaps change handedness, so the normal is turned to
    // fit the other two axes. It does not depend on a winding of the points. Unswapped axes x, y,
    // z give z x y = -x, so the normal becomes -x.
    if (Qx3DPoint::dot(Qx3DPoint::cross(thirdAxis, secondAxis), normal) < 0.0) {
        normal = -normal;
    }
    return true;
}
