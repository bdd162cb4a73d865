#pragma once
// The outlines of a toon render, drawn over the finished image: silhouettes
// against the background, boundaries between materials and creases found
// from depth and normal changes. Works in image space on the colour image and
// the pixel records of the render rectangle (storage coordinates: column c,
// row r counted from the bottom), finds line points with sub-pixel positions,
// drops isolated ones, draws each as an anti-aliased disc and composites the
// result over the image.

#include "geometry/Qx3DSegment.h"

#include <array>
#include <vector>

class QxImageBuffer;
class QxRenderSettings;
struct QxPixelInfo;
struct QxPixelPassSettings;

// Kinds of line points: they choose the colour and the width.
enum class QxToonLineKind { silhouette = 0, material = 1, depth = 2, normal = 3 };

struct QxToonLinePoint {
    double x = 0.0;
    double y = 0.0;
    float strength = 1.0f;
    QxToonLineKind kind = QxToonLineKind::silhouette;
};

// The pixel buffers and the rectangle the pass works on (image coordinates:
// right and bottom exclusive, rows from the top).
struct QxToonOutlineTarget {
    QxImageBuffer* image = nullptr;
    QxPixelInfo* records = nullptr;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The view lines through the centres of the image area's corner pixels, from
// the viewport's corner rays (order (0, 0), (W, 0), (0, H), (W, H)), the fit
// offsets (ox, oy) and the viewport size.
std::array<Qx3DSegment, 4> makeImageAreaRays(const std::array<Qx3DSegment, 4>& cornerRays,
                                             double ox, double oy, double viewportWidth,
                                             double viewportHeight);

// The merged line points before the isolation filter, in drawing order.
// Bands of rows are scanned on `threadCount` threads (0: the team's size);
// the points do not depend on the count.
std::vector<QxToonLinePoint> findToonLinePoints(const QxToonOutlineTarget& target,
                                                const QxRenderSettings& settings,
                                                const QxPixelPassSettings& identity,
                                                const std::array<Qx3DSegment, 4>& areaRays,
                                                int threadCount = 0);

// Points with at least two marked cells (their own included) in their 4 x 4
// block.
std::vector<QxToonLinePoint> dropIsolatedToonPoints(const std::vector<QxToonLinePoint>& points,
                                                    int width, int height);

// Draws the points into a strength and an owner buffer and composites them
// over the target's visited pixels, on `threadCount` threads as above.
void drawToonLinePoints(const QxToonOutlineTarget& target, const QxRenderSettings& settings,
                        const std::vector<QxToonLinePoint>& points, int threadCount = 0);

// The whole pass.
void runToonOutlinePass(const QxToonOutlineTarget& target, const QxRenderSettings& settings,
                        const QxPixelPassSettings& identity,
                        const std::array<Qx3DSegment, 4>& areaRays, int threadCount = 0);
