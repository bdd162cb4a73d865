#pragma once
// Command 33060 "図形を連結して作成": the selected segments, polylines and
// camera paths strung together in the order of the figure list into one new
// camera path named by the user ("カメラ経路の作成（図形の連結）"). Directions
// and upper vectors the sources do not carry follow the path's course.

#include "geometry/Qx3DPoint.h"

#include <vector>

class CMy3DViewDoc;
class QxModelFigure;

void onMakeCameraPathFromFigures(CMy3DViewDoc& document);
// Enabled while a segment (1), a polyline (4) or a camera path (9) is visible.
bool onUpdateLinesOrCameraPathsShown(const CMy3DViewDoc& document);

// The stations gathered from the sources before the missing vectors are
// derived: a zero direction (every coordinate within 1e-7 of 0) marks a
// station still to be derived.
struct QxCameraPathStations {
    std::vector<Qx3DPoint> vertices;
    std::vector<Qx3DPoint> directions;
    std::vector<Qx3DPoint> uppers;

    // Appends a segment, every strand of a polyline or the stations of a
    // camera path; other figures add nothing. A source starting where the
    // stations end does not repeat that point.
    void append(const QxModelFigure& figure);
    // Every station without direction gets half its local tangent as
    // direction (along +X, length 0.5, where the tangent vanishes) and an
    // upper vector of the same length perpendicular to it, taken in the
    // current user coordinate system of `document`.
    void deriveMissingVectors(const CMy3DViewDoc& document);
};
