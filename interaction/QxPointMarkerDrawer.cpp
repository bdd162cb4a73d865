/*
 * Draws the arrow in immediate-mode OpenGL from one list of points, two for each line: first the
 * shaft, then the heads and the middle cross when a camera and a usable direction exist. Line
 * width and depth range are changed before the points are sent and set back afterwards. Drawing
 * and bounding box read the same stored segment, so setSegment affects the next call of either.
 */
#include "interaction/QxPointMarkerDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <GL/gl.h>

#include <vector>

namespace {

// Arrows shorter than this have no defined head orientation: only the shaft
// is drawn.
constexpr double shortestHeadedArrow = 5e-5;
// The depth range that puts the arrow in front of the scene.
constexpr double frontDepthFar = 0.00008;

void vertex(const Qx3DPoint& p) { glVertex3d(p.x, p.y, p.z); }

} // namespace

QxPointMarkerDrawer::QxPointMarkerDrawer(const Qx3DSegment& arrow, int pickMode,
                                         QxMaterial* colourMaterial)
    : QxDrawer(pickMode), segment(arrow), material(colourMaterial) {}

void QxPointMarkerDrawer::setSegment(const Qx3DSegment& arrow) {
    segment.setStart(arrow.getStart());
    segment.setEnd(arrow.getEnd());
}

void QxPointMarkerDrawer::drawPart(int& /*load*/, int /*part*/, bool /*wireframe*/,
                                   bool /*selected*/, bool secondPass, QxGLEngine& engine) {
    if (secondPass) {
        return;
    }
    const Qx3DPoint& s = segment.getStart();
    const Qx3DPoint& e = segment.getEnd();
    // Equal end points draw nothing. Leaving here, before the first GL call, means there is no
    // state to put back.
    if (s == e) {
        return;
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    GLfloat lineWidth = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    glLineWidth(lineWidth * 2.0f);
    glDepthRange(0.0, frontDepthFar);
    engine.setColor(material != nullptr ? material->getDiffuse() : 0u);

    std::vector<Qx3DPoint> lines{s, e};
    const Qx3DPoint shaft = e - s;
    double ax = 0.0, ay = 0.0;
    const QxCamera* camera = engine.getCamera();
    // The length is tested first, so a nearly zero shaft is never normalized here. If a test
    // fails, the list keeps just the shaft.
    if (camera != nullptr && shaft.length() >= shortestHeadedArrow &&
        directionToRotationAnglesXY(shaft.normalized(), ax, ay)) {
        const Qx3DPoint d = shaft.normalized();
        Qx3DTMatrix r;
        makeRotationMatrix(r, ax, ay, 0.0);
        // Columns 0 and 1 of the rotation are the turned X and Y axes, two perpendicular unit
        // vectors that spread the barbs.
        const Qx3DPoint u(r(0, 0), r(1, 0), r(2, 0));
        const Qx3DPoint v(r(0, 1), r(1, 1), r(2, 1));
        // Barbs of length size at 30 degrees to the shaft, the same on screen
        // at every zoom.
        const double size = 0.025 * camera->halfSize;
        // Sine and cosine of 30 degrees: a halfSize of 40 gives size 1, so a barb ends 0.5 out and
        // 0.866 back.
        const double h = 0.5 * size;
        const double a = -0.866 * size;
        const auto head = [&](const Qx3DPoint& tip, const Qx3DPoint& back) {
            const Qx3DPoint barbs[4] = {back + u * h, back + v * h, back - u * h, back - v * h};
            for (const Qx3DPoint& b : barbs) {
                lines.push_back(tip);
                lines.push_back(b);
            }
            // Joins the barb ends into a square; k = 3 wraps round to barb 0.
            for (int k = 0; k < 4; ++k) {
                lines.push_back(barbs[k]);
                lines.push_back(barbs[(k + 1) % 4]);
            }
        };
        head(e, e + d * a);
        if (drawStartHead) {
            // Since a is negative, this base lies from s towards e, and the head points outwards.
            head(s, s - d * a);
        }
        if (drawMidCross) {
            const Qx3DPoint m = (s + e) * 0.5;
            lines.insert(lines.end(), {m + u * h, m - u * h, m + v * h, m - v * h});
        }
    }
    // GL_LINES takes the points in pairs, so whatever is added to the list must add an even
    // number.
    glBegin(GL_LINES);
    for (const Qx3DPoint& p : lines) {
        vertex(p);
    }
    glEnd();

    glEnable(GL_LIGHTING);
    glDepthRange(engine.getDepthNear(), engine.getDepthFar());
    glLineWidth(lineWidth);
}

void QxPointMarkerDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                         double& minY, double& minZ) const {
    segment.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
}
