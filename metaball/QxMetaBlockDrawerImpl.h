/*
 * Draws a block's wire frame from the flat point list that Derived::framePoints returns. drawWire
 * indexes that list by position, loops first and then the edge points or apex, so a change to its
 * layout must be made on both sides. The warp decides between straight edges and sampled strips,
 * and the local axes follow in either case.
 */
#pragma once
// The members of QxMetaBlockDrawer (see there).

#include "figures/core/QxModelFigure.h"
#include "metaball/QxMetaBlockDrawer.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWireDrawing.h"

#include <GL/gl.h>

#include <vector>

namespace metaBlockDrawing {

// Segments per side under a warp. A closed loop needs 4 * 10 points, but an open edge needs 11 to
// include both ends.
inline constexpr int steps = 10;

template <class Figure> Qx3DTMatrix placement(const Figure& f) {
    return metaLocalToWorld(f.getAngleX(), f.getAngleY(), f.getAngleZ(), f.getCentre());
}

} // namespace metaBlockDrawing

template <class Derived, class Figure>
void QxMetaBlockDrawer<Derived, Figure>::drawWire(QxGLEngine& engine) const {
    using metaBlockDrawing::steps;
    const Figure& f = shape();
    auto vertex = [](const Qx3DPoint& p) { glVertex3d(p.x, p.y, p.z); };
    const std::vector<Qx3DPoint> points = Derived::framePoints(f);
    if (f.getWarp() == nullptr) {
        drawLineLoops(points.data(), loops_, 4);
        glBegin(GL_LINES);
        for (int i = 0; i < 4; ++i) {
            vertex(points[i]);
            // With an apex every edge ends at point 4; otherwise corner 2, for example, joins
            // point 6, the same corner of the second loop.
            vertex(points[toApex_ ? 4 : 4 + i]);
        }
        glEnd();
    } else {
        drawLineLoops(points.data(), loops_, 4 * steps);
        // Edge points follow all loop points: with two loops they start at 80, and edge 1 covers
        // points 91 to 101.
        const int edgeStart = loops_ * 4 * steps;
        for (int edge = 0; edge < 4; ++edge) {
            glBegin(GL_LINE_STRIP);
            for (int i = 0; i <= steps; ++i)
                vertex(points[edgeStart + edge * (steps + 1) + i]);
            glEnd();
        }
    }

    // The local axes, unwarped, with or without a warp.
    Qx3DPoint ends[3];
    placeAxisEnds(metaBlockDrawing::placement(f), f.getShownSize(0) / 2.0, f.getShownSize(1) / 2.0,
                  f.getShownSize(2) / 2.0, ends);
    drawAxisLines(engine, f.getCentre(), ends);
}

template <class Derived, class Figure>
void QxMetaBlockDrawer<Derived, Figure>::narrowToShown(double& maxX, double& maxY, double& maxZ,
                                                       double& minX, double& minY, double& minZ,
                                                       const Qx3DTMatrix*) const {
    shrinkBoxByCornerBand(shape().getCorner(), maxX, maxY, maxZ, minX, minY, minZ);
}
