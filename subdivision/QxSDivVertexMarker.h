#pragma once
// The handle of one control vertex of a subdivision surface, for the tools
// that pick control vertices (the cusp tool, face division). It reads the
// vertex live through the figure's control mesh, so moves and undo show at
// once. With showCusp set a cusp vertex is drawn orange.

#include "figures/core/QxControlPoint.h"

#include <cstdint>

class QxSDivSurfaceFigure;

class QxSDivVertexMarker : public QxControlPoint {
public:
    // Packed colour (red in the low byte) of a shown cusp: orange.
    static constexpr std::uint32_t cuspColour = 0x80FF;

    // Not selected; vertexIndex is the vertex's position in the control mesh's
    // vertex array.
    QxSDivVertexMarker(int pickMode, QxSDivSurfaceFigure* figure, std::int32_t vertexIndex,
                       bool showCusp);

    // Nothing in the second pass; otherwise the handle without lighting, in
    // the colour of getColour, as the control points draw theirs.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The vertex position as both corners; left as it is when the vertex is
    // gone, also under a matrix.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    // The live vertex position; out is untouched when the vertex is gone.
    Qx3DPoint& getPosition(Qx3DPoint& out) const override;

    // Selection colour when selected, orange for a shown cusp, else the
    // control-point colour.
    std::uint32_t getColour(const QxGLEngine& engine) const;
    // The cusp flag of the vertex (false when it is gone).
    bool isCusp() const;

    std::int32_t getVertexIndex() const noexcept { return index; }
    QxSDivSurfaceFigure* getFigure() const noexcept { return figure; }

    bool showCusp;

private:
    const Qx3DPoint* livePosition() const;

    QxSDivSurfaceFigure* figure; // not owned
};
