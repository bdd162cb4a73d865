#pragma once
// Polylines made from other line figures, line figures divided into equal
// parts, polylines split into their connected strands or losing their
// selected segments to a new polyline, and open polylines closed; with the
// two enable rules most polyline commands share.

class CMy3DViewDoc;
class QxModelFigure;
class QxSegmentSet;

// 32874 "ポリライン作成(&L)": the selected segments, polylines, curves and
// arcs become one polyline ("ポリラインの作成").
void onMakePolyline(CMy3DViewDoc& document);
// 32865 "複数分割(&F)...": each selected line figure is cut into the count
// of equal parts dialog 178 asks for ("線分の分割").
void onDivideLines(CMy3DViewDoc& document);
// 32887 "連結ごとに分割(&D)": one polyline per connected strand ("連結ごとに
// 分割").
void onSplitPolylineByConnection(CMy3DViewDoc& document);
// 33055 "切り離し(&S)": the selected segments of each polyline become a new
// polyline ("ポリラインの部分の切り離し").
void onDetachPolylinePart(CMy3DViewDoc& document);
// 33642 "ポリラインを閉じる": every strand end is joined to the nearest free
// strand start ("ポリラインを閉じる").
void onClosePolylines(CMy3DViewDoc& document);

// The segments 32874 takes from a line figure: a segment's ends, a
// polyline's segments in order, a curve's drawing steps over its knot spans,
// an arc's pieces of at most the arc division angle.
void addLineFigureSegments(QxSegmentSet& set, const QxModelFigure& figure);

// "polylines shown": a polyline (type 4) is visible.
bool onUpdatePolylinesShown(const CMy3DViewDoc& document);
// "lines shown": a segment (1), polyline (4), curve (12) or arc (21) is
// visible. Two names for one rule, as the commands use them.
bool onUpdateLinesShown(const CMy3DViewDoc& document);
bool onUpdateMakePolyline(const CMy3DViewDoc& document);

// Command ids.
namespace QxPolylineCommandId {
inline constexpr int makePolyline = 32874;
inline constexpr int divideLines = 32865;
inline constexpr int splitByConnection = 32887;
inline constexpr int detachPart = 33055;
inline constexpr int closePolylines = 33642;
} // namespace QxPolylineCommandId
