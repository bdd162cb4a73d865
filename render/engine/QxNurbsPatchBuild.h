#pragma once
// The scene build's direct rendering of a NURBS surface figure: the surface
// is cut into rational Bezier patches (every span a Bezier span, each span
// cut again into max(1, drawPrecision / 2) pieces per direction) and every
// patch the trim curves keep becomes one QxNurbsPatchRayPrimitive.

#include "render/primitives/QxPrimitiveAllocation.h"

#include <memory_resource>
#include <vector>

class QxNurbsSurfaceFigure;
class QxRenderSceneContext;

// Appends the patch primitives of the figure, made in the arena, row by row
// in v and each row in increasing u. partFootprint, when given, is the pixel
// footprint of every patch (a part definition's value); otherwise each patch
// takes the smallest spot size of the scene over its control points (none
// without a scene). Each patch's tolerance is a quarter of its footprint;
// without a finite footprint it is the geometric tolerance 5e-5.
//
// With trim curves (their region is built here, before any ray runs): rows
// and patches outside the curves' box are dropped; a patch whose rectangle
// meets the box of a piece crossing its row, and every patch of a row in
// which a piece ends, is kept and marked for the per-hit trim test; any other
// patch is kept unmarked when an odd number of the row's pieces run across
// the row on its low-u side, and dropped otherwise. Boxes that touch meet.
void buildNurbsPatchPrimitives(std::vector<QxRayPrimitivePtr>& out,
                               std::pmr::memory_resource* arena, QxNurbsSurfaceFigure& figure,
                               const QxRenderSceneContext* scene,
                               const double* partFootprint);
