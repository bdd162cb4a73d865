#pragma once
// "丸み付け(&C)..." and "面取り(&M)...": the corners of the selected polylines
// (or of their selected segments) become arcs or straight cut-offs, in place.

class CMy3DViewDoc;

// 33019 ("丸み付け"), on the radius and division count of dialog 265.
void onRoundPolylineCorners(CMy3DViewDoc& document);
// 33037 ("面取り"), on the length of dialog 269.
void onChamferPolylineCorners(CMy3DViewDoc& document);

namespace QxPolylineCornerCommandId {
inline constexpr int round = 33019;
inline constexpr int chamfer = 33037;
} // namespace QxPolylineCornerCommandId
