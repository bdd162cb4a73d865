/*
 * Keeps eight world corners computed from six user-system extents and draws them as a wireframe
 * box. The constructor and setExtents both recompute the corners, and drawing and the bounding box
 * read just those stored corners. A change of the current user system therefore shows only after
 * updateCorners runs again.
 */
#include "operations/QxFigureReproduceBoxDrawer.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxMaxMinBox.h"

#include <GL/gl.h>

#include <algorithm>
#include <initializer_list>

namespace {

// How much nearer than the scene the box is drawn.
constexpr double reproduceBoxDepthLead = static_cast<float>(0.00008);

void reproduceBoxVertex(const Qx3DPoint& p) { glVertex3d(p.x, p.y, p.z); }

} // namespace

QxFigureReproduceBoxDrawer::QxFigureReproduceBoxDrawer(const CMy3DViewDoc& document,
                                                       QxMaterial* material,
                                                       const std::array<double, 6>& extents)
    : document_(document), material_(material), extents_(extents) {
    updateCorners();
}

void QxFigureReproduceBoxDrawer::setExtents(const std::array<double, 6>& extents) {
    extents_ = extents;
    updateCorners();
}

void QxFigureReproduceBoxDrawer::updateCorners() {
    Qx3DPoint ex, ey, ez, origin;
    document_.getCurrentUcsAxes(ex, ey, ez, origin);
    // The bits of i choose the side per axis: i = 5 (binary 101) takes maximum x, minimum y and
    // maximum z.
    for (int i = 0; i < 8; ++i) {
        const double x = (i & 1) != 0 ? extents_[0] : extents_[3];
        const double y = (i & 2) != 0 ? extents_[1] : extents_[4];
        const double z = (i & 4) != 0 ? extents_[2] : extents_[5];
        corners_[static_cast<std::size_t>(i)] = origin + ex * x + ey * y + ez * z;
    }
}

void QxFigureReproduceBoxDrawer::drawPart(int& /*load*/, int /*part*/, bool /*wireframe*/,
                                          bool /*selected*/, bool secondPass,
                                          QxGLEngine& engine) {
    // The lines are opaque and need one pass; the second would draw them again.
    if (secondPass)
        return;
    const double depthNear = engine.getDepthNear();
    const double depthFar = engine.getDepthFar();
    // Both ends of the depth range shift by the same small amount, so box lines win the depth test
    // against surfaces at the same depth. OpenGL clamps the range to 0 … 1.
    glDepthRange(depthNear - reproduceBoxDepthLead, depthFar - reproduceBoxDepthLead);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    GLfloat lineWidth = 1.0f;
    // The current width is read so that it can be doubled here and put back at the end.
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    glLineWidth(lineWidth * 2.0f);
    engine.setColor(material_ != nullptr ? material_->getDiffuse() : 0xFFFFFFu);

    const auto loop = [this](std::initializer_list<int> order) {
        glBegin(GL_LINE_LOOP);
        for (const int i : order)
            reproduceBoxVertex(corners_[static_cast<std::size_t>(i)]);
        glEnd();
    };
    // Neighbours in 0, 1, 3, 2 differ in one bit, so each step follows an edge and no diagonal is
    // drawn. This loop is the minimum z face, the next one the maximum z face.
    loop({0, 1, 3, 2});
    loop({4, 5, 7, 6});
    glBegin(GL_LINES);
    // i and i + 4 differ only in the z bit: these four lines join the two faces and complete the
    // twelve edges.
    for (const int i : {0, 1, 3, 2}) {
        reproduceBoxVertex(corners_[static_cast<std::size_t>(i)]);
        reproduceBoxVertex(corners_[static_cast<std::size_t>(i + 4)]);
    }
    glEnd();

    glEnable(GL_LIGHTING);
    glDepthRange(depthNear, depthFar);
    glLineWidth(lineWidth);
}

void QxFigureReproduceBoxDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                double& minX, double& minY, double& minZ) const {
    // The limits start inside out so that the first corner replaces them.
    maxX = maxY = maxZ = -9999999999.0;
    minX = minY = minZ = 9999999999.0;
    for (const Qx3DPoint& c : corners_) {
        growOutBox(c, maxX, maxY, maxZ, minX, minY, minZ);
    }
}
