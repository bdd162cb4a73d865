/*
 * Builds one matrix per copy straight from the original selection, so rounding does not pile up
 * from copy to copy. Shift, turn, scaling and mirror are worked out in user coordinates and
 * multiplied at the end, where the rightmost factor acts first: into user coordinates, move and
 * turn in the chosen order, scale, mirror, back to world. The scale and mirror steps need their
 * centres where the earlier steps have put them, so these centres are carried through the same
 * turn and shift before their matrices are made.
 */
#include "operations/QxFigureReproduceMatrix.h"

#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <cmath>

namespace {

constexpr double reproduceDegree = 0.0174532925199433;
// Below this every component of a mirror direction counts as zero.
constexpr double zeroDirectionComponent = 1e-7;

Qx3DPoint reproduceWidened(const QxFloat3& v) { return {v[0], v[1], v[2]}; }

// The fourth input component is 1 so that the matrix's translation takes effect.
Qx3DPoint reproduceApplied(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    const double in[4] = {p.x, p.y, p.z, 1.0};
    double out[4];
    transformPointArray(m, in, out);
    return {out[0], out[1], out[2]};
}

Qx3DTMatrix reproduceDiagonal(double x, double y, double z) {
    Qx3DTMatrix m;
    makeScaleMatrix(m, x, y, z);
    return m;
}

} // namespace

// Each set bit of n multiplies in the matching square: for n = 5 (binary 101) the result takes x,
// skips x squared and takes x to the 4th. n = 0 gives 1, whatever x is.
float reproducePower(float x, std::uint64_t n) {
    float result = 1.0f;
    float square = x;
    while (n != 0) {
        if ((n & 1u) != 0)
            result *= square;
        square *= square;
        n >>= 1u;
    }
    return result;
}

QxReproduceCopyPlacement figureReproducePlacement(const QxFigureReproduceValues& values,
                                                  std::uint64_t copy, const Qx3DPoint& centre,
                                                  const Qx3DTMatrix& ucsToWorld,
                                                  const Qx3DTMatrix& worldToUcs) {
    const bool rotationSecond = values.rotationSecond();
    // The float step keeps copy numbers exact up to 16777216. The scale powers use the integer
    // itself.
    const double j = static_cast<float>(copy);
    const Qx3DPoint shift = reproduceWidened(values.move) * j;

    const Qx3DTMatrix moveMatrix = translationMatrix(shift);
    // When the move comes first, the turn meets figures that are already shifted, so their centre
    // has to include the shift. Otherwise the shift is added after the turn, further down.
    const Qx3DPoint selectionCentre = rotationSecond ? centre + shift : centre;
    const Qx3DPoint rotationCentre = values.moveRotationCentre && rotationSecond
                                         ? reproduceWidened(values.rotationCentre) + shift
                                         : reproduceWidened(values.rotationCentre);
    Qx3DPoint mirrorCentre = values.moveMirrorCentre ? reproduceWidened(values.mirrorCentre) + shift
                                                     : reproduceWidened(values.mirrorCentre);

    const double ax = j * values.angles[0] * reproduceDegree;
    const double ay = j * values.angles[1] * reproduceDegree;
    const double az = j * values.angles[2] * reproduceDegree;
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, ax, ay, az);
    Qx3DTMatrix turn = rotationAboutPivot(rotation, rotationCentre);
    if (values.rotatePositionOnly) {
        // Same axis order with the angles negated: the figures turn back
        // about their own centre, then orbit.
        Qx3DTMatrix back;
        makeRotationMatrix(back, -ax, -ay, -az);
        // The back turn is the right-hand factor and so acts first. Its pivot is the selection
        // centre, which it leaves in place, so scaleCentre comes out the same with or without this
        // option.
        turn = turn * rotationAboutPivot(back, selectionCentre);
    }
    // The order matters: with a move of (10, 0, 0) and 180 degrees about Z at a fixed origin, copy
    // 1 takes the origin to (-10, 0, 0) if the move is first, but to (10, 0, 0) if the turn is
    // first.
    const Qx3DTMatrix moveAndTurn = rotationSecond ? turn * moveMatrix : moveMatrix * turn;

    Qx3DPoint scaleCentre = reproduceApplied(turn, selectionCentre);
    if (!rotationSecond)
        scaleCentre = scaleCentre + shift;
    const float sx = values.scale[0];
    const float sy = values.sameRatio ? sx : values.scale[1];
    const float sz = values.sameRatio ? sx : values.scale[2];
    // Scaling about the centre's final position changes the size without displacing the copy. It
    // follows the turn, so the factors act along the user axes, not along the turned figure's own.
    // A factor of 0.5 gives copy 3 a scale of 0.125.
    const Qx3DTMatrix scaling =
        translationMatrix(scaleCentre) *
        reproduceDiagonal(reproducePower(sx, copy), reproducePower(sy, copy), reproducePower(sz, copy)) *
        translationMatrix(scaleCentre * -1.0);

    mirrorCentre = reproduceApplied(turn, mirrorCentre);
    if (!rotationSecond)
        mirrorCentre = mirrorCentre + shift;

    QxReproduceCopyPlacement placement;
    Qx3DTMatrix mirror;
    // Identity stays in force for even copies, where two reflections would cancel out, and when no
    // usable direction is given.
    setIdentityMatrix(mirror);
    const Qx3DPoint direction = reproduceWidened(values.mirrorDirection);
    const bool directionGiven = std::fabs(direction.x) >= zeroDirectionComponent ||
                                std::fabs(direction.y) >= zeroDirectionComponent ||
                                std::fabs(direction.z) >= zeroDirectionComponent;
    double tilt = 0.0;
    double azimuth = 0.0;
    // A direction too short to define a plane mirrors nothing.
    if (copy % 2 == 1 && directionGiven && directionToRotationAngles(direction, tilt, azimuth)) {
        Qx3DTMatrix toDirection;
        Qx3DTMatrix fromDirection;
        makeRotationMatrix(toDirection, 0.0, tilt, azimuth);
        makeInverseRotationMatrix(fromDirection, 0.0, tilt, azimuth);
        // From the right: mirror centre to the origin, direction onto X, X negated, then both
        // steps undone. With direction (1, 0, 0) and a centre at x = 5, a point at x = 2 lands at
        // x = 8.
        mirror = translationMatrix(mirrorCentre) * toDirection * reproduceDiagonal(-1.0, 1.0, 1.0) *
                 fromDirection * translationMatrix(mirrorCentre * -1.0);
        placement.mirrored = true;
    }
    placement.matrix = ucsToWorld * mirror * scaling * moveAndTurn * worldToUcs;
    return placement;
}
