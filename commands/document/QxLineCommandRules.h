#pragma once
// Enable rules of the line commands; they read only the per-type counts of
// visible figures.

#include "commands/document/QxPolylineCommands.h"

class CMy3DViewDoc;

// "lines shown" (a segment, polyline, curve or arc is visible) is
// onUpdateLinesShown of QxPolylineCommands.h.
// "lines and faces shown": lines shown, and a triangle, triangle mesh or
// surface is visible.
bool onUpdateLinesAndFacesShown(const CMy3DViewDoc& document);
