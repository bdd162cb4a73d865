#pragma once
// Corner rounding ("丸み付け") and chamfering ("面取り") of a polyline: each
// corner where two marked segments meet (selected segments, or every segment
// when the figure is selected as a whole) is replaced by a circular arc of n
// segments or by a straight cut-off. The point list is rebuilt segment by
// segment and replaces the shape; the selection bits follow the new segments.
// Radii and lengths are not limited: one too large for its segments runs the
// trimmed segment backwards. Open chain ends are never treated.

class QxPolylineFigure;

// False, changing nothing, for a negative radius, zero divisions or a figure
// with nothing selected.
bool roundPolylineCorners(QxPolylineFigure& figure, double radius, int divisions);

// False, changing nothing, for a negative length or a figure with nothing
// selected.
bool chamferPolylineCorners(QxPolylineFigure& figure, double length);
