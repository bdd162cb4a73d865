#pragma once
// "切り離し(&D)" of the curve and surface menu: curves and surfaces are cut
// apart at their selected inner part lines; every piece becomes a figure
// with the source's attributes, material and group, surface pieces with
// their share of the texture placements. One entry "切り離す".

class CMy3DViewDoc;

inline constexpr int detachCurvesAndSurfacesCommandId = 33096;

// 33096. The entry is made also when nothing was cut; a surface without a
// cut line is replaced by an identical copy.
void onDetachCurvesAndSurfaces(CMy3DViewDoc& document);
