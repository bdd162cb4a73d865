// Transforms and control points of the subdivision-surface figure. Vertex i is
// point i (the control mesh's vertex array, kept current by every change);
// with the mirror on, mirrorPoint is point V and mirrorTarget V + 1.

#include "subdivision/QxSDivSurfaceFigure.h"

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxInfluenceFunction.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "geometry/QxTransforms.h"

#include <algorithm>

namespace {

// Per vertex number: whether it is a corner of a listed face.
std::vector<bool> cornersOf(QxSDivSurfaceMesh& mesh, const std::vector<std::int32_t>& faces) {
    // The flags run parallel to mesh.vertices, so callers index the result with the same i as the
    // vertex array. The positions list is only there because the mesh call fills both lists;
    // nothing here reads it.
    std::vector<bool> marked(mesh.vertices.size(), false);
    std::vector<std::int32_t> indices;
    std::vector<Qx3DPoint*> positions;
    mesh.collectSelectedFaceVertices(faces, indices, positions);
    // A corner shared by two listed faces may come up twice, which merely sets its flag again, and
    // a number outside the vertex array is dropped instead of written.
    for (std::int32_t i : indices)
        if (i >= 0 && static_cast<std::size_t>(i) < marked.size())
            marked[static_cast<std::size_t>(i)] = true;
    return marked;
}

} // namespace

// Moves the mesh and, with the mirror on, both mirror points by the same matrix, so the mirror
// keeps its place relative to the mesh. False means there was no control mesh and nothing changed.
// No undo record is made; transformWithUndo does that.
bool QxSDivSurfaceFigure::transform(const Qx3DTMatrix& m) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return false;
    mesh->transform(m);
    if (mirror) {
        mirrorPoint = mirrorPoint.transformed(m);
        mirrorTarget = mirrorTarget.transformed(m);
    }
    // The refresh comes last because it has to see the mesh and the mirror points in their new
    // state.
    updateUnlessDeferred();
    return true;
}

// The result of transform is dropped, so without a control mesh this quietly does nothing.
void QxSDivSurfaceFigure::move(const Qx3DPoint& d) {
    transform(translationMatrix(d));
}

void QxSDivSurfaceFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    transform(rotationAboutPivot(r, pivot));
}

// Applies the matrix point by point and keeps the displacements instead of the matrix. Undo
// therefore needs no inverse, and a matrix that flattens the figure can be undone too. The caller
// receives the new record, or null when there is no control mesh.
QxUndoRecord* QxSDivSurfaceFigure::transformWithUndo(const Qx3DTMatrix& m) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return nullptr;
    std::vector<Qx3DPoint> offsets;
    std::vector<int> indices;
    int number = 0;
    // The new position is worked out before p is overwritten, since the offset needs both. Scaling
    // by 2 about the origin takes (1, 2, 3) to (2, 4, 6) and stores the offset (1, 2, 3).
    auto moveTo = [&](Qx3DPoint& p) {
        const Qx3DPoint q = p.transformed(m);
        offsets.emplace_back(q.x - p.x, q.y - p.y, q.z - p.z);
        indices.push_back(number++);
        p = q;
    };
    // The running number equals the vertex number only while the linked list has the order of the
    // vertex array, because shiftControlPoints later looks the numbers up in that array.
    for (QxMeshVertex* v = mesh->firstVertex; v; v = v->next)
        moveTo(QxSDivMesh::sdivVertex(v)->position);
    // Point before target, so that they get the numbers V and V + 1: with 8 vertices, 8 and 9.
    // Listing both also keeps shiftControlPoints from carrying the target along with the point a
    // second time.
    if (mirror) {
        moveTo(mirrorPoint);
        moveTo(mirrorTarget);
    }
    auto* record = new QxMoveControlPointsUndoRecord();
    record->addFigure(this, std::move(offsets), std::move(indices));
    updateUnlessDeferred();
    return record;
}

// Appends to the list without clearing it. The control points hold pointers straight into the
// vertices and the mirror members, so they must not be used once the mesh is replaced or its
// vertices are gone.
void QxSDivSurfaceFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return;
    int number = 0;
    for (QxMeshVertex* v = mesh->firstVertex; v; v = v->next)
        points.push_back(
            new QxControlPoint(number++, &QxSDivMesh::sdivVertex(v)->position, this, 0));
    if (mirror) {
        points.push_back(new QxControlPoint(number, &mirrorPoint, this, 0));
        points.push_back(new QxControlPoint(number + 1, &mirrorTarget, this, 0));
    }
}

// Unlike collectControlPoints this leaves out the mirror points, and it flags as selected the
// vertices that are corners of selected faces.
void QxSDivSurfaceFigure::getControlPoints(std::vector<QxControlPoint*>& points) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return;
    const std::vector<bool> marked = cornersOf(*mesh, selectedFaceIndices(false));
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        auto* point =
            new QxControlPoint(static_cast<int>(i), &mesh->vertices[i]->position, this, 0);
        point->setSelected(marked[i]);
        points.push_back(point);
    }
}

// Offers the corners of the faces that facesOfSelectionOrAll yields. The result tells whether this
// call added a point, not whether the list holds one.
bool QxSDivSurfaceFigure::getSelectedControlPoints(std::vector<QxControlPoint*>& points, bool) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return false;
    std::vector<std::int32_t> faces = facesOfSelectionOrAll();
    const std::vector<bool> marked = cornersOf(*mesh, faces);
    // The list may already hold points of other figures, so the size on entry is what the result
    // is measured against.
    const std::size_t before = points.size();
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i)
        if (marked[i])
            points.push_back(
                new QxControlPoint(static_cast<int>(i), &mesh->vertices[i]->position, this, 0));
    // The mirror points belong to no face, so the selection of the figure itself decides whether
    // they come along.
    if (isSelected() && mirror) {
        const int v = static_cast<int>(mesh->vertices.size());
        points.push_back(new QxControlPoint(v, &mirrorPoint, this, 0));
        points.push_back(new QxControlPoint(v + 1, &mirrorTarget, this, 0));
    }
    return points.size() > before;
}

// When the figure is not selected, the box is not computed and max and min keep their former
// values.
bool QxSDivSurfaceFigure::getSelectedBoundingBox(double max[3], double min[3]) const {
    return isSelected() && computeBoundingBox(max, min);
}

// Shared by offsetControlPoints (sign 1) and unmoveControlPoints (sign -1). A vertex number listed
// twice is shifted twice, and a number that names no point is ignored; with the mirror off that
// includes V and V + 1.
void QxSDivSurfaceFigure::shiftControlPoints(const std::vector<Qx3DPoint>& offsets,
                                             const std::vector<int>& indices, double sign) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return;
    const int v = static_cast<int>(mesh->vertices.size());
    // Lists of unequal length are used up to the shorter one.
    const std::size_t n = std::min(offsets.size(), indices.size());
    // Looked up before the loop so that the order of the list does not matter. With 8 vertices,
    // the list {8} shifts both mirror points by the one offset, while {8, 9} and {9, 8} shift each
    // by its own.
    const bool targetListed =
        mirror && std::find(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(n),
                            v + 1) != indices.begin() + static_cast<std::ptrdiff_t>(n);
    for (std::size_t k = 0; k < n; ++k) {
        const int i = indices[k];
        const Qx3DPoint d(sign * offsets[k].x, sign * offsets[k].y, sign * offsets[k].z);
        if (i >= 0 && i < v) {
            mesh->vertices[static_cast<std::size_t>(i)]->position += d;
        } else if (mirror && i == v) {
            // The reference point carries the direction point along unless
            // that one is dragged by its own offset.
            mirrorPoint += d;
            if (!targetListed)
                mirrorTarget += d;
        } else if (mirror && i == v + 1) {
            mirrorTarget += d;
        }
    }
    updateUnlessDeferred();
}

void QxSDivSurfaceFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                              const std::vector<int>& indices, bool) {
    shiftControlPoints(offsets, indices, 1.0);
}

// Whether the target is carried along depends only on the mirror flag and the listed numbers, so
// the same lists under the same flag take back what offsetControlPoints did, up to rounding.
void QxSDivSurfaceFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                              const std::vector<int>& indices) {
    shiftControlPoints(offsets, indices, -1.0);
}

// Spreads the drag of some points over the mesh according to the influence function. The two lists
// go to spreadInfluence by reference, so the dragged offsets are copied into targets first.
void QxSDivSurfaceFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets,
                                            std::vector<int>& indices,
                                            const QxInfluenceFunction& influence) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return;
    const int v = static_cast<int>(mesh->vertices.size());
    // The dragged points' positions before anything moves; a number naming
    // no point spreads nothing.
    std::vector<Qx3DPoint> origins;
    // Stays in step with origins: entry j of both belongs to the same dragged point. With 8
    // vertices and no mirror, the numbers {3, 8, 5} leave two entries, for vertices 3 and 5, with
    // the first and third offsets.
    std::vector<Qx3DPoint> targets;
    const std::size_t n = std::min(offsets.size(), indices.size());
    for (std::size_t k = 0; k < n; ++k) {
        const int i = indices[k];
        if (i >= 0 && i < v)
            origins.push_back(mesh->vertices[static_cast<std::size_t>(i)]->position);
        else if (mirror && i == v)
            origins.push_back(mirrorPoint);
        else if (mirror && i == v + 1)
            origins.push_back(mirrorTarget);
        else
            continue;
        targets.push_back(offsets[k]);
    }
    // The accessor reaches mesh vertices only, numbers 0 to V - 1. A dragged mirror point can act
    // as an origin of influence here, but is not itself moved.
    spreadInfluence(
        v,
        [&](int h) -> Qx3DPoint& { return mesh->vertices[static_cast<std::size_t>(h)]->position; },
        targets, origins, influence, offsets, indices);
    updateUnlessDeferred();
}
