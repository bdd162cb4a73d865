#pragma once
// 4x4 transforms: builders, products, inverses and the transforms of points and
// directions held in homogeneous arrays (x, y, z, w).
//
// Matrices are applied to column vectors with the translation in the last
// column; angles are radians, right-handed. "Assigned" builders store their
// result with QxMatrix::operator= (a non-fixed output of another size becomes
// 4x4); the others write the sixteen elements directly.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <array>

// Rz(az) * Ry(ay) * Rx(ax): a point turns about X first, then Y, then Z.
void makeRotationMatrix(Qx3DTMatrix& m, double ax, double ay, double az);
// Rx(-ax) * Ry(-ay) * Rz(-az), the inverse of makeRotationMatrix.
void makeInverseRotationMatrix(Qx3DTMatrix& m, double ax, double ay, double az);
// Rx(ax) * Ry(ay) * Rz(az): a point turns about Z first, then Y, then X.
void makeRotationMatrixXYZ(Qx3DTMatrix& m, double ax, double ay, double az);
// Rz(-az) * Ry(-ay) * Rx(-ax), the inverse of makeRotationMatrixXYZ.
void makeInverseRotationMatrixXYZ(Qx3DTMatrix& m, double ax, double ay, double az);
// Rotation by angle about axis through the origin. False (m untouched) when
// |axis| < geometricTolerance.
bool makeAxisRotationMatrix(Qx3DTMatrix& m, double angle, const Qx3DPoint& axis);
// The rotation about from x to carrying the direction of from onto that of to.
// False with the identity written when a vector is shorter than 1e-9 or the two
// are parallel or opposite.
bool makeRotationMatrixBetweenVectors(Qx3DTMatrix& m, const Qx3DPoint& from, const Qx3DPoint& to);

void makeTranslationMatrix(Qx3DTMatrix& m, double dx, double dy, double dz);
// The translation by d, as a value.
Qx3DTMatrix translationMatrix(const Qx3DPoint& d);
// T(pivot) * rotation * T(-pivot): the rotation turning about the pivot.
Qx3DTMatrix rotationAboutPivot(const Qx3DTMatrix& rotation, const Qx3DPoint& pivot);
void makeScaleMatrix(Qx3DTMatrix& m, double sx, double sy, double sz);
void setIdentityMatrix(Qx3DTMatrix& m);
// Inverse of the shear [[1, a, 0], [0, 1, b], [c, 0, 1]]. False (m untouched)
// when the shear is singular (1 + a*b*c = 0) or the inverse is not finite.
bool makeInverseShearMatrix(Qx3DTMatrix& m, double a, double b, double c);

// Full 4x4 product a * b.
Qx3DTMatrix operator*(const Qx3DTMatrix& a, const Qx3DTMatrix& b);
// a * b taking both last rows as (0, 0, 0, 1).
Qx3DTMatrix multiplyAffine(const Qx3DTMatrix& a, const Qx3DTMatrix& b);
// Product of the upper-left 3x3 parts; zero translation, last row (0, 0, 0, 1).
Qx3DTMatrix multiplyRotationParts(const Qx3DTMatrix& a, const Qx3DTMatrix& b);
// Gauss-Jordan inverse; false (r untouched) when a pivot is below 1e-11.
bool invertMatrix(const Qx3DTMatrix& a, Qx3DTMatrix& r);
// Inverse of a taken as affine: [[B, -B*t], [0, 0, 0, 1]] with B the inverse of
// the 3x3 part. False (r untouched) when a pivot is below 1e-11.
bool invertAffineMatrix(const Qx3DTMatrix& a, Qx3DTMatrix& r);

// Homogeneous arrays: the outputs have w = 1 (except transformHomogeneousPoint)
// and may be the input array itself. The fourth row of m is never used except by
// transformHomogeneousPoint.

// Affine image of p (translation applied).
void transformPointArray(const Qx3DTMatrix& m, const double* p, double* out);
// The full product m * (x, y, z, w).
std::array<double, 4> transformHomogeneousPoint(const Qx3DTMatrix& m, const double* p);
// 3x3 part only, no translation. Like every function of this group it writes
// four values: out must hold (x, y, z, w), w set to 1.
void transformDirection(const Qx3DTMatrix& m, const double* v, double* out);
// Column 0 times s.
void getScaledAxisX(const Qx3DTMatrix& m, double s, double* out);
// Column 2 times s.
void getScaledAxisZ(const Qx3DTMatrix& m, double s, double* out);
// Column 0 times s plus the translation.
void getPointOnAxisX(const Qx3DTMatrix& m, double s, double* out);
void getTranslation(const Qx3DTMatrix& m, double* out);
// column 0 * in[0] + column 1 * in[1].
void transformPlaneDirectionXY(const Qx3DTMatrix& m, const double* in, double* out);
// column 1 * in[1] + column 2 * in[2].
void transformPlaneDirectionYZ(const Qx3DTMatrix& m, const double* in, double* out);
// column 0 * in[0] + column 2 * in[2].
void transformPlaneDirectionXZ(const Qx3DTMatrix& m, const double* in, double* out);
void setHomogeneousPoint(double* out, double x, double y, double z, double w);
void copyHomogeneousPoint(double* out, const double* in);

// x to the integer power n by repeated squaring; the reciprocal for n < 0; 1
// for n = 0.
double integerPower(double x, int n);
