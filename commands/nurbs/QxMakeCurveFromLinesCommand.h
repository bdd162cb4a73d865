#pragma once
// "ポリライン/線分/円弧から曲線を作成(&L)..." (33075): every selected segment,
// arc and polyline strand becomes a curve figure and the sources leave the
// document, as one history entry "ポリラインから曲線の作成". Segments and arcs
// need no question; with a polyline among the sources "曲線を作成" (333)
// asks for the method and, for method 3, the tolerance (preset to 0.05 of
// the largest extent of the polylines' box on every run). Figures are never
// joined with each other. When no curve is made nothing changes and no entry
// is left.

class CMy3DViewDoc;

void onMakeCurveFromLines(CMy3DViewDoc& document);
