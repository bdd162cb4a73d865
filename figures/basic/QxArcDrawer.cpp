/*
 * Turns an arc's centre, start vector, normal and signed angle into OpenGL line drawing. drawPart
 * has the points sampled in a flat frame of the arc's own, loads that frame as a matrix and emits
 * the strip. The arrowhead uses the last two sampled points and the same matrix, so it must be
 * drawn before the matrix is popped. The static helpers work from their arguments alone and make
 * no OpenGL calls.
 */
#include "figures/basic/QxArcDrawer.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxArc.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979;
// Arrowheads keep their size on screen as this fraction of the camera's scale.
constexpr double arrowFraction = 0.025;
// The barbs' slant: kept as the figures have always drawn it, not cos 30 degrees.
constexpr double barbBack = 0.866;
constexpr double barbSide = 0.5;

} // namespace

QxArcDrawer::QxArcDrawer(int pickMode, QxArcFigure* owner) : QxFigureDrawer(pickMode, owner) {}

// The added 1 keeps each step below divAngle and the count at least 1, so getFramePoints can
// divide by it even for a zero angle. For 100 degrees with divAngle 30, floor(3.33) + 1 gives 4
// segments of 25 degrees. A divAngle of 0 counts as 1 degree.
int QxArcDrawer::getSegmentCount(double angle, unsigned divAngle) {
    const double step = (divAngle == 0 ? 1u : divAngle) * pi / 180.0;
    return static_cast<int>(std::floor(std::fabs(angle) / step)) + 1;
}

void QxArcDrawer::getFramePoints(const QxArc& arc, unsigned divAngle, std::vector<float>& xy) {
    const int m = getSegmentCount(arc.getAngle(), divAngle);
    const auto r = static_cast<float>(arc.getRadius());
    // The step keeps the angle's sign, so a clockwise arc runs towards negative y.
    const auto step = static_cast<float>(arc.getAngle() / m);
    xy.resize(static_cast<std::size_t>(2 * (m + 1)));
    for (int k = 0; k <= m; ++k) {
        const float a = static_cast<float>(k) * step;
        xy[static_cast<std::size_t>(2 * k)] = r * std::cos(a);
        xy[static_cast<std::size_t>(2 * k + 1)] = r * std::sin(a);
    }
}

void QxArcDrawer::getFrameMatrix(const QxArc& arc, double m[16]) {
    // The start direction is made unit length because getFramePoints already multiplies by the
    // radius; scaling here too would apply it twice.
    const Qx3DPoint x = arc.getStartVector().normalized();
    const Qx3DPoint z = arc.getNormal();
    const Qx3DPoint y = Qx3DPoint::cross(z, x);
    const Qx3DPoint& c = arc.getCentre();
    const double rows[16] = {x.x, y.x, z.x, c.x, x.y, y.y, z.y, c.y,
                             x.z, y.z, z.z, c.z, 0.0, 0.0, 0.0, 1.0};
    for (int i = 0; i < 16; ++i)
        m[i] = rows[i];
}

void QxArcDrawer::drawPart(int&, int, bool, bool selected, bool secondPass, QxGLEngine& engine) {
    if (secondPass)
        return;
    const auto& arcFigure = *static_cast<const QxArcFigure*>(figure);
    const QxArc* arc = arcFigure.getArc();
    if (arc == nullptr)
        return;
    if (selected) {
        engine.setColor(engine.getSelectionColor());
    } else {
        const QxMaterial* material = arcFigure.getMaterial();
        engine.setColor(material ? material->getDiffuse() : engine.getFigureFrameColor());
    }

    const int divAngle = QxApplicationOptions::clampDivAngle(getApplicationOptions().arcDivAngle);
    std::vector<float> xy;
    getFramePoints(*arc, static_cast<unsigned>(divAngle), xy);

    double frame[16];
    getFrameMatrix(*arc, frame);
    double columnMajor[16];
    // OpenGL reads matrices column by column, so the row-major frame is transposed: the centre's x
    // goes from frame[3] to columnMajor[12].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            columnMajor[c * 4 + r] = frame[r * 4 + c];
    glPushMatrix();
    glMultMatrixd(columnMajor);
    // The lines carry no normals or texture coordinates, so lighting and texturing are off while
    // they are drawn.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINE_STRIP);
    for (std::size_t k = 0; k + 1 < xy.size(); k += 2)
        glVertex3f(xy[k], xy[k + 1], 0.0f);
    glEnd();

    const std::size_t n = xy.size() / 2;
    if (engine.isDrawFigureDirection() && n >= 2) {
        const QxCamera* camera = engine.getCamera();
        const double s = arrowFraction * (camera != nullptr ? camera->halfSize : 1.0);
        // The last chord, from previous to e, stands in for the arc's direction at its end.
        const Qx3DPoint e(xy[2 * n - 2], xy[2 * n - 1], 0.0);
        const Qx3DPoint previous(xy[2 * n - 4], xy[2 * n - 3], 0.0);
        double ay = 0.0;
        double az = 0.0;
        directionToRotationAngles(e - previous, ay, az);
        Qx3DTMatrix r;
        makeRotationMatrix(r, 0.0, ay, az);
        // The barbs are laid out for an arrow pointing along +x, two in the xy plane and two in
        // the xz plane, then turned by r. The head therefore still shows when the arc is seen
        // edge-on.
        const Qx3DPoint barbs[4] = {{-barbBack * s, barbSide * s, 0.0},
                                    {-barbBack * s, -barbSide * s, 0.0},
                                    {-barbBack * s, 0.0, barbSide * s},
                                    {-barbBack * s, 0.0, -barbSide * s}};
        glBegin(GL_LINES);
        for (const Qx3DPoint& b : barbs) {
            const Qx3DPoint tip = e + b.transformed(r);
            glVertex3d(e.x, e.y, e.z);
            glVertex3d(tip.x, tip.y, tip.z);
        }
        glEnd();
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
}
