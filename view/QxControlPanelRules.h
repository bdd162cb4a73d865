#pragma once
// The rules of the control panel ("コントロールパネル"), free of the window:
// its scales to the view manager's window, the frame and axis indicator of
// its drawing area, the amounts of its zoom, click, pan and plane drags, and
// the cursor wrap at the screen edges.

#include "geometry/Qx3DPoint.h"

class QxCamera;

namespace QxControlPanelRules {

struct Size {
    int width = 0;
    int height = 0;
};

// r: panel pixels to main-view pixels, the smaller of the two side ratios
// of the view manager's client area to the panel's client area.
double panelScale(Size manager, Size panel);
// s: the larger of the side ratios of the manager's client area to the
// drawing area (the inverse of the scale the frame shows the manager at).
double areaScale(Size manager, Size area);

// Whether a height-to-width ratio is large enough to draw or move with.
bool usableRatio(Size size);

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest rectangle of the manager's proportions centred in the area;
// empty when either ratio is unusable.
Rect managerFrame(Size manager, Size area);

// One axis of the indicator: from the centre by (dx, dy) pixels (y
// downward), dotted when it points away from the viewer; the letter's top
// left corner at (labelX, labelY) from the centre.
struct IndicatorAxis {
    int dx = 0;
    int dy = 0;
    bool dotted = false;
    int labelX = 0;
    int labelY = 0;
};

// The X, Y and Z axes for the view angles (degrees) in an area of the given
// size: length min(width, height) / 3, letters 10 pixels further out.
void indicator(double angle1, double angle2, double angle3, Size area, IndicatorAxis axes[3]);

// The zoom of the zoom-and-move drag: the vertical drag's share of the
// area's height scales the start zoom, never below 0.01.
double dragZoom(double startZoom, int startY, int y, int areaHeight);

// The zoom mode's release: the point (in main-view pixels) brought to the
// window centre and the factor the zoom is multiplied with.
struct ZoomStep {
    double centreX = 0.0;
    double centreY = 0.0;
    double factor = 1.0;
};
// A left release from the start to the end point in panel pixels: a drag
// below 2 pixels on either side is a click (x 1.5 at the point), otherwise
// the scaled rectangle fills the main view.
ZoomStep zoomRelease(int startX, int startY, int x, int y, double r, Size mainView);
// A right click: the point to the centre and the zoom divided by 1.5.
ZoomStep zoomOutClick(int x, int y, double r);

// The drawing plane's shift along its normal for a drag by (dx, dy) panel
// pixels, with the main camera's view window (left, right, bottom, top);
// false when the area or the manager's window is unusable.
bool planeShift(int dx, int dy, Size manager, Size area, double left, double right, double bottom,
                double top, bool perspective, double& shift);

// The world shift of the view range (box: maximum x, y, z, then minimum)
// that brings the point under (x, y) of a client area of width x height to
// its centre: the difference of the two view-plane points in parallel
// projection; in perspective, of the points where the two camera rays meet
// the plane through the box's centre across the central ray.
Qx3DPoint centreShift(const QxCamera& camera, double x, double y, int width, int height,
                      const double box[6]);

// A drag of `panelPixels` panel pixels in main-view pixels: trunc(d * r).
int toMainPixels(int panelPixels, double r);

// The cursor wrap at the edges of the screen holding the cursor: a position
// (on that screen) below 2 goes to side - 3 and lowers the wrap count, one
// beyond side - 2 goes to 3 and raises it. A drag's effective position is
// the delivered one plus the wrap count times the screen's side.
struct CursorWrap {
    bool moved = false;
    int x = 0;
    int y = 0;
    int countX = 0;
    int countY = 0;
};
CursorWrap wrapCursor(int x, int y, int screenWidth, int screenHeight, int countX, int countY);

} // namespace QxControlPanelRules
