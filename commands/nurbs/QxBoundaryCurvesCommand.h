#pragma once
// "境界曲線の作成(&B)": curve figures along the open borders of the selected
// surfaces (copies of the trim curves of trimmed ones). The surfaces stay.

class CMy3DViewDoc;

inline constexpr int makeBoundaryCurvesCommandId = 33099;

// 33099 ("境界曲線の作成"). Border curves that come out empty are not added;
// a run that adds nothing makes no entry.
void onMakeBoundaryCurves(CMy3DViewDoc& document);
