#pragma once
// The 4x4 transform: applied to column vectors, translation in the last column
// (elements (0,3), (1,3), (2,3)). Builders and products are in QxTransforms.h.

#include "geometry/QxMatrix.h"

class Qx3DTMatrix : public QxMatrix<double> {
public:
    // A 4x4 matrix of zeros.
    Qx3DTMatrix() : QxMatrix<double>(4, 4) {}
    // Sixteen values, row by row.
    explicit Qx3DTMatrix(const double* values) : QxMatrix<double>(4, 4, values) {}
    Qx3DTMatrix(const Qx3DTMatrix&) = default;
    Qx3DTMatrix(Qx3DTMatrix&&) noexcept = default;
    Qx3DTMatrix& operator=(const Qx3DTMatrix&) = default;
    Qx3DTMatrix& operator=(Qx3DTMatrix&&) = default;
    using QxMatrix<double>::operator=;
    ~Qx3DTMatrix() override = default;
};

// Full 4x4 product A * B, unrolled (defined with the other transforms). Declared
// here so that every product of two transforms takes it, whatever is included.
Qx3DTMatrix operator*(const Qx3DTMatrix& a, const Qx3DTMatrix& b);
