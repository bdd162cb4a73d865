#pragma once
// Texture mapping by projection over the figures of a placement: the box of
// the mapped geometry and the writing of per-vertex coordinates (triangles,
// meshes, subdivision surfaces) or placements (surfaces, height maps).

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"
#include "materials/textures/QxTextureMappingFormulas.h"

#include <vector>

class QxModelFigure;
class QxTexture;

// One figure of the placement. When the figure is not wholly selected, parts
// holds one flag per mesh triangle or control face (missing flags are clear).
struct QxTextureMappingTarget {
    QxModelFigure* figure = nullptr;
    bool whole = true;
    std::vector<bool> parts;
};

// What one application writes, besides the frame and the box.
struct QxTextureMappingValues {
    int kind = 0;
    int method = kTextureParallel;
    double startU = 0.0;
    double startV = 0.0;
    double countU = 1.0; // as entered; the per-vertex formulas use the effective count
    double countV = 1.0;
};

// The box of the mapped geometry in projection space (toProjection = M):
// triangles, selected mesh triangles and control faces (all when the figure
// is wholly selected), surface control points and height-map box corners.
QxTextureProjectionBox
collectTextureProjectionBox(const std::vector<QxTextureMappingTarget>& targets,
                            const Qx3DTMatrix& toProjection);

// The world points the automatic frame is fitted to: those of the box above
// without surfaces and height maps.
std::vector<Qx3DPoint> collectTextureFitPoints(const std::vector<QxTextureMappingTarget>& targets);

// True when every target is a surface or a height map (the placement then
// shows no frame and offers no projection settings).
bool textureTargetsAreSurfacesOnly(const std::vector<QxTextureMappingTarget>& targets);

// Writes the mapping of kind values.kind with texture into the targets. box is
// the enlarged box centred on the base point; worldToUser converts a lone
// triangle's normal for the box method. Triangles take kind 0 only.
void writeTextureProjection(const std::vector<QxTextureMappingTarget>& targets,
                            const QxTextureMappingValues& values, const Qx3DTMatrix& toProjection,
                            const QxTextureProjectionBox& box, const Qx3DTMatrix& worldToUser,
                            QxTexture* texture);
