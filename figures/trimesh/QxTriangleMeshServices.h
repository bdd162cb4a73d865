#pragma once
// Read-only queries on triangle meshes and the triangle-mesh figure's edits
// that keep its per-triangle data in step with the triangles.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleReductionData.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QxPointList;
class QxFunctionalMaterial;
class QxTriangleMeshEditUndoRecord;
class QxTriangleMeshFigure;
class QxUndoRecord;

// ---- mesh queries -----------------------------------------------------------

// Corners 0, 1, 2 of the triangle (corner k starts edge k in the triangle's
// own direction). The index must name a triangle.
void getMeshTriangleCorners(const QxTriangleMesh& mesh, int index, QxTriangleMeshVertex*& corner0,
                            QxTriangleMeshVertex*& corner1, QxTriangleMeshVertex*& corner2);

// Ascending indices of the vertices of selected triangles; empty for an empty
// selection. Bits beyond the selection count as clear.
void selectedTriangleVertexIndices(const QxTriangleMesh& mesh, std::vector<int>& out,
                                   const std::vector<bool>& selection);

// The mean of the vertices on edges between a selected and an unselected
// triangle; false (centre unchanged) when there is none.
bool selectionBorderCentre(const QxTriangleMesh& mesh, Qx3DPoint& centre,
                           const std::vector<bool>& selection);

// The border edges (faceB null) as segments vertexA -> vertexB, joined into
// chains. Without a list all of them (attribute 0); with a list only the
// chains that touch a listed triangle (attribute 0). False (output empty)
// when the mesh has no border edge.
bool getBorderPolylines(const QxTriangleMesh& mesh, QxPointList& out,
                        const std::vector<int>* triangles);

// False, writing nothing, when the mesh is not closed. Otherwise the centre of
// gravity and volume = (volume passed in + six times the signed volume) / 6.
bool computeVolume(const QxTriangleMesh& mesh, double& volume, Qx3DPoint& centre);

// The edge as a segment (vertexA to vertexB) and the corners of faceA and
// faceB opposite it (the second null at a border).
void getEdgeWithOpposites(const QxTriangleMesh& mesh, int edge, Qx3DSegment& segment,
                          QxTriangleMeshVertex*& oppositeA, QxTriangleMeshVertex*& oppositeB);

// Cut fractions per listed edge (from vertexA; negative: no cut) turned into,
// per touched triangle in triangle order: its index, a mask (bit k: edge k
// cut) and per edge k the fraction measured from corner k or -1.
void collectEdgeSplits(const QxTriangleMesh& mesh, const std::vector<int>& edges,
                       const std::vector<double>& fractions, std::vector<int>& triangles,
                       std::vector<int>& masks, std::vector<double>& split0,
                       std::vector<double>& split1, std::vector<double>& split2);

// Reverses every face: edges 1 and 2 of each face are exchanged, then the two
// vertices of every edge. A face (a, b, c) becomes (b, a, c).
void reverseMeshFaces(QxTriangleMesh& mesh);

// Corner k of the referenced face, the same mesh and index -1; an empty
// reference for k > 2 or an empty face reference.
void fromFaceCorner(QxMeshVertexRef& out, unsigned k, const QxMeshFaceRef& face);

// ---- displacement query -----------------------------------------------------

// The plug-in host's kfm_isDisplacement entry of an effect binding: 1 when the
// effect displaces. Null (the default) when no host is loaded.
using QxDisplacementQuery = int (*)(const QxFunctionalMaterial& binding);
void setDisplacementQuery(QxDisplacementQuery query);
QxDisplacementQuery getDisplacementQuery();

// ---- figure edits -----------------------------------------------------------

// Deletes the selected triangles. None when nothing or everything is
// selected, or the mesh has no triangles; otherwise the figure's edit record
// (attributes, member entry, texture and material backups, then the removal).
QxTriangleMeshEditUndoRecord* deleteSelectedTriangles(QxTriangleMeshFigure& figure);

// The edit record that frames a removal of triangles from the figure, with the
// children attribute record, member-entry backup, texture backup (when a
// texture list exists) and material backup (when the list exists).
std::unique_ptr<QxTriangleMeshEditUndoRecord>
makeTriangleRemovalRecord(QxTriangleMeshFigure& figure);

// The texture lists and per-triangle materials after the removal of the
// triangles flagged in `removed` (one flag per old triangle): entries of kept
// triangles stay in order; a material list left without a material is dropped.
// When `detached` is given it receives the removed triangles' entries (texture
// lists of every kind the figure had, and the material list when it had one),
// in index order. The selection is cleared.
void dropRemovedTriangleData(QxTriangleMeshFigure& figure, const std::vector<bool>& removed,
                             QxTriangleMeshFigure* detached);

// The detach algorithm's part: moves the selected triangles into `newMesh`,
// removes them from the mesh through a record it returns (null: nothing done)
// and lists the removed indices ascending.
using QxDetachAlgorithm = std::function<QxUndoRecord*(
    QxTriangleMesh& mesh, std::unique_ptr<QxTriangleMesh>& newMesh, std::vector<int>& removed,
    const std::vector<bool>& selection, QxTriangleMeshFigure& figure)>;

// Detaches the selected triangles with the algorithm: none under the same
// conditions as deletion or when the algorithm does nothing; otherwise the edit
// record, and newFigure holds the detached triangles with their data.
QxTriangleMeshEditUndoRecord*
detachSelectedTrianglesWith(QxTriangleMeshFigure& figure,
                            std::unique_ptr<QxTriangleMeshFigure>& newFigure,
                            const QxDetachAlgorithm& algorithm);

// One new figure per connected part (the algorithm's meshes and their old
// triangle indices): attributes, material, group membership, texture entries
// and materials of its triangles in the part's order. The figure is unchanged.
void makeConnectedPartFigures(QxTriangleMeshFigure& figure,
                              std::vector<std::unique_ptr<QxTriangleMesh>>& parts,
                              const std::vector<std::vector<int>>& partIndices,
                              std::vector<std::unique_ptr<QxTriangleMeshFigure>>& out);

// Appends triangles with undo (the border-edge extrusion's frame): the edit
// record gets attribute, texture, material (when present) and shape backups;
// `appendTriangles` adds triangles at the end of the mesh; every per-triangle
// list of the old length grows with empty slots (others are dropped), a
// non-empty selection grows with clear bits.
QxTriangleMeshEditUndoRecord*
appendTrianglesWithUndo(QxTriangleMeshFigure& figure,
                        const std::function<void(QxTriangleMesh&)>& appendTriangles);
