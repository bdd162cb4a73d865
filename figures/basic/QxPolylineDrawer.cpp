/*
 * Draws a polyline through immediate-mode OpenGL as unlit, untextured lines, with optional
 * direction arrows and vertex dots. draw and drawPart both take their colours from segmentColor,
 * which falls back to baseColor, so a partial redraw matches a full one. Both read the owner's
 * point list and selection bits at the time of the call and keep no copy. State changes such as
 * point size stay outside the glBegin/glEnd brackets, while colours and vertices go inside.
 */
#include "figures/basic/QxPolylineDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <GL/gl.h>

namespace {

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

// The colour of the figure's lines before the part-selection rule.
std::uint32_t baseColor(const QxPolylineFigure& f, bool selected, const QxGLEngine& engine) {
    if (selected)
        return engine.getSelectionColor();
    const QxMaterial* m = f.getMaterial();
    return m != nullptr ? m->getDiffuse() : engine.getFigureFrameColor();
}

// A selected segment's own colour wins over the whole-figure selection colour, but only while the
// engine shows selections; otherwise the segment looks like the rest of the figure.
std::uint32_t segmentColor(const QxPolylineFigure& f, int segment, bool selected,
                           const QxGLEngine& engine) {
    if (engine.isDrawSelection() && f.isSegmentSelected(segment))
        return engine.getPartSelectionColor();
    return baseColor(f, selected, engine);
}

// Scaling with the camera's half size keeps arrows in proportion to the view: a half size of 100
// gives 0.025 * 100 = 2.5 units. Without a camera the half size counts as 1.
double arrowSize(const QxGLEngine& engine) {
    const QxCamera* camera = engine.getCamera();
    return QxPolylineDrawer::arrowFraction * (camera != nullptr ? camera->halfSize : 1.0);
}

// Four lines from the end vertex back along the segment, inside a
// glBegin(GL_LINES) bracket. 0.866 approximates cos 30° as the arrows always had.
void arrowLines(const Qx3DPoint& start, const Qx3DPoint& end, double s) {
    double ax = 0.0;
    double ay = 0.0;
    // Without a usable direction there is no arrow; the segment's line itself is already sent by
    // the caller.
    if (!directionToRotationAnglesXY(end - start, ax, ay))
        return;
    Qx3DTMatrix m;
    makeRotationMatrix(m, ax, ay, 0.0);
    // Each tip lies 0.5 s aside and 0.866 s back, so each line is about s long and 30° off the
    // segment. For s = 2 that is 1 aside and 1.732 back.
    const Qx3DPoint tips[4] = {{0.5 * s, 0.0, -0.866 * s},
                               {-0.5 * s, 0.0, -0.866 * s},
                               {0.0, 0.5 * s, -0.866 * s},
                               {0.0, -0.5 * s, -0.866 * s}};
    for (const Qx3DPoint& t : tips) {
        // GL_LINES takes vertices in pairs, so the end point is repeated for each of the four
        // lines.
        vertex(end);
        vertex(end + t.transformed(m));
    }
}

// Must be called outside a glBegin/glEnd bracket, since it queries and sets the point size. The
// earlier size is put back for whatever is drawn next.
void drawVertexDots(const QxPointList& list) {
    GLint saved = 1;
    glGetIntegerv(GL_POINT_SIZE, &saved);
    glPointSize(QxPolylineDrawer::vertexDotSize);
    glBegin(GL_POINTS);
    for (const auto& v : list.getVertexRecords())
        vertex(*v);
    glEnd();
    glPointSize(static_cast<GLfloat>(saved));
}

} // namespace

QxPolylineDrawer::QxPolylineDrawer(int pickMode, QxPolylineFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

const QxPolylineFigure& QxPolylineDrawer::polyline() const {
    return *static_cast<const QxPolylineFigure*>(figure);
}

int QxPolylineDrawer::getPartCount() const {
    return polyline().getSegmentCount();
}

void QxPolylineDrawer::drawPart(int&, int part, bool, bool selected, bool secondPass,
                                QxGLEngine& engine) {
    if (secondPass)
        return;
    const QxPolylineFigure& f = polyline();
    const QxPointList* list = f.getPointList();
    if (list == nullptr || part < 0 || part >= list->getSegmentCount())
        return;
    const QxPointListSegment& s = *list->getSegmentRecords()[static_cast<std::size_t>(part)];
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    engine.setColor(segmentColor(f, part, selected, engine));
    glBegin(GL_LINES);
    vertex(*s.startVertex);
    vertex(*s.endVertex);
    if (engine.isDrawFigureDirection())
        arrowLines(*s.startVertex, *s.endVertex, arrowSize(engine));
    glEnd();
    // The dots belong to the whole figure, so they wait for the last part: a run over parts 0 to
    // getPartCount() - 1 draws them once, on top of the lines.
    if (f.getDrawVertices() && part + 1 == list->getSegmentCount()) {
        engine.setColor(baseColor(f, selected, engine));
        drawVertexDots(*list);
    }
    glEnable(GL_LIGHTING);
}

void QxPolylineDrawer::draw(bool, bool selected, bool secondPass, QxGLEngine& engine) {
    if (secondPass)
        return;
    const QxPolylineFigure& f = polyline();
    const QxPointList* list = f.getPointList();
    if (list == nullptr)
        return;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // Kept for the dots, because the loop may leave a part-selection colour set.
    const std::uint32_t base = baseColor(f, selected, engine);
    engine.setColor(base);
    const bool arrows = engine.isDrawFigureDirection();
    const double s = arrows ? arrowSize(engine) : 0.0;
    const auto& segments = list->getSegmentRecords();
    glBegin(GL_LINES);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // The engine caches the colour, so repeating it costs nothing in GL.
        engine.setColor(segmentColor(f, static_cast<int>(i), selected, engine));
        vertex(*segments[i]->startVertex);
        vertex(*segments[i]->endVertex);
        if (arrows)
            arrowLines(*segments[i]->startVertex, *segments[i]->endVertex, s);
    }
    glEnd();
    if (f.getDrawVertices()) {
        engine.setColor(base);
        drawVertexDots(*list);
    }
    glEnable(GL_LIGHTING);
}

// Passing selected as true gives the selection colour, unless the segment's own bit is set and
// shown, which still wins in segmentColor. load only fills the reference parameter; drawPart does
// not read it.
void QxPolylineDrawer::drawHighlight(int part, bool wireframe, QxGLEngine& engine) {
    int load = 1;
    drawPart(load, part, wireframe, true, false, engine);
}
