#pragma once
// Draws a subdivision-surface figure from its control mesh and subdivision
// cache: the shaded surface (opaque faces in the first pass, translucent ones
// in the second), the outlines of the subdivided faces, the control polygon,
// the faces of the partial selection, face normals and the mirror marker.
// Several views' threads draw one drawer at once, so every scratch value
// (including the last bound texture) lives in the drawing call, never here.

#include "figures/core/QxDrawer.h"

class QxSDivSurfaceFigure;

class QxSDivSurfaceDrawer : public QxFigureDrawer {
public:
    // Pick mode 0 and untextured; the figure's getDrawerForMode sets both.
    explicit QxSDivSurfaceDrawer(QxSDivSurfaceFigure& figure);

    // Draw texture images on faces that map the main view's texture kind.
    void setTextured(bool on) noexcept { textured = on; }
    bool isTextured() const noexcept { return textured; }

    // The control face count for drawType 2; otherwise the cache face count,
    // plus four per open control half-edge when mirrored.
    int getPartCount() const override;
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    void draw(bool wireframe, bool selected, bool secondPass, QxGLEngine& engine) override;
    // The picking draw of a part: drawn as selected, in the first pass.
    void drawHighlight(int part, bool wireframe, QxGLEngine& engine) override;
    // Bare geometry of a part: no colours, normals or textures.
    void drawTwoPass(int part, bool wireframe, QxGLEngine& engine) override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    QxSDivSurfaceFigure& getSurfaceFigure() const noexcept { return surfaceFigure; }

private:
    QxSDivSurfaceFigure& surfaceFigure;
    bool textured = false;
};
