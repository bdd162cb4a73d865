#pragma once
// The Loop-surface fit a triangle mesh command uses: the program installs the
// fitting at start-up once it has one; until then the command stays disabled.

#include "geometry/Qx3DTriangle.h"

#include <functional>
#include <vector>

class QxTriangleMeshFigure;

// Fills `triangles` with the triangles of the Loop surface fitted to the
// mesh figure (tessellated at the surface's division level); false when no
// surface could be fitted.
using QxLoopSurfaceFitHook =
    std::function<bool(const QxTriangleMeshFigure& mesh, std::vector<Qx3DTriangle>& triangles)>;

// Replaces the installed fitting; an empty function uninstalls it.
void installLoopSurfaceFitHook(QxLoopSurfaceFitHook hook);
bool hasLoopSurfaceFitHook();
// Runs the installed fitting; false without one.
bool fitLoopSurfaceTriangles(const QxTriangleMeshFigure& mesh,
                             std::vector<Qx3DTriangle>& triangles);
