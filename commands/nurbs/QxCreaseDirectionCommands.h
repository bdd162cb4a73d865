#pragma once
// In-place commands on curves and surfaces, one history entry per run:
//   33086 "折り目をつける(&R)"  creases at the selected joints   "折り目を付ける"
//   33088 "折り目解除(&E)"      creases cleared there            "折り目解除"
//   33095 "縦方向の反転(&V)"    surfaces reversed in v           "曲面縦反転"
//   33098 "横方向の反転(&H)"    surfaces reversed in u           "曲面横反転"
//   33094 "縦/横方向の交換(&D)" u and v of surfaces exchanged    "曲面の方向交換"
// The crease commands take curves and surfaces with selected parts and leave
// their entry even when no figure changed; the direction commands take whole
// selected surfaces and never change a shape, only its parametrisation.

class CMy3DViewDoc;

void onSetCrease(CMy3DViewDoc& document);
void onClearCrease(CMy3DViewDoc& document);
void onReverseSurfaceVertically(CMy3DViewDoc& document);
void onReverseSurfaceHorizontally(CMy3DViewDoc& document);
void onSwapSurfaceDirections(CMy3DViewDoc& document);
