#pragma once
// The readers of the simple DXF entities. Each is entered after the entity's
// name, reads its pairs up to the next code 0 (pushed back), appends its
// figures to `out` and gives false; at the end of the file it makes nothing
// and gives true.

#include "exchange/dxf/QxDxfOcs.h"
#include "exchange/dxf/QxDxfReadState.h"

class QxArcFigure;

bool readDxfPoint(QxDxfReadState& state, QxDxfFigureList& out);
bool readDxfLine(QxDxfReadState& state, QxDxfFigureList& out);
bool readDxf3DFace(QxDxfReadState& state, QxDxfFigureList& out);
bool readDxfSolid(QxDxfReadState& state, QxDxfFigureList& out);
bool readDxfCircle(QxDxfReadState& state, QxDxfFigureList& out);
bool readDxfArc(QxDxfReadState& state, QxDxfFigureList& out);
bool readDxfEllipse(QxDxfReadState& state, QxDxfFigureList& out);

// The arc from `start` to `end` (radians, counter-clockwise about the
// object's z axis) of the given radius about the object coordinate centre,
// given to the figure in world coordinates.
void makeDxfArcShape(const QxDxfOcsMatrix& m, double start, QxArcFigure& figure,
                     const Qx3DPoint& centre, double end, double radius);
// The full circle.
void makeDxfCircleShape(const QxDxfOcsMatrix& m, QxArcFigure& figure, const Qx3DPoint& centre,
                        double radius);
