#pragma once
// Transforms the editing operations build: the stretch of the scale
// operation and the frames of the copy along a path.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

// The affine image of p.
Qx3DPoint transformPoint(const Qx3DTMatrix& m, const Qx3DPoint& p);

// The stretch along the direction of v through `centre` by (D + |v|) / D,
// D = `halfDiagonal`: T(c)·Rᵀ·S(k, 1, 1)·R·T(−c) with R the turn that carries
// the direction of v onto the X axis (about Z by π when v points along −X).
Qx3DTMatrix stretchAlongMatrix(const Qx3DPoint& v, const Qx3DPoint& centre, double halfDiagonal);

// The turn that carries the X axis onto the direction by a heading about Z
// and an elevation about Y, without roll, and its inverse; the identity for
// a direction shorter than 5e-5.
Qx3DTMatrix directionFrameMatrix(const Qx3DPoint& direction);
Qx3DTMatrix inverseDirectionFrameMatrix(const Qx3DPoint& direction);
