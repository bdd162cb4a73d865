#pragma once
// "縁の押し出し(&P)...": every selected surface grows beyond its selected
// open edges by the amounts the extrusion dialog asks for; the surfaces keep
// their identity, one entry "曲面の縁の押し出し".

class CMy3DViewDoc;

inline constexpr int extrudeSurfaceEdgeCommandId = 33113;

// 33113.
void onExtrudeSurfaceEdge(CMy3DViewDoc& document);
