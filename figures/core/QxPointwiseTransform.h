#pragma once
// A transformation given per control point, as deform consumes it.

class Qx3DTMatrix;

class QxPointwiseTransform {
public:
    virtual ~QxPointwiseTransform() = default;
    // Fills the 4x4 matrix that moves control point controlPointIndex. Called
    // from several threads at once with different indices: it must only read.
    virtual void getMatrix(Qx3DTMatrix& m, int controlPointIndex) const = 0;
};
