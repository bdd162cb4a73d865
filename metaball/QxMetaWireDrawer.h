#pragma once
// What the metaball kinds' wire drawers share: the wire is drawn in the first
// pass only (or in every pass, as the kind asks) between the wire colour and
// state of beginMetaWire and endMetaWire, and the drawer's boxes are the
// figure's boxes narrowed by the kind to its shown surface.

#include "figures/core/QxDrawer.h"

class QxMetaFigure;

class QxMetaWireDrawer : public QxFigureDrawer {
public:
    // Highlight colour when selected is set, otherwise the material's diffuse
    // colour.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;

protected:
    // `everyPass`: draws in the second pass too.
    QxMetaWireDrawer(int pickMode, QxMetaFigure* owner, bool everyPass = false);

    // The wire's lines, in the wire colour and state.
    virtual void drawWire(QxGLEngine& engine) const = 0;
    // Narrows the figure's box to the shown surface. m: the matrix the box was
    // taken under, null for the figure's own box.
    virtual void narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX,
                               double& minY, double& minZ, const Qx3DTMatrix* m) const = 0;

private:
    bool everyPass_;
};
