#pragma once
// The steps the metaball kinds' wire drawers share: the wire colour and GL
// state, closed loops of points, and the three local axis lines in the axis
// colours of the options.

#include "geometry/Qx3DPoint.h"

class QxGLEngine;
class QxMetaFigure;

// Selection colour when selected, else the material's diffuse colour (the
// frame colour without a material); lighting and texturing off.
void beginMetaWire(QxGLEngine& engine, const QxMetaFigure& figure, bool selected);
// Lighting back on.
void endMetaWire();
// loopCount line loops of pointsPerLoop consecutive points each.
void drawLineLoops(const Qx3DPoint* points, int loopCount, int pointsPerLoop);
// Lines from the centre to ends[0..2] in the X, Y and Z axis colours.
void drawAxisLines(QxGLEngine& engine, const Qx3DPoint& centre, const Qx3DPoint ends[3]);
// The box (maxima, minima) narrowed by band on every side.
void shrinkBoxBy(double band, double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                 double& minZ);
