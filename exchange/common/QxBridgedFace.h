#pragma once
// Polygon faces that pass a vertex more than once, as exporters write a face
// with a hole: the outline walks to the inner loop along a bridge (a side
// walked there and back) and round it. Such a face is the region its other
// sides bound; the readers give it as triangles.

#include "geometry/Qx3DPoint.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Corner k names vertex vertices[k] at positions[k]. Sides walked both ways
// cancel; the region the remaining sides bound (even-odd) is triangulated in
// the face's plane. Appends the triangles as corner triples (indices into the
// corner list; a vertex named more than once is given by its first corner),
// turning as the face's outline turns. False, appending nothing, when the
// face has no area, or its remaining sides cross or close no loop.
// `poll` (when set) is called at least once every bridgedFacePollCorners
// corners of each pass over the face and around the triangulation; a reader
// passes its Cancel check, which ends the read by throwing (nothing is
// appended then).
bool triangulateBridgedFace(const std::vector<std::int32_t>& vertices,
                            const std::vector<Qx3DPoint>& positions,
                            std::vector<std::array<std::int32_t, 3>>& triangles,
                            const std::function<void()>& poll = {});

inline constexpr std::size_t bridgedFacePollCorners = 4096;
