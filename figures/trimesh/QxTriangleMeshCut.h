#pragma once
// Cutting a triangle mesh along the surface swept by a chain of view lines.
// Every face the surface crosses is re-triangulated so that the cut runs
// along mesh edges; those edges are marked, and the mesh falls apart into its
// connected pieces across them.
//
// View lines run from the near point (start) to the far point (end). Two
// consecutive lines span a planar quadrilateral; the chain of quadrilaterals
// is the cutting surface.

#include "figures/trimesh/QxBooleanMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DSegment.h"

#include <memory>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxTriangleMeshFigure;

// Fills `work` with a copy of `source` (vertices within 5e-5 merged) whose
// crossed faces are re-triangulated along the cut, and sets the tag of every
// edge lying on the cut to 1 (all other edge tags 0). With `frontOnly`, faces
// turned away from the viewer along both lines of a quadrilateral are left
// whole. Chords are not split where they cross each other. True when at least
// one chord was added to a face, i.e. the surface really crosses the mesh.
bool splitMeshAlongLines(QxCutWorkingMesh& work, const QxTriangleMesh& source,
                         const std::vector<Qx3DSegment>& viewLines, bool frontOnly);

// Cuts a copy of `source` with splitMeshAlongLines and appends one new mesh
// per connected piece (faces joined through uncut edges), in the order of the
// pieces' first faces, each with its topology built. The source is not
// changed. Returns splitMeshAlongLines's answer: an uncut mesh still comes
// back as one mesh per connected piece. A source without faces gives no piece.
bool cutMeshByLines(std::vector<std::unique_ptr<QxTriangleMesh>>& pieces,
                    const QxTriangleMesh& source, const std::vector<Qx3DSegment>& viewLines,
                    bool frontOnly);

// The mesh figure's answer to the cut operation ("切断"): the figure at
// `ownPosition` is replaced by one new figure per piece, each with the
// figure's attributes, material, selected state and group, appended to the
// document's list (their positions go to `addedPositions`). The pieces do not
// carry per-triangle texture coordinates, materials or selection. Returns the
// unnamed compound (the document's removal record, then "図形の追加"), or
// null, recording and changing nothing, when the lines' box misses the
// mesh's, the surface crosses no face or the document cannot take the
// figure out.
QxCompoundUndoRecord* cutTriangleMeshFigureByLines(QxTriangleMeshFigure& figure,
                                                   std::vector<int>& addedPositions,
                                                   int ownPosition,
                                                   const std::vector<Qx3DSegment>& viewLines,
                                                   bool frontOnly, QxDocumentServices* document);
