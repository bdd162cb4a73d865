/*
 * Moves weighted sets of vertices on several figures at once. add stores a figure and its moves at
 * the same position of two parallel lists, and both move methods walk them together, finding each
 * vertex through movableVertex. The moves do not call beginChanges or endChanges themselves, so
 * bracketing them is up to the caller.
 */
#include "operations/QxWeightedVertexMoves.h"

#include "figures/core/QxModelFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <utility>

// The pointer leads into the mesh itself, so writing through it moves the vertex. It is looked up
// again for each move and not kept, because a change to the mesh's vertices could invalidate it.
Qx3DPoint* movableVertex(QxModelFigure& figure, int vertex) {
    if (vertex < 0)
        return nullptr;
    const auto k = static_cast<std::size_t>(vertex);
    if (figure.getType() == kFigureTriangleMesh) {
        QxTriangleMesh* mesh = static_cast<QxTriangleMeshFigure&>(figure).getMesh();
        if (mesh == nullptr || k >= mesh->getVertices().size())
            return nullptr;
        return mesh->getVertices()[k].get();
    }
    if (figure.getType() == kFigureSDivSurface) {
        QxSDivSurfaceMesh* mesh = static_cast<QxSDivSurfaceFigure&>(figure).controlMesh();
        if (mesh == nullptr || k >= mesh->vertices.size() || mesh->vertices[k] == nullptr)
            return nullptr;
        return &mesh->vertices[k]->position;
    }
    return nullptr;
}

// The figure is not owned and is later dereferenced unchecked, so it must be non-null and stay
// alive until clear.
void QxWeightedVertexMoves::add(QxModelFigure* figure, QxVertexMoves moves) {
    figures_.push_back(figure);
    moves_.push_back(std::move(moves));
}

void QxWeightedVertexMoves::clear() {
    figures_.clear();
    moves_.clear();
}

void QxWeightedVertexMoves::beginChanges() const {
    for (QxModelFigure* figure : figures_)
        figure->beginChange();
}

void QxWeightedVertexMoves::endChanges() const {
    for (QxModelFigure* figure : figures_)
        figure->endChange();
}

// Adds to the current positions, so successive calls accumulate and a vertex listed twice moves
// twice. With the vector (0, 0, 2) and weight 0.5 a vertex rises by 1. weights must be as long as
// vertices.
void QxWeightedVertexMoves::moveBy(const Qx3DPoint& delta) const {
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        const QxVertexMoves& moves = moves_[i];
        for (std::size_t j = 0; j < moves.vertices.size(); ++j)
            if (Qx3DPoint* p = movableVertex(*figures_[i], moves.vertices[j]))
                *p = *p + delta * moves.weights[j];
        // Called once per figure, after all its vertices have moved.
        figures_[i]->updateShape();
    }
}

// directions must be as long as vertices here. They are not normalised, so their length counts:
// distance 4, weight 0.25 and direction (0, 1, 0) move by 1, and direction (0, 2, 0) by 2.
void QxWeightedVertexMoves::moveAlongDirections(double delta) const {
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        const QxVertexMoves& moves = moves_[i];
        for (std::size_t j = 0; j < moves.vertices.size(); ++j)
            if (Qx3DPoint* p = movableVertex(*figures_[i], moves.vertices[j]))
                *p = *p + moves.directions[j] * (delta * moves.weights[j]);
        figures_[i]->updateShape();
    }
}
