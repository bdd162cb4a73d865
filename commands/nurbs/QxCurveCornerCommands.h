#pragma once
// "丸み付け(&G)..." and "面取り(&M)...": the selected separators of curves and
// the selected separator lines of surfaces become arcs of a typed radius or
// straight cuts at a typed distance, with straight spans beside them.

class CMy3DViewDoc;

// 33162 on the radius of dialog 400, one history entry "曲線、曲面の丸み付け".
void onRoundCurveCorners(CMy3DViewDoc& document);
// 33166 on the distance of dialog 401, one history entry "曲線、曲面の面取り".
void onChamferCurveCorners(CMy3DViewDoc& document);

namespace QxCurveCornerCommandId {
inline constexpr int round = 33162;
inline constexpr int chamfer = 33166;
} // namespace QxCurveCornerCommandId
