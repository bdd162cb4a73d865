#pragma once
// The editing views' display object for the polygonized metaball field: the
// whole surface, one part per polygon, filled with per-vertex colours and
// normals or as wire outlines.
//
// The drawer holds pointers to polygons owned by the field's cells. It is
// refreshed only by the operations that change the field, inside the drawing
// lock; drawing threads only read it, so several views may draw it at once.

#include "figures/core/QxDrawer.h"

#include <array>
#include <cstdint>
#include <vector>

class QxMetaPolygon;
class QxMetaSurface;

class QxMetaSurfaceDrawer : public QxDrawer {
public:
    // Mode -1; stores the polygons, computes the box and the order.
    explicit QxMetaSurfaceDrawer(std::vector<const QxMetaPolygon*> polygons = {});

    // Takes the field's current polygons (call inside the drawing lock, after
    // the field changed).
    void refresh(const QxMetaSurface& surface);
    // Drops every polygon (the box and the order with them); asks for no
    // memory, so a field change that failed can leave the drawer this way.
    void clear() noexcept;
    // Replaces the polygons, recomputes the box (skipping missing vertices)
    // and the order.
    void setPolygons(std::vector<const QxMetaPolygon*> polygons);
    // Rebuilds the order: triangles, then quadrilaterals, then the rest, each
    // group in polygon order.
    void sortPolygons();

    bool isSelected() const override { return false; }
    int getPartCount() const override;
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    void draw(bool wireframe, bool selected, bool secondPass, QxGLEngine& engine) override;
    // The field is not picked through its polygons: both draw nothing.
    void drawHighlight(int part, bool wireframe, QxGLEngine& engine) override;
    void drawTwoPass(int part, bool wireframe, QxGLEngine& engine) override;
    // Positions only, for one part: the outline from the last vertex to the
    // first, or the polygon with its winding reversed.
    void drawPlainPart(int part, bool outline) const;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    const std::vector<const QxMetaPolygon*>& getPolygons() const { return polygons_; }
    const std::vector<std::uint32_t>& getOrder() const { return order_; }
    int getTriangleCount() const { return triangleCount_; }
    int getQuadrilateralCount() const { return quadrilateralCount_; }

private:
    std::vector<const QxMetaPolygon*> polygons_;
    // Maximum x, y, z, then minimum x, y, z over every vertex.
    std::array<double, 6> box_{};
    std::vector<std::uint32_t> order_;
    int triangleCount_ = 0;
    int quadrilateralCount_ = 0;
};
