#pragma once
// Snapping nearby points together: each point, in list order, moves onto the
// first point that stays where it is and lies within the distance; a point
// that finds none stays and can be snapped onto by later points.

#include "geometry/Qx3DPoint.h"

#include <vector>

// For each point the index of the point it moves onto, or −1 when it stays.
// Distances are compared squared against the float square of `distance`;
// the stays are found through a box index holding each staying point's box
// (the point ± distance). A distance of 0 matches only exactly equal points,
// a negative one nothing.
std::vector<int> snapNearbyPoints(const std::vector<Qx3DPoint>& points, float distance);
