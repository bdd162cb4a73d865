#pragma once
// Offset copies of control nets: "制御点のオフセット(&O)..." adds, for every
// selected surface, a copy whose control net is moved along its normals;
// "制御点の二次元オフセット(&O)..." adds, for every selected planar curve, a
// copy whose control polygon is moved sideways in its plane. The distance
// comes from the offset dialog; the sources stay.

class CMy3DViewDoc;

inline constexpr int offsetSurfaceControlPointsCommandId = 33141;
inline constexpr int offsetCurveControlPoints2DCommandId = 33140;

// 33141 ("曲面の制御点オフセット").
void onOffsetSurfaceControlPoints(CMy3DViewDoc& document);
// 33140 ("曲線の制御点オフセット").
void onOffsetCurveControlPoints2D(CMy3DViewDoc& document);
