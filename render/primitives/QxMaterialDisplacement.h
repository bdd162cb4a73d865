#pragma once
// The material plug-ins' displacement of one surface point, as the scene
// build hands it to the Loop surface and the subdivision cache while they
// are displaced for a render (called on that thread only).

#include "geometry/Qx3DPoint.h"

class QxMaterial;
class QxModelFigure;

// Moves `position` by every effect of the material that has
// kfm_getDisplacement, in list order, each seeing the previous result,
// through one QxDisplacementRecord: its head describes the figure (for a
// member of a group node its box under the group's world-to-group transform,
// computed in floats, with hasTransform 1 and the group's matrices), then
// the unit normal, the pattern point and the position. Nothing changes
// without such an effect.
void applyMaterialDisplacement(const QxModelFigure& figure, const Qx3DPoint& normal,
                               const Qx3DPoint& patternPoint, const QxMaterial& material,
                               Qx3DPoint& position);
