/*
 * Hit-tests and draws the gizmo from a projection of origin and axes that is computed anew in each
 * call, so changes to those fields need no update step. hitTest projects with the view it is
 * given, while drawing uses the engine's camera and coordinateView. The highlighted part affects
 * colours alone.
 */
#include "interaction/QxTwoAxisManipulator.h"

#include "geometry/QxCamera.h"
#include "figures/core/QxGLEngine.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxManipulatorDrawing.h"
#include "interaction/QxManipulatorGeometry.h"

#include <cmath>

namespace geo = QxManipulatorGeometry;

bool QxTwoAxisManipulator::hitTest(const QxMousePoint& pixel, QxInteractionView& view,
                                   int& code) const {
    const geo::Projection p =
        geo::project(view.camera(), geo::userCoordinatesOf(&view), origin, axes, 2);
    const double px = pixel.x, py = pixel.y;
    const geo::Axis& x = p.axes[0];
    const geo::Axis& y = p.axes[1];
    // The axis lines border the triangle, so they are tested before it; otherwise their inner side
    // would count as the plane. Near the origin, where both lines are in reach, X wins.
    if (geo::distanceToSegment(px, py, p.originX, p.originY, x.tipX, x.tipY) <
        geo::axisHitDistance) {
        code = axisX;
    } else if (geo::distanceToSegment(px, py, p.originX, p.originY, y.tipX, y.tipY) <
               geo::axisHitDistance) {
        code = axisY;
    } else if (geo::insideTriangle(px, py, p.originX, p.originY, x.tipX, x.tipY, y.tipX,
                                   y.tipY)) {
        code = plane;
    } else {
        code = noPart;
    }
    return code != noPart;
}

void QxTwoAxisManipulator::drawPart(int& /*load*/, int /*part*/, bool /*wireframe*/,
                                    bool /*selected*/, bool secondPass, QxGLEngine& engine) {
    const QxCamera* camera = engine.getCamera();
    if (secondPass || camera == nullptr) {
        return;
    }
    const geo::Projection p =
        geo::project(*camera, geo::userCoordinatesOf(coordinateView), origin, axes, 2);
    std::uint32_t colours[2] = {geo::xAxisColour, geo::yAxisColour};
    std::uint32_t edge = geo::edgeColour;
    switch (highlightedPart) {
    // The plane lights up both axes and the edge, an axis just its own line.
    case plane: colours[0] = colours[1] = edge = geo::highlightColour; break;
    case axisX: colours[0] = geo::highlightColour; break;
    case axisY: colours[1] = geo::highlightColour; break;
    default: break;
    }
    std::vector<geo::Line> lines;
    for (int i = 0; i < 2; ++i) {
        const geo::Axis& a = p.axes[static_cast<std::size_t>(i)];
        lines.push_back({p.originX, p.originY, a.tipX, a.tipY, colours[i], a.depth / 2});
    }
    const geo::Axis& x = p.axes[0];
    const geo::Axis& y = p.axes[1];
    // The edge is drawn only while neither axis exceeds the depth limit; the axis lines are drawn
    // regardless. Its depth is the mean of theirs: tip depths 0.4 and 0.2 give lines at 0.2 and
    // 0.1 and an edge at 0.15.
    if (std::fabs(x.depth) <= geo::endOnDepth && std::fabs(y.depth) <= geo::endOnDepth) {
        lines.push_back(
            {x.tipX, x.tipY, y.tipX, y.tipY, edge, (x.depth / 2 + y.depth / 2) / 2});
    }
    QxManipulatorDrawing(engine).drawLines(std::move(lines));
}

