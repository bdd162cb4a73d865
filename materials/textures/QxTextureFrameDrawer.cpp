/*
 * Builds the outline of a texture mapping as line segments and draws it over the scene. setFrame
 * stores the mapping method, the box and the matrix; frameSegments works in projection space and
 * passes each end point through that matrix, and drawPart sends the result to GL. The segments are
 * rebuilt on each drawing because the arrowheads are sized from the view's radius. The bounding
 * box comes from the box corners alone, without the arrow.
 */
#include "materials/textures/QxTextureFrameDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxCamera.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Lines are drawn this much nearer than the scene.
constexpr double textureFrameDepthShift = 8e-05;
// Cylinder steps of 10 degrees, starting at -90 degrees.
constexpr double textureFrameStep = 0.17453292519943278;
constexpr double textureFrameQuarter = 1.570796326794895;

using TextureFrameHeads = std::array<Qx3DPoint, 4>;
// Four barbs for an arrow tip that points towards -y: each leaves the tip at 30 degrees to the y
// axis and has a length of about 1, as 0.5² + 0.866² ≈ 1.
const TextureFrameHeads textureFrameSideHead{Qx3DPoint(0.5, 0.866, 0), Qx3DPoint(-0.5, 0.866, 0),
                                             Qx3DPoint(0, 0.866, 0.5), Qx3DPoint(0, 0.866, -0.5)};
// The same barbs turned to z, for a tip that points towards -z.
const TextureFrameHeads textureFrameDepthHead{
    Qx3DPoint(0.5, 0, 0.866), Qx3DPoint(-0.5, 0, 0.866), Qx3DPoint(0, 0.5, 0.866),
    Qx3DPoint(0, -0.5, 0.866)};

} // namespace

QxTextureFrameDrawer::QxTextureFrameDrawer() : QxDrawer(0) {}

void QxTextureFrameDrawer::setFrame(int method, const Qx3DPoint& boxMax, const Qx3DPoint& boxMin,
                                    const Qx3DTMatrix& projectionToWorld) {
    method_ = method;
    max_ = boxMax;
    min_ = boxMin;
    matrix_ = projectionToWorld;
}

// Returns points in pairs, one pair per line, in the order GL_LINES takes them. `s` is the barb
// length, measured in projection space before the matrix is applied.
std::vector<Qx3DPoint> QxTextureFrameDrawer::frameSegments(double s) const {
    std::vector<Qx3DPoint> out;
    const auto line = [this, &out](const Qx3DPoint& a, const Qx3DPoint& b) {
        out.push_back(a.transformed(matrix_));
        out.push_back(b.transformed(matrix_));
    };
    // Draws an arrowhead with its tip at `p`.
    const auto head = [&line, s](const Qx3DPoint& p, const TextureFrameHeads& directions) {
        for (const Qx3DPoint& d : directions)
            line(p, p + d * s);
    };
    const double cx = (min_.x + max_.x) / 2;
    const double cy = (min_.y + max_.y) / 2;
    const double cz = (min_.z + max_.z) / 2;
    double minZ = min_.z;
    double maxZ = max_.z;
    switch (method_) {
    // Flat mapping: the rectangle at the middle depth with its two centre lines.
    case 0: {
        const Qx3DPoint corners[4] = {{min_.x, min_.y, cz}, {max_.x, min_.y, cz},
                                      {max_.x, max_.y, cz}, {min_.x, max_.y, cz}};
        for (int i = 0; i < 4; ++i)
            line(corners[i], corners[(i + 1) % 4]);
        line({min_.x, cy, cz}, {max_.x, cy, cz});
        line({cx, min_.y, cz}, {cx, max_.y, cz});
        break;
    }
    case 1: {
        // Half the diagonal of the box's base, so the circle passes through its corners: half
        // sides of 3 and 4 give a radius of 5.
        const double r = std::hypot((max_.x - min_.x) / 2, (max_.y - min_.y) / 2);
        // Point i lies at i * 10 - 90 degrees, with the sine on x: 0 and 36 fall on the -x side, 9
        // on +y, 18 on +x and 27 on -y.
        const auto at = [&](int i, double z) {
            const double a = i * textureFrameStep - textureFrameQuarter;
            return Qx3DPoint(cx + r * std::sin(a), cy + r * std::cos(a), z);
        };
        for (int i = 1; i <= 36; ++i) {
            line(at(i - 1, minZ), at(i, minZ));
            line(at(i - 1, maxZ), at(i, maxZ));
        }
        for (int i : {9, 18, 27, 36})
            line(at(i, minZ), at(i, maxZ));
        // Points 9 and 27 span the circle along y, 18 and 36 along x: a cross on both ends.
        for (double z : {minZ, maxZ}) {
            line(at(9, z), at(27, z));
            line(at(18, z), at(36, z));
        }
        // The seam is marked at -x, where the circle starts and closes.
        head({cx - r, cy, minZ}, textureFrameSideHead);
        head({cx - r, cy, maxZ}, textureFrameSideHead);
        break;
    }
    case 2: {
        // Half the space diagonal, so the sphere passes through all the box corners: half sides 1,
        // 2 and 2 give 3.
        const double r = std::sqrt(std::pow((max_.x - min_.x) / 2, 2) +
                                   std::pow((max_.y - min_.y) / 2, 2) +
                                   std::pow((max_.z - min_.z) / 2, 2));
        // Three great circles, one in each coordinate plane through the centre, are drawn side by
        // side in 10 degree steps.
        for (int j = 0; j < 36; ++j) {
            const double a = j * textureFrameStep;
            const double b = (j + 1) * textureFrameStep;
            line({cx + r * std::cos(a), cy + r * std::sin(a), cz},
                 {cx + r * std::cos(b), cy + r * std::sin(b), cz});
            line({cx, cy + r * std::cos(a), cz + r * std::sin(a)},
                 {cx, cy + r * std::cos(b), cz + r * std::sin(b)});
            line({cx + r * std::sin(a), cy, cz + r * std::cos(a)},
                 {cx + r * std::sin(b), cy, cz + r * std::cos(b)});
        }
        head({cx - r, cy, cz}, textureFrameSideHead);
        // The axis below must run past the sphere, not just the box, so its ends move to the
        // poles.
        minZ = cz - r;
        maxZ = cz + r;
        break;
    }
    case 3: {
        // The flat frame repeated at both depths, then joined by the four upright edges.
        for (double z : {minZ, maxZ}) {
            const Qx3DPoint corners[4] = {{min_.x, min_.y, z}, {max_.x, min_.y, z},
                                          {max_.x, max_.y, z}, {min_.x, max_.y, z}};
            for (int i = 0; i < 4; ++i)
                line(corners[i], corners[(i + 1) % 4]);
            line({min_.x, cy, z}, {max_.x, cy, z});
            line({cx, min_.y, z}, {cx, max_.y, z});
        }
        for (const auto& [x, y] : {std::pair{min_.x, min_.y}, std::pair{max_.x, min_.y},
                                   std::pair{max_.x, max_.y}, std::pair{min_.x, max_.y}})
            line({x, y, minZ}, {x, y, maxZ});
        break;
    }
    default:
        break;
    }
    head({cx, cy, maxZ}, textureFrameDepthHead);
    // The axis sticks out by a tenth of the depth at each end: depths 0 to 10 give a line from -1
    // to 11, with heads at 10 and -1. A box with almost no depth would leave no visible arrow, so
    // its longer side is used instead.
    double length = maxZ - minZ;
    if (length < 0.00025)
        length = std::max(max_.y - min_.y, max_.x - min_.x);
    line({cx, cy, minZ - 0.1 * length}, {cx, cy, maxZ + 0.1 * length});
    head({cx, cy, minZ - 0.1 * length}, textureFrameDepthHead);
    return out;
}

void QxTextureFrameDrawer::drawPart(int& /*load*/, int /*part*/, bool /*wireframe*/,
                                    bool /*selected*/, bool secondPass, QxGLEngine& engine) {
    if (secondPass)
        return;
    const QxCamera* camera = engine.getCamera();
    // Tied to the view radius so that the heads keep their apparent size when zooming: a radius of
    // 200 gives barbs of 5. Without a camera the radius counts as 1.
    const double marker = 0.025 * (camera != nullptr ? camera->viewRadius : 1.0);
    const std::vector<Qx3DPoint> segments = frameSegments(marker);
    const double depthNear = engine.getDepthNear();
    const double depthFar = engine.getDepthFar();
    // A smaller depth wins the depth test, so lines lying in a surface are not hidden by it. The
    // range is put back after drawing.
    glDepthRange(depthNear - textureFrameDepthShift, depthFar - textureFrameDepthShift);
    engine.setColor(0x00FFFFFFu);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINES);
    for (const Qx3DPoint& p : segments)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
    glDepthRange(depthNear, depthFar);
    glEnable(GL_LIGHTING);
}

void QxTextureFrameDrawer::drawTwoPass(int /*part*/, bool /*wireframe*/, QxGLEngine& /*engine*/) {}

void QxTextureFrameDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                          double& minY, double& minZ) const {
    // Starts inside out, so the first corner replaces all six limits.
    maxX = maxY = maxZ = -9999999999.0;
    minX = minY = minZ = 9999999999.0;
    // All eight corners are transformed, since a rotation can make any of them the outermost.
    for (double x : {min_.x, max_.x})
        for (double y : {min_.y, max_.y})
            for (double z : {min_.z, max_.z}) {
                const Qx3DPoint p = Qx3DPoint(x, y, z).transformed(matrix_);
                growOutBox(p, maxX, maxY, maxZ, minX, minY, minZ);
            }
}
