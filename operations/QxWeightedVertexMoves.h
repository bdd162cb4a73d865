#pragma once
// The vertices an edit moves together on triangle meshes and subdivision
// surfaces' control meshes (the border extension's new rows, the shell's
// pushed side): per figure its vertices, each with a weight and a direction
// of its own. A vector moves every vertex by weight × vector, a distance
// along the vertex's own direction by weight × distance; each figure's shape
// follows.

#include "geometry/Qx3DPoint.h"

#include <vector>

class QxModelFigure;

struct QxVertexMoves {
    std::vector<int> vertices;
    std::vector<double> weights;
    std::vector<Qx3DPoint> directions;
};

// The position of a vertex of a triangle mesh or of a subdivision surface's
// control mesh; null for other figures and for a vertex it does not have.
Qx3DPoint* movableVertex(QxModelFigure& figure, int vertex);

class QxWeightedVertexMoves {
public:
    void add(QxModelFigure* figure, QxVertexMoves moves);
    void clear();

    const std::vector<QxModelFigure*>& figures() const { return figures_; }
    const std::vector<QxVertexMoves>& moves() const { return moves_; }

    // Every figure's beginChange / endChange.
    void beginChanges() const;
    void endChanges() const;
    // Moves by the vector, weighted.
    void moveBy(const Qx3DPoint& delta) const;
    // Moves by the distance along each vertex's direction, weighted.
    void moveAlongDirections(double delta) const;

private:
    std::vector<QxModelFigure*> figures_;
    std::vector<QxVertexMoves> moves_;
};
