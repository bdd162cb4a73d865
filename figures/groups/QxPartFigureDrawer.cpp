/*
 * Draws a placed part by putting its placement on the GL matrix stack and handing the visible
 * children to their own drawers, or by drawing the part's box alone. Shaded drawing goes through
 * shadedUnderPlacement, the picking draw through underPlacement directly, and a child that is
 * itself a part figure comes back through the same path one level deeper. Calls with an index take
 * a position in the part's figure list, and index 0 also carries the box, so a loop over the
 * indices draws it once. Box arrays hold the maxima at 0 to 2 and the minima at 3 to 5.
 */
#include "figures/groups/QxPartFigureDrawer.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxGLEngine.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartExtent.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/groups/QxPartVisit.h"

#include <GL/gl.h>

namespace {

// Outlines are drawn this much nearer than the faces they surround.
constexpr double outlineDepthStep = 0.00008;
constexpr std::uint32_t white = 0xFFFFFF;

// Pushes the placement (row-major, column vectors) onto the GL matrix stack.
void pushPlacement(const QxPartReference& reference) {
    const Qx3DTMatrix& m = reference.getPlacementMatrix();
    // glMultMatrixd reads column by column, so element (r, c) goes to index c * 4 + r: the x
    // translation m(0, 3) lands at index 12.
    double columnMajor[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            columnMajor[c * 4 + r] = m(r, c);
    // The matrix stays pushed on return; the caller must match it with glPopMatrix.
    glPushMatrix();
    glMultMatrixd(columnMajor);
}

void vertex(double x, double y, double z) {
    glVertex3d(x, y, z);
}

// Four edges at the lowest z, four at the highest and four joining them make twelve. It sets no
// colour or other GL state, so the outline and the picking draw can share it.
void boxEdges(const double b[6]) {
    const double xs[2] = {b[3], b[0]};
    const double ys[2] = {b[4], b[1]};
    const double zs[2] = {b[5], b[2]};
    for (int k = 0; k < 2; ++k) {
        glBegin(GL_LINE_LOOP);
        vertex(xs[0], ys[0], zs[k]);
        vertex(xs[1], ys[0], zs[k]);
        vertex(xs[1], ys[1], zs[k]);
        vertex(xs[0], ys[1], zs[k]);
        glEnd();
    }
    glBegin(GL_LINES);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            vertex(xs[i], ys[j], zs[0]);
            vertex(xs[i], ys[j], zs[1]);
        }
    glEnd();
}

// Whether the part figure shows only its box: by its draw type, or because
// expanding its part would draw more figures than a frame can hold.
bool drawsBoxOnly(const QxPartFigure& f) {
    // Tested first, so a figure set to box only never pays for counting its expanded part.
    if (f.boxOnly == 1)
        return true;
    const QxPart* part = f.getPart();
    return part != nullptr && expandedFigureCount(*part) > maxDrawnPartFigures;
}

// Runs `body` with the figure's part (null for a reference without one)
// under its placement. Nothing without a reference, and nothing for a part
// met again inside itself (a cycle of references).
template <class Body> void underPlacement(const QxPartFigure& f, Body&& body) {
    const QxPartReference* reference = f.getReference();
    if (reference == nullptr)
        return;
    const QxPart* part = reference->getPart();
    // The visit has to live until body returns, because its destructor takes the part off the list
    // again. Two placements of one part side by side are therefore both drawn; only a part nested
    // in itself is stopped, before anything is pushed.
    const QxPartVisit visit(part);
    if (!visit.entered())
        return;
    const QxPartExtentScope scope;
    pushPlacement(*reference);
    body(part);
    glPopMatrix();
}

// underPlacement for shaded drawing: normals renormalised (a placement may
// scale), the lighting back on after. `body` also learns whether the figure
// shows only its box.
template <class Body> void shadedUnderPlacement(const QxPartFigure& f, Body&& body) {
    underPlacement(f, [&](const QxPart* part) {
        const bool boxOnly = drawsBoxOnly(f);
        glEnable(GL_NORMALIZE);
        body(part, boxOnly);
        glEnable(GL_LIGHTING);
        glDisable(GL_NORMALIZE);
    });
}

} // namespace

QxPartFigureDrawer::QxPartFigureDrawer(int pickMode, QxPartFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

const QxPartFigure& QxPartFigureDrawer::partFigure() const {
    return *static_cast<const QxPartFigure*>(figure);
}

int QxPartFigureDrawer::getPartCount() const {
    const QxPartFigure& f = partFigure();
    const QxPartExtentScope scope;
    if (drawsBoxOnly(f))
        return 1;
    // Hidden figures are counted too, which keeps an index equal to the position in the figure
    // list; the draw methods skip them.
    const QxPart* part = f.getPart();
    return part ? static_cast<int>(part->figures.size()) : 0;
}

void QxPartFigureDrawer::drawBoxOutline(const double box[6], std::uint32_t colour,
                                        QxGLEngine& engine) {
    const double depthNear = engine.getDepthNear();
    const double depthFar = engine.getDepthFar();
    glDisable(GL_LIGHTING);
    // Both ends move by the same step, so the lines win the depth test against faces at the same
    // place: a range of 0.1 to 0.9 becomes 0.09992 to 0.89992. The engine's own range is put back
    // below.
    glDepthRange(depthNear - outlineDepthStep, depthFar - outlineDepthStep);
    engine.setColor(colour);
    boxEdges(box);
    const QxApplicationOptions& options = getApplicationOptions();
    const std::uint32_t colours[3] = {options.axisColorX, options.axisColorY, options.axisColorZ};
    for (int k = 0; k < 3; ++k) {
        double end[3] = {0, 0, 0};
        // Each axis runs from the part's origin to the box's maximum on that axis: with maxima 5,
        // 2, 3 the second line ends at (0, 2, 0).
        end[k] = box[k];
        engine.setColor(colours[k]);
        glBegin(GL_LINES);
        vertex(0, 0, 0);
        vertex(end[0], end[1], end[2]);
        glEnd();
    }
    glDepthRange(depthNear, depthFar);
    glEnable(GL_LIGHTING);
}

void QxPartFigureDrawer::draw(bool wireframe, bool selected, bool secondPass, QxGLEngine& engine) {
    shadedUnderPlacement(partFigure(), [&](const QxPart* part, bool boxOnly) {
        // Children are drawn as not selected; the selection of a part figure shows only in its
        // outline.
        if (!boxOnly && part != nullptr) {
            for (QxModelFigure* child : part->figures)
                if (child->isVisible())
                    child->getDrawer()->draw(wireframe, false, secondPass, engine);
        }
        // Texturing a child left on would otherwise tint the outline.
        glDisable(GL_TEXTURE_2D);
        if (!secondPass && (selected || boxOnly) && part != nullptr)
            drawBoxOutline(part->box,
                           selected ? engine.getSelectionColor() : engine.getFigureFrameColor(),
                           engine);
    });
}

void QxPartFigureDrawer::drawPart(int&, int partIndex, bool wireframe, bool selected,
                                  bool secondPass, QxGLEngine& engine) {
    shadedUnderPlacement(partFigure(), [&](const QxPart* part, bool boxOnly) {
        if (!boxOnly && part != nullptr && partIndex >= 0 &&
            partIndex < static_cast<int>(part->figures.size())) {
            QxModelFigure* child = part->figures[static_cast<std::size_t>(partIndex)];
            if (child->isVisible())
                child->getDrawer()->draw(wireframe, false, secondPass, engine);
        }
        glDisable(GL_TEXTURE_2D);
        // A figure that shows only its box has a part count of 1, so index 0 is its one call and
        // must draw the outline.
        if (!secondPass && partIndex == 0 && (selected || boxOnly) && part != nullptr)
            drawBoxOutline(part->box, selected ? engine.getSelectionColor() : white, engine);
    });
}

void QxPartFigureDrawer::drawHighlight(int partIndex, bool, QxGLEngine& engine) {
    const QxPartFigure& f = partFigure();
    const QxPartReference* reference = f.getReference();
    // No QxPartVisit is needed here: only the part's stored box is drawn and no child is entered,
    // so a cycle cannot recurse.
    if (partIndex != 0 || reference == nullptr || reference->getPart() == nullptr)
        return;
    glDisable(GL_TEXTURE_2D);
    pushPlacement(*reference);
    drawBoxOutline(reference->getPart()->box, engine.getSelectionColor(), engine);
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
}

void QxPartFigureDrawer::drawTwoPass(int partIndex, bool wireframe, QxGLEngine& engine) {
    const QxPartFigure& f = partFigure();
    underPlacement(f, [&](const QxPart* part) {
        if (!drawsBoxOnly(f) && part != nullptr && partIndex >= 0 &&
            partIndex < static_cast<int>(part->figures.size())) {
            QxModelFigure* child = part->figures[static_cast<std::size_t>(partIndex)];
            if (child->isVisible()) {
                QxDrawer* d = child->getDrawer();
                // The child counts as one part of this figure, so all of its own parts are drawn
                // in this single call: a nested part figure with five figures takes five turns
                // under the one partIndex.
                for (int i = 0; i < d->getPartCount(); ++i)
                    d->drawTwoPass(i, wireframe, engine);
            }
        }
        // The edges are drawn even when the figures are shown, so the part figure can also be hit
        // on its box.
        if (partIndex == 0 && part != nullptr)
            boxEdges(part->box);
    });
}

void QxPartFigureDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    // The stored box is already measured under the placement, so no matrix is applied. Without a
    // reference the outputs keep their values.
    if (const QxPartReference* reference = partFigure().getReference())
        reference->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
}
