#pragma once
// Camera stations along a chain of segments: at every vertex a point the
// camera looks towards and a point on its up side. The camera looks along
// the path, in one given direction, or at one given point.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"

#include <string>
#include <vector>

class QxPointList;

enum QxCameraLookMode : int {
    cameraLooksAlongPath = 0,
    cameraLooksInDirection = 1,
    cameraLooksAtPoint = 2,
};

struct QxCameraPathStations {
    std::vector<Qx3DPoint> vertices;
    std::vector<Qx3DPoint> directionPoints;
    std::vector<Qx3DPoint> upperPoints;
};

// The connected chains of a polyline, each as its segments joined end to
// start.
std::vector<std::vector<Qx3DSegment>> getPolylineStrands(const QxPointList& list);

// A strand of more than two segments whose second segment does not start
// where the first ends runs backwards: its segments are reversed in order.
void orderStrandSegments(std::vector<Qx3DSegment>& strand);

// The stations of a strand, all in one coordinate system: the vertex is the
// first start, then every segment's end. `look` is the direction (mode 1) or
// the point looked at (mode 2). Along the path the direction at a vertex is
// half the chord from the previous to the next vertex, shortened to half its
// length; the up point lies perpendicular to the direction at the same
// distance.
QxCameraPathStations makeCameraPathStations(const std::vector<Qx3DSegment>& strand, int lookMode,
                                            const Qx3DPoint& look);

// The name of the paths made from polyline k (from 0) of `polylineCount`:
// the name itself for a single polyline, else "name_<k + 1>".
std::u16string cameraPathName(const std::u16string& name, std::size_t polylineCount,
                              std::size_t k);
