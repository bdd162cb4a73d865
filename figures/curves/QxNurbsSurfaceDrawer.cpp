/*
 * Draws a NURBS surface with fixed-function OpenGL, cell by cell over its control net, or as a
 * ready triangle mesh when it is trimmed. The figure keeps one drawer and hands it out; the
 * drawing calls end in drawCell or drawTrimmed, which both call makeDrawDataIfLeft before they
 * read the figure's buffers. Opaque faces belong to the first pass and translucent ones to the
 * second, while lines and the control net appear in the first pass only. Whoever calls drawCell
 * supplies a Scratch and must switch the alpha test off afterwards if its flag is set.
 */
#include "figures/curves/QxNurbsSurfaceDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/materials/QxDrawnMaterial.h"
#include "nurbs/QxNurbsSurface.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t surfaceCreaseColour = 0x00FF00;
// Above this opacity a material is opaque: drawn in the first pass only.
constexpr float opaqueOpacity = 0.999f;
// Knot spans no longer than this, such as those between repeated knots, get no shaded patch.
constexpr double shortSpan = 0.00005;
// Control points with a smaller weight are placed at the origin instead of being divided by it.
constexpr double tinyWeight = 0.00005;

// The shape read by the drawer: counts and spans of both directions.
struct SurfaceLayout {
    const QxNurbsSurface* surface = nullptr;
    int nU = 0;
    int nV = 0;
    int pU = 0;
    int pV = 0;
    bool closedU = false;
    bool closedV = false;
    // Spans and cells are counted separately. An open cubic direction with 6 points has 10 knots,
    // so 10 - 6 - 1 = 3 spans but 5 cells; cells 3 and 4 then carry only control-net edges.
    int spansU = 0;
    int spansV = 0;
    int cellsU = 0;
    int cellsV = 0;

    // A null or empty surface leaves all counts at zero, so valid() is false and the part count
    // comes out as 0.
    explicit SurfaceLayout(const QxNurbsSurface* s) : surface(s) {
        if (s == nullptr || s->isEmpty())
            return;
        nU = s->getControlPointCount(1);
        nV = s->getControlPointCount(2);
        pU = s->getDegree(1);
        pV = s->getDegree(2);
        closedU = s->isClosed(1);
        closedV = s->isClosed(2);
        spansU = static_cast<int>(s->getKnotVector(1).size()) - 2 * pU - 1;
        spansV = static_cast<int>(s->getKnotVector(2).size()) - 2 * pV - 1;
        // A closed direction has one more cell, joining the last control point back to the first.
        cellsU = closedU ? nU : nU - 1;
        cellsV = closedV ? nV : nV - 1;
        if (cellsU < 0)
            cellsU = 0;
        if (cellsV < 0)
            cellsV = 0;
    }
    bool valid() const { return surface != nullptr && nU > 0 && nV > 0; }
    // Needs a surface, but an index outside the knot vector gives 0.0.
    double knot(int direction, int index) const {
        const std::vector<double>& k = surface->getKnotVector(direction);
        return index >= 0 && index < static_cast<int>(k.size()) ? k[static_cast<std::size_t>(index)]
                                                                : 0.0;
    }
    // The indices are not checked; i must be below nU and j below nV.
    Qx3DPoint controlPoint(int i, int j) const {
        const Qx4DPoint& p = surface->getControlPoints()[static_cast<std::size_t>(i + nU * j)];
        if (std::fabs(p.w) < tinyWeight)
            return Qx3DPoint(0.0, 0.0, 0.0);
        return Qx3DPoint(p.x / p.w, p.y / p.w, p.z / p.w);
    }
};

void surfaceVertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

// Specular, opacity and shininess of the shaded pass: an opaque pass hands
// the engine opacity 1.
void setShadingState(const QxMaterialColors& material, bool secondPass, float opacity,
                     QxGLEngine& engine) {
    engine.setSpecularColor(material.getSpecular());
    engine.setOpacity(secondPass ? opacity : 1.0f);
    engine.setShininess(material.getShininess());
}

// The normalised parameter of a knot, mapped through the binding's repeat and
// offset.
float textureCoordinate(double value, double start, double end, float repeat, float offset) {
    // A knot at 1 in the range 0 to 4 with repeat 2 and offset 0.5 gives 0.25 * 2 + 0.5 = 1. An
    // empty range gives just the offset.
    const double span = end - start;
    const double s = span != 0.0 ? (value - start) / span : 0.0;
    return static_cast<float>(s) * repeat + offset;
}

// An index outside the flags counts as not set, so missing or short flag arrays hide no edges.
bool hasFlag(const std::vector<std::uint8_t>& flags, int index) {
    return index >= 0 && index < static_cast<int>(flags.size()) &&
           flags[static_cast<std::size_t>(index)] != 0;
}

} // namespace

// The grid buffers of one drawing call, shared by its parts.
struct QxNurbsSurfaceDrawer::Scratch {
    std::vector<float> positions;
    std::vector<float> normals;
    // Collects the results of bindTexture over all cells drawn with this scratch, so the alpha
    // test is switched off once, after the last cell.
    bool alphaTestOn = false;
};

QxNurbsSurfaceDrawer::QxNurbsSurfaceDrawer(int pickMode, QxNurbsSurfaceFigure* owner)
    : QxFigureDrawer(pickMode, owner), surfaceFigure(owner) {}

float QxNurbsSurfaceDrawer::materialOpacity() const {
    return drawnMaterialOf(*surfaceFigure).getOpacity();
}

// A trimmed surface is one part; otherwise each control-net cell is one, numbered i + cellsU * j.
// Cells without a patch count too, because they still carry net edges.
int QxNurbsSurfaceDrawer::getPartCount() const {
    if (surfaceFigure->isTrimmed())
        return 1;
    const SurfaceLayout layout(surfaceFigure->getSurface());
    return layout.cellsU * layout.cellsV;
}

// Draws one part with the material's own opacity. A load value is written only when the cell has a
// patch of usable size or the surface is trimmed, so the caller should set it beforehand.
void QxNurbsSurfaceDrawer::drawPart(int& load, int part, bool faceWireframe, bool selected,
                                    bool secondPass, QxGLEngine& engine) {
    Scratch scratch;
    drawCell(load, part, faceWireframe, selected, secondPass, materialOpacity(), engine, scratch);
    if (scratch.alphaTestOn)
        glDisable(GL_ALPHA_TEST);
}

void QxNurbsSurfaceDrawer::draw(bool faceWireframe, bool selected, bool secondPass,
                                QxGLEngine& engine) {
    drawAll(faceWireframe, selected, secondPass, materialOpacity(), engine);
}

// Runs the first pass only, so a translucent material shows its highlight through lines and net
// edges without a shaded face.
void QxNurbsSurfaceDrawer::drawHighlight(int part, bool faceWireframe, QxGLEngine& engine) {
    int load = 1;
    drawPart(load, part, faceWireframe, true, false, engine);
}

// Makes a single first-pass call with the opacity forced to 1, so the faces are drawn as opaque
// whatever the material says.
void QxNurbsSurfaceDrawer::drawTwoPass(int part, bool faceWireframe, QxGLEngine& engine) {
    int load = 1;
    Scratch scratch;
    drawCell(load, part, faceWireframe, false, false, 1.0f, engine, scratch);
    if (scratch.alphaTestOn)
        glDisable(GL_ALPHA_TEST);
}

void QxNurbsSurfaceDrawer::drawAll(bool faceWireframe, bool selected, bool secondPass,
                                   float opacity, QxGLEngine& engine) const {
    // An opaque figure has nothing left for the second pass; leaving here also avoids setting the
    // shading state and walking the parts.
    if (opacity > opaqueOpacity && secondPass)
        return;
    if (surfaceFigure->isTrimmed()) {
        drawTrimmed(faceWireframe, selected, secondPass, opacity, engine);
        return;
    }
    const QxMaterialColors& material = drawnMaterialOf(*surfaceFigure);
    setShadingState(material, secondPass, opacity, engine);
    // One scratch serves all parts, so the grid buffers keep their storage from cell to cell.
    Scratch scratch;
    const int parts = getPartCount();
    for (int part = 0; part < parts; ++part) {
        int load = 1;
        drawCell(load, part, faceWireframe, selected, secondPass, opacity, engine, scratch);
    }
    if (scratch.alphaTestOn)
        glDisable(GL_ALPHA_TEST);
}

void QxNurbsSurfaceDrawer::drawCell(int& load, int part, bool faceWireframe, bool selected,
                                    bool secondPass, float opacity, QxGLEngine& engine,
                                    Scratch& scratch) const {
    const QxNurbsSurfaceFigure& f = *surfaceFigure;
    f.makeDrawDataIfLeft();
    // Tested here as well because drawPart and drawTwoPass come in without going through drawAll.
    if (opacity > opaqueOpacity && secondPass)
        return;
    if (f.isTrimmed()) {
        // The trimmed mesh is drawn whole whatever part was asked for, so the load is its full
        // triangle count, at least 1.
        load = std::max(f.meshValueCount / 3, 1);
        drawTrimmed(faceWireframe, selected, secondPass, opacity, engine);
        return;
    }
    const SurfaceLayout s(f.getSurface());
    if (!s.valid() || part < 0 || part >= s.cellsU * s.cellsV)
        return;
    // Takes the part number apart again: with cellsU = 5, part 13 is i = 3, j = 2. The range check
    // above also rules out a division by zero.
    const int i = part % s.cellsU;
    const int j = part / s.cellsU;
    const int d = f.drawPrecision;
    const QxMaterialColors& material = drawnMaterialOf(f);
    const bool translucent = opacity <= opaqueOpacity;

    // Shaded patch.
    if (f.showSurface && d > 0 && i < s.spansU && j < s.spansV) {
        const double u0 = s.knot(1, s.pU + i);
        const double u1 = s.knot(1, s.pU + i + 1);
        const double v0 = s.knot(2, s.pV + j);
        const double v1 = s.knot(2, s.pV + j + 1);
        if (std::fabs(u1 - u0) > shortSpan && std::fabs(v1 - v0) > shortSpan) {
            // Set even if the face is not drawn in this pass. A precision of 10 gives 20; a
            // precision of 2 would give 0 and is raised to 1.
            load = std::max(d * d / 5, 1);
            // Equality covers both cases: opaque faces match the first pass (false, false) and
            // translucent ones the second (true, true).
            if (!faceWireframe && secondPass == translucent) {
                // The patch has d + 1 points each way with three floats per point, for positions
                // and for normals.
                const std::size_t values = 3u * static_cast<std::size_t>((d + 1) * (d + 1));
                scratch.positions.resize(values);
                scratch.normals.resize(values);
                if (f.getPartGridPoints(i, j, scratch.positions.data(), scratch.normals.data())) {
                    // Repeated for each patch because drawPart reaches this point without drawAll
                    // having set it.
                    setShadingState(material, secondPass, opacity, engine);
                    const QxTextureBinding* binding = textured ? f.getTextureBinding() : nullptr;
                    const bool withTexture = binding != nullptr && binding->texture != nullptr;
                    float s0 = 0, s1 = 0, t0 = 0, t1 = 0;
                    if (withTexture) {
                        // White replaces the material's colours so that, where texture and lit
                        // colour are multiplied, the texture keeps its own tint.
                        engine.setAmbientColor(white);
                        engine.setDiffuseColor(white);
                        scratch.alphaTestOn |= engine.bindTexture(binding->texture);
                        glEnable(GL_TEXTURE_2D);
                        double ua = 0, ub = 1, va = 0, vb = 1;
                        s.surface->getParameterRange(ua, ub, 1);
                        s.surface->getParameterRange(va, vb, 2);
                        // The patch corners are mapped over the whole parameter range, so
                        // neighbouring patches share the coordinate at their common knot and the
                        // texture runs on across them.
                        s0 = textureCoordinate(u0, ua, ub, binding->repeatU, binding->offsetU);
                        s1 = textureCoordinate(u1, ua, ub, binding->repeatU, binding->offsetU);
                        t0 = textureCoordinate(v0, va, vb, binding->repeatV, binding->offsetV);
                        t1 = textureCoordinate(v1, va, vb, binding->repeatV, binding->offsetV);
                    } else {
                        engine.setAmbientColor(material.getAmbient());
                        engine.setDiffuseColor(material.getDiffuse());
                        glDisable(GL_TEXTURE_2D);
                    }
                    glEnable(GL_LIGHTING);
                    const float* pos = scratch.positions.data();
                    const float* nrm = scratch.normals.data();
                    const float fd = static_cast<float>(d);
                    // Each strip covers one column of quads, from k to k + 1 along u, and climbs
                    // along v with l.
                    for (int k = 0; k < d; ++k) {
                        glBegin(GL_QUAD_STRIP);
                        for (int l = 0; l <= d; ++l) {
                            const float t =
                                (static_cast<float>(d - l) * t0 + static_cast<float>(l) * t1) / fd;
                            for (const int c : {k, k + 1}) {
                                // The grid runs fastest along u. With d = 2, the point l = 1, c =
                                // 2 starts at float 3 * (3 + 2) = 15.
                                const std::size_t at =
                                    3u * static_cast<std::size_t>(l * (d + 1) + c);
                                if (withTexture)
                                    glTexCoord2f((static_cast<float>(d - c) * s0 +
                                                  static_cast<float>(c) * s1) /
                                                     fd,
                                                 t);
                                glNormal3fv(nrm + at);
                                glVertex3fv(pos + at);
                            }
                        }
                        glEnd();
                    }
                    if (withTexture)
                        glDisable(GL_TEXTURE_2D);
                }
            }
        }
    }
    // Lines and net edges are not blended, so the second pass ends here.
    if (secondPass)
        return;

    // Iso-parameter lines over the faces.
    const bool lines = f.showWireframe || (f.showSurface && !f.showControlPolygon && selected);
    if (lines && d > 0 && i < s.spansU && j < s.spansV) {
        const bool plainColours = !selected || f.showControlPolygon || f.interactiveEdit ||
                                  engine.isDrawFigureDirection();
        // A selected part wins over the other colours while the engine draws selections. Creases
        // show only when plain colours are in use; otherwise the whole figure takes the selection
        // colour.
        const auto partColour = [&](int k, int direction) {
            if (engine.isDrawSelection() && f.isPartSelected(k, direction))
                return engine.getPartSelectionColor();
            if (plainColours)
                return f.isCreasePart(k, direction) ? surfaceCreaseColour : material.getDiffuse();
            return engine.getSelectionColor();
        };
        const auto strip = [&](const std::vector<std::vector<Qx3DPoint>>& polylines, int line,
                               int from, std::uint32_t colour) {
            if (line < 0 || line >= static_cast<int>(polylines.size()))
                return;
            const std::vector<Qx3DPoint>& points = polylines[static_cast<std::size_t>(line)];
            // A polyline that is too short for this span is skipped, not drawn in part.
            if (from < 0 || from + d >= static_cast<int>(points.size()))
                return;
            engine.setColor(colour);
            glBegin(GL_LINE_STRIP);
            // A polyline runs through all spans with d steps in each, neighbours sharing their end
            // point. With d = 8, span 2 uses points 16 to 24.
            for (int m = from; m <= from + d; ++m)
                surfaceVertex(points[static_cast<std::size_t>(m)]);
            glEnd();
        };
        // The offset separates the lines in depth from the faces they lie on; it has to be reset
        // afterwards or it would carry over to later drawing.
        engine.setDepthOffset(1.0);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        // Each cell draws only the two lines at its lower knots, leaving the others to its
        // neighbours, so shared lines are not drawn twice.
        strip(f.constantVLines, j, i * d, partColour(j, 2));
        strip(f.constantULines, i, j * d, partColour(i, 1));
        if (!s.closedV && j == s.spansV - 1)
            strip(f.constantVLines, j + 1, i * d, partColour(j + 1, 2));
        if (!s.closedU && i == s.spansU - 1)
            strip(f.constantULines, i + 1, j * d, partColour(i + 1, 1));
        glEnable(GL_LIGHTING);
        engine.resetDepthOffset();
    }

    // Control-net cell.
    const bool direction = engine.isDrawFigureDirection();
    if (f.showControlPolygon || f.interactiveEdit || direction) {
        // Wraps only in a closed direction: an open one has nU - 1 cells, so i + 1 stops at nU -
        // 1.
        const int i1 = i + 1 == s.nU ? 0 : i + 1;
        const int j1 = j + 1 == s.nV ? 0 : j + 1;
        const Qx3DPoint p00 = s.controlPoint(i, j);
        const Qx3DPoint p10 = s.controlPoint(i1, j);
        const Qx3DPoint p01 = s.controlPoint(i, j1);
        const Qx3DPoint p11 = s.controlPoint(i1, j1);
        const std::vector<std::uint8_t>& fu = f.onSurfaceFlagsU;
        const std::vector<std::uint8_t>& fv = f.onSurfaceFlagsV;
        // At degree 1 the flags are ignored and the net edges in that direction's checks are not
        // hidden.
        const bool checkU = s.pU != 1;
        const bool checkV = s.pV != 1;
        // The column before column 0 is the last one when the direction is closed, and does not
        // exist when it is open.
        const bool uPrev =
            checkU && (i == 0 ? s.closedU && hasFlag(fu, s.nU - 1) : hasFlag(fu, i - 1));
        const bool uHere = checkU && hasFlag(fu, i);
        const bool uNext = checkU && hasFlag(fu, i1);
        const bool vPrev =
            checkV && (j == 0 ? s.closedV && hasFlag(fv, s.nV - 1) : hasFlag(fv, j - 1));
        const bool vHere = checkV && hasFlag(fv, j);
        const bool vNext = checkV && hasFlag(fv, j1);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        engine.setColor(selected        ? engine.getSelectionColor()
                        : f.showSurface ? engine.getFigureFrameColor()
                                        : material.getDiffuse());
        // The edge at column i running along v is left out when a column on either side of it is
        // flagged; the flag of column i itself does not matter. Rows follow the same rule.
        const bool alongV = !uPrev && !uNext;
        const bool alongU = !vPrev && !vNext;
        glBegin(GL_LINES);
        if (alongV) {
            surfaceVertex(p00);
            surfaceVertex(p01);
        }
        // The last column of an open net belongs to no further cell, so the last cell adds it. Its
        // only neighbour is column i, hence the test on uHere.
        if (!s.closedU && i1 == s.cellsU && !uHere) {
            surfaceVertex(p10);
            surfaceVertex(p11);
        }
        if (alongU) {
            surfaceVertex(p00);
            surfaceVertex(p10);
        }
        if (!s.closedV && j1 == s.cellsV && !vHere) {
            surfaceVertex(p01);
            surfaceVertex(p11);
        }
        glEnd();
        // Marks the direction of growing v with a line from the middle of the cell's lower edge to
        // p01. It is drawn only where both edges of the cell are shown.
        if (direction && alongV && alongU) {
            glDisable(GL_LINE_STIPPLE);
            glBegin(GL_LINES);
            surfaceVertex((p00 + p10) * 0.5);
            surfaceVertex(p01);
            glEnd();
        }
        glEnable(GL_LIGHTING);
    }
}

void QxNurbsSurfaceDrawer::drawTrimmed(bool faceWireframe, bool selected, bool secondPass,
                                       float opacity, QxGLEngine& engine) const {
    const QxNurbsSurfaceFigure& f = *surfaceFigure;
    f.makeDrawDataIfLeft();
    if (opacity > opaqueOpacity && secondPass)
        return;
    const QxMaterialColors& material = drawnMaterialOf(f);
    // The value count is one per triangle corner, not per float: a count of 6 means 2 triangles
    // and 18 position floats.
    const int triangles = f.meshValueCount / 3;
    const bool translucent = opacity <= opaqueOpacity;
    if (triangles > 0 && f.meshVertices && f.meshNormals && secondPass == translucent &&
        f.showSurface && !faceWireframe) {
        setShadingState(material, secondPass, opacity, engine);
        const QxTextureBinding* binding = textured ? f.getTextureBinding() : nullptr;
        const float* pos = f.meshVertices.get();
        const float* nrm = f.meshNormals.get();
        // A binding without a texture, or a mesh without texture coordinates, falls back to the
        // material colours.
        if (binding != nullptr && binding->texture != nullptr && f.meshTexCoords) {
            const bool alphaTestOn = engine.bindTexture(binding->texture);
            engine.setAmbientColor(white);
            engine.setDiffuseColor(white);
            glEnable(GL_LIGHTING);
            glEnable(GL_TEXTURE_2D);
            const float* tex = f.meshTexCoords.get();
            glBegin(GL_TRIANGLES);
            for (int t = 0; t < triangles; ++t) {
                for (int c = 0; c < 3; ++c) {
                    // Each triangle has its own corners: nine floats for positions and normals,
                    // six for texture coordinates. Corner 2 of triangle 1 starts at 15 and at 10.
                    const std::size_t at = 9u * static_cast<std::size_t>(t) + 3u * c;
                    const std::size_t uv = 6u * static_cast<std::size_t>(t) + 2u * c;
                    glTexCoord2f(tex[uv] * binding->repeatU + binding->offsetU,
                                 tex[uv + 1] * binding->repeatV + binding->offsetV);
                    glNormal3fv(nrm + at);
                    glVertex3fv(pos + at);
                }
            }
            glEnd();
            glDisable(GL_TEXTURE_2D);
            if (alphaTestOn)
                glDisable(GL_ALPHA_TEST);
        } else {
            engine.setAmbientColor(material.getAmbient());
            engine.setDiffuseColor(material.getDiffuse());
            glDisable(GL_TEXTURE_2D);
            glEnable(GL_LIGHTING);
            glBegin(GL_TRIANGLES);
            for (int k = 0; k < 3 * triangles; ++k) {
                glNormal3fv(nrm + 3 * k);
                glVertex3fv(pos + 3 * k);
            }
            glEnd();
        }
    }
    // The starts hold one entry more than there are curves, the last one closing the final curve.
    // Starts 0, 5, 9 mean two curves with points 0 to 4 and 5 to 8; an empty list gives -1 and
    // draws nothing.
    const int curves = static_cast<int>(f.trimLineStarts.size()) - 1;
    const int points = static_cast<int>(f.trimLinePoints.size() / 3);
    if (!secondPass && (faceWireframe || selected || f.showWireframe) && curves > 0 && points > 0) {
        engine.setDepthOffset(1.0);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        engine.setColor(selected ? engine.getSelectionColor() : material.getDiffuse());
        for (int c = 0; c < curves; ++c) {
            // Start and end are clamped to the stored points, so the loop reads only inside the
            // array.
            const int first = std::max(f.trimLineStarts[static_cast<std::size_t>(c)], 0);
            const int end = std::min(f.trimLineStarts[static_cast<std::size_t>(c) + 1], points);
            if (end - first < 1)
                continue;
            glBegin(GL_LINE_STRIP);
            for (int k = first; k < end; ++k)
                glVertex3fv(f.trimLinePoints.data() + 3 * static_cast<std::size_t>(k));
            glEnd();
        }
        glEnable(GL_LIGHTING);
        engine.resetDepthOffset();
    }
}

// The drawer is created on first use and stays owned by the figure, so callers must not delete it.
// An existing drawer is returned with the mode and texture setting it last had.
QxDrawer* QxNurbsSurfaceFigure::getDrawer() {
    makeDrawDataIfLeft();
    if (!drawer)
        drawer = std::make_unique<QxNurbsSurfaceDrawer>(0, this);
    return drawer.get();
}

// Changes the same shared drawer that getDrawer returns, so a new mode also affects pointers
// handed out earlier.
QxDrawer* QxNurbsSurfaceFigure::getDrawerForMode(int mode, int option) {
    makeDrawDataIfLeft();
    if (!drawer)
        drawer = std::make_unique<QxNurbsSurfaceDrawer>(mode, this);
    else
        drawer->setMode(mode);
    // Both getters create this drawer type, which the unchecked cast relies on. Any option other
    // than 0 turns textures on.
    static_cast<QxNurbsSurfaceDrawer*>(drawer.get())->textured = option != 0;
    return drawer.get();
}
