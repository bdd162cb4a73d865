#pragma once
// What a read leaves to a figure's first reader (a mesh's shading normals, a
// subdivision surface's refined surface, a NURBS surface's triangles and
// knot lines), made for many figures at once: the views' draw lists call
// this before they ask the figures for drawers, so the figures of a first
// frame are made across the team rather than one by one as each drawer is
// asked. The NURBS surfaces' triangle arrays share one block, as a read's
// tessellation of many surfaces took them. Each figure ends exactly as its
// first reader would have left it.

#include <span>

class QxModelFigure;

// Makes what the figures wait for; figures with nothing left are passed
// over. A figure that cannot get its memory here (or a team that cannot
// start) is left to its first reader, which makes it or refuses as usual.
// Runs under the drawing lock.
void makeFirstDrawData(std::span<QxModelFigure* const> figures);
