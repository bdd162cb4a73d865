#pragma once
// Helpers for code that edits a polyline's point list record by record and
// must keep the vertex and segment numbering exact.

#include "geometry/QxPointList.h"

#include <unordered_map>

// Makes target an exact copy of source: the same vertices and segments in the
// same order, with the same links, attributes and free ends; box refreshed.
void copyPointListExactly(const QxPointList& source, QxPointList& target);

// Rebuilds the free-end index from the vertices that have exactly one segment,
// after the records were edited in place, and notes the structure change.
void rebuildFreeEnds(QxPointList& list);

// Positions of the records in their lists, keyed by address.
std::unordered_map<const QxPointListVertex*, int> makeVertexIndexMap(const QxPointList& list);
std::unordered_map<const QxPointListSegmentBase*, int> makeSegmentIndexMap(const QxPointList& list);
