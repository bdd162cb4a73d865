#pragma once
// New, unselected curve and surface figures that the curve and surface
// commands append for their results: material, shape, then membership of a
// group node (with its bone data), appended and recorded by the edit.

#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

class QxCommandEdit;
class QxGroupNode;
class QxMaterial;
class QxModelFigure;
class QxNurbsCurveFigure;
class QxNurbsSurfaceFigure;

// `attributesFrom` (may be null) gives its display attributes first. Each
// gives the new figure.
QxNurbsSurfaceFigure* appendSurfaceFigure(QxCommandEdit& edit, QxNurbsSurface surface,
                                          QxMaterial* material, QxGroupNode* group,
                                          const QxModelFigure* attributesFrom = nullptr);
QxNurbsCurveFigure* appendCurveFigure(QxCommandEdit& edit, QxNurbsCurve curve,
                                      QxMaterial* material, QxGroupNode* group,
                                      const QxModelFigure* attributesFrom = nullptr);
