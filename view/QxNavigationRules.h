#pragma once
// The pure rules behind the camera, placement, drawing-plane and 3D-cursor
// commands: how the placement references of a view change, how the cursor's
// axes are relabelled, the boxes the fits aim at and the default name of a
// new eye position. No view and no window is touched here.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTriangle.h"

#include <string>
#include <vector>

class CMy3DViewDoc;

// Where a clicked 3D point comes from, as every editing view holds it:
// on a figure (mode 0 surface, 1 nearest vertex, 2 centre), on the drawing
// plane (0 the plane, 1 the nearest grid point), at the 3D cursor (0 top
// face centre, 1 centre, 2 bottom face centre).
struct QxPlacementReferences {
    bool onFigure = true;
    int figureMode = 0;
    bool onPlane = true;
    int planeMode = 0;
    bool onCursor = false;
    int cursorMode = 0;

    bool operator==(const QxPlacementReferences&) const = default;
};

// The placement commands 32831, 33220, 32822, 32829, 32912, 32963, 32961,
// 32962 and 32911 applied to one view's references (false, nothing changed,
// for any other id). At least one reference stays on and the cursor never
// is on together with another.
bool applyPlacementCommand(int commandId, QxPlacementReferences& references);
// Whether the command's item is ticked for the main view's references, and
// whether it is enabled.
bool isPlacementCommandChecked(int commandId, const QxPlacementReferences& references);
bool isPlacementCommandEnabled(int commandId, const QxPlacementReferences& references);

// The move-direction mode a command sets (-1 for other ids), and the
// rotation mode.
int moveDirectionModeOf(int commandId);
int rotationModeOf(int commandId);

// The 3D cursor as the turn commands see it: centre, angles about X, Y, Z
// (radians, the order of makeRotationMatrix) and sizes along its own axes.
struct QxCursorPlacement {
    Qx3DPoint centre{0, 0, 0};
    double angles[3] = {0, 0, 0};
    double sizes[3] = {20, 20, 20};
};

// 33031 exchanges the axes cyclically (new X = old Z, new Z = old Y),
// 33034 turns half a turn about X, 33035 a quarter turn about Z. The sizes
// follow their axes, so the box keeps its place and shape in the world.
// False, nothing changed, for any other id.
bool turnCursorAxes(int commandId, QxCursorPlacement& cursor);
// The axis-aligned box of the cursor's eight turned corners: maximum x, y,
// z, then minimum x, y, z.
void cursorFitBox(const QxCursorPlacement& cursor, double box[6]);

// The empty box (maxima -9999999999, minima +9999999999) and its growth.
void makeEmptyFitBox(double box[6]);
void extendFitBox(double box[6], const double max[3], const double min[3]);
void extendFitBox(double box[6], const Qx3DPoint& point);
// The box of what is chosen of the figures at the given indices: the
// selected parts of a polyline, mesh, subdivision surface, curve or surface
// that is not selected as a whole, otherwise the figure's drawer.
void selectionFitBox(CMy3DViewDoc& document, const std::vector<int>& indices, double box[6]);

// The drawing plane moved to a new origin with its directions kept.
Qx3DTriangle planeMovedTo(const Qx3DTriangle& plane, const Qx3DPoint& origin);
// The plane through the origin spanned by 100·u and 100·v.
Qx3DTriangle planeSpannedBy(const Qx3DPoint& origin, const Qx3DPoint& u, const Qx3DPoint& v);

// "視点" followed by the number of eye positions plus one.
std::u16string defaultEyePositionName(std::size_t eyePositionCount);
