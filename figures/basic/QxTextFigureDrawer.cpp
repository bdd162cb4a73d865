/*
 * Draws a text figure as one textured rectangle with lighting off, reading corners, glyph texture
 * and texture extent from the figure on each call. drawPart adds the outline for a selected figure
 * in the first pass, while drawHighlight draws the outline alone. Both switch lighting on again
 * after drawing.
 */
#include "figures/basic/QxTextFigureDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "figures/basic/QxGlyphTexture.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxTextFigure.h"

#include <GL/gl.h>

namespace {

// No material counts as opaque, and so does an opacity of 0.9995.
bool isOpaque(const QxMaterial* m) {
    return m == nullptr || m->getOpacity() > 0.999f;
}

} // namespace

QxTextFigureDrawer::QxTextFigureDrawer(int pickMode, QxTextFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

void QxTextFigureDrawer::drawOutline(QxGLEngine& engine) {
    Qx3DPoint c[4];
    static_cast<QxTextFigure*>(figure)->getOutlineCorners(c);
    engine.setColor(engine.getSelectionColor());
    glBegin(GL_LINE_LOOP);
    for (const Qx3DPoint& p : c)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
}

void QxTextFigureDrawer::drawPart(int&, int, bool, bool selected, bool secondPass,
                                  QxGLEngine& engine) {
    auto* text = static_cast<QxTextFigure*>(figure);
    const QxMaterial* m = text->getMaterial();
    // An opaque text is finished in the first pass; a translucent one is drawn in both.
    if (secondPass && isOpaque(m))
        return;
    glDisable(GL_LIGHTING);
    if (selected && !secondPass)
        drawOutline(engine);

    QxGlyphTexture* glyph = text->getTextObject();
    glEnable(GL_TEXTURE_2D);
    engine.setColor(m != nullptr ? m->getDiffuse() : 0x00FFFFFFu);
    bool alphaTested = false;
    if (glyph != nullptr) {
        // The engine caches the texture it bound last; clear that first, then
        // load the glyph texture into the default texture object.
        engine.bindTexture(nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glyph->upload();
        if (glyph->hasAlpha()) {
            glEnable(GL_ALPHA_TEST);
            alphaTested = true;
        }
    }
    Qx3DPoint c[4];
    text->getOutlineCorners(c);
    const double u = text->textureU, v = text->textureV;
    // Same order as the corners: texture row 0 holds the bottom of the text, so v = 0 belongs to
    // c[0] and c[1]. Stopping at u and v leaves out the unused texels beyond the bitmap.
    const double tex[4][2] = {{0.0, 0.0}, {u, 0.0}, {u, v}, {0.0, v}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2d(tex[i][0], tex[i][1]);
        glVertex3d(c[i].x, c[i].y, c[i].z);
    }
    glEnd();
    if (alphaTested) {
        glDisable(GL_ALPHA_TEST);
        engine.bindTexture(nullptr);
    }
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
}

void QxTextFigureDrawer::drawHighlight(int part, bool, QxGLEngine& engine) {
    if (part != 0)
        return;
    glDisable(GL_LIGHTING);
    drawOutline(engine);
    glEnable(GL_LIGHTING);
}
