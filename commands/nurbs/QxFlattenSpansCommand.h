#pragma once
// "平らにする(&F)": every span of a curve, and every strip of a surface,
// between two selected neighbouring separators becomes straight, in place.

class CMy3DViewDoc;

// 33114, one history entry "曲線、曲面を平らにする".
void onFlatten(CMy3DViewDoc& document);

namespace QxFlattenSpansCommandId {
inline constexpr int flatten = 33114;
} // namespace QxFlattenSpansCommandId
