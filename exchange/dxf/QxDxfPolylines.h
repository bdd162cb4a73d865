#pragma once
// The DXF polylines: LWPOLYLINE and POLYLINE (with its VERTEX entities up to
// SEQEND) as polyline figures, their bulged segments as arc figures (arc
// type 1) or chains of short segments, polygon and polyface meshes as
// triangle meshes and Bézier surfaces as cubic NURBS surfaces. Same protocol
// as every entity reader.

#include "exchange/dxf/QxDxfReadState.h"

bool readDxfLwPolyline(QxDxfReadState& state, QxDxfFigureList& out);
bool readDxfPolyline(QxDxfReadState& state, QxDxfFigureList& out);
