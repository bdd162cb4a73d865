#pragma once
// Element handles of triangle meshes (kinds 9 and 10) and subdivision control
// meshes (kinds 11 and 12). Each owns its element reference and names the
// owner figure, whose deletion marks the handle dead. The element itself may
// go while the figure lives (the mesh rebuilt, faces deleted): the handle
// then answers isElementAlive false, which it decides from the mesh's
// structure stamp and the mesh's own lists, never by reading the element.

#include "api/QxObjectHandle.h"
#include "figures/sdiv/QxSDivElementRefs.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/QxStructureStamp.h"

#include <cstdint>
#include <memory>

class CMy3DViewDoc;
class QxMaterial;
class QxUndoRecord;
class QxModelFigure;
class QxSDivSurfaceFigure;
class QxTriangleMeshFigure;

// Whether the figure is in the document's figure list or in one of its parts.
bool isFigureInDocument(CMy3DViewDoc& document, const QxModelFigure* figure);
// Drops a material that is being deleted from the figure's triangles or
// faces (mesh and subdivision figures; others are left alone).
void dropPartialMaterial(QxModelFigure& figure, const void* material);
// Gives the triangles or faces of a mesh or subdivision figure that have
// `erased` as their own material the replacement; the record that undoes it,
// null when nothing changed.
std::unique_ptr<QxUndoRecord> replacePartialMaterial(QxModelFigure& figure, QxMaterial* erased,
                                                     QxMaterial* replacement);

// Kinds 9 and 10: a vertex or a triangle of a mesh figure's shape.
template <int Kind, class Ref> class QxTriangleMeshElementHandle final : public QxObjectHandle {
public:
    // `index` is the element's position in the shape's list.
    QxTriangleMeshElementHandle(QxTriangleMeshFigure* owner, QxTriangleMeshT<std::uint8_t>* mesh,
                                int index);
    int getKind() const override { return Kind; }
    const void* watchedObject() const override { return figure; }
    void forgetObject() override { figure = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override;
    // The figure still has the same shape, the shape's structure is unchanged
    // and the list still holds the element at its position.
    bool isElementAlive() const override;

    QxTriangleMeshFigure* figure;
    Ref ref; // element, mesh, index
    QxStructureStampValue stamp;
};

using QxTriangleMeshVertexHandle = QxTriangleMeshElementHandle<9, QxMeshVertexRef>;
using QxTriangleMeshTriangleHandle = QxTriangleMeshElementHandle<10, QxMeshFaceRef>;

// Kinds 11 and 12: a vertex or a face of a surface figure's control mesh.
template <int Kind, class Ref> class QxSDivElementHandle final : public QxObjectHandle {
public:
    // `index` is the element's position in the control mesh's array.
    QxSDivElementHandle(QxSDivSurfaceFigure* owner, int index, bool registered);
    int getKind() const override { return Kind; }
    const void* watchedObject() const override { return figure; }
    void forgetObject() override { figure = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override;
    bool isElementAlive() const override;
    // The element's current position in the control mesh's array (the
    // handle must be alive).
    int index() const;

    QxSDivSurfaceFigure* figure;
    std::unique_ptr<Ref> ref;
    QxSDivSurfaceMesh* mesh;
    QxStructureStampValue stamp;

private:
    mutable int cachedIndex;
};

using QxSDivSurfaceVertexHandle = QxSDivElementHandle<11, QxSDivVertexRef>;
using QxSDivSurfaceFaceHandle = QxSDivElementHandle<12, QxSDivFaceRef>;

extern template class QxTriangleMeshElementHandle<9, QxMeshVertexRef>;
extern template class QxTriangleMeshElementHandle<10, QxMeshFaceRef>;
extern template class QxSDivElementHandle<11, QxSDivVertexRef>;
extern template class QxSDivElementHandle<12, QxSDivFaceRef>;
