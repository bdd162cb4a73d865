#pragma once
// Knot removal from a surface, treating it as a family of curves along one
// direction. (QxNurbsSurface::swapDirections lives beside it.)

class QxNurbsSurface;

// Removes the knot u from every line of control points along the direction
// (1 = u, any other value = v) with removeKnot. count is the removals wanted;
// the first line may lower it and the later lines receive the lowered value,
// so all lines keep one knot vector. Nothing changes when u is no interior
// knot or the surface is empty.
void removeSurfaceKnot(QxNurbsSurface& surface, double u, int& count, int direction);
