#pragma once
// One control-mesh edge of a subdivision surface as the crease tool shows it:
// a thick line between the edge's two control vertices, orange while the
// edge is creased, in the selection colour while the tool has it selected.
// The marker's mode is its position in the tool's list, the name under which
// picking reports it.

#include "figures/core/QxDrawer.h"

#include <cstdint>

class QxSDivSurfaceFigure;
struct QxSDivEdge;

class QxSDivEdgeMarker : public QxDrawer {
public:
    // Packed colour (red in the low byte) of a creased edge: orange.
    static constexpr std::uint32_t creaseColour = 0x80FF;

    QxSDivEdgeMarker(int pickMode, QxSDivSurfaceFigure* figure, QxSDivEdge* halfEdge,
                     std::int32_t halfEdgeIndex, std::int32_t startVertexIndex,
                     std::int32_t endVertexIndex)
        : QxDrawer(pickMode), figure(figure), halfEdge(halfEdge), halfEdgeIndex(halfEdgeIndex),
          startVertexIndex(startVertexIndex), endVertexIndex(endVertexIndex) {}

    // The tool's selection is drawn by the marker's own colour, never by the
    // engine's selected-figure path.
    bool isSelected() const override { return false; }
    // Nothing in the second pass; otherwise the line, drawn without lighting,
    // twice as wide as the current line width and 0.00016 nearer the viewer.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // Markers never take part in view fitting: the box is left as it is, also
    // under a matrix (the base would transform a box that was never filled).
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;

    // The colour drawPart uses: selection, crease or line colour.
    std::uint32_t getColour(const QxGLEngine& engine) const;

    QxSDivSurfaceFigure* figure; // not owned
    QxSDivEdge* halfEdge;        // the listed half-edge of the edge; its crease is drawn
    std::int32_t halfEdgeIndex;  // its position in the control mesh's edge list
    std::int32_t startVertexIndex;
    std::int32_t endVertexIndex;
    bool selected = false;
};
