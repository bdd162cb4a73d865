#pragma once
// The figure of one OBJ group: a subdivision surface at level 0 whose control
// faces are the group's polygons, with the materials and texture coordinates
// of the group's "usemtl" ranges.

#include "exchange/obj/QxObjReadData.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <functional>
#include <memory>

class QxMaterial;
class QxSDivSurfaceFigure;
class QxTriangleMeshFigure;

// Null when some face names a vertex outside the list, repeats a vertex, or
// the mesh cannot be built. Only the vertices the faces use become control
// points, in file order; none is merged with another. The figure gets
// `firstMaterial`; a range whose name no record has keeps it. With one range
// its material becomes the figure's, with more each face of a range gets the
// range's material as its own. Faces of a material with texture layers get
// one slot per layer kind with the corners' texture coordinates (0, 0 for a
// corner without one or with an index outside the list); other faces get no
// texture array at all.
std::unique_ptr<QxSDivSurfaceFigure> buildObjFigure(QxMaterial* firstMaterial,
                                                    const QxObjVertexLists& lists,
                                                    const QxObjGroupFaces& faces,
                                                    const QxObjMaterialTable& materials);

// buildObjFigure in two steps: the control mesh (null where buildObjFigure
// gives null) with the figure's material, then the figure. `listsRead`, when
// given, runs once the lists and faces have been read and before the mesh's
// records are made (not for a group that makes no mesh): the reader frees
// them there, and the builder reads neither afterwards.
struct QxObjControlMesh {
    std::unique_ptr<QxSDivSurfaceMesh> mesh;
    QxMaterial* figureMaterial = nullptr;
};
QxObjControlMesh buildObjControlMesh(QxMaterial* firstMaterial, const QxObjVertexLists& lists,
                                     const QxObjGroupFaces& faces,
                                     const QxObjMaterialTable& materials,
                                     const std::function<void()>& listsRead = {});
// Null for a null mesh.
std::unique_ptr<QxSDivSurfaceFigure> makeObjFigure(QxObjControlMesh control);

// The triangle mesh the option ReadPolygonsByTMesh makes of the group: the
// control mesh buildObjFigure would make, split into triangles as
// makeMeshFigureFromFigure splits it, without building that surface. Null
// where buildObjFigure gives null.
std::unique_ptr<QxTriangleMeshFigure> buildObjMeshFigure(QxMaterial* firstMaterial,
                                                         const QxObjVertexLists& lists,
                                                         const QxObjGroupFaces& faces,
                                                         const QxObjMaterialTable& materials);
