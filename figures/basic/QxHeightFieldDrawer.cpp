/*
 * Draws a height map with immediate-mode OpenGL, strip by strip. drawPart picks the outline box,
 * wire lines or a shaded strip from the figure's drawType, the selection and the pass, sets the
 * material or texture state, and hands the strip to a helper. The helpers take positions from the
 * grid's placement, so its matrices must be current. The empty-grid tests in the public methods
 * come first because the helpers subtract 1 from unsigned counts or index rows unchecked.
 */
#include "figures/basic/QxHeightFieldDrawer.h"

#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxDrawnMaterial.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr std::uint32_t white = 0xFFFFFF;
// A material above this opacity is opaque: its faces are drawn in the first
// pass only.
constexpr float opaqueOpacity = 0.999f;
// Compared with a squared length, so the cut-off is a length of 0.001.
constexpr double shortNormal = 0.000001;

void heightFieldDrawerVertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

// Unit normal, or +z when it is too short to point anywhere.
void normal(Qx3DPoint n) {
    const double l2 = Qx3DPoint::dot(n, n);
    // The negated test also catches a NaN length, which would otherwise reach glNormal3d.
    if (!(l2 > shortNormal)) {
        glNormal3d(0.0, 0.0, 1.0);
        return;
    }
    n *= 1.0 / std::sqrt(l2);
    glNormal3d(n.x, n.y, n.z);
}

// The grid's box: a loop at each height extreme and the four verticals.
void outlineBox(const QxHeightField& grid) {
    const double c = double(grid.columnCount - 1);
    const double r = double(grid.rowCount - 1);
    // The corners run around the rectangle, as the line loop needs; another order would draw
    // diagonals.
    const double corners[4][2] = {{0.0, 0.0}, {c, 0.0}, {c, r}, {0.0, r}};
    const double heights[2] = {double(grid.minHeight), double(grid.maxHeight)};
    for (const double h : heights) {
        glBegin(GL_LINE_LOOP);
        for (const auto& k : corners)
            heightFieldDrawerVertex(grid.place(k[0], k[1], h));
        glEnd();
    }
    glBegin(GL_LINES);
    for (const auto& k : corners) {
        heightFieldDrawerVertex(grid.place(k[0], k[1], heights[0]));
        heightFieldDrawerVertex(grid.place(k[0], k[1], heights[1]));
    }
    glEnd();
}

// Lighting is off so that the lines show the plain colour. It is switched on afterwards whatever
// its state was before, so callers must not expect it to stay off.
void lineBox(const QxHeightField& grid, std::uint32_t colour, QxGLEngine& engine) {
    glDisable(GL_LIGHTING);
    engine.setColor(colour);
    outlineBox(grid);
    glEnable(GL_LIGHTING);
}

Qx3DPoint sample(const QxHeightField& grid, std::uint32_t c, std::uint32_t r) {
    return grid.place(double(c), double(r), double(grid.rows[r][c]));
}

// Draws both bounding rows and the column lines between them, so a strip is complete by itself.
// With 3 rows, row 1 is drawn by strip 0 and again by strip 1.
void wireStrip(const QxHeightField& grid, std::uint32_t i) {
    for (std::uint32_t r = i; r <= i + 1; ++r) {
        glBegin(GL_LINE_STRIP);
        for (std::uint32_t c = 0; c < grid.columnCount; ++c)
            heightFieldDrawerVertex(sample(grid, c, r));
        glEnd();
    }
    glBegin(GL_LINES);
    for (std::uint32_t c = 0; c < grid.columnCount; ++c) {
        heightFieldDrawerVertex(sample(grid, c, i));
        heightFieldDrawerVertex(sample(grid, c, i + 1));
    }
    glEnd();
}

// Texture coordinates of the samples, when the strip is textured.
struct TexCoords {
    const QxHeightFieldTextureMapping* mapping = nullptr;
    double du = 0.0;
    double dv = 0.0;

    // The mapping's size spans the whole grid, not one cell: uSize 1 over 5 columns gives du =
    // 0.25, so column 4 lands on uOffset + 1. A single column or row gets step 0 instead of a
    // division by zero.
    TexCoords(const QxHeightFieldTextureMapping* m, const QxHeightField& grid) : mapping(m) {
        if (m == nullptr)
            return;
        du = grid.columnCount > 1 ? double(m->uSize) / double(grid.columnCount - 1) : 0.0;
        dv = grid.rowCount > 1 ? double(m->vSize) / double(grid.rowCount - 1) : 0.0;
    }
    void emit(std::uint32_t c, std::uint32_t r) const {
        if (mapping != nullptr)
            glTexCoord2d(double(mapping->uOffset) + double(c) * du,
                         double(mapping->vOffset) + double(r) * dv);
    }
};

void smoothStrip(const QxHeightField& grid, std::uint32_t i, const TexCoords& tex) {
    glBegin(GL_QUAD_STRIP);
    for (std::uint32_t c = 0; c < grid.columnCount; ++c) {
        // Row i + 1 goes before row i so that the quads wind counter-clockwise seen from the
        // grid's positive height side, as those of flatStrip do. Swapping the two would turn the
        // faces round.
        for (const std::uint32_t r : {i + 1, i}) {
            tex.emit(c, r);
            const std::array<float, 3> g = grid.getVertexNormal(r, c);
            // The vertex normal is in grid units, so it passes through the normal matrix before it
            // is normalised.
            normal(grid.placeNormal(g[0], g[1], g[2]));
            heightFieldDrawerVertex(sample(grid, c, r));
        }
    }
    glEnd();
}

void flatStrip(const QxHeightField& grid, std::uint32_t i, const TexCoords& tex) {
    glEnable(GL_LIGHTING);
    glBegin(GL_QUADS);
    // The left edge of each quad is the right edge of the previous one.
    Qx3DPoint left[2] = {sample(grid, 0, i), sample(grid, 0, i + 1)};
    for (std::uint32_t c = 1; c < grid.columnCount; ++c) {
        const Qx3DPoint right[2] = {sample(grid, c, i), sample(grid, c, i + 1)};
        // Corners in order: (c-1, i), (c, i), (c, i+1), (c-1, i+1).
        const Qx3DPoint* q[4] = {&left[0], &right[0], &right[1], &left[1]};
        const std::uint32_t qc[4] = {c - 1, c, c, c - 1};
        const std::uint32_t qr[4] = {i, i, i + 1, i + 1};
        for (int k = 0; k < 4; ++k) {
            const Qx3DPoint& p = *q[k];
            tex.emit(qc[k], qr[k]);
            // The four samples of a cell need not lie in one plane, so each corner takes the cross
            // product of its edges to the next and the previous corner: for k = 0 these are
            // corners 1 and 3. The points are already placed, so no normal matrix is applied.
            normal(Qx3DPoint::cross(*q[(k + 1) % 4] - p, *q[(k + 3) % 4] - p));
            heightFieldDrawerVertex(p);
        }
        left[0] = right[0];
        left[1] = right[1];
    }
    glEnd();
}

} // namespace

QxHeightFieldDrawer::QxHeightFieldDrawer(QxHeightFieldFigure& owner, int pickMode,
                                         bool drawTextures)
    : QxFigureDrawer(pickMode, &owner), showTextures(drawTextures), heightMap(owner) {}

// Five rows give four strips. A single row still counts as one part, so that drawPart can show its
// box when it is selected.
int QxHeightFieldDrawer::getPartCount() const {
    const QxHeightField* grid = heightMap.getHeightField();
    if (grid == nullptr || grid->isEmpty())
        return 0;
    if (heightMap.drawType == 1 || grid->rowCount < 2)
        return 1;
    return int(grid->rowCount - 1);
}

void QxHeightFieldDrawer::drawPart(int& load, int part, bool wireframe, bool selected,
                                   bool secondPass, QxGLEngine& engine) {
    const QxHeightField* grid = heightMap.getHeightField();
    if (grid == nullptr || grid->isEmpty() || part < 0)
        return;
    const QxMaterialColors& material = drawnMaterialOf(heightMap);
    const bool opaque = material.getOpacity() > opaqueOpacity;
    // Returns before load is written, so the caller's value stays as it was.
    if (opaque && secondPass)
        return;
    load = int(grid->columnCount / 5);

    glDisable(GL_TEXTURE_2D);
    // Bound to part 0 and the first pass so that the box is drawn once and not once per strip.
    // Texturing is switched off above so that it cannot affect the lines.
    if (part == 0 && !secondPass && (heightMap.drawType == 1 || selected))
        lineBox(*grid, selected ? engine.getSelectionColor() : material.getDiffuse(), engine);
    if (heightMap.drawType == 1)
        return;
    const auto i = static_cast<std::uint32_t>(part);
    // Strip i needs row i + 1; this also ends the single part of a one-row grid.
    if (i + 1 >= grid->rowCount)
        return;

    if (wireframe) {
        glDisable(GL_LIGHTING);
        engine.setColor(material.getDiffuse());
        wireStrip(*grid, i);
        glEnable(GL_LIGHTING);
        return;
    }
    // Lets an opaque map through in the first pass and a translucent one in the second. At opacity
    // 0.5 the first pass stops here, and the second draws the surface.
    if (opaque == secondPass)
        return;

    const QxHeightFieldTextureMapping* mapping =
        showTextures ? heightMap.getMapping(QxHeightFieldFigure::getShownTextureKind()) : nullptr;
    // A mapping without a texture falls back to the material's colours.
    if (mapping != nullptr && mapping->texture == nullptr)
        mapping = nullptr;
    bool alphaTest = false;
    if (mapping != nullptr) {
        // White leaves the texture's own colours unchanged under OpenGL's default modulate mode.
        engine.setAmbientColor(white);
        engine.setDiffuseColor(white);
        glEnable(GL_TEXTURE_2D);
        alphaTest = engine.bindTexture(mapping->texture);
    } else {
        engine.setAmbientColor(material.getAmbient());
        engine.setDiffuseColor(material.getDiffuse());
        glDisable(GL_TEXTURE_2D);
    }
    engine.setSpecularColor(material.getSpecular());
    engine.setShininess(material.getShininess());
    // A material just below full opacity, such as 0.9995, counts as opaque and is drawn with 1.
    engine.setOpacity(secondPass ? material.getOpacity() : 1.0f);

    const TexCoords tex(mapping, *grid);
    if (heightMap.smooth)
        smoothStrip(*grid, i, tex);
    else
        flatStrip(*grid, i, tex);
    glDisable(GL_TEXTURE_2D);
    // Undone only when bindTexture reported the alpha test, so that it does not carry over to what
    // is drawn next.
    if (alphaTest)
        glDisable(GL_ALPHA_TEST);
}

void QxHeightFieldDrawer::drawHighlight(int part, bool, QxGLEngine& engine) {
    const QxHeightField* grid = heightMap.getHeightField();
    if (part != 0 || grid == nullptr || grid->isEmpty())
        return;
    lineBox(*grid, engine.getSelectionColor(), engine);
}

// Sends positions only, with no colours, normals or textures, and ignores material and pass, so a
// translucent map yields the same strips as an opaque one.
void QxHeightFieldDrawer::drawTwoPass(int part, bool, QxGLEngine&) {
    const QxHeightField* grid = heightMap.getHeightField();
    if (grid == nullptr || grid->isEmpty() || part < 0)
        return;
    if (part == 0)
        outlineBox(*grid);
    const auto i = static_cast<std::uint32_t>(part);
    if (heightMap.drawType == 1 || i + 1 >= grid->rowCount)
        return;
    glBegin(GL_QUAD_STRIP);
    for (std::uint32_t c = 0; c < grid->columnCount; ++c) {
        heightFieldDrawerVertex(sample(*grid, c, i + 1));
        heightFieldDrawerVertex(sample(*grid, c, i));
    }
    glEnd();
}
