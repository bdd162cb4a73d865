#pragma once
// Adaptive anti-aliasing of one pixel between its four corner samples: where
// the corners disagree (in colour, or under toon rendering in material, depth
// or normal) the cell is split into four and five new samples are traced,
// down to the grid's finest spacing. The leaves feed the material tally from
// which the second pass makes the pixel's record.

#include "render/engine/QxPixelSample.h"

class QxSampleGrid;
struct QxPixelJob;

// A cell of the grid: upper-left grid point (a, b), size s; its corners'
// viewport positions (upper left, upper right, lower left, lower right) and
// its raw image range for background lookups.
struct QxPixelCell {
    int a = 0;
    int b = 0;
    int s = 1;
    double vx[4] = {0, 0, 0, 0};
    double vy[4] = {0, 0, 0, 0};
    double xLo = 0.0;
    double xHi = 1.0;
    double yLo = 0.0;
    double yHi = 1.0;
};

// The cell's colour, alpha and second depth (the other fields of the record
// are left alone). The corners must be computed; further grid points are
// traced once and stored.
void refinePixelCell(QxSampleGrid& grid, const QxPixelCell& cell, const QxPixelJob& job,
                     double threshold, float weight, QxMaterialTally& tally, double color[3],
                     QxPixelInfo& record);

// Traces the image sample at viewport (vx, vy); a miss takes the background
// image at raw (rawX, rawY) when the job has one.
QxPixelSample traceImageSample(const QxPixelJob& job, double vx, double vy, double rawX,
                               double rawY);
