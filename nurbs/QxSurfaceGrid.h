#pragma once
// Sampling of an untrimmed surface on a regular grid per knot span, the
// drawing data of surface figures without trim curves.

#include <span>

class QxNurbsSurface;

// Knot span (su, sv) fills the block of (d + 1) x (d + 1) samples at rows
// (d + 1) sv ... (d + 1) sv + d and columns (d + 1) su ... (d + 1) su + d of a
// grid whose rows hold `rowLength` samples; sample (row, column) is the three
// floats at 3 (row * rowLength + column) of both arrays. spansU and spansV
// count the spans from knot[degree] on, zero-length ones included; the blocks
// of spans shorter than geometricTolerance are not written. Normals on a block
// border are taken 0.00025 inside the span, so neighbouring blocks may carry
// different normals at a crease. Runs in parallel over the v spans.
//
// False, writing nothing, for d < 1, an empty surface, negative counts, knot
// vectors too short for the span counts, rows shorter than spansU (d + 1)
// samples, or arrays shorter than spansV (d + 1) rows.
bool sampleSurfaceSpanGrid(int rowLength, int spansV, int spansU, int degreeV, int degreeU,
                           const QxNurbsSurface& surface, int divisions, std::span<float> positions,
                           std::span<float> normals);
