#pragma once
// Kernel-internal form of surface knot insertion for the operations that
// refine a closed direction between two seam shifts and must not have the
// seam moved again in between.

class QxNurbsSurface;

// insertSurfaceKnot with the seam normalisation of the re-initialisation
// switched on or off.
bool insertSurfaceKnotWithSeams(QxNurbsSurface& surface, double u, int times, int direction,
                                bool normalizeSeams);
