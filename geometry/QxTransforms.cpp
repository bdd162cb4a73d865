/*
 * Builds, multiplies and inverts 4x4 transforms whose elements are read row by row, so that
 * indices 3, 7 and 11 hold the translation. The rotation builders compose turns about single axes,
 * or frames of unit vectors, with multiplyRotationParts. Both inverses lay out work rows with a
 * right-hand side and share one elimination. Functions that leave their output untouched on
 * failure finish their tests before they write. The array transforms at the end do not divide by
 * w.
 */
#include "geometry/QxTransforms.h"

#include "geometry/QxGeometryConstants.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// The written builders assume a 4x4 output; one left empty by a move or resized
// by an assignment is made 4x4 again instead of being written past its end.
void ensure4x4(Qx3DTMatrix& m) {
    if (m.rows() != 4 || m.cols() != 4) {
        m = Qx3DTMatrix();
    }
}

void writeElements(Qx3DTMatrix& m, const double (&e)[16]) {
    ensure4x4(m);
    m.copyFrom(e);
}

// Column 1 is (0, c, s), so a quarter turn takes +Y to +Z. In the same sense rotationY takes +Z to
// +X, which puts its minus sign in the lower row, and rotationZ takes +X to +Y.
Qx3DTMatrix rotationX(double a) {
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double e[16] = {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
    return Qx3DTMatrix(e);
}

Qx3DTMatrix rotationY(double a) {
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double e[16] = {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
    return Qx3DTMatrix(e);
}

Qx3DTMatrix rotationZ(double a) {
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double e[16] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return Qx3DTMatrix(e);
}

// The 3x3 matrix with the given rows (columns when byColumns) in a 4x4 frame.
Qx3DTMatrix basisMatrix(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                        bool byColumns) {
    Qx3DTMatrix m;
    const Qx3DPoint* vectors[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        const double v[3] = {vectors[k]->x, vectors[k]->y, vectors[k]->z};
        for (int i = 0; i < 3; ++i) {
            if (byColumns) {
                m(i, k) = v[i];
            } else {
                m(k, i) = v[i];
            }
        }
    }
    // The rest of the frame is left as the default constructor made it, so this function needs
    // zeros there.
    m(3, 3) = 1.0;
    return m;
}

// Gauss-Jordan elimination of `count` work rows of eight columns, pivoting on
// the largest magnitude in each of the first `count` columns. Rows are swapped
// by pointer. False when a pivot is below 1e-11.
bool eliminateGaussJordan(double** rows, int count) {
    for (int k = 0; k < count; ++k) {
        int best = k;
        double bestValue = std::fabs(rows[k][k]);
        for (int i = k + 1; i < count; ++i) {
            const double value = std::fabs(rows[i][k]);
            if (value > bestValue) {
                bestValue = value;
                best = i;
            }
        }
        // The right-hand columns move along with their row. Callers must read the result through
        // rows, since the array behind it keeps its old order.
        std::swap(rows[k], rows[best]);
        double* pivotRow = rows[k];
        const double pivot = pivotRow[k];
        // The limit is absolute, not relative to the size of the elements: a uniform scale of
        // 1e-12 is rejected although its inverse exists.
        if (std::fabs(pivot) < 1e-11) {
            return false;
        }
        // Column k is cleared above the pivot as well as below it, so no back substitution is
        // needed afterwards.
        for (int i = 0; i < count; ++i) {
            if (i == k) {
                continue;
            }
            double* row = rows[i];
            const double factor = row[k] / pivot;
            for (int j = 0; j < 8; ++j) {
                row[j] -= factor * pivotRow[j];
            }
        }
        // Done after the other rows, whose factors divide by the pivot while pivotRow is still
        // unscaled.
        for (int j = 0; j < 8; ++j) {
            pivotRow[j] /= pivot;
        }
    }
    return true;
}

} // namespace

void makeRotationMatrix(Qx3DTMatrix& m, double ax, double ay, double az) {
    m = multiplyRotationParts(multiplyRotationParts(rotationZ(az), rotationY(ay)), rotationX(ax));
}

void makeInverseRotationMatrix(Qx3DTMatrix& m, double ax, double ay, double az) {
    // The inverse of a product is the product of the inverses in reverse order, and a turn is
    // undone by its negated angle, so no elimination is needed.
    m = multiplyRotationParts(multiplyRotationParts(rotationX(-ax), rotationY(-ay)),
                              rotationZ(-az));
}

void makeRotationMatrixXYZ(Qx3DTMatrix& m, double ax, double ay, double az) {
    m = multiplyRotationParts(multiplyRotationParts(rotationX(ax), rotationY(ay)), rotationZ(az));
}

void makeInverseRotationMatrixXYZ(Qx3DTMatrix& m, double ax, double ay, double az) {
    m = multiplyRotationParts(multiplyRotationParts(rotationZ(-az), rotationY(-ay)),
                              rotationX(-ax));
}

// Turns the axis onto +Z, rotates about Z and turns back: Ft * Dt * Rz(angle) * D * F. The
// transposes serve as inverses because F and D are rotations.
bool makeAxisRotationMatrix(Qx3DTMatrix& m, double angle, const Qx3DPoint& axis) {
    const double l = axis.length();
    if (l < geometricTolerance) {
        return false;
    }
    const double x = axis.x / l;
    const double y = axis.y / l;
    const double z = axis.z / l;
    // The length of the unit axis seen in the YZ plane. For the axis (3, 0, 4), x = 0.6, z = 0.8
    // and d = 0.8; F is then the identity, and D gives 0.8 * 0.6 - 0.6 * 0.8 = 0 for x and 0.36 +
    // 0.64 = 1 for z.
    const double d = std::sqrt(y * y + z * z);
    double s = 0.0;
    double c = 1.0;
    // An axis along X has no usable direction in the YZ plane, and dividing by d would fail; F
    // then stays the identity.
    if (d >= geometricTolerance) {
        s = y / d;
        c = z / d;
    }
    // F turns the unit axis into (x, 0, d) about X, D turns that onto +Z about Y.
    const double f[16] = {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
    const double ft[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
    const double dm[16] = {d, 0, -x, 0, 0, 1, 0, 0, x, 0, d, 0, 0, 0, 0, 1};
    const double dt[16] = {d, 0, x, 0, 0, 1, 0, 0, -x, 0, d, 0, 0, 0, 0, 1};
    Qx3DTMatrix r = multiplyRotationParts(Qx3DTMatrix(ft), Qx3DTMatrix(dt));
    r = multiplyRotationParts(r, rotationZ(angle));
    r = multiplyRotationParts(r, Qx3DTMatrix(dm));
    m = multiplyRotationParts(r, Qx3DTMatrix(f));
    return true;
}

// Uses two right-handed frames that share the unit normal s: (u, s x u, s) and (v, s x v, s). P
// has the first as rows and takes u to +X; Q has the second as columns and takes +X to v. Their
// product therefore takes u to v and leaves s fixed. From +X to +Y, P is the identity and Q a
// quarter turn about Z.
bool makeRotationMatrixBetweenVectors(Qx3DTMatrix& m, const Qx3DPoint& from, const Qx3DPoint& to) {
    const double fromLength = from.length();
    const double toLength = to.length();
    if (fromLength < 1e-9 || toLength < 1e-9) {
        setIdentityMatrix(m);
        return false;
    }
    const Qx3DPoint u = from * (1.0 / fromLength);
    const Qx3DPoint v = to * (1.0 / toLength);
    const Qx3DPoint n = Qx3DPoint::cross(u, v);
    const double nn = Qx3DPoint::dot(n, n);
    // For unit vectors nn is the squared sine of their angle, so this rejects angles within about
    // 1e-9 radians of parallel or opposite, where n gives no reliable axis.
    if (nn < 1e-18) {
        setIdentityMatrix(m);
        return false;
    }
    const Qx3DPoint s = n * (1.0 / std::sqrt(nn));
    const Qx3DTMatrix p = basisMatrix(u, Qx3DPoint::cross(s, u), s, false);
    const Qx3DTMatrix q = basisMatrix(v, Qx3DPoint::cross(s, v), s, true);
    m = multiplyRotationParts(q, p);
    return true;
}

void makeTranslationMatrix(Qx3DTMatrix& m, double dx, double dy, double dz) {
    const double e[16] = {1, 0, 0, dx, 0, 1, 0, dy, 0, 0, 1, dz, 0, 0, 0, 1};
    writeElements(m, e);
}

Qx3DTMatrix translationMatrix(const Qx3DPoint& d) {
    Qx3DTMatrix m;
    makeTranslationMatrix(m, d.x, d.y, d.z);
    return m;
}

// The pivot is moved to the origin, turned there and moved back, so a pure rotation leaves it in
// place. The full product also keeps any translation held in rotation.
Qx3DTMatrix rotationAboutPivot(const Qx3DTMatrix& rotation, const Qx3DPoint& pivot) {
    return translationMatrix(pivot) * rotation * translationMatrix(-pivot);
}

void makeScaleMatrix(Qx3DTMatrix& m, double sx, double sy, double sz) {
    const double e[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1};
    writeElements(m, e);
}

void setIdentityMatrix(Qx3DTMatrix& m) {
    const double e[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    writeElements(m, e);
}

// The adjugate of the 3x3 shear divided by its determinant. With a = 2 and b = c = 1 the
// determinant is 3 and the first row is (1/3, -2/3, 2/3); times the shear's first column (1, 0, 1)
// that gives 1.
bool makeInverseShearMatrix(Qx3DTMatrix& m, double a, double b, double c) {
    const double determinant = 1.0 + a * b * c;
    if (determinant == 0.0) {
        return false;
    }
    const double d = 1.0 / determinant;
    const double e[16] = {d,      -d * a,    d * a * b, 0, d * b * c, d, -d * b, 0,
                          -d * c, d * c * a, d,         0, 0,         0, 0,      1};
    // The test above catches only an exact zero. This one catches overflow from a tiny determinant
    // or large products, and input that is not finite, before m is written.
    for (const double value : e) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    writeElements(m, e);
    return true;
}

Qx3DTMatrix operator*(const Qx3DTMatrix& a, const Qx3DTMatrix& b) {
    Qx3DTMatrix result;
    const double* x = a.data();
    const double* y = b.data();
    double* r = result.data();
    r[0] = x[0] * y[0] + x[1] * y[4] + x[2] * y[8] + x[3] * y[12];
    r[1] = x[0] * y[1] + x[1] * y[5] + x[2] * y[9] + x[3] * y[13];
    r[2] = x[0] * y[2] + x[1] * y[6] + x[2] * y[10] + x[3] * y[14];
    r[3] = x[0] * y[3] + x[1] * y[7] + x[2] * y[11] + x[3] * y[15];
    r[4] = x[4] * y[0] + x[5] * y[4] + x[6] * y[8] + x[7] * y[12];
    r[5] = x[4] * y[1] + x[5] * y[5] + x[6] * y[9] + x[7] * y[13];
    r[6] = x[4] * y[2] + x[5] * y[6] + x[6] * y[10] + x[7] * y[14];
    r[7] = x[4] * y[3] + x[5] * y[7] + x[6] * y[11] + x[7] * y[15];
    r[8] = x[8] * y[0] + x[9] * y[4] + x[10] * y[8] + x[11] * y[12];
    r[9] = x[8] * y[1] + x[9] * y[5] + x[10] * y[9] + x[11] * y[13];
    r[10] = x[8] * y[2] + x[9] * y[6] + x[10] * y[10] + x[11] * y[14];
    r[11] = x[8] * y[3] + x[9] * y[7] + x[10] * y[11] + x[11] * y[15];
    r[12] = x[12] * y[0] + x[13] * y[4] + x[14] * y[8] + x[15] * y[12];
    r[13] = x[12] * y[1] + x[13] * y[5] + x[14] * y[9] + x[15] * y[13];
    r[14] = x[12] * y[2] + x[13] * y[6] + x[14] * y[10] + x[15] * y[14];
    r[15] = x[12] * y[3] + x[13] * y[7] + x[14] * y[11] + x[15] * y[15];
    return result;
}

// With b's last row (0, 0, 0, 1), the terms in y[12] to y[14] vanish and x[3] * y[15] is just
// x[3]. Elements 12 to 14 are not written and must be zero from the default constructor.
Qx3DTMatrix multiplyAffine(const Qx3DTMatrix& a, const Qx3DTMatrix& b) {
    Qx3DTMatrix result;
    const double* x = a.data();
    const double* y = b.data();
    double* r = result.data();
    r[0] = x[0] * y[0] + x[1] * y[4] + x[2] * y[8];
    r[1] = x[0] * y[1] + x[1] * y[5] + x[2] * y[9];
    r[2] = x[0] * y[2] + x[1] * y[6] + x[2] * y[10];
    r[3] = x[0] * y[3] + x[1] * y[7] + x[2] * y[11] + x[3];
    r[4] = x[4] * y[0] + x[5] * y[4] + x[6] * y[8];
    r[5] = x[4] * y[1] + x[5] * y[5] + x[6] * y[9];
    r[6] = x[4] * y[2] + x[5] * y[6] + x[6] * y[10];
    r[7] = x[4] * y[3] + x[5] * y[7] + x[6] * y[11] + x[7];
    r[8] = x[8] * y[0] + x[9] * y[4] + x[10] * y[8];
    r[9] = x[8] * y[1] + x[9] * y[5] + x[10] * y[9];
    r[10] = x[8] * y[2] + x[9] * y[6] + x[10] * y[10];
    r[11] = x[8] * y[3] + x[9] * y[7] + x[10] * y[11] + x[11];
    r[15] = 1.0;
    return result;
}

// The translation elements 3, 7 and 11 are not written either, so they too rely on the default
// constructor.
Qx3DTMatrix multiplyRotationParts(const Qx3DTMatrix& a, const Qx3DTMatrix& b) {
    Qx3DTMatrix result;
    const double* x = a.data();
    const double* y = b.data();
    double* r = result.data();
    r[0] = x[0] * y[0] + x[1] * y[4] + x[2] * y[8];
    r[1] = x[0] * y[1] + x[1] * y[5] + x[2] * y[9];
    r[2] = x[0] * y[2] + x[1] * y[6] + x[2] * y[10];
    r[4] = x[4] * y[0] + x[5] * y[4] + x[6] * y[8];
    r[5] = x[4] * y[1] + x[5] * y[5] + x[6] * y[9];
    r[6] = x[4] * y[2] + x[5] * y[6] + x[6] * y[10];
    r[8] = x[8] * y[0] + x[9] * y[4] + x[10] * y[8];
    r[9] = x[8] * y[1] + x[9] * y[5] + x[10] * y[9];
    r[10] = x[8] * y[2] + x[9] * y[6] + x[10] * y[10];
    r[15] = 1.0;
    return result;
}

// Reduces [A | I] until the left half is the identity; the right half is then the inverse. The
// result is written last, so r may be a itself.
bool invertMatrix(const Qx3DTMatrix& a, Qx3DTMatrix& r) {
    double work[4][8];
    double* rows[4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            work[i][j] = a(i, j);
            work[i][j + 4] = i == j ? 1.0 : 0.0;
        }
        rows[i] = work[i];
    }
    if (!eliminateGaussJordan(rows, 4)) {
        return false;
    }
    double e[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            e[4 * i + j] = rows[i][j + 4];
        }
    }
    writeElements(r, e);
    return true;
}

// Columns 0 to 2 hold the 3x3 part, column 3 the translation t and columns 4 to 6 the identity.
// Only the first three columns are pivoted on, so t is carried along as one more right-hand side
// and ends as B * t.
bool invertAffineMatrix(const Qx3DTMatrix& a, Qx3DTMatrix& r) {
    double work[3][8];
    double* rows[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            work[i][j] = a(i, j);
        }
        for (int j = 0; j < 3; ++j) {
            work[i][j + 4] = i == j ? 1.0 : 0.0;
        }
        // The elimination updates all eight columns, so this one needs a value even though the
        // negated translation replaces it later.
        work[i][7] = 0.0;
        rows[i] = work[i];
    }
    if (!eliminateGaussJordan(rows, 3)) {
        return false;
    }
    double e[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        // Column 3 now holds B * t; the inverse translation is its negation.
        rows[i][7] = -rows[i][3];
        // Columns 4 to 7 now form the upper 3x4 block of the inverse. For a scale of 2 with a
        // translation of 6, column 3 ends as 3 and the new translation is -3: (2x + 6) / 2 - 3 =
        // x.
        for (int j = 0; j < 4; ++j) {
            e[4 * i + j] = rows[i][j + 4];
        }
    }
    writeElements(r, e);
    return true;
}

void transformPointArray(const Qx3DTMatrix& m, const double* p, double* out) {
    const double* e = m.data();
    // Copied before any write: when out is p, out[0] would otherwise replace x while the next rows
    // still need it.
    const double x = p[0];
    const double y = p[1];
    const double z = p[2];
    out[0] = e[0] * x + e[1] * y + e[2] * z + e[3];
    out[1] = e[4] * x + e[5] * y + e[6] * z + e[7];
    out[2] = e[8] * x + e[9] * y + e[10] * z + e[11];
    out[3] = 1.0;
}

std::array<double, 4> transformHomogeneousPoint(const Qx3DTMatrix& m, const double* p) {
    const double* e = m.data();
    const double x = p[0];
    const double y = p[1];
    const double z = p[2];
    const double w = p[3];
    // The fourth value is returned as computed; a point with w = 0 picks up no translation.
    return {e[0] * x + e[1] * y + e[2] * z + e[3] * w, e[4] * x + e[5] * y + e[6] * z + e[7] * w,
            e[8] * x + e[9] * y + e[10] * z + e[11] * w,
            e[12] * x + e[13] * y + e[14] * z + e[15] * w};
}

void transformDirection(const Qx3DTMatrix& m, const double* v, double* out) {
    const double* e = m.data();
    const double x = v[0];
    const double y = v[1];
    const double z = v[2];
    out[0] = e[0] * x + e[1] * y + e[2] * z;
    out[1] = e[4] * x + e[5] * y + e[6] * z;
    out[2] = e[8] * x + e[9] * y + e[10] * z;
    // With w = 1, passing this result to transformHomogeneousPoint would treat it as a point and
    // add the translation.
    out[3] = 1.0;
}

void getScaledAxisX(const Qx3DTMatrix& m, double s, double* out) {
    const double* e = m.data();
    setHomogeneousPoint(out, e[0] * s, e[4] * s, e[8] * s, 1.0);
}

void getScaledAxisZ(const Qx3DTMatrix& m, double s, double* out) {
    const double* e = m.data();
    setHomogeneousPoint(out, e[2] * s, e[6] * s, e[10] * s, 1.0);
}

// This is the image of the point (s, 0, 0).
void getPointOnAxisX(const Qx3DTMatrix& m, double s, double* out) {
    const double* e = m.data();
    setHomogeneousPoint(out, e[0] * s + e[3], e[4] * s + e[7], e[8] * s + e[11], 1.0);
}

void getTranslation(const Qx3DTMatrix& m, double* out) {
    const double* e = m.data();
    setHomogeneousPoint(out, e[3], e[7], e[11], 1.0);
}

void transformPlaneDirectionXY(const Qx3DTMatrix& m, const double* in, double* out) {
    const double* e = m.data();
    const double u = in[0];
    const double v = in[1];
    setHomogeneousPoint(out, e[0] * u + e[1] * v, e[4] * u + e[5] * v, e[8] * u + e[9] * v, 1.0);
}

void transformPlaneDirectionYZ(const Qx3DTMatrix& m, const double* in, double* out) {
    const double* e = m.data();
    // The input keeps its x, y, z positions rather than being a packed pair; in[0] is ignored
    // here, as is the unused coordinate in the XY and XZ versions.
    const double u = in[1];
    const double v = in[2];
    setHomogeneousPoint(out, e[1] * u + e[2] * v, e[5] * u + e[6] * v, e[9] * u + e[10] * v, 1.0);
}

void transformPlaneDirectionXZ(const Qx3DTMatrix& m, const double* in, double* out) {
    const double* e = m.data();
    const double u = in[0];
    const double v = in[2];
    setHomogeneousPoint(out, e[0] * u + e[2] * v, e[4] * u + e[6] * v, e[8] * u + e[10] * v, 1.0);
}

void setHomogeneousPoint(double* out, double x, double y, double z, double w) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

void copyHomogeneousPoint(double* out, const double* in) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    out[3] = in[3];
}

double integerPower(double x, int n) {
    // The magnitude in 64 bits, so that n = INT_MIN does not overflow.
    unsigned long long e = n < 0 ? static_cast<unsigned long long>(-static_cast<long long>(n)) : n;
    double result = 1.0;
    double square = x;
    // At the start of each pass, result * square^e equals x to the magnitude of n. For n = 5,
    // binary 101, result takes x, square grows to x^2 and x^4, and result takes x^4 to give x^5.
    while (e != 0) {
        if (e & 1u) {
            result *= square;
        }
        e >>= 1;
        // The squaring after the last bit would go unused and could overflow.
        if (e != 0) {
            square *= square;
        }
    }
    // The reciprocal is taken once at the end, so x = 0 with a negative n divides by zero, an
    // infinity in IEEE arithmetic.
    return n < 0 ? 1.0 / result : result;
}
