#pragma once
// What each figure becomes in an IGES file: points, segments, polylines,
// arcs, curves, surfaces (cut open where closed; trimmed ones as 126, 102,
// 128, 142 and 144), triangles, meshes and subdivision surfaces as trimmed
// bilinear patches, height maps as one surface and part figures as a 124 and
// a 408. Lights, metaball figures, camera paths, joints and texts write
// nothing.

#include "exchange/iges/QxIgesWriteEntities.h"

#include <unordered_map>
#include <vector>

class QxModelFigure;
class QxPart;

struct QxIgesFigureContext {
    // Figures of the document's list are turned from Z-up to Y-up while
    // they are written (part members never are).
    bool turnToYUp = false;
    // Subdivision surfaces as their control mesh instead of the subdivided one.
    bool subdivisionByLattice = false;
    // The Subfigure Definition of each part written so far.
    const std::unordered_map<const QxPart*, int>* partDefinitions = nullptr;
};

// Writes the figure's entities and appends the pointers of the ones that
// stand for the figure (independent: top level; otherwise a part member).
void writeIgesFigure(QxModelFigure& figure, bool independent, QxIgesWriters& w,
                     std::vector<int>& entities, const QxIgesFigureContext& context);

// The control points, knots and degrees of a height map's surface: min(n - 1, 3)
// per direction, clamped uniform knots with integer spans. Empty (no
// degree) for fewer than two columns or rows.
class QxHeightField;
class QxNurbsSurface;
bool makeIgesHeightFieldSurface(const QxHeightField& field, QxNurbsSurface& out);
