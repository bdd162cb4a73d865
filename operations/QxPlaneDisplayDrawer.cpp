/*
 * Draws four corners as one flat preview, either as an unlit outline or as a lit filled polygon,
 * and reports their extent. The corners are read anew at each draw and box query, so replaced
 * corners take effect at the next call.
 */
#include "operations/QxPlaneDisplayDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxMaxMinBox.h"

#include <GL/gl.h>

#include <algorithm>
#include <limits>

QxPlaneDisplayDrawer::QxPlaneDisplayDrawer(const std::array<Qx3DPoint, 4>& corners,
                                           QxMaterial* material)
    : QxDrawer(0), material_(material), corners_(corners) {}

void QxPlaneDisplayDrawer::drawPart(int& /*load*/, int /*part*/, bool wireframe, bool /*selected*/,
                                    bool secondPass, QxGLEngine& engine) {
    if (secondPass)
        return;
    if (wireframe) {
        // Lighting is off so that the line shows the plain colour, white when there is no
        // material, and is turned on again afterwards.
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        engine.setColor(material_ != nullptr ? material_->getDiffuse() : 0x00FFFFFFu);
        glBegin(GL_LINE_LOOP);
        for (const Qx3DPoint& c : corners_)
            glVertex3d(c.x, c.y, c.z);
        glEnd();
        glEnable(GL_LIGHTING);
        return;
    }
    // Corner order decides which side the normal faces: (0,0,0), (1,0,0), (1,1,0) give (0,0,1).
    // One normal serves all four corners, so they are expected to lie in one plane.
    Qx3DPoint n = Qx3DPoint::cross(corners_[1] - corners_[0], corners_[2] - corners_[0]);
    n.normalize();
    if (material_ != nullptr) {
        engine.setShininess(material_->getShininess());
        engine.setDiffuseColor(material_->getDiffuse());
        engine.setAmbientColor(material_->getAmbient());
        engine.setSpecularColor(material_->getSpecular());
    }
    glBegin(GL_POLYGON);
    glNormal3d(n.x, n.y, n.z);
    for (const Qx3DPoint& c : corners_)
        glVertex3d(c.x, c.y, c.z);
    glEnd();
}

void QxPlaneDisplayDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                          double& minY, double& minZ) const {
    const double inf = std::numeric_limits<double>::infinity();
    // Starting inverted lets the first corner set all six limits.
    maxX = maxY = maxZ = -inf;
    minX = minY = minZ = inf;
    for (const Qx3DPoint& c : corners_) {
        growOutBox(c, maxX, maxY, maxZ, minX, minY, minZ);
    }
}
