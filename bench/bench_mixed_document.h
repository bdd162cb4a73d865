/*
 * Builds a document wholly from index formulas and fixed random seeds, so every run with the same
 * standard library gets the same content. The second material and the textures come first, because
 * the figures are given pointers to them. The figures then go into one list kind by kind: meshes,
 * surfaces, curves, subdivision surfaces and last the small points and segments, 5,550 in all.
 */
#pragma once
// The mixed document of the loading benchmarks: many mid-size meshes (some
// textured triangle by triangle), NURBS surfaces and curves, subdivision
// surfaces, thousands of small figures and a few small textures.

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxImageBuffer.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include "bench_small_torus.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

inline constexpr int mixedMeshCount = 100;      // tori of 2 x 50 x 50 = 5000 triangles
inline constexpr int mixedSurfaceCount = 400;   // bicubic, 6 x 6 control points
inline constexpr int mixedCurveCount = 1000;    // cubic, 8 control points
inline constexpr int mixedSDivCount = 50;       // 12 x 12 quads
inline constexpr int mixedSmallFigureCount = 4000;
inline constexpr int mixedTextureCount = 4;     // 512 x 512

// The seed picks the grain, shifts the second channel and forms the last character of the name,
// which is a digit only for seeds 0 to 9.
inline QxTexture* makeSmallTexture(int seed) {
    auto* texture = new QxTexture();
    texture->name = u"mixed" + std::u16string(1, static_cast<char16_t>(u'0' + seed));
    QxImageBuffer& image = texture->getImage();
    image.create(512, 512);
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_int_distribution<int> grain(0, 7);
    // The first two channels stay within a byte, at most 127 + 7 = 134 and 127 + seed. The third
    // wraps on purpose of the cast: x = 300, y = 100 gives 400, stored as 144.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            image.setPixel(x, y, static_cast<std::uint8_t>(x / 4 + grain(random)),
                           static_cast<std::uint8_t>(y / 4 + seed), static_cast<std::uint8_t>(x + y));
    return texture;
}

inline void addMixedMesh(std::vector<QxModelFigure*>& figures, int n, QxMaterial* material,
                  QxMaterial* other, QxTexture* texture) {
    auto* figure = new QxTriangleMeshFigure();
    figure->smoothShading = n % 2 == 0;
    figure->setShape(benchSmallTorus(10.0 * n));
    figure->setMaterial(material);
    // Every fourth mesh is textured triangle by triangle, with a few
    // triangles of another material.
    if (n % 4 == 0) {
        // Each triangle gets its own coordinate object, since ownership moves into the figure. The
        // remainders vary the corners and keep u and v in [0, 1): t = 5 gives u = 5/7, 6/7, 0 and
        // v = 0, 2/5, 4/5.
        for (int t = 0; t < figure->getTriangleCount(); ++t) {
            auto coords = std::make_unique<QxTriangleTexCoords>();
            coords->texture = texture;
            for (int c = 0; c < 3; ++c) {
                coords->u[c] = static_cast<float>((t + c) % 7) / 7.0f;
                coords->v[c] = static_cast<float>((t + 2 * c) % 5) / 5.0f;
            }
            figure->setTriangleTextureCoords(std::move(coords), t, 0);
            if (t % 16 == 0)
                figure->setPartialMaterial(t, other);
        }
    }
    figures.push_back(figure);
}

inline QxNurbsSurfaceFigure* makeMixedSurface(int n, QxMaterial* material) {
    constexpr int count = 6;
    // Six control points of degree 3 need 6 + 3 + 1 = 10 knots. The fourfold end knots clamp the
    // surface to its border points, leaving three spans each way, so count and knots must change
    // together.
    std::vector<double> knots = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    std::vector<Qx4DPoint> grid;
    // u runs fastest. The surfaces stand 20 to a row at a pitch of 8, wider than the 5 units a
    // control grid covers; the integer division picks the row, so n = 45 is shifted by (40, 16).
    for (int v = 0; v < count; ++v)
        for (int u = 0; u < count; ++u)
            grid.emplace_back(u + 8.0 * (n % 20), v + 8.0 * (n / 20), std::sin(u * 0.7 + v * 0.3 + n), 1.0);
    auto* figure = new QxNurbsSurfaceFigure();
    figure->setShape(new QxNurbsSurface(knots, knots, count, count, std::move(grid), 3, 3, false, false));
    figure->setMaterial(material);
    return figure;
}

// Eight control points of degree 3 take 12 knots, giving five spans. The z step of 0.01 per curve
// keeps the curves in separate planes.
inline QxNurbsCurveFigure* makeMixedCurve(int n, QxMaterial* material) {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 8; ++i)
        points.emplace_back(i, std::cos(i * 0.5 + n), 0.01 * n, 1.0);
    return new QxNurbsCurveFigure(
        new QxNurbsCurve({0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5}, 3, std::move(points), false), material);
}

inline QxSDivSurfaceFigure* makeMixedSDiv(int n, QxMaterial* material) {
    constexpr int side = 12;
    std::vector<Qx3DPoint> positions;
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x)
            positions.emplace_back(x + 20.0 * n, y, 0.3 * std::sin(x + y + n));
    std::vector<std::vector<std::int32_t>> faces;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // A row holds side + 1 = 13 vertices, so the cell above is 13 further on. For x = 2, y
            // = 1 the face is 15, 16, 29, 28, counter-clockwise seen from +z.
            const std::int32_t a = y * (side + 1) + x;
            faces.push_back({a, a + 1, a + side + 2, a + side + 1});
        }
    auto control = std::make_unique<QxSDivSurfaceMesh>(7);
    control->build(positions, faces, std::vector<std::int32_t>(faces.size(), 4), {}, {});
    control->rebuildArrays();
    auto* figure = new QxSDivSurfaceFigure();
    // The figure receives a raw pointer, so the unique_ptr must let go of the mesh here.
    figure->setShape(control.release());
    figure->setMaterial(material);
    return figure;
}

// The mixed document, its autosave backups in `autosaveFolder`.
inline std::unique_ptr<CMy3DViewDoc> makeMixedDocument(const std::string& autosaveFolder) {
    auto document = std::make_unique<CMy3DViewDoc>(autosaveFolder);
    auto* red = new QxMaterial(u"赤");
    document->getMaterialList().push_back(red);
    // Appending red leaves the material already at the front in place; were the list empty
    // beforehand, this would be red itself.
    QxMaterial* standard = document->getMaterialList().front();
    std::vector<QxTexture*> textures;
    for (int k = 0; k < mixedTextureCount; ++k) {
        textures.push_back(makeSmallTexture(k + 1));
        document->getTextureList().push_back(textures.back());
    }
    auto& figures = document->getFigureList();
    for (int n = 0; n < mixedMeshCount; ++n)
        addMixedMesh(figures, n, n % 3 == 0 ? red : standard, red,
                     textures[static_cast<std::size_t>(n) % textures.size()]);
    for (int n = 0; n < mixedSurfaceCount; ++n)
        figures.push_back(makeMixedSurface(n, n % 2 == 0 ? red : standard));
    for (int n = 0; n < mixedCurveCount; ++n)
        figures.push_back(makeMixedCurve(n, standard));
    for (int n = 0; n < mixedSDivCount; ++n)
        figures.push_back(makeMixedSDiv(n, red));
    // Points and segments alternate on a lattice 100 wide with a pitch of 0.5: i = 251 starts a
    // segment at (25.5, 1, -1). Its 0.3 reach in x stops short of the next point.
    for (int i = 0; i < mixedSmallFigureCount; ++i) {
        const double x = (i % 100) * 0.5;
        const double y = (i / 100) * 0.5;
        if (i % 2 == 0)
            figures.push_back(new QxPointFigure(Qx3DPoint(x, y, -1.0), standard));
        else
            figures.push_back(new QxLineSegmentFigure(
                Qx3DSegment(Qx3DPoint(x, y, -1.0), Qx3DPoint(x + 0.3, y, -0.8)), red));
    }
    return document;
}

