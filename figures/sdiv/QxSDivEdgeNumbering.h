#pragma once
// The first read of the subdivision steps (figures/sdiv/QxSDivStep.cpp,
// figures/sdiv/QxSDivLoopStep.cpp): one walk of a mesh's half-edge list that
// numbers every half-edge by its list position, in its work word, and reads
// its twin's number and its crease flag.

#include "figures/sdiv/QxSDivMesh.h"
#include "figures/sdiv/QxSDivSavedMarks.h"
#include "geometry/QxUninitialisedVector.h"

#include <cstddef>
#include <cstdint>

// Fills edges[j] with half-edge j of the list from `first` (its mark set to
// j), twin[j] with its twin's mark after the walk (-1 without twin) and
// crease[j] with its crease flag. A twin is read where the walk has just
// been: the half-edge at the lower address of a pair that the list holds in
// address order (the usual case, pooled records) gives its number to the
// other one, so no record is read ahead of the walk; any other pair is read
// after the walk. `expected` sizes the arrays. With `savedMarks`, it gets
// each half-edge's work word as it was before the walk, for a caller that
// must give the words back.
void numberSDivEdges(QxMeshEdge* first, std::size_t expected,
                     QxUninitialisedVector<QxMeshEdge*>& edges,
                     QxUninitialisedVector<std::int32_t>& twin,
                     QxUninitialisedVector<unsigned char>& crease,
                     QxSDivSavedMarks* savedMarks = nullptr);
