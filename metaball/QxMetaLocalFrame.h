#pragma once
// The local frame of the oriented metaball kinds (box, pyramid and the other
// kinds placed by a centre and three angles in degrees): the matrices between
// frame and world, and the field boxes of a local box with and without a warp.
// Boxes are six doubles: maximum x, y, z, then minimum x, y, z.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

class QxMetaWarp;

// T(centre) * R with R = makeRotationMatrix of the angles (degrees).
Qx3DTMatrix metaLocalToWorld(double angleX, double angleY, double angleZ, const Qx3DPoint& centre);
// The first three rows of R^-1 * T(-centre), row by row.
void metaWorldToLocalRows(double angleX, double angleY, double angleZ, const Qx3DPoint& centre,
                          double rows[12]);
// The box of the eight corners (+-a, +-b, +-c) mapped by m.
void metaCornerBox(double box[6], const Qx3DTMatrix& m, double a, double b, double c);
// grid[k][i] := start[k] + i * step[k].
void fillMetaBoxGrid(double grid[3][11], const double start[3], const double step[3]);
// The box of a box's faces sampled on an 11 x 11 grid per face (the side
// faces leave out the rows their neighbours already sample): grid[k][i] is
// the i-th grid coordinate along axis k, low[k] and high[k] the faces across
// axis k. Each sample is taken in floats through the warp's forward mapping,
// then through m when one is given.
void metaWarpedFaceBox(double box[6], const QxMetaWarp& warp, const double grid[3][11],
                       const double low[3], const double high[3], const Qx3DTMatrix* m);
// The box of the faces of the local box (+-a, +-b, +-c) sampled on grids of
// step a/5, b/5, c/5 (11 x 11 on the z faces, the interior rows only on the
// side faces), each sample in floats through the warp's forward mapping, then
// through m.
void metaWarpedBoxBounds(double box[6], const QxMetaWarp& warp, const Qx3DTMatrix& m, double a,
                         double b, double c);
// The warp's forward image of a local point, taken in floats as the field
// does; the point itself without a warp.
Qx3DPoint metaWarpForward(const QxMetaWarp* warp, const Qx3DPoint& local);
// m applied to the warp's forward image of the local origin.
Qx3DPoint metaWarpedOrigin(const QxMetaWarp& warp, const Qx3DTMatrix& m);
