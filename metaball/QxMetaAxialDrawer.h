#pragma once
// What the cone and cylinder wire drawers share: `loops` circles of 24
// points, four lines, the three local axes (unwarped), and the figure's boxes
// shrunk on every side by the band 0.5458 x corner. Derived gives the frame
// as a static framePoints(const Figure&): the circles' points, then the four
// lines' points, line after line. The members are defined in
// QxMetaAxialDrawerImpl.h, which only the two drawers' .cpp files include.

#include "figures/core/QxDrawer.h"

template <class Derived, class Figure> class QxMetaAxialDrawer : public QxFigureDrawer {
public:
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;

protected:
    // `everyPass`: draws in the second pass too.
    QxMetaAxialDrawer(int pickMode, Figure* owner, int loops, bool everyPass)
        : QxFigureDrawer(pickMode, owner), loops_(loops), everyPass_(everyPass) {}

    const Figure& shape() const { return *static_cast<const Figure*>(figure); }

private:
    int loops_;
    bool everyPass_;
};
