#pragma once
// Joining two surfaces along one edge of each: the first is turned so that
// its edge lies at its u end, the second so that its edge lies at its u
// start; both are raised to common degrees (u at least 3) and given one v
// knot vector, and the grids are concatenated in u, directly when the edges
// coincide, else through one bridging span whose end tangents continue the
// neighbouring legs of the control polygons.

#include "nurbs/QxNurbsSurface.h"

enum class QxSurfaceEdge { uStart, uEnd, vStart, vEnd };

// Turns a surface (swap, reverse u) so that `edge` lies at its u end.
void turnEdgeToUEnd(QxNurbsSurface& surface, QxSurfaceEdge edge);
// Turns a surface so that `edge` lies at its u start.
void turnEdgeToUStart(QxNurbsSurface& surface, QxSurfaceEdge edge);

// The joined surface: open in u, closed in v as the turned first surface.
// The v directions of the edges are not compared. Empty when the unified
// knots do not fit.
QxNurbsSurface joinSurfaces(const QxNurbsSurface& first, QxSurfaceEdge firstEdge,
                            const QxNurbsSurface& second, QxSurfaceEdge secondEdge);
