#pragma once
// The row-major 4 × 4 matrix of the Collada reader and writer, for column
// vectors: a translation sits in the last column.

#include <array>

class Qx3DTMatrix;

struct QxColladaMatrix4 {
    // Identity at construction.
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    double& at(int row, int column) { return m[static_cast<std::size_t>(row * 4 + column)]; }
    double at(int row, int column) const { return m[static_cast<std::size_t>(row * 4 + column)]; }

    void setIdentity();
    void setTranslation(double x, double y, double z);
    void setScale(double x, double y, double z);
    // Rotation by `degrees` about the axis (x, y, z) through the origin; an
    // axis shorter than 5e-5 gives the identity.
    void setAxisRotation(double x, double y, double z, double degrees);
    void setRotationY(double radians);
    void setRotationZ(double radians);
    void assign(const QxColladaMatrix4& other) { m = other.m; }
    // this = this × other.
    void multiply(const QxColladaMatrix4& other);
    // The first three components of this × (x, y, z, 1).
    void transformPoint(double& x, double& y, double& z) const;
    Qx3DTMatrix toTMatrix() const;
};

QxColladaMatrix4 operator*(const QxColladaMatrix4& a, const QxColladaMatrix4& b);
