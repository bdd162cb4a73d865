/*
 * Builds the matrices between a placed local frame and the world, and the boxes around a local box
 * mapped through them. Without a warp the eight corners are enough. A warp can bend a face beyond
 * its corners, so metaWarpedBoxBounds lays out a grid and metaWarpedFaceBox samples the faces on
 * it. The functions share no state, and each box is reset before it grows.
 */
#include "metaball/QxMetaLocalFrame.h"

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double degreesToRadians = 0.0174532925199433;

} // namespace

Qx3DTMatrix metaLocalToWorld(double angleX, double angleY, double angleZ, const Qx3DPoint& centre) {
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, angleX * degreesToRadians, angleY * degreesToRadians,
                       angleZ * degreesToRadians);
    Qx3DTMatrix translation;
    makeTranslationMatrix(translation, centre.x, centre.y, centre.z);
    // The rotation acts first, about the local origin, and the translation then carries that
    // origin to the centre.
    return multiplyAffine(translation, rotation);
}

void metaWorldToLocalRows(double angleX, double angleY, double angleZ, const Qx3DPoint& centre,
                          double rows[12]) {
    Qx3DTMatrix inverseRotation;
    makeInverseRotationMatrix(inverseRotation, angleX * degreesToRadians, angleY * degreesToRadians,
                              angleZ * degreesToRadians);
    const double* r = inverseRotation.data();
    for (int row = 0; row < 3; ++row) {
        const double* rr = r + 4 * row;
        rows[4 * row] = rr[0];
        rows[4 * row + 1] = rr[1];
        rows[4 * row + 2] = rr[2];
        // This last column sends the centre to the local origin: with zero angles and centre (1,
        // 2, 3), row 0 is 1, 0, 0, -1, so world x = 1 becomes 0.
        rows[4 * row + 3] = -(rr[0] * centre.x + rr[1] * centre.y + rr[2] * centre.z);
    }
}

void metaCornerBox(double box[6], const Qx3DTMatrix& m, double a, double b, double c) {
    resetBox(box);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs: i = 5 gives (a, -b, c). All sign combinations
        // occur, so negative half sizes yield the same box.
        const Qx3DPoint p((i & 1) ? a : -a, (i & 2) ? b : -b, (i & 4) ? c : -c);
        growBox(box, p.transformed(m));
    }
}

void metaWarpedFaceBox(double box[6], const QxMetaWarp& warp, const double grid[3][11],
                       const double low[3], const double high[3], const Qx3DTMatrix* m) {
    resetBox(box);
    auto sample = [&](double sx, double sy, double sz) {
        float p[3] = {static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)};
        // forward overwrites its arguments with the warped position.
        warp.forward(p[0], p[1], p[2]);
        const Qx3DPoint q(p[0], p[1], p[2]);
        // Without a matrix the box stays in the local frame.
        growBox(box, m != nullptr ? q.transformed(*m) : q);
    };
    for (int i = 0; i <= 10; ++i) {
        for (int j = 0; j <= 10; ++j) {
            sample(grid[0][i], grid[1][j], low[2]);
            sample(grid[0][i], grid[1][j], high[2]);
        }
    }
    // The x faces skip the first and last z rows, and the y faces skip the first and last x
    // columns. When the grid ends on the faces, those edges are already sampled by the z and x
    // faces.
    for (int i = 0; i <= 10; ++i) {
        for (int j = 1; j <= 9; ++j) {
            sample(low[0], grid[1][i], grid[2][j]);
            sample(high[0], grid[1][i], grid[2][j]);
            sample(grid[0][j], low[1], grid[2][i]);
            sample(grid[0][j], high[1], grid[2][i]);
        }
    }
}

void fillMetaBoxGrid(double grid[3][11], const double start[3], const double step[3]) {
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i <= 10; ++i)
            grid[k][i] = start[k] + i * step[k];
    }
}

void metaWarpedBoxBounds(double box[6], const QxMetaWarp& warp, const Qx3DTMatrix& m, double a,
                         double b, double c) {
    // Absolute values keep low at or below high for negative half sizes. For a = -5 the x grid
    // starts at -5 with step 1, and its eleventh value is -5 + 10 * 1 = 5, the opposite face.
    const double high[3] = {std::fabs(a), std::fabs(b), std::fabs(c)};
    const double low[3] = {-high[0], -high[1], -high[2]};
    const double step[3] = {high[0] / 5.0, high[1] / 5.0, high[2] / 5.0};
    double grid[3][11];
    fillMetaBoxGrid(grid, low, step);
    metaWarpedFaceBox(box, warp, grid, low, high, &m);
}

Qx3DPoint metaWarpForward(const QxMetaWarp* warp, const Qx3DPoint& local) {
    if (warp == nullptr)
        return local;
    auto x = static_cast<float>(local.x);
    auto y = static_cast<float>(local.y);
    auto z = static_cast<float>(local.z);
    warp->forward(x, y, z);
    return Qx3DPoint(x, y, z);
}

// A warp may move the origin, so the result can differ from the translation part of m.
Qx3DPoint metaWarpedOrigin(const QxMetaWarp& warp, const Qx3DTMatrix& m) {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    warp.forward(x, y, z);
    return Qx3DPoint(x, y, z).transformed(m);
}

