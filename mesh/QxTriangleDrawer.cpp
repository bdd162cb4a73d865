/*
 * Issues the OpenGL calls for one triangle figure, in two passes split by the material's opacity.
 * In drawPart the first pass gives opaque faces, outlines, normal lines and highlights, the second
 * only translucent faces. Code that turns lighting off for lines turns it on again afterwards, so
 * drawPart counts on lighting being on when it starts. drawTwoPass touches neither colour nor
 * lighting and draws under the caller's settings.
 */
#include "mesh/QxTriangleDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "mesh/QxTriangleFigure.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Opacity above this counts as solid: 0.9995 is drawn in the first pass, 0.99 is blended in the
// second.
constexpr float opaqueLimit = 0.999f;
// Normal lines keep their length on screen as a fraction of the view's half size.
constexpr double normalLineFraction = 0.025;
// The highlight sits this fraction of the triangle's size in front of the face.
constexpr double highlightLift = 0.001;
constexpr std::uint32_t white = 0x00FFFFFFu;

// The look of a triangle without a material.
const QxMaterialColors& fallbackMaterial() {
    static const QxMaterialColors colours = [] {
        QxMaterialColors m;
        m.setDiffuse(0xCCCCCC);
        m.setAmbient(0x333333);
        return m;
    }();
    return colours;
}

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

void lineLoop(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
    glBegin(GL_LINE_LOOP);
    vertex(a);
    vertex(b);
    vertex(c);
    glEnd();
}

void normalLine(const Qx3DTriangle& t, QxGLEngine& engine) {
    const Qx3DPoint centre = (t.getVertex0() + t.getVertex1() + t.getVertex2()) * 0.33333333;
    const QxCamera* camera = engine.getCamera();
    // With a half size of 40 the line is 1 unit long; without a camera the half size counts as 1,
    // giving 0.025.
    const double length = normalLineFraction * (camera != nullptr ? camera->halfSize : 1.0);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINES);
    vertex(centre);
    vertex(centre + t.getNormal().normalized() * length);
    glEnd();
    glEnable(GL_LIGHTING);
}

} // namespace

QxTriangleDrawer::QxTriangleDrawer(int pickMode, QxTriangleFigure* owner, bool isTextured)
    : QxFigureDrawer(pickMode, owner), textured(isTextured) {}

void QxTriangleDrawer::drawPart(int&, int part, bool wireframe, bool selected, bool secondPass,
                                QxGLEngine& engine) {
    auto* owner = static_cast<QxTriangleFigure*>(figure);
    const Qx3DTriangle& t = owner->getTriangle();
    const QxMaterial* own = owner->getMaterial();
    const QxMaterialColors& m = own != nullptr ? *own : fallbackMaterial();
    const float alpha = m.getOpacity();
    const bool opaque = alpha > opaqueLimit;

    // An opaque triangle has nothing to draw in the second pass. A selected wireframe shows only
    // its highlight, and its normal line in the selection colour. A translucent triangle skips
    // this block in the second pass.
    if (opaque || !secondPass) {
        if (secondPass)
            return;
        if (wireframe && selected) {
            drawHighlight(part, wireframe, engine);
            if (engine.isDrawFigureDirection()) {
                engine.setColor(engine.getSelectionColor());
                normalLine(t, engine);
            }
            return;
        }
    }

    // True for an opaque face in the first pass and for a translucent one in the second. At
    // opacity 0.5 the first pass therefore takes the other branch and draws the outline, and the
    // second adds the fill.
    if (!wireframe && opaque != secondPass) {
        // Null also while the main view displays another texture kind; the face then falls back to
        // the material's colours.
        const QxTriangleTexCoords* mapping = textured ? owner->getTextureMapping() : nullptr;
        engine.setShininess(m.getShininess());
        // White under a texture keeps the material's ambient and diffuse colours from tinting it.
        engine.setAmbientColor(mapping != nullptr ? white : m.getAmbient());
        engine.setDiffuseColor(mapping != nullptr ? white : m.getDiffuse());
        engine.setSpecularColor(m.getSpecular());
        engine.setOpacity(secondPass ? alpha : 1.0f);
        bool alphaTested = false;
        if (mapping != nullptr) {
            glEnable(GL_TEXTURE_2D);
            // The result tells whether the alpha test has to be switched off again after the face.
            alphaTested = engine.bindTexture(mapping->texture);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        const Qx3DPoint n = t.getNormal().normalized();
        glBegin(GL_TRIANGLES);
        glNormal3d(n.x, n.y, n.z);
        const Qx3DPoint* corners[3] = {&t.getVertex0(), &t.getVertex1(), &t.getVertex2()};
        for (int k = 0; k < 3; ++k) {
            if (mapping != nullptr)
                glTexCoord2f(mapping->u[k], mapping->v[k]);
            vertex(*corners[k]);
        }
        glEnd();
        glDisable(GL_TEXTURE_2D);
        if (alphaTested)
            glDisable(GL_ALPHA_TEST);
        // The normal line and highlight of a translucent triangle were already drawn in the first
        // pass.
        if (secondPass)
            return;
    } else {
        if (secondPass)
            return;
        engine.setColor(m.getDiffuse());
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        lineLoop(t.getVertex0(), t.getVertex1(), t.getVertex2());
        glEnable(GL_LIGHTING);
    }

    if (engine.isDrawFigureDirection()) {
        engine.setColor(m.getDiffuse());
        normalLine(t, engine);
    }
    if (selected)
        drawHighlight(part, wireframe, engine);
}

void QxTriangleDrawer::drawHighlight(int, bool, QxGLEngine& engine) {
    const Qx3DTriangle& t = static_cast<QxTriangleFigure*>(figure)->getTriangle();
    const Qx3DPoint n = t.getNormal();
    const double length = n.length();
    // A triangle without area has no direction to lift along, and the division below would fail.
    if (length < 1e-9)
        return;
    // Dividing by the length makes the normal a unit vector, so the lift depends on size alone: an
    // area of 100 gives 0.001 * 10 = 0.01.
    const Qx3DPoint lift = n * (highlightLift * std::sqrt(t.getArea()) / length);
    const Qx3DPoint& c0 = t.getVertex0();
    const Qx3DPoint& c1 = t.getVertex1();
    const Qx3DPoint& c2 = t.getVertex2();
    // The weights add up to 1, which keeps each point in the triangle's plane. Corners (0,0),
    // (100,0), (0,100) give (2,2), (96,2), (2,96).
    const Qx3DPoint p0 = c0 * 0.96 + c1 * 0.02 + c2 * 0.02;
    const Qx3DPoint p1 = c0 * 0.02 + c1 * 0.96 + c2 * 0.02;
    const Qx3DPoint p2 = c0 * 0.02 + c1 * 0.02 + c2 * 0.96;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    engine.setColor(engine.getSelectionColor());
    lineLoop(p0 + lift, p1 + lift, p2 + lift);
    if (engine.isDrawBackFaces())
        lineLoop(p0 - lift, p1 - lift, p2 - lift);
    glEnable(GL_LIGHTING);
}

void QxTriangleDrawer::drawTwoPass(int, bool wireframe, QxGLEngine&) {
    const Qx3DTriangle& t = static_cast<QxTriangleFigure*>(figure)->getTriangle();
    if (!wireframe) {
        glBegin(GL_TRIANGLES);
        vertex(t.getVertex0());
        vertex(t.getVertex1());
        vertex(t.getVertex2());
        glEnd();
    }
    lineLoop(t.getVertex0(), t.getVertex1(), t.getVertex2());
}
