// The paint index over a wavy grid mesh of enough triangles for its trees to
// split: every pick from above finds the triangle under it with its
// coordinates, a pixel box finds exactly the faces a linear scan finds, and a
// face taken out of and put back into its texture's tree is found again.

#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxImageBuffer.h"
#include "materials/paint/QxPaintIndex.h"
#include "materials/paint/QxPaintUvRects.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Checks the paint index against answers worked out without it. The mesh has 24 * 24 * 2 = 1152
// triangles whose texture coordinates are plain multiples of x and y, so the expected hit of a
// vertical pick is a multiplication and the expected faces of a pixel box come from a scan over
// all triangles. The fixture adds and selects the mesh and then builds the index once; the tests
// query it, and the last one also changes it.
constexpr int paintGridIndexSide = 24;
constexpr int paintGridIndexPixels = 1000;
// Coordinates stay inside the unit square: u = x * scale, v = y * scale.
constexpr double paintGridIndexScale = 0.99 / paintGridIndexSide;

// The height stays within 0.3 of zero and has one value for each (x, y), so a vertical line from 5
// to -5 crosses the surface once.
double paintGridIndexHeight(double x, double y) {
    return 0.3 * std::sin(0.7 * x) * std::cos(0.5 * y);
}

// (side + 1)² vertices, two triangles a cell, every triangle mapped.
QxTriangleMeshFigure* paintGridIndexMesh(QxTexture* texture) {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
    const int n = paintGridIndexSide;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            points.emplace_back(i, j, paintGridIndexHeight(i, j));
    // Numbers the vertices in the order they were pushed, row by row with n + 1 in each: (5, 7) is
    // 7 * 25 + 5 = 180.
    const auto at = [n](int i, int j) { return j * (n + 1) + i; };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // The triangle below the diagonal goes in first, then the one above it. Cell (i, j)
            // therefore owns triangles 2 * (j * n + i) and the next, which the last test relies
            // on.
            c0.insert(c0.end(), {at(i, j), at(i, j)});
            c1.insert(c1.end(), {at(i + 1, j), at(i + 1, j + 1)});
            c2.insert(c2.end(), {at(i + 1, j + 1), at(i, j + 1)});
        }
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, points, c0, c1, c2);
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(shape);
    for (int t = 0; t < figure->getTriangleCount(); ++t) {
        Qx3DTriangle triangle;
        figure->getMesh()->getTriangle(t, triangle);
        // Corners are read back from the built mesh, so each u and v goes with the vertex order
        // the mesh itself uses.
        const Qx3DPoint corners[3] = {triangle.getVertex0(), triangle.getVertex1(),
                                      triangle.getVertex2()};
        auto coords = std::make_unique<QxTriangleTexCoords>();
        coords->texture = texture;
        for (int k = 0; k < 3; ++k) {
            coords->u[k] = static_cast<float>(corners[k].x * paintGridIndexScale);
            coords->v[k] = static_cast<float>(corners[k].y * paintGridIndexScale);
        }
        figure->setTriangleTextureCoords(std::move(coords), t, 0);
    }
    return figure;
}

// The faces whose rectangles meet the pixel box, by looking at every face.
std::vector<int> paintGridIndexScan(const QxTriangleMeshFigure& mesh, int maxX, int maxY, int minX,
                                    int minY) {
    const double w = paintGridIndexPixels;
    std::vector<QxPaintUvRect> box;
    // The pixel box arrives with its maxima first, as in the index's own query, while this call
    // takes minimum before maximum for u and then v.
    appendPaintTileRects(minX / w, maxX / w, minY / w, maxY / w, box);
    std::vector<int> faces;
    for (int t = 0; t < mesh.getTriangleCount(); ++t) {
        const QxTriangleTexCoords* c = mesh.getTriangleTextureCoords(0, t);
        std::vector<QxPaintUvRect> rects;
        appendPaintTriangleRects(c->u, c->v, rects);
        // Either side may consist of several rectangles, so all pairs are tried, and the flag
        // keeps a face from being listed twice. Touching edges count as meeting. Rectangles are
        // compared, not triangle shapes, so both triangles of a cell are found together.
        bool meets = false;
        for (const QxPaintUvRect& a : rects)
            for (const QxPaintUvRect& b : box)
                meets = meets || (a.minU <= b.maxU && b.minU <= a.maxU && a.minV <= b.maxV &&
                                  b.minV <= a.maxV);
        if (meets)
            faces.push_back(t);
    }
    return faces;
}

// The index is created as a member but filled in the constructor body, because the mesh must be in
// the document and selected before build() looks at it.
class PaintIndexGridTest : public DocumentFixture {
protected:
    PaintIndexGridTest() {
        mesh = paintGridIndexMesh(&texture);
        document->addFigure(mesh);
        mesh->select(true);
        index.build({0});
    }

    std::vector<int> collect(int maxX, int maxY, int minX, int minY) const {
        std::vector<int> figures;
        std::vector<int> faces;
        index.collectFacesInPixelRect(const_cast<QxTexture*>(&texture), maxX, maxY, minX, minY,
                                      figures, faces);
        // The scan lists faces in ascending order, while a tree promises none, so the result is
        // sorted before it is compared. With one figure in the index, the figure list adds
        // nothing.
        std::sort(faces.begin(), faces.end());
        return faces;
    }

    QxTexture texture{QxImageBuffer(paintGridIndexPixels, paintGridIndexPixels), nullptr};
    QxTriangleMeshFigure* mesh = nullptr;
    QxPaintIndex index{document->getFigureList(), 0};
};

TEST_F(PaintIndexGridTest, EveryPickFromAboveFindsTheCoordinatesUnderIt) {
    ASSERT_EQ(index.faces().size(), static_cast<std::size_t>(mesh->getTriangleCount()));
    for (int j = 0; j < paintGridIndexSide; ++j)
        for (int i = 0; i < paintGridIndexSide; ++i)
            for (const double dx : {0.3, 0.7}) {
                // At y + 0.5 the diagonal is crossed at dx = 0.5, so 0.7 lands in the first
                // triangle of the cell and 0.3 in the second, both clear of the shared edge.
                const double x = i + dx;
                const double y = j + 0.5;
                QxPaintTextureHit hit;
                ASSERT_TRUE(index.pickTexturePoint(Qx3DPoint(x, y, 5), Qx3DPoint(x, y, -5), hit))
                    << x << ", " << y;
                EXPECT_EQ(hit.texture, &texture);
                EXPECT_NEAR(hit.u, x * paintGridIndexScale, 1e-5) << x << ", " << y;
                EXPECT_NEAR(hit.v, y * paintGridIndexScale, 1e-5) << x << ", " << y;
            }
    QxPaintTextureHit miss;
    // x = -1 lies beside the grid, so the line meets no triangle.
    EXPECT_FALSE(index.pickTexturePoint(Qx3DPoint(-1, 3, 5), Qx3DPoint(-1, 3, -5), miss));
}

TEST_F(PaintIndexGridTest, PixelBoxesFindWhatALinearScanFinds) {
    // max x, max y, min x, min y; no bound on a cell border.
    const int boxes[][4] = {{20, 20, 10, 10},   {130, 333, 100, 300}, {501, 502, 500, 500},
                            {999, 999, 0, 0},   {950, 60, 700, 20},   {12, 977, 3, 940}};
    for (const auto& b : boxes) {
        // For the third box, 500 / 41.25 is about 12.1, so it lies within cell (12, 12) and yields
        // faces 600 and 601. The fourth covers the whole grid.
        const std::vector<int> expected = paintGridIndexScan(*mesh, b[0], b[1], b[2], b[3]);
        // Without this, two empty lists would compare equal and the case would prove nothing.
        ASSERT_FALSE(expected.empty()) << b[0] << ", " << b[1];
        EXPECT_EQ(collect(b[0], b[1], b[2], b[3]), expected) << b[0] << ", " << b[1];
    }
}

TEST_F(PaintIndexGridTest, AFaceTakenOutAndPutBackIsFoundAgain) {
    // Pixels over the cell (5, 7): its two triangles, 2 * (7 * 24 + 5) and the next.
    const int face = 2 * (7 * paintGridIndexSide + 5);
    // 5.2 * 41.25 = 214.5 becomes 215, and 20 more is 235, still short of the cell's end at 247.5.
    // The box so stays clear of the neighbouring cells, and the same holds for the rows.
    const int minX = static_cast<int>(std::ceil(5.2 * paintGridIndexScale * paintGridIndexPixels));
    const int minY = static_cast<int>(std::ceil(7.2 * paintGridIndexScale * paintGridIndexPixels));
    const std::vector<int> both = collect(minX + 20, minY + 20, minX, minY);
    ASSERT_EQ(both, std::vector<int>({face, face + 1}));
    // The other triangle has the same rectangle, so this also shows that removal goes by face and
    // not by matching area.
    index.unindexTexCoords({face});
    EXPECT_EQ(collect(minX + 20, minY + 20, minX, minY), std::vector<int>({face + 1}));
    index.reindexTexCoords({face});
    EXPECT_EQ(collect(minX + 20, minY + 20, minX, minY), both);
}

} // namespace
