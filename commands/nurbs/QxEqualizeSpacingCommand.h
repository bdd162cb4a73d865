#pragma once
// "等間隔にする(&U)...": the selected curves, and the selected surfaces in the
// directions ticked in dialog 373, get evenly spaced knots in place.

class CMy3DViewDoc;

// 33139, one history entry "曲線・曲面を等間隔にする".
void onEqualizeSpacing(CMy3DViewDoc& document);

namespace QxEqualizeSpacingCommandId {
inline constexpr int equalize = 33139;
} // namespace QxEqualizeSpacingCommandId
