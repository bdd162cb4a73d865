#pragma once
// "図形の反転" (33570): every selected figure reverses itself (a line or
// curve its direction, a face figure the orientation of its faces). Points,
// lights, joint figures and part figures are never reversed.

#include <vector>

class CMy3DViewDoc;

inline constexpr int reverseFiguresCommandId = 33570;

// Every figure type code 0..23 not in `excluded`, ascending.
std::vector<int> complementFigureTypes(const std::vector<int>& excluded);

void onReverseFigures(CMy3DViewDoc& document);
// A visible figure other than a point, light, joint figure or part figure.
bool onUpdateReverseFigures(const CMy3DViewDoc& document);
