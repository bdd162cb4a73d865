#pragma once
// The faces of an OBJ group made fit for a control mesh before it is built.
// Real files often write a triangle as a quad with a repeated corner
// ("f 6 7 8 8"): such a face is the polygon it describes. A face that stays
// unusable is dropped on its own, so that the rest of its group is read.

#include "exchange/obj/QxObjReadData.h"

#include <cstddef>
#include <functional>
#include <vector>

struct QxObjFaceCleanup {
    // Faces left with fewer than three corners, or naming a vertex twice
    // without bounding an area.
    std::size_t degenerate = 0;
    // Faces with a corner that names no vertex read.
    std::size_t missingVertex = 0;
};

// Collapses each face's runs of one repeated corner (the last and the first
// corner are neighbours too), turns a face that names a vertex twice as the
// bridge to a hole into the triangles of the region it bounds (in its place),
// then drops the faces that are still unusable; the material ranges follow.
// `poll` (the read's Cancel check, which throws) is called at least once
// every bridgedFacePollCorners corners, inside a bridged face's steps too.
QxObjFaceCleanup cleanObjFaces(const std::vector<QxObjVertex>& positions, QxObjGroupFaces& faces,
                               const std::function<void()>& poll = {});
