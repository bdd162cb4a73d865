#pragma once
// The band of triangles between two polylines, shared by the mesh between
// two polylines and the connection of stacked section loops: both polylines
// are walked at once, and each triangle advances on the one that lags behind
// in its share of its own length.

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DSegment.h"

#include <vector>

class QxPointList;

// The polyline's segments as one list, strand after strand; a strand of two
// or more segments that does not run head to tail (the first segment's end
// differs from the second's start by more than 1e-7 in some coordinate) is
// listed from its last segment to its first.
std::vector<Qx3DSegment> polylineBandSegments(const QxPointList& shape);

// The triangles of the band between `first` and `second`, added to `mesh`
// with the weld tolerance 1e-05. When both shapes are closed and have as many
// strands, each list first starts at the segment of the pair whose starts
// lie nearest. A polyline without segments makes no band: false, nothing
// added.
bool addPolylineBand(QxTriangleMesh& mesh, const QxPointList& first, const QxPointList& second);

// Their "polylines shown" rule is onUpdatePolylinesShown (QxPolylineCommands.h).

