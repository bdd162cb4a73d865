/*
 * Draws the polygonized field with immediate-mode OpenGL from borrowed polygon pointers. The
 * constructor and refresh both go through setPolygons, which computes the bounding box and has
 * sortPolygons group the indexes, so that draw can send all triangles and all quadrilaterals in
 * one batch each. Since the polygons belong to the field, refresh or clear must run after a field
 * change before anything draws again. Second passes draw nothing.
 */
#include "metaball/QxMetaSurfaceDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaSurface.h"

#include <GL/gl.h>

#include <algorithm>
#include <utility>

namespace {

// Start value for the box: maxima begin at minus this and minima at plus this, so the first vertex
// replaces both.
constexpr double farCoordinate = 9999999999.0;

std::uint32_t channel(float value) {
    // Clamped so that a stray value never spills into the neighbouring byte.
    return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 255.0f));
}

// Red in the low byte, then green, then blue.
std::uint32_t packedColour(const QxMetaVertex& v) {
    // Red 255, green 128 and blue 0 give 0x0080FF.
    return channel(v.red) | (channel(v.green) << 8) | (channel(v.blue) << 16);
}

void filledVertex(const QxMetaVertex& v, QxGLEngine& engine) {
    const std::uint32_t colour = packedColour(v);
    // Colours and normal must be set before glVertex3f, which captures the current state for its
    // vertex.
    engine.setDiffuseColor(colour);
    engine.setAmbientColor(colour);
    glNormal3f(v.normalX, v.normalY, v.normalZ);
    glVertex3f(v.x, v.y, v.z);
}

void filledVertices(const QxMetaPolygon& polygon, QxGLEngine& engine) {
    for (int n = 0; n < polygon.getCount(); ++n) {
        filledVertex(*polygon.getVertex(n), engine);
    }
}

void outline(const QxMetaPolygon& polygon, QxGLEngine& engine) {
    glBegin(GL_LINE_LOOP);
    for (int n = polygon.getCount() - 1; n >= 0; --n) {
        const QxMetaVertex& v = *polygon.getVertex(n);
        engine.setColor(packedColour(v));
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
}

void setSurfaceMaterial(QxGLEngine& engine) {
    engine.setSpecularColor(0xFFFFFF);
    engine.setShininess(20.0f);
    engine.setOpacity(1.0f);
}

} // namespace

QxMetaSurfaceDrawer::QxMetaSurfaceDrawer(std::vector<const QxMetaPolygon*> polygons)
    : QxDrawer(-1) {
    setPolygons(std::move(polygons));
}

void QxMetaSurfaceDrawer::refresh(const QxMetaSurface& surface) {
    setPolygons(surface.collectPolygons());
    mode = -1;
}

void QxMetaSurfaceDrawer::clear() noexcept {
    // Clearing a vector allocates nothing, which lets this be noexcept. The box returns to its
    // inverted start, the same state as an empty surface.
    polygons_.clear();
    order_.clear();
    triangleCount_ = 0;
    quadrilateralCount_ = 0;
    box_ = {-farCoordinate, -farCoordinate, -farCoordinate,
            farCoordinate,  farCoordinate,  farCoordinate};
}

void QxMetaSurfaceDrawer::setPolygons(std::vector<const QxMetaPolygon*> polygons) {
    polygons_ = std::move(polygons);
    box_ = {-farCoordinate, -farCoordinate, -farCoordinate,
            farCoordinate,  farCoordinate,  farCoordinate};
    for (const QxMetaPolygon* polygon : polygons_) {
        // A null polygon contributes no vertices, yet it keeps its place in the list and so its
        // part number.
        for (int n = 0; polygon != nullptr && n < polygon->getCount(); ++n) {
            const QxMetaVertex* v = polygon->getVertex(n);
            if (v == nullptr) {
                continue;
            }
            const double p[3] = {v->x, v->y, v->z};
            for (std::size_t a = 0; a < 3; ++a) {
                // Slots 0 to 2 hold the maxima and 3 to 5 the minima; a lone vertex (1, 2, 3)
                // gives 1, 2, 3, 1, 2, 3.
                box_[a] = std::max(box_[a], p[a]);
                box_[a + 3] = std::min(box_[a + 3], p[a]);
            }
        }
    }
    sortPolygons();
}

void QxMetaSurfaceDrawer::sortPolygons() {
    std::vector<std::uint32_t> triangles;
    std::vector<std::uint32_t> quadrilaterals;
    std::vector<std::uint32_t> others;
    for (std::size_t p = 0; p < polygons_.size(); ++p) {
        // Null polygons count as 0 and fall among the others, so the first two groups never hold
        // one and draw can dereference those unchecked. Counts 4, 3, 5, 3 give the order 1, 3, 0,
        // 2 with two triangles and one quadrilateral.
        const int count = polygons_[p] != nullptr ? polygons_[p]->getCount() : 0;
        auto& list = count == 3 ? triangles : count == 4 ? quadrilaterals : others;
        list.push_back(static_cast<std::uint32_t>(p));
    }
    order_ = std::move(triangles);
    triangleCount_ = static_cast<int>(order_.size());
    quadrilateralCount_ = static_cast<int>(quadrilaterals.size());
    order_.insert(order_.end(), quadrilaterals.begin(), quadrilaterals.end());
    order_.insert(order_.end(), others.begin(), others.end());
}

int QxMetaSurfaceDrawer::getPartCount() const {
    return static_cast<int>(polygons_.size());
}

void QxMetaSurfaceDrawer::draw(bool wireframe, bool /*selected*/, bool secondPass,
                               QxGLEngine& engine) {
    if (secondPass) {
        return;
    }
    glDisable(GL_TEXTURE_2D);
    if (wireframe) {
        glDisable(GL_LIGHTING);
        for (const QxMetaPolygon* polygon : polygons_) {
            if (polygon != nullptr) {
                outline(*polygon, engine);
            }
        }
        // Lighting is left on whatever its state was before the call, and texturing stays off.
        glEnable(GL_LIGHTING);
        return;
    }
    setSurfaceMaterial(engine);
    const auto batch = [&](GLenum kind, std::size_t first, std::size_t last) {
        if (first == last) {
            return;
        }
        glBegin(kind);
        for (std::size_t o = first; o < last; ++o) {
            filledVertices(*polygons_[order_[o]], engine);
        }
        glEnd();
    };
    const auto triangles = static_cast<std::size_t>(triangleCount_);
    // End of the quadrilateral group within order_. With two triangles and one quadrilateral the
    // ranges are [0, 2) and [2, 3), and the fans start at 3.
    const std::size_t quadrilaterals = triangles + static_cast<std::size_t>(quadrilateralCount_);
    batch(GL_TRIANGLES, 0, triangles);
    batch(GL_QUADS, triangles, quadrilaterals);
    for (std::size_t o = quadrilaterals; o < order_.size(); ++o) {
        const QxMetaPolygon* polygon = polygons_[order_[o]];
        if (polygon == nullptr || polygon->getCount() < 3) {
            continue;
        }
        // Each fan needs its own glBegin, because consecutive vertices would otherwise join into
        // one fan.
        glBegin(GL_TRIANGLE_FAN);
        filledVertices(*polygon, engine);
        glEnd();
    }
}

void QxMetaSurfaceDrawer::drawPart(int& /*load*/, int part, bool wireframe, bool /*selected*/,
                                   bool secondPass, QxGLEngine& engine) {
    if (secondPass || part < 0 || part >= getPartCount()) {
        return;
    }
    // The part number indexes polygons_ directly, not order_, so sorting never renumbers parts.
    const QxMetaPolygon* polygon = polygons_[static_cast<std::size_t>(part)];
    if (polygon == nullptr) {
        return;
    }
    if (wireframe) {
        glDisable(GL_LIGHTING);
        outline(*polygon, engine);
        glEnable(GL_LIGHTING);
        return;
    }
    setSurfaceMaterial(engine);
    glDisable(GL_TEXTURE_2D);
    const int count = polygon->getCount();
    // A polygon with fewer than three vertices goes out as a fan, for which OpenGL draws nothing.
    glBegin(count == 3 ? GL_TRIANGLES : count == 4 ? GL_QUADS : GL_TRIANGLE_FAN);
    filledVertices(*polygon, engine);
    glEnd();
}

void QxMetaSurfaceDrawer::drawHighlight(int /*part*/, bool /*wireframe*/, QxGLEngine& /*engine*/) {}

void QxMetaSurfaceDrawer::drawTwoPass(int /*part*/, bool /*wireframe*/, QxGLEngine& /*engine*/) {}

void QxMetaSurfaceDrawer::drawPlainPart(int part, bool outlineOnly) const {
    if (part < 0 || part >= getPartCount()) {
        return;
    }
    const QxMetaPolygon* polygon = polygons_[static_cast<std::size_t>(part)];
    // A null polygon counts as 0 and returns below, so the vertex lambda can dereference the
    // pointer.
    const int count = polygon != nullptr ? polygon->getCount() : 0;
    if (count < 3) {
        return;
    }
    const auto vertex = [&](int n) {
        const QxMetaVertex& v = *polygon->getVertex(n);
        glVertex3f(v.x, v.y, v.z);
    };
    if (outlineOnly) {
        glBegin(GL_LINE_LOOP);
        for (int n = count - 1; n >= 0; --n) {
            vertex(n);
        }
        glEnd();
        return;
    }
    // Reversed winding: 0, n - 1, n - 2, ..., 1.
    glBegin(count == 4 ? GL_QUADS : GL_TRIANGLE_FAN);
    // Starting at vertex 0 keeps the same fan triangles and only flips their facing: five vertices
    // go out as 0, 4, 3, 2, 1.
    vertex(0);
    for (int n = count - 1; n >= 1; --n) {
        vertex(n);
    }
    glEnd();
}

void QxMetaSurfaceDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                         double& minY, double& minZ) const {
    // Maxima come first. Without any vertex each maximum is below its minimum, so callers must
    // expect an inverted box.
    maxX = box_[0];
    maxY = box_[1];
    maxZ = box_[2];
    minX = box_[3];
    minY = box_[4];
    minZ = box_[5];
}
