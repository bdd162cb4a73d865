#pragma once
// The per-point displacement call that the grid displacements take.

class QxMaterial;
class QxModelFigure;
class Qx3DPoint;

// Moves one surface point: the figure, the point's unit normal, the point
// where the pattern is evaluated, the point's material and the displacement
// so far, which the call may change. The renderer passes the material
// plug-ins' displacement; tests pass their own.
using QxPointDisplacementCall = void (*)(const QxModelFigure& figure, const Qx3DPoint& normal,
                                         const Qx3DPoint& patternPoint,
                                         const QxMaterial& material, Qx3DPoint& displacement);
