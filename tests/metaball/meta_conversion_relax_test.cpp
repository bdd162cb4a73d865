/*
 * Puts one ball of radius 8 into a metaball document and measures the field value at vertices
 * before and after conversion to a triangle mesh. The raw polygons must have at least one vertex
 * whose value is 5e-5 or more from 0, so that the tighter bound on the mesh vertices proves
 * something. The same valueAt lambda judges both sets, and the ball stays in the field until the
 * last measurement.
 */
#include "metaball/QxMetaballDocument.h"

#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaBallElement.h"
#include "tests/figures/figure_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// The conversion evens out the polygonizer's grid-bound vertices and puts
// them onto the iso-surface, where the polygonizer only interpolated.
TEST(MetaConversionRelax, ConvertedMeshLiesOnTheIsoSurface) {
    CoreTestDocument document;
    QxMetaballDocument meta(document);
    meta.setVoxelSizeValue(1.0f);
    QxMetaBallElement ball({Qx3DPoint(0.5, 0.25, -0.75), 8.0}, {200, 100, 50}, nullptr);
    meta.changeMetaSurface(&ball, 1, nullptr, nullptr);
    const QxMetaSurface* field = meta.getMetaSurface();
    ASSERT_NE(field, nullptr);

    // The field is sampled in float, so double mesh coordinates are narrowed before the
    // comparison.
    auto valueAt = [&](double x, double y, double z) {
        return field->valueAt(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    };
    int interpolated = 0;
    for (const QxMetaPolygon* polygon : field->collectPolygons())
        for (int k = 0; k < polygon->getCount(); ++k) {
            const QxMetaVertex* v = polygon->getVertex(k);
            interpolated += std::fabs(valueAt(v->x, v->y, v->z)) >= 5e-5 ? 1 : 0;
        }
    ASSERT_GT(interpolated, 0) << "the raw polygons are off the surface";

    std::unique_ptr<QxTriangleMeshFigure> figure = meta.makeTriangleMeshFromMetaSurface();
    ASSERT_NE(figure, nullptr);
    const QxTriangleMesh& mesh = *figure->getMesh();
    ASSERT_GT(mesh.getVertexCount(), 0);
    EXPECT_TRUE(mesh.isClosed());
    for (int v = 0; v < mesh.getVertexCount(); ++v) {
        Qx3DPoint p;
        mesh.getVertex(p, v);
        EXPECT_LT(std::fabs(valueAt(p.x, p.y, p.z)), 5e-5) << v;
    }
    // The ball is declared after meta and so is destroyed before it; it has to leave the field
    // first.
    meta.changeMetaSurface(&ball, 0, nullptr, nullptr);
}
