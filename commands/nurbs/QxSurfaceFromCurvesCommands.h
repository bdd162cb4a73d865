#pragma once
// Surfaces made from curves: "2つの曲線の間に曲面を作成(&R)" rules a surface
// from the first selected curve to the second; "4つの曲線の内部に曲面を作成(&F)"
// fills the quadrilateral of four open curves that meet end to end. The
// curves stay; the new surface is added unselected in one history entry.

class CMy3DViewDoc;

inline constexpr int makeSurfaceBetweenCurvesCommandId = 33100;
inline constexpr int makeSurfaceInsideFourCurvesCommandId = 33102;

// 33100 ("2つの曲線の間に曲面を作成"). Fewer than two curves: nothing.
void onMakeSurfaceBetweenCurves(CMy3DViewDoc& document);
// 33102 ("4つの曲線の内部に曲面を作成").
void onMakeSurfaceInsideFourCurves(CMy3DViewDoc& document);
