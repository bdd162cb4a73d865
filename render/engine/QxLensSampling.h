#pragma once
// Depth of field: an image sample becomes a bundle of rays through an n x n
// grid of points of a square lens that meet at the focus distance. The bundle
// is refined between neighbouring lens rays whose colours differ and averaged.
// With n = 1 the lens is a pinhole: the sample is the central ray's.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"

#include <array>
#include <vector>

class QxRenderScene;
struct QxPixelJob;

// The lens grids of a render: n x n start and end offsets, index i * n + j
// (row i from the lower to the upper edge, column j from left to right).
struct QxLensGrids {
    int n = 1;
    std::vector<Qx3DPoint> startOffsets;
    std::vector<Qx3DPoint> endOffsets;
};

// The grids for the corner lines of the fitted image area (upper left, upper
// right, lower left, lower right), the camera's gaze centre, the lens
// strength and the precision n (at least 1).
QxLensGrids makeLensGrids(const std::array<Qx3DSegment, 4>& cornerLines,
                          const Qx3DPoint& gazeCentre, double strength, int precision);

// One lens sample: colour, alpha, depth (the distance from the lens ray's
// start to the hit, -1 on a miss) and the ray.
struct QxLensSample {
    double color[3] = {0.0, 0.0, 0.0};
    float alpha = 0.0f;
    float depth = -1.0f;
    Qx3DSegment ray;
};

// A worker's scratch for the lens samples of one image sample.
class QxLensScratch {
public:
    explicit QxLensScratch(unsigned sampleCount) : samples(sampleCount == 0 ? 1 : sampleCount) {}
    std::vector<QxLensSample> samples;
};

// The result of a lens integration or a refined cell: colour, alpha and the
// mean depth of the covered parts (-1 when none).
struct QxLensResult {
    double color[3] = {0.0, 0.0, 0.0};
    float alpha = 0.0f;
    float depth = -1.0f;
};

// Integrates the lens for the image ray; (x, y) is the raw image position of
// the background image lookups.
QxLensResult integrateLens(const Qx3DSegment& imageRay, const QxPixelJob& job, int x, int y,
                           QxLensScratch& scratch);

// Traces one lens ray as a lens sample (background image at raw (x, y)).
QxLensSample traceLensRay(const Qx3DSegment& ray, const QxPixelJob& job, double x, double y);

// Refines a cell of four lens samples (upper left, upper right, lower left,
// lower right) over the raw range [xLo, xHi] x [yLo, yHi].
QxLensResult refineLensCell(const QxLensSample corners[4], int level, const QxPixelJob& job,
                            double xLo, double xHi, double yLo, double yHi, double threshold,
                            int depthLimit);

// The same over a pixel cell whose corner samples are image samples: each
// new sample is a full lens integration at its raw position truncated.
QxLensResult refineLensPixelCell(const QxLensSample corners[4], int level, const QxPixelJob& job,
                                 double xLo, double xHi, double yLo, double yHi,
                                 double threshold, int depthLimit, QxLensScratch& scratch);

// The image ray at viewport fractions (u, v): the bilinear blend of the four
// corner rays, start and end points separately.
Qx3DSegment blendCornerRays(const std::array<Qx3DSegment, 4>& cornerRays, double u, double v);
