#pragma once
// Edits of a triangle-mesh figure whose geometry a mesh algorithm rebuilds in
// place (subdivision, corner cut, bevel, thickness, partial push) and the
// orientation alignment: the undo framing around the algorithm and the
// carrying of the figure's per-triangle data (selection bits, texture lists,
// per-triangle materials) through the algorithm's outputs. The algorithms are
// passed in; their outputs are described with each function.

#include "figures/trimesh/QxTriangleMesh.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QxTriangleMeshEditUndoRecord;
class QxTriangleMeshFigure;

// ---- carrying per-triangle data ---------------------------------------------

// Per old triangle the number of triangles it became (the new triangles keep
// the old order), and per new triangle and corner the weights (a, b) of old
// corners 0 and 1 (old corner 2 weighs 1 - a - b).
struct QxSubdivisionWeights {
    std::vector<std::int32_t> counts;
    std::vector<std::array<double, 3>> first;
    std::vector<std::array<double, 3>> second;
};

// After a subdivision: every new triangle gets its old triangle's material,
// texture entries interpolated with the weights (null where the old triangle
// had none) and, when the selection had one bit per old triangle, its bit;
// otherwise the selection becomes empty. Weights missing for a new triangle
// leave it without entries.
void carryTriangleDataThroughSubdivision(QxTriangleMeshFigure& figure, int oldCount,
                                         const QxSubdivisionWeights& weights);

// After thickness or partial push: the map gives every old triangle's new
// index or -1. A texture or material list whose length equals the map's is
// rebuilt for the figure's current triangle count with every entry moved to its
// mapped index (entries mapped to -1 are deleted); a list of another length is
// dropped. With `remapSelection`, a non-empty selection becomes a bit list of
// the new count with each old bit copied to its mapped index.
void carryTriangleDataThroughMap(QxTriangleMeshFigure& figure,
                                 const std::vector<std::int32_t>& triangleMap, bool remapSelection);

// The triangles an edit works on: all when the figure is selected, else the
// selection bits (one per triangle). False when the figure is neither
// selected nor has selected parts.
bool getRebuildWorkFlags(const QxTriangleMeshFigure& figure, std::vector<bool>& flags);

// ---- edits framed for undo ----------------------------------------------------

// Replaces the mesh's triangles, dividing the flagged ones, and reports the
// weights.
using QxSubdivideAlgorithm = std::function<void(QxTriangleMesh& mesh, QxSubdivisionWeights& weights,
                                                const std::vector<bool>& workFlags)>;
// Edits the mesh and reports the triangle map.
using QxTriangleMapAlgorithm =
    std::function<void(QxTriangleMesh& mesh, std::vector<std::int32_t>& triangleMap)>;
// Cuts the corners of the flagged region; edits the selection in place.
using QxCornerCutAlgorithm = std::function<void(
    QxTriangleMesh& mesh, const std::vector<bool>& workFlags, std::vector<bool>& selection)>;
// Bevels the selected triangles and returns further meshes; false leaves the
// mesh unchanged.
using QxBevelAlgorithm = std::function<bool(QxTriangleMesh& mesh,
                                            std::vector<std::unique_ptr<QxTriangleMesh>>& newMeshes,
                                            const std::vector<bool>& selection)>;

// None when nothing is selected. Children: attribute record, texture backup,
// material backup (with per-triangle materials), shape backup.
std::unique_ptr<QxTriangleMeshEditUndoRecord>
subdivideSelectedTrianglesWith(QxTriangleMeshFigure& figure, const QxSubdivideAlgorithm& algorithm);

// Thickness: children attribute record, texture backup, material backup (with
// per-triangle materials), shape backup; the selection follows the map.
std::unique_ptr<QxTriangleMeshEditUndoRecord>
giveMeshThicknessWith(QxTriangleMeshFigure& figure, const QxTriangleMapAlgorithm& algorithm);
// Partial push: children texture backup, material backup (with per-triangle
// materials), shape backup; the selection is left as the algorithm leaves it.
std::unique_ptr<QxTriangleMeshEditUndoRecord>
pushMeshPartWith(QxTriangleMeshFigure& figure, const QxTriangleMapAlgorithm& algorithm);

// The record the corner-cut and bevel commands make before the call:
// texture backup, attribute record, shape backup.
std::unique_ptr<QxTriangleMeshEditUndoRecord> makeCornerCutRecord(QxTriangleMeshFigure& figure);

// False when nothing is selected. The selection becomes the algorithm's; all
// texture coordinates and per-triangle materials are deleted.
bool cutMeshCornersWith(QxTriangleMeshFigure& figure, const QxCornerCutAlgorithm& algorithm);

// Bevels the selection (all triangles when it has no bits). Each further mesh
// becomes a new figure with the figure's attributes and material, smooth
// shading off. The figure loses its selection, texture coordinates and
// per-triangle materials and has smooth shading off. False when the algorithm
// refuses; nothing changes then.
bool bevelMeshTrianglesWith(QxTriangleMeshFigure& figure,
                            std::vector<std::unique_ptr<QxTriangleMeshFigure>>& newFigures,
                            const QxBevelAlgorithm& algorithm);

// ---- orientation alignment ----------------------------------------------------

// The merge tolerance of the orientation rebuild.
inline constexpr double orientationMergeTolerance = 1e-05;

// Rebuilds the shape with every flagged triangle reversed (corners 1 and 2
// exchanged, with their texture values); flags missing for a triangle read as
// clear. Triangles the rebuild refuses (corners within the tolerance) drop out
// together with their per-triangle data.
void alignOrientationWithFlips(QxTriangleMeshFigure& figure, const std::vector<bool>& flips);

// One new figure per group (source triangle indices with a reverse flag each):
// its triangles in the group's order, reversed where flagged, those marked as
// selected parts, their texture entries and materials; the source's material,
// group membership and attributes. The source is not changed.
void splitByOrientationGroups(QxTriangleMeshFigure& figure,
                              const std::vector<std::vector<std::int32_t>>& groups,
                              const std::vector<std::vector<bool>>& groupFlags,
                              std::vector<std::unique_ptr<QxTriangleMeshFigure>>& out);
