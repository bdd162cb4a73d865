#pragma once
// The rules of the view-angle window ("視点の角度"): its scroll bars, edit
// boxes, turntable drag and axis picture, free of the window. Angles are
// degrees; a bar's position is minus its angle.

namespace QxViewAngleRules {

enum class ScrollCode { lineUp, lineDown, pageUp, pageDown, thumbTrack, other };

// The bar's new position: a line step wraps from -180 to 180 and back, a
// page step of 10 stops at the ends, a thumb track takes the track
// position; other codes keep the position.
int scrollPosition(int position, ScrollCode code, int trackPosition = 0);

// A typed angle brought into -180 … 180 by whole turns.
double wrapTypedAngle(double degrees);

// The turntable drag's wrap: v >= 0 gives fmod(v + 180, 360) - 180, v < 0
// gives fmod(v - 180, -360) + 180.
double wrapDragAngle(double degrees);

struct Angles {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A left drag with the turntable setting from the press (pressX, pressY)
// to (x, y), one degree per pixel: X becomes 0; the horizontal turn is
// reversed while the view is upside down (Y at the press beyond ±90).
Angles turntableDrag(const Angles& atPress, int pressX, int pressY, int x, int y);

// One axis line of the picture: from the centre to (centre + dx, centre + dy)
// in pixels (y downward), dotted when the axis points away from the viewer;
// the label sits at (labelX, labelY) from the centre.
struct AxisLine {
    int dx = 0;
    int dy = 0;
    bool dotted = false;
    double labelX = 0.0;
    double labelY = 0.0;
};

// The X, Y and Z axis lines for the angles inside a rectangle of the given
// size: length 0.6 × the smaller half side, labels 10 pixels further out.
void axisPicture(const Angles& angles, int width, int height, AxisLine lines[3]);

} // namespace QxViewAngleRules
