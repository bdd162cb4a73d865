#pragma once
// The DXF LEADER reader: a polyline through the leader's vertices (world
// coordinates). Entered after the name; false when the next code 0 was
// pushed back, true at the end of the file (nothing made).

#include "exchange/dxf/QxDxfReadState.h"

bool readDxfLeader(QxDxfReadState& state, QxDxfFigureList& out);
