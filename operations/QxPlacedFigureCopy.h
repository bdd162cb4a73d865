#pragma once
// The two steps of one placed copy of a figure, as the copy routine takes
// them: a bare copy first (it joins its groups before it moves), then its
// placement (turned inside out first for a mirrored set).
//
// A triangle-mesh copy computes its smooth shading normals once, after the
// placement, instead of after the copy, the reversal and the transform in
// turn; the normals are those the three steps leave, to the bit (they are a
// function of the final mesh alone). Other figures take their own clone,
// reverse and transform.

#include "geometry/Qx3DTMatrix.h"

#include <memory>

class QxModelFigure;

// A copy of the figure; a mesh copy has no shading normals yet.
std::unique_ptr<QxModelFigure> makeBareFigureCopy(const QxModelFigure& figure);

// Reverses the copy when mirrored, transforms it by the placement and, for a
// mesh with smooth shading, computes its normals (and makes its drawer, as
// its transform does).
void placeFigureCopy(QxModelFigure& copy, const Qx3DTMatrix& placement, bool mirrored);
