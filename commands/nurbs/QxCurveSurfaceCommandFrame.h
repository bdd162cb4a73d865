#pragma once
// What the curve and surface commands share beyond the document command
// frame (commands/document/QxCommandFrame.h): their enable rules, the two
// ways they gather figures, the in-place change that undo restores, and the
// set-up of a new curve figure.
//
//     std::vector<int> targets;
//     if (!takeCurveSurfaceTargets(doc, wholeFiguresRequest({13}, u"縦方向の反転"), 33095, targets))
//         return;
//     QxCommandEdit edit(doc);
//     for (int index : targets)
//         changeSurfaceInPlace(edit, surfaceAt(doc, index), [](QxNurbsSurface& s) { ... });
//     edit.commit(u"縦方向の反転");

#include "commands/document/QxCommandFrame.h"
#include "document/QxCommandSelectionRequest.h"

#include <functional>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxModelFigure;
class QxNurbsCurve;
class QxNurbsCurveFigure;
class QxNurbsSurface;
class QxNurbsSurfaceFigure;

// ---- enable rules (true: enabled), read from the visible counts ----------
// Segments (1), polylines (4) or arcs (21) shown.
bool onUpdateLinesOrArcsShown(const CMy3DViewDoc& document);
// Curves (12) shown.
bool onUpdateCurvesShown(const CMy3DViewDoc& document);
// Surfaces (13) shown.
bool onUpdateSurfacesShown(const CMy3DViewDoc& document);
// Curves (12) or surfaces (13) shown.
bool onUpdateCurvesOrSurfacesShown(const CMy3DViewDoc& document);

// ---- gathering -----------------------------------------------------------
// wholeFiguresRequest and selectedPartsRequest: commands/document/QxCommandFrame.h.

// The selection step, the mouse-operation reset and the bone filter (with
// its message when nothing remains). False: the command ends unchanged.
bool takeCurveSurfaceTargets(CMy3DViewDoc& document, const QxCommandSelectionRequest& request,
                             int commandId, std::vector<int>& targets);

// The figure at `index` as a curve or surface figure, or null.
QxNurbsCurveFigure* curveFigureAt(CMy3DViewDoc& document, int index);
QxNurbsSurfaceFigure* surfaceFigureAt(CMy3DViewDoc& document, int index);
// The surface figure at `index` when its parts are selected and it has an
// open side, else null; a figure of a bone group is null and sets
// `boneSkipped`.
QxNurbsSurfaceFigure* surfaceWithSelectedEdgesAt(CMy3DViewDoc& document, int index,
                                                 bool& boneSkipped);

// ---- in-place changes ------------------------------------------------------
// Records the figure's attributes and shape, runs `change` on its shape,
// clears its part selection, brings its derived data up to date and hands
// the two records to the edit (attributes first, so undo restores the shape
// first). A figure without a shape is left alone.
void changeCurveInPlace(QxCommandEdit& edit, QxNurbsCurveFigure* figure,
                        const std::function<void(QxNurbsCurve&)>& change);
void changeSurfaceInPlace(QxCommandEdit& edit, QxNurbsSurfaceFigure* figure,
                          const std::function<void(QxNurbsSurface&)>& change);

// ---- new curve figures -----------------------------------------------------
// A new curve figure for `curve` (owned from here) made from `source`: the
// class defaults, the source's radius when `takeRadius` and the source is a
// curve or polyline, the source's material, the shape, membership of the
// source's group, selected; appended and recorded by the edit. Attributes
// are not copied. Gives the new figure's index.
int addCurveFigureFromSource(QxCommandEdit& edit, QxNurbsCurve* curve, const QxModelFigure* source,
                             bool takeRadius);
