#pragma once
// "滑らかにする(&O)": the selected creases of curves and surfaces of degree 3
// or more lose their sharpness; knots and part selections stay.

class CMy3DViewDoc;

// 33167, one history entry "折り目を滑らかにする".
void onSmoothCreases(CMy3DViewDoc& document);

namespace QxSmoothCreasesCommandId {
inline constexpr int smooth = 33167;
} // namespace QxSmoothCreasesCommandId
