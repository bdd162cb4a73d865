#pragma once
// The steps the metaball kinds' wire drawers share: the wire colour and GL
// state, closed loops of points, and the three local axis lines in the axis
// colours of the options.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"
#include "metaball/QxMetaLocalFrame.h"

class QxGLEngine;
class QxMetaFigure;
class QxMetaWarp;

// Selection colour when selected, else the material's diffuse colour (the
// frame colour without a material); lighting and texturing off.
void beginMetaWire(QxGLEngine& engine, const QxMetaFigure& figure, bool selected);
// Lighting back on.
void endMetaWire();
// loopCount line loops of pointsPerLoop consecutive points each.
void drawLineLoops(const Qx3DPoint* points, int loopCount, int pointsPerLoop);
// Lines from the centre to ends[0..2] in the X, Y and Z axis colours.
void drawAxisLines(QxGLEngine& engine, const Qx3DPoint& centre, const Qx3DPoint ends[3]);
// ends := the ends of the local axes of lengths a, b and c, placed by m.
void placeAxisEnds(const Qx3DTMatrix& m, double a, double b, double c, Qx3DPoint ends[3]);
// The box (maxima, minima) narrowed by band on every side.
void shrinkBoxBy(double band, double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                 double& minZ);
// The box narrowed on every side by the part of a corner band outside the
// shown surface, (1 - 0.454202018947407) x corner.
void shrinkBoxByCornerBand(double corner, double& maxX, double& maxY, double& maxZ, double& minX,
                           double& minY, double& minZ);

// The points of Loops loops of `segments` points each, loop after loop:
// localOf(k, local) gives step k's local point of every loop, which is then
// warped forward and placed.
template <int Loops, class LocalOf>
void placeWireLoops(Qx3DPoint* out, int segments, const QxMetaWarp* warp,
                    const Qx3DTMatrix& placement, LocalOf localOf) {
    for (int k = 0; k < segments; ++k) {
        Qx3DPoint local[Loops];
        localOf(k, local);
        for (int loop = 0; loop < Loops; ++loop)
            out[loop * segments + k] = metaWarpForward(warp, local[loop]).transformed(placement);
    }
}
