/*
 * Averages the colour, alpha and depth seen through a square lens, spending extra rays where
 * neighbouring samples differ in colour. makeLensGrids prepares the offsets once; integrateLens
 * adds them to an image ray, traces the grid and hands each grid cell to refineLensCell. That
 * function and refineLensPixelCell share one recursion and differ only in how a new sample is
 * made: a single traced ray, or a whole lens integration. Cells list their corners as upper left,
 * upper right, lower left, lower right throughout.
 */
#include "render/engine/QxLensSampling.h"

#include "render/engine/QxPixelJob.h"
#include "render/engine/QxPixelSample.h"
#include "render/engine/QxRenderScene.h"

#include <algorithm>
#include <cmath>

namespace {

// Start and end points are averaged separately, so if two rays cross at the same fraction of their
// length, the ray between them passes through that crossing too and stays in focus.
Qx3DSegment lensMidRay(const Qx3DSegment& a, const Qx3DSegment& b) {
    return Qx3DSegment((a.getStart() + b.getStart()) * 0.5, (a.getEnd() + b.getEnd()) * 0.5);
}

Qx3DSegment lensCentreRay(const QxLensSample c[4]) {
    return Qx3DSegment(
        (c[0].ray.getStart() + c[1].ray.getStart() + c[2].ray.getStart() + c[3].ray.getStart()) *
            0.25,
        (c[0].ray.getEnd() + c[1].ray.getEnd() + c[2].ray.getEnd() + c[3].ray.getEnd()) * 0.25);
}

// The spread is the largest difference within one channel, not a sum over channels; alpha and
// depth play no part. Corner reds of 0.2, 0.3, 0.25 and 0.2 with equal greens and blues give 0.1.
// The test is strict, so a threshold of 0 splits even a uniform cell down to the depth limit.
bool lensCellAgrees(const QxLensSample c[4], double threshold) {
    double spread = 0.0;
    for (int k = 0; k < 3; ++k) {
        double lo = c[0].color[k], hi = c[0].color[k];
        for (int i = 1; i < 4; ++i) {
            lo = std::min(lo, c[i].color[k]);
            hi = std::max(hi, c[i].color[k]);
        }
        spread = std::max(spread, hi - lo);
    }
    return spread < threshold;
}

// Colour and alpha the mean of the four, depth the mean of the covered ones.
template <class Sample>
QxLensResult lensMean(const Sample* parts) {
    QxLensResult result;
    double alpha = 0.0, depth = 0.0;
    int covered = 0;
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k)
            result.color[k] += 0.25 * parts[i].color[k];
        alpha += parts[i].alpha;
        // A miss carries depth -1, which would pull the mean down. Two hits at 10 and 12 beside
        // two misses give depth 11, while alpha is still divided by all four.
        if (parts[i].alpha > coveredAlpha) {
            depth += parts[i].depth;
            ++covered;
        }
    }
    result.alpha = static_cast<float>(0.25 * alpha);
    result.depth = covered > 0 ? static_cast<float>(depth / covered) : -1.0f;
    return result;
}

// The common recursion; makeSample(ray, rawX, rawY) gives a new sample.
template <class MakeSample>
QxLensResult refineLensRecursive(const QxLensSample c[4], int level, double xLo, double xHi,
                                 double yLo, double yHi, double threshold, int depthLimit,
                                 const MakeSample& makeSample) {
    // With a depth limit of 0 the corners are averaged as they are. Each split makes five new
    // samples, so a limit of 2 costs at most 5 + 4 * 5 = 25 per cell.
    if (level >= depthLimit || lensCellAgrees(c, threshold))
        return lensMean(c);
    const double xMid = xLo + 0.5 * (xHi - xLo);
    const double yMid = yLo + 0.5 * (yHi - yLo);
    const QxLensSample top = makeSample(lensMidRay(c[0].ray, c[1].ray), xMid, yLo);
    const QxLensSample left = makeSample(lensMidRay(c[0].ray, c[2].ray), xLo, yMid);
    const QxLensSample centre = makeSample(lensCentreRay(c), xMid, yMid);
    const QxLensSample right = makeSample(lensMidRay(c[1].ray, c[3].ray), xHi, yMid);
    const QxLensSample bottom = makeSample(lensMidRay(c[2].ray, c[3].ray), xMid, yHi);
    // Each quarter keeps the corner order of the whole cell, which the next level's midpoints rely
    // on, and row q here must match row q of the ranges below. yLo belongs to the upper edge.
    const QxLensSample quarters[4][4] = {{c[0], top, left, centre},
                                         {top, c[1], centre, right},
                                         {left, centre, c[2], bottom},
                                         {centre, right, bottom, c[3]}};
    const double ranges[4][4] = {{xLo, xMid, yLo, yMid},
                                 {xMid, xHi, yLo, yMid},
                                 {xLo, xMid, yMid, yHi},
                                 {xMid, xHi, yMid, yHi}};
    QxLensResult parts[4];
    for (int q = 0; q < 4; ++q) {
        // The tolerance grows fourfold per level as a quarter's share of the result falls to a
        // fourth: a threshold of 0.05 becomes 0.2, then 0.8, for parts that weigh 1/4 and 1/16.
        parts[q] = refineLensRecursive(quarters[q], level + 1, ranges[q][0], ranges[q][1],
                                       ranges[q][2], ranges[q][3], threshold * 4.0, depthLimit,
                                       makeSample);
    }
    return lensMean(parts);
}

} // namespace

QxLensGrids makeLensGrids(const std::array<Qx3DSegment, 4>& lines, const Qx3DPoint& gazeCentre,
                          double strength, int precision) {
    QxLensGrids grids;
    const int n = std::max(1, precision);
    grids.n = n;
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    grids.startOffsets.assign(count, Qx3DPoint(0, 0, 0));
    grids.endOffsets.assign(count, Qx3DPoint(0, 0, 0));
    // A single point keeps its zero offset; going on would divide by n - 1 = 0.
    if (n < 2)
        return grids;
    const Qx3DPoint centroid = (lines[0].getStart() + lines[1].getStart() + lines[2].getStart() +
                                lines[3].getStart()) *
                               0.25;
    const double focus = (gazeCentre - centroid).length();
    // This is the full side of the square, not half of it: the factors below run from -0.5 to 0.5,
    // so n = 3 gives -0.5, 0 and 0.5 of it.
    const double radius = strength * focus * 0.05;
    const Qx3DPoint vertical =
        (lines[0].getStart() - lines[2].getStart()).normalized() * radius;
    const Qx3DPoint horizontal =
        (lines[1].getStart() - lines[0].getStart()).normalized() * radius;
    const Qx3DPoint meanVector = (lines[0].getDirection() + lines[1].getDirection() +
                                  lines[2].getDirection() + lines[3].getDirection()) *
                                 0.25;
    // Scaling the end offset by 1 - t makes the offset vanish at the fraction 1 / t of the
    // segment, where the whole bundle meets. With t = 2 the end offset is the negated start offset
    // and the rays cross halfway. A focus of 0 also gives a zero radius, so t no longer matters.
    const double t = focus > 0.0 ? meanVector.length() / focus : 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const std::size_t k = static_cast<std::size_t>(i * n + j);
            const Qx3DPoint offset = vertical * (static_cast<double>(i) / (n - 1) - 0.5) +
                                     horizontal * (static_cast<double>(j) / (n - 1) - 0.5);
            grids.startOffsets[k] = offset;
            grids.endOffsets[k] = offset * (1.0 - t);
        }
    }
    return grids;
}

QxLensSample traceLensRay(const Qx3DSegment& ray, const QxPixelJob& job, double x, double y) {
    QxLensSample sample;
    sample.ray = ray;
    double alpha = 0.0;
    Qx3DPoint normal, hit;
    QxMaterial* material = nullptr;
    if (job.scene->traceSegmentRay(ray, sample.color, alpha, normal, hit, material)) {
        sample.depth = static_cast<float>((ray.getStart() - hit).length());
    } else {
        sample.depth = -1.0f;
        // The image lookup uses the raw position passed in, not the ray, so lens rays that miss
        // from the same position read the same background spot.
        if (job.hasBackgroundImage)
            sampleBackgroundImage(job.backgroundImage, x, y, sample.color);
    }
    sample.alpha = static_cast<float>(alpha);
    return sample;
}

QxLensResult integrateLens(const Qx3DSegment& imageRay, const QxPixelJob& job, int x, int y,
                           QxLensScratch& scratch) {
    const QxLensGrids& grids = *job.lens;
    const int n = grids.n;
    const Qx3DPoint& s = imageRay.getStart();
    const Qx3DPoint& e = imageRay.getEnd();
    if (n < 2) {
        const QxLensSample centre = traceLensRay(imageRay, job, x, y);
        QxLensResult result;
        std::copy(centre.color, centre.color + 3, result.color);
        result.alpha = centre.alpha;
        result.depth = centre.alpha > coveredAlpha ? centre.depth : -1.0f;
        return result;
    }
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    // The scratch only grows, so it may hold more than count samples; those past count are left
    // from earlier use and must not be read.
    if (scratch.samples.size() < count)
        scratch.samples.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        scratch.samples[k] = traceLensRay(
            Qx3DSegment(s + grids.startOffsets[k], e + grids.endOffsets[k]), job, x, y);
    }
    QxLensResult result;
    double alpha = 0.0, depth = 0.0;
    int covered = 0;
    const double threshold = job.settings.depthOfFieldThreshold;
    for (int i = 1; i < n; ++i) {
        for (int j = 1; j < n; ++j) {
            const auto at = [&](int row, int column) -> const QxLensSample& {
                return scratch.samples[static_cast<std::size_t>(row * n + column)];
            };
            // Row i lies above row i - 1 on the lens, so the upper corners come from row i. An n
            // of 3 traces 9 rays and forms 4 cells.
            const QxLensSample cell[4] = {at(i, j - 1), at(i, j), at(i - 1, j - 1), at(i - 1, j)};
            const QxLensResult part = refineLensCell(cell, 0, job, x, x + 1.0, y, y + 1.0,
                                                     threshold, job.settings.refinementDepth);
            for (int k = 0; k < 3; ++k)
                result.color[k] += part.color[k];
            alpha += part.alpha;
            // A mean alpha can pass this test only if some sample in the cell passed it, so
            // part.depth is then a real mean and not the -1 marker.
            if (part.alpha > coveredAlpha) {
                depth += part.depth;
                ++covered;
            }
        }
    }
    const double cells = static_cast<double>((n - 1) * (n - 1));
    for (double& c : result.color)
        c /= cells;
    result.alpha = static_cast<float>(alpha / cells);
    result.depth = covered > 0 ? static_cast<float>(depth / covered) : -1.0f;
    return result;
}

QxLensResult refineLensCell(const QxLensSample corners[4], int level, const QxPixelJob& job,
                            double xLo, double xHi, double yLo, double yHi, double threshold,
                            int depthLimit) {
    return refineLensRecursive(corners, level, xLo, xHi, yLo, yHi, threshold, depthLimit,
                               [&job](const Qx3DSegment& ray, double x, double y) {
                                   return traceLensRay(ray, job, x, y);
                               });
}

QxLensResult refineLensPixelCell(const QxLensSample corners[4], int level, const QxPixelJob& job,
                                 double xLo, double xHi, double yLo, double yHi,
                                 double threshold, int depthLimit, QxLensScratch& scratch) {
    // Every new sample overwrites scratch, so the corners must not point into it. The recursion
    // itself is unaffected, as it holds its samples by value.
    return refineLensRecursive(
        corners, level, xLo, xHi, yLo, yHi, threshold, depthLimit,
        [&job, &scratch](const Qx3DSegment& ray, double x, double y) {
            // Truncation picks the pixel whose background is read: over the range 10 to 11, the
            // midpoint 10.5 reads 10 and the far edge reads 11.
            const QxLensResult r =
                integrateLens(ray, job, static_cast<int>(x), static_cast<int>(y), scratch);
            QxLensSample sample;
            std::copy(r.color, r.color + 3, sample.color);
            sample.alpha = r.alpha;
            sample.depth = r.depth;
            sample.ray = ray;
            return sample;
        });
}

Qx3DSegment blendCornerRays(const std::array<Qx3DSegment, 4>& c, double u, double v) {
    // v runs from the upper to the lower corners and u from left to right: (0, 0) gives c[0] and
    // (1, 1) gives c[3].
    const Qx3DPoint leftStart = c[0].getStart() * (1.0 - v) + c[2].getStart() * v;
    const Qx3DPoint leftEnd = c[0].getEnd() * (1.0 - v) + c[2].getEnd() * v;
    const Qx3DPoint rightStart = c[1].getStart() * (1.0 - v) + c[3].getStart() * v;
    const Qx3DPoint rightEnd = c[1].getEnd() * (1.0 - v) + c[3].getEnd() * v;
    return Qx3DSegment(leftStart * (1.0 - u) + rightStart * u, leftEnd * (1.0 - u) + rightEnd * u);
}
