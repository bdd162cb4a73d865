#pragma once
// "選択された図形の削除(&E)" (32814): deletes the selected whole figures and,
// inside figures not selected as a whole, their selected segments,
// triangles, faces and curve or surface parts; a figure whose parts are all
// selected goes as a whole. One history entry "図形の削除"; its enable rule
// is "figures shown".

class CMy3DViewDoc;
class QxModelFigure;

void onDeleteSelectedFigures(CMy3DViewDoc& document);

// Whether every part of the figure (triangles of a mesh, segments of a
// polyline, parts of a curve or surface, faces of a subdivision surface) is
// selected; false for a figure of another type or without parts.
bool arePartsAllSelected(const QxModelFigure& figure);
