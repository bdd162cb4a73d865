#pragma once
// The handle of one control vertex of a subdivision surface, for the face
// division and the cusp command: drawn like a control point at the vertex's
// live position, orange when cusps are shown and the vertex is one.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

#include <cstdint>

class QxSDivSurfaceFigure;

class QxSDivVertexHandle : public QxDrawer {
public:
    // Packed colour (red in the low byte) of a shown cusp: orange.
    static constexpr std::uint32_t cuspColour = 0x80FF;

    // Not selected, cusps not shown; vertexIndex is the position in the
    // control mesh's vertex array.
    QxSDivVertexHandle(QxSDivSurfaceFigure* figure, std::int32_t vertexIndex, int pickMode = 0);

    bool isSelected() const override { return selected; }
    // Nothing in the second pass or when the vertex is gone; otherwise the
    // control-point handle in the colour of getColour.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    void drawHighlight(int part, bool wireframe, QxGLEngine& engine) override;
    // The vertex position as both corners; untouched when the vertex is gone.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // The live position of the vertex; null when the figure has no such vertex.
    Qx3DPoint* getPositionPointer() const;
    // The selected-control-point colour when selected; orange when cusps are
    // shown and the vertex is a cusp; else the control-point colour.
    std::uint32_t getColour(const QxGLEngine& engine) const;

    void setSelected(bool on) noexcept { selected = on; }
    void setCuspDisplay(bool on) noexcept { cuspDisplay = on; }
    bool isCuspDisplay() const noexcept { return cuspDisplay; }
    QxSDivSurfaceFigure* getFigure() const noexcept { return figure; }
    std::int32_t getIndex() const noexcept { return index; }

private:
    bool selected = false;
    bool cuspDisplay = false;
    QxSDivSurfaceFigure* figure; // not owned
    std::int32_t index;
};
