#pragma once
// Draws a NURBS surface figure from its cached grid, knot lines, triangles and
// trim lines: shaded patches (opaque surfaces in the first pass, translucent
// ones in the second), iso-parameter lines coloured by part selection and
// creases, the control net, and for a trimmed surface its triangles and trim
// curves as one part. Several views' threads draw one drawer at once, so all
// scratch memory is per call.

#include "figures/core/QxDrawer.h"

class QxNurbsSurfaceFigure;

class QxNurbsSurfaceDrawer : public QxFigureDrawer {
public:
    QxNurbsSurfaceDrawer(int pickMode, QxNurbsSurfaceFigure* owner);

    // 1 for a trimmed surface, otherwise one part per control-net cell.
    int getPartCount() const override;
    void drawPart(int& load, int part, bool faceWireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // All parts in one call, the material state set once.
    void draw(bool faceWireframe, bool selected, bool secondPass, QxGLEngine& engine) override;
    // The part as selected, in the first pass.
    void drawHighlight(int part, bool faceWireframe, QxGLEngine& engine) override;
    // The part unselected in the first pass, shaded as if opaque. The opacity
    // goes to the engine only: the material is never written, since other
    // views draw it meanwhile and an animated material would record a key.
    void drawTwoPass(int part, bool faceWireframe, QxGLEngine& engine) override;

    // Draw with the figure's texture of the main view's kind.
    bool textured = false;

private:
    struct Scratch;
    void drawCell(int& load, int part, bool faceWireframe, bool selected, bool secondPass,
                  float opacity, QxGLEngine& engine, Scratch& scratch) const;
    void drawTrimmed(bool faceWireframe, bool selected, bool secondPass, float opacity,
                     QxGLEngine& engine) const;
    void drawAll(bool faceWireframe, bool selected, bool secondPass, float opacity,
                 QxGLEngine& engine) const;
    float materialOpacity() const;

    QxNurbsSurfaceFigure* surfaceFigure;
};
