#pragma once
// The values of the figure reproduction ("図形の複製") and the placement of
// copy j: j times the move, j times the three angles about the rotation
// centre, the j-th powers of the scale factors about the moved selection
// centre and, for odd copies, the mirror in the plane through the mirror
// centre square to the mirror direction. Values are in the current user
// coordinate system; the matrix acts on world points.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"
#include "interaction/QxFormCoordinates.h"

#include <cstdint>

struct QxFigureReproduceValues {
    // "複製回数：" (at least 1 for a run).
    std::uint32_t count = 1;
    // "適用順": the combos' indexes ("1" first, "2" second), always
    // complementary; rotation index 1 means the move comes first.
    int moveOrder = 0;
    int rotationOrder = 1;
    // "移動" page.
    QxFloat3 move{0, 0, 0};
    // "回転" page: degrees about X, Y, Z (applied X first), the centre and
    // the two options.
    QxFloat3 angles{0, 0, 0};
    QxFloat3 rotationCentre{0, 0, 0};
    bool rotatePositionOnly = false;
    bool moveRotationCentre = false;
    // "拡大/縮小" page.
    QxFloat3 scale{1, 1, 1};
    bool sameRatio = false;
    // "反転" page.
    QxFloat3 mirrorDirection{0, 0, 0};
    QxFloat3 mirrorCentre{0, 0, 0};
    bool moveMirrorCentre = true;

    bool rotationSecond() const { return rotationOrder == 1; }
};

struct QxReproduceCopyPlacement {
    Qx3DTMatrix matrix;
    // The placement reflects: the copy is turned inside out before it.
    bool mirrored = false;
};

// The placement of copy `copy` (1 …) for the selection centre (user
// coordinates) and the current system's matrices. With "同じ拡大率" the Y
// and Z factors are taken as the X factor.
QxReproduceCopyPlacement figureReproducePlacement(const QxFigureReproduceValues& values,
                                                  std::uint64_t copy, const Qx3DPoint& centre,
                                                  const Qx3DTMatrix& ucsToWorld,
                                                  const Qx3DTMatrix& worldToUcs);

// x raised to n in single precision by repeated squaring.
float reproducePower(float x, std::uint64_t n);
