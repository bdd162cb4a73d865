#pragma once
// The triangles of the untrimmed surfaces a read left untessellated
// (readFigureRecords with a deferred list), made in one pass: across the
// figures on the loader's team when there is enough work, each figure's
// result the same as its own update would make.

#include <atomic>
#include <span>

class QxNurbsSurfaceFigure;

// Tessellates every figure. A figure of a large grid runs alone, with its own
// team; the others share a loop when their samples together are worth a team.
// When `stop` is set the figures left are skipped (the caller then raises).
// Raises what a tessellation raised (std::bad_alloc when one ran out of
// memory), once every other figure of the pass is done.
void tessellateSurfaceFigures(std::span<QxNurbsSurfaceFigure* const> figures,
                              const std::atomic<bool>* stop);
