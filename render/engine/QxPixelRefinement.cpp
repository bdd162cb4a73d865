/*
 * Traces single image samples and works out one pixel's colour by recursive subdivision.
 * refinePixelCell expects a cell whose corners are already in the grid. If neither the colour test
 * nor, under toon rendering, the toon test asks for a split, it averages the corners; otherwise it
 * fills in five more grid points and calls itself on the quarters. Colour, alpha and second depth
 * come back up through refineCombine, while material, nearest depth and normal go into one tally
 * shared by the whole recursion, which the caller clears before and evaluates after.
 */
#include "render/engine/QxPixelRefinement.h"

#include "geometry/QxPointerSet.h"
#include "render/engine/QxPixelJob.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxSampleGrid.h"

#include <algorithm>
#include <cmath>

// Every material in the toon set maps to one representative, so two different members compare
// equal and no split arises between them. Null is passed through and still differs from any real
// material.
const QxMaterial* QxPixelPassSettings::identity(const QxMaterial* material) const {
    if (material != nullptr && toonMaterials != nullptr && toonMaterials->contains(material))
        return toonRepresentative;
    return material;
}

// Only vx and vy steer the ray; rawX and rawY matter solely for the background lookup after a
// miss.
QxPixelSample traceImageSample(const QxPixelJob& job, double vx, double vy, double rawX,
                               double rawY) {
    QxPixelSample sample;
    double alpha = 0.0, depth = -1.0;
    Qx3DPoint normal(0, 0, 0), hit(0, 0, 0);
    QxMaterial* material = nullptr;
    if (job.scene->traceImageRay(vx, vy, sample.color, alpha, depth, normal, hit, material)) {
        sample.info.alpha = static_cast<float>(alpha);
        sample.info.depth = static_cast<float>(depth);
        sample.info.secondDepth = static_cast<float>(depth);
        sample.info.material = material;
        // A lone sample belongs wholly to its material; callers scale this 1 by their own weight
        // when they tally it.
        sample.info.coverage = 1.0f;
        sample.info.normal[0] = static_cast<float>(normal.x);
        sample.info.normal[1] = static_cast<float>(normal.y);
        sample.info.normal[2] = static_cast<float>(normal.z);
    } else {
        sample.info = missPixelInfo();
        if (job.hasBackgroundImage)
            sampleBackgroundImage(job.backgroundImage, rawX, rawY, sample.color);
    }
    return sample;
}

namespace {

bool refineColorAgrees(const QxPixelSample* const c[4], double threshold) {
    double spread = 0.0;
    for (int k = 0; k < 3; ++k) {
        double lo = c[0]->color[k], hi = lo;
        for (int i = 1; i < 4; ++i) {
            lo = std::min(lo, c[i]->color[k]);
            hi = std::max(hi, c[i]->color[k]);
        }
        spread = std::max(spread, hi - lo);
    }
    return spread < threshold;
}

// The toon tests of a cell whose colours agree: true when it must be split.
bool refineToonSplits(const QxPixelSample* const c[4], const QxPixelCell& cell,
                      const QxPixelJob& job) {
    const QxPixelPassSettings& settings = job.settings;
    const QxMaterial* first = settings.identity(c[0]->info.material);
    for (int k = 1; k < 4; ++k) {
        if (settings.identity(c[k]->info.material) != first)
            return true;
    }
    // All four corners share one identity here, so null means four misses, which have no usable
    // depth or normal to compare.
    if (first == nullptr)
        return false;
    if (settings.lineByDepth) {
        const double iw = 1.0 / job.viewportWidth;
        const double ih = 1.0 / job.viewportHeight;
        const auto& rays = job.cornerRays;
        Qx3DPoint origin[4], direction[4];
        for (int k = 0; k < 4; ++k) {
            const double u = cell.vx[k] * iw;
            const double v = cell.vy[k] * ih;
            // Ray starts are blended across all four corner rays, directions from three of them.
            // The direction is normalised so that multiplying it by a depth gives a distance along
            // the ray.
            const Qx3DPoint upper = rays[0].getStart() * (1.0 - u) + rays[1].getStart() * u;
            const Qx3DPoint lower = rays[2].getStart() * (1.0 - u) + rays[3].getStart() * u;
            origin[k] = upper * (1.0 - v) + lower * v;
            const Qx3DPoint d0 = rays[0].getDirection();
            direction[k] =
                (d0 + (rays[1].getDirection() - d0) * u + (rays[2].getDirection() - d0) * v)
                    .normalized();
        }
        int nearest = 0, farthest = 0;
        for (int k = 1; k < 4; ++k) {
            if (c[k]->info.depth < c[nearest]->info.depth)
                nearest = k;
            if (c[k]->info.depth > c[farthest]->info.depth)
                farthest = k;
        }
        const Qx3DPoint pn = origin[nearest] + direction[nearest] * c[nearest]->info.depth;
        const Qx3DPoint pf = origin[farthest] + direction[farthest] * c[farthest]->info.depth;
        // q lies on the farthest corner's ray at the nearest corner's depth. The ratio below
        // therefore sets the step in depth against the sideways gap between the two rays: depths
        // 10 and 13 with a gap of 0.5 give 3 / 0.5 = 6.
        const Qx3DPoint q = origin[farthest] + direction[farthest] * c[nearest]->info.depth;
        const double nearGap = (pn - q).length();
        // When all depths are equal, nearest and farthest are both corner 0, the gap is 0 and this
        // guard avoids the division.
        if (nearGap > 1e-9 && (pf - q).length() / nearGap > settings.depthLineStartThreshold)
            return true;
    }
    if (settings.lineByNormal) {
        // Starts above any dot product of two unit normals, so the first comparison always
        // replaces it. Normals 60 degrees apart give 0.5, which splits the cell if the limit is
        // 0.8.
        double smallest = 2.0;
        for (int k = 1; k < 4; ++k) {
            double dot = 0.0;
            for (int i = 0; i < 3; ++i)
                dot += static_cast<double>(c[0]->info.normal[i]) * c[k]->info.normal[i];
            smallest = std::min(smallest, dot);
        }
        if (smallest < settings.normalLineCosine)
            return true;
    }
    return false;
}

// Colour, alpha and second depth of four parts (corner samples or quarters).
void refineCombine(const double colors[4][3], const float alphas[4], const float depths[4],
                   bool preserveAlpha, double color[3], QxPixelInfo& record) {
    int covered = 0;
    double coveredColor[3] = {0.0, 0.0, 0.0};
    double alpha = 0.0, depth = 0.0;
    for (int i = 0; i < 4; ++i) {
        alpha += alphas[i];
        if (alphas[i] > coveredAlpha) {
            ++covered;
            depth += depths[i];
            for (int k = 0; k < 3; ++k)
                coveredColor[k] += colors[i][k];
        }
    }
    for (int k = 0; k < 3; ++k) {
        // With preserveAlpha the mean runs over covered parts only, so background does not bleed
        // into the colour and alpha alone tells how much is covered. One white covered part and
        // three black uncovered ones give 1.0 with preserveAlpha and 0.25 without. If nothing is
        // covered, the plain mean avoids dividing by zero.
        color[k] = preserveAlpha && covered > 0
                       ? coveredColor[k] / covered
                       : 0.25 * (colors[0][k] + colors[1][k] + colors[2][k] + colors[3][k]);
    }
    record.alpha = static_cast<float>(0.25 * alpha);
    // Uncovered parts are left out because their depth of -1 would pull the mean down.
    record.secondDepth = covered > 0 ? static_cast<float>(depth / covered) : -1.0f;
}

} // namespace

// The size s must be a power of two, since it is halved down to 1 and each midpoint has to fall on
// a grid point.
void refinePixelCell(QxSampleGrid& grid, const QxPixelCell& cell, const QxPixelJob& job,
                     double threshold, float weight, QxMaterialTally& tally, double color[3],
                     QxPixelInfo& record) {
    const int a = cell.a, b = cell.b, s = cell.s;
    const QxPixelSample* const corners[4] = {&grid.at(a, b), &grid.at(a + s, b),
                                             &grid.at(a, b + s), &grid.at(a + s, b + s)};
    bool leaf = s == 1;
    if (!leaf) {
        const bool agrees = refineColorAgrees(corners, threshold);
        // The toon tests run only when the colours agree, as a colour difference already forces
        // the split.
        leaf = agrees && (!job.settings.toonRendering || !refineToonSplits(corners, cell, job));
    }
    if (leaf) {
        double colors[4][3];
        float alphas[4], depths[4];
        for (int i = 0; i < 4; ++i) {
            std::copy(corners[i]->color, corners[i]->color + 3, colors[i]);
            alphas[i] = corners[i]->info.alpha;
            depths[i] = corners[i]->info.depth;
        }
        refineCombine(colors, alphas, depths, job.settings.preserveAlphaImage, color, record);
        // Each covered corner adds a quarter of the cell's share. Starting from weight 0.25, an
        // unsplit pixel adds 4 x 0.25 = 1, and one split into four leaves adds 16 x 0.0625 = 1, so
        // weights stay comparable at any depth.
        for (int i = 0; i < 4; ++i) {
            if (corners[i]->info.alpha > coveredAlpha)
                tally.add(corners[i]->info, corners[i]->info.coverage * weight);
        }
        return;
    }
    const int h = s / 2;
    const double xMid = cell.xLo + 0.5 * (cell.xHi - cell.xLo);
    const double yMid = cell.yLo + 0.5 * (cell.yHi - cell.yLo);
    // Top, left, centre, right, bottom.
    const int pa[5] = {a + h, a, a + h, a + s, a + h};
    const int pb[5] = {b, b + h, b + h, b + h, b + s};
    // Averaging the corner positions carries any constant shift in them over to the new points.
    const double pvx[5] = {0.5 * (cell.vx[0] + cell.vx[1]), 0.5 * (cell.vx[0] + cell.vx[2]),
                           0.25 * (cell.vx[0] + cell.vx[1] + cell.vx[2] + cell.vx[3]),
                           0.5 * (cell.vx[1] + cell.vx[3]), 0.5 * (cell.vx[2] + cell.vx[3])};
    const double pvy[5] = {0.5 * (cell.vy[0] + cell.vy[1]), 0.5 * (cell.vy[0] + cell.vy[2]),
                           0.25 * (cell.vy[0] + cell.vy[1] + cell.vy[2] + cell.vy[3]),
                           0.5 * (cell.vy[1] + cell.vy[3]), 0.5 * (cell.vy[2] + cell.vy[3])};
    const double rx[5] = {xMid, cell.xLo, xMid, cell.xHi, xMid};
    const double ry[5] = {cell.yLo, yMid, yMid, yMid, cell.yHi};
    for (int i = 0; i < 5; ++i) {
        // Neighbouring quarters share edge points, so a point may already hold a sample from an
        // earlier cell and must not be traced again.
        if (!grid.isComputed(pa[i], pb[i])) {
            grid.at(pa[i], pb[i]) = traceImageSample(job, pvx[i], pvy[i], rx[i], ry[i]);
            grid.setComputed(pa[i], pb[i], true);
        }
    }
    // Upper left, upper right, lower left, lower right; corner positions as
    // indices into {c0, c1, c2, c3, top, left, centre, right, bottom}.
    const double allX[9] = {cell.vx[0], cell.vx[1], cell.vx[2], cell.vx[3], pvx[0],
                            pvx[1],     pvx[2],     pvx[3],     pvx[4]};
    const double allY[9] = {cell.vy[0], cell.vy[1], cell.vy[2], cell.vy[3], pvy[0],
                            pvy[1],     pvy[2],     pvy[3],     pvy[4]};
    // Each row keeps the corner order upper left, upper right, lower left, lower right. The upper
    // right quarter {4, 1, 6, 7} is top, c1, right of centre's row start at centre, then right.
    static constexpr int quarterCorners[4][4] = {
        {0, 4, 5, 6}, {4, 1, 6, 7}, {5, 6, 2, 8}, {6, 7, 8, 3}};
    const int qa[4] = {a, a + h, a, a + h};
    const int qb[4] = {b, b, b + h, b + h};
    const double ranges[4][4] = {{cell.xLo, xMid, cell.yLo, yMid},
                                 {xMid, cell.xHi, cell.yLo, yMid},
                                 {cell.xLo, xMid, yMid, cell.yHi},
                                 {xMid, cell.xHi, yMid, cell.yHi}};
    double colors[4][3];
    float alphas[4], depths[4];
    for (int q = 0; q < 4; ++q) {
        QxPixelCell quarter;
        quarter.a = qa[q];
        quarter.b = qb[q];
        quarter.s = h;
        for (int k = 0; k < 4; ++k) {
            quarter.vx[k] = allX[quarterCorners[q][k]];
            quarter.vy[k] = allY[quarterCorners[q][k]];
        }
        quarter.xLo = ranges[q][0];
        quarter.xHi = ranges[q][1];
        quarter.yLo = ranges[q][2];
        quarter.yHi = ranges[q][3];
        QxPixelInfo part = record;
        // The threshold grows fourfold per level because a smaller cell has less effect on the
        // pixel: 0.1 becomes 0.4, then 1.6, which colours within 0 to 1 cannot reach, leaving only
        // toon tests to split there.
        refinePixelCell(grid, quarter, job, threshold * 4.0, weight * 0.25f, tally, colors[q],
                        part);
        alphas[q] = part.alpha;
        // Quarters hand up their mean depth, whereas a leaf starts from its corners' own depths;
        // the nearest depth goes through the tally instead.
        depths[q] = part.secondDepth;
    }
    refineCombine(colors, alphas, depths, job.settings.preserveAlphaImage, color, record);
}
