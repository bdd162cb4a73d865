// The Collada writer's geometry library: one geometry per exportable figure
// (lines, triangles, triangle meshes, surfaces, subdivision surfaces, height
// maps) and the metaball shape after them.

#include "document/CMy3DViewDoc.h"
#include "document/QxSDivConversion.h"
#include "exchange/collada/QxColladaWriteContext.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointIndex.h"
#include "geometry/QxPolylineSegmentIndices.h"
#include "mesh/QxFieldGradient.h"
#include "mesh/QxTriangleFigure.h"
#include "metaball/QxMetaballDocument.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <cmath>
#include <tinyxml.h>

namespace {

// The mesh being filled for one figure and the symbols of its primitives.
struct ColladaFigureMesh {
    // Not owned: colladaWriteGeometries holds the element in a unique_ptr until the figure is
    // done, so a figure that is skipped leaves nothing behind in the tree.
    TiXmlElement* mesh = nullptr;
    // Prefix for the ids inside the mesh: "geometry3" gives the source "geometry3-position".
    std::string base;
    // Added in the order the primitives are written, so a figure with several material groups adds
    // one symbol per group. The list is moved into context.geometries at the end.
    std::vector<std::string> symbols;
};

// Points joined in order: (0, 1), (1, 2), …
void colladaWriteChain(ColladaWriteContext& context, ColladaFigureMesh& out, QxModelFigure& figure,
                       std::vector<Qx3DPoint> points) {
    // `points` is a by-value copy, so transforming it in place below does not touch the figure's
    // own data.
    ColladaCornerList starts, ends;
    // Starting at 1 leaves both lists empty for zero points or a single one, so such a figure gets
    // no segments.
    for (std::size_t i = 1; i < points.size(); ++i) {
        starts.push_back(static_cast<std::uint32_t>(i - 1));
        ends.push_back(static_cast<std::uint32_t>(i));
    }
    colladaTransformPoints(points, context.frameOf(figure.getGroup()));
    const std::string& symbol = context.materialSymbol(figure.getMaterial(), nullptr);
    colladaWriteLines(points, *out.mesh, {out.base, nullptr}, starts, ends, symbol);
    out.symbols.push_back(symbol);
}

void colladaWriteSegment(ColladaWriteContext& context, ColladaFigureMesh& out, QxModelFigure& figure) {
    const Qx3DSegment& segment = static_cast<QxLineSegmentFigure&>(figure).getSegment();
    colladaWriteChain(context, out, figure, {segment.getStart(), segment.getEnd()});
}

// Does not go through colladaWriteChain, because the list itself decides which vertices are
// joined. The returned indices are used against `points`, which therefore has to hold the vertices
// in record order. A missing list gives no points and no segments, but the material symbol is
// still recorded.
void colladaWritePolyline(ColladaWriteContext& context, ColladaFigureMesh& out, QxModelFigure& figure) {
    QxPointList* list = static_cast<QxPolylineFigure&>(figure).getPointList();
    std::vector<Qx3DPoint> points;
    ColladaCornerList starts, ends;
    if (list != nullptr) {
        for (const auto& vertex : list->getVertexRecords())
            points.emplace_back(vertex->x, vertex->y, vertex->z);
        getPolylineSegmentIndices(*list, starts, ends);
    }
    colladaTransformPoints(points, context.frameOf(figure.getGroup()));
    const std::string& symbol = context.materialSymbol(figure.getMaterial(), nullptr);
    colladaWriteLines(points, *out.mesh, {out.base, nullptr}, starts, ends, symbol);
    out.symbols.push_back(symbol);
}

// Samples the curve at equal parameter steps inside each knot span, so the span boundaries are
// always among the sampled parameters, and joins the samples as a chain. Without a curve the chain
// is empty.
void colladaWriteCurve(ColladaWriteContext& context, ColladaFigureMesh& out, QxModelFigure& figure) {
    auto& curveFigure = static_cast<QxNurbsCurveFigure&>(figure);
    const QxNurbsCurve* curve = curveFigure.getCurve();
    std::vector<Qx3DPoint> points;
    if (curve != nullptr) {
        const std::vector<double>& k = curve->getKnotVector();
        const int d = curve->getDegree();
        const int n = std::max(1, static_cast<int>(curveFigure.drawPrecision));
        // Only the spans inside the curve's domain count, which runs from knot d to knot size − d
        // − 1. Knots 0 0 0 1 2 2 2 with degree 2 give 7 − 4 − 1 = 2 spans, from 0 to 1 and from 1
        // to 2.
        const int spans = static_cast<int>(k.size()) - 2 * d - 1;
        for (int j = 0; j < spans; ++j) {
            const double t0 = k[static_cast<std::size_t>(d + j)], t1 = k[static_cast<std::size_t>(d + j + 1)];
            // The end of a span is the start of the next one, so only the last span writes its end
            // point. Two spans with n = 4 give 4 + 5 = 9 samples rather than 10 with a double in
            // the middle.
            const int last = j == spans - 1 ? n : n - 1;
            for (int s = 0; s <= last; ++s) {
                Qx3DPoint p;
                // A parameter that cannot be evaluated is left out, and the chain then joins its
                // neighbours directly.
                if (curve->getPosition3D(s * (t1 - t0) / n + t0, p))
                    points.push_back(p);
            }
        }
    }
    colladaWriteChain(context, out, figure, std::move(points));
}

// Splits the sweep into equal steps no larger than `divAngle` and places the points with two
// perpendicular axes in the plane of the arc.
void colladaWriteArc(ColladaWriteContext& context, ColladaFigureMesh& out, QxModelFigure& figure) {
    const QxArc* arc = static_cast<QxArcFigure&>(figure).getArc();
    std::vector<Qx3DPoint> points;
    if (arc != nullptr) {
        const double step = context.options.divAngle * 3.141592653589793 / 180.0;
        const double sweep = arc->getAngle();
        // Rounding up keeps each step within the limit: a sweep of 95° at 10° per step gives n =
        // 10 steps of 9.5°. The lower bound of 1 keeps the division below valid for a sweep of
        // zero.
        const int n = std::max(1, static_cast<int>(std::ceil(sweep / step)));
        const double delta = sweep / n;
        const double r = arc->getRadius();
        // A radius of zero would divide by zero here; with a zero vector all the points fall on
        // the centre instead.
        const Qx3DPoint u = r > 0.0 ? arc->getStartVector() * (1.0 / r) : Qx3DPoint(0, 0, 0);
        const Qx3DPoint w = arc->getNormal().normalized();
        // The normal crossed with the start direction points the way the arc turns, so growing
        // angles run counterclockwise seen from the tip of the normal.
        const Qx3DPoint v = Qx3DPoint::cross(w, u);
        // Both ends are included, so n steps give n + 1 points. A full circle therefore ends on a
        // second point at its start position, and no closing segment is needed.
        for (int j = 0; j <= n; ++j)
            points.push_back(arc->getCentre() + u * (r * std::cos(j * delta)) + v * (r * std::sin(j * delta)));
    }
    colladaWriteChain(context, out, figure, std::move(points));
}

// Follows the right-hand rule: the normal points to the side from which a, b, c run
// counterclockwise.
Qx3DPoint colladaUnitNormal(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
    return Qx3DPoint::cross(b - a, c - a).normalized();
}

void colladaWriteTriangle(ColladaWriteContext& context, ColladaFigureMesh& out, QxModelFigure& figure) {
    auto& triangleFigure = static_cast<QxTriangleFigure&>(figure);
    const Qx3DTriangle& triangle = triangleFigure.getTriangle();
    std::vector<Qx3DPoint> points{triangle.getVertex0(), triangle.getVertex1(), triangle.getVertex2()};
    // One normal per corner, all equal, so that the corner lists below can index positions and
    // normals alike.
    std::vector<Qx3DPoint> normals(3, triangle.getNormal().normalized());
    const ColladaPointFrame frame = context.frameOf(figure.getGroup());
    colladaTransformPoints(points, frame);
    colladaTransformNormals(normals, frame);
    ColladaTexturePairs texture;
    const QxTexture* image = nullptr;
    // Without a mapping both the coordinates and the image stay empty, and the material symbol is
    // then asked for without a texture.
    if (const QxTriangleTexCoords* mapping = triangleFigure.getTextureMapping()) {
        for (int k = 0; k < 3; ++k)
            texture.emplace_back(mapping->u[k], mapping->v[k]);
        image = mapping->texture;
    }
    // One list per corner position with one entry per triangle, so a single triangle needs three
    // lists of length one.
    const ColladaCornerList c0{0}, c1{1}, c2{2};
    const std::string& symbol = context.materialSymbol(figure.getMaterial(), image);
    colladaWriteTriangles(points, *out.mesh, {out.base, &context.issued}, normals, {&c0, &c1, &c2}, symbol, texture);
    out.symbols.push_back(symbol);
}

// Writes one set of sources shared by the whole mesh and then one `triangles` element per material
// group. Positions are shared between faces, while normals have a row per face corner and texture
// coordinates a row per corner of the textured groups, so each corner carries separate indices.
void colladaWriteTriangleMesh(ColladaWriteContext& context, ColladaFigureMesh& out, QxModelFigure& figure) {
    auto& meshFigure = static_cast<QxTriangleMeshFigure&>(figure);
    const QxTriangleMesh* mesh = meshFigure.getMesh();
    if (mesh == nullptr)
        return;
    std::vector<Qx3DPoint> points(static_cast<std::size_t>(mesh->getVertexCount()));
    for (int i = 0; i < mesh->getVertexCount(); ++i)
        mesh->getVertex(points[static_cast<std::size_t>(i)], i);
    std::vector<std::int32_t> c0, c1, c2;
    mesh->getFaceCorners(c0, c1, c2);
    const std::size_t faces = c0.size();
    std::vector<Qx3DPoint> normals;
    normals.reserve(faces * 3);
    const float* cached = meshFigure.getNormals();
    // Nine floats per face are three corners of three components. The cached normals are used only
    // when their count matches the faces exactly; otherwise the reads below could run past the
    // array or pair normals with the wrong faces.
    if (cached != nullptr && meshFigure.getNormalCount() == 9 * faces) {
        for (std::size_t i = 0; i < faces * 3; ++i)
            normals.emplace_back(cached[3 * i], cached[3 * i + 1], cached[3 * i + 2]);
    } else {
        // Flat shading as the fallback: the face normal is repeated for the three corners, which
        // keeps the layout of row 3 · face + corner that the index lists rely on.
        for (std::size_t f = 0; f < faces; ++f) {
            const Qx3DPoint n = colladaUnitNormal(points[static_cast<std::size_t>(c0[f])],
                                                  points[static_cast<std::size_t>(c1[f])],
                                                  points[static_cast<std::size_t>(c2[f])]);
            normals.insert(normals.end(), {n, n, n});
        }
    }
    // The normals above are computed from untransformed points, so points and normals have to go
    // through the same frame together, and only after that computation.
    const ColladaPointFrame frame = context.frameOf(figure.getGroup());
    colladaTransformPoints(points, frame);
    colladaTransformNormals(normals, frame);

    std::vector<std::vector<int>> groups;
    meshFigure.groupTrianglesByMaterial(groups);
    // Texture rows of the textured groups, in group order; a triangle of such a
    // group without coordinates writes (0, 0) rows so every index names a row.
    ColladaTexturePairs texture;
    // Row in `texture` where a group's coordinates begin. Rows are laid out group by group and not
    // by face number, so they cannot be derived from the face index as the normal rows are.
    std::vector<std::size_t> firstRow(groups.size(), 0);
    std::vector<const QxTexture*> groupTexture(groups.size(), nullptr);
    std::vector<bool> textured(groups.size(), false);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].empty())
            continue;
        // The first triangle speaks for its whole group: it decides whether the group is textured
        // and with which image.
        const QxTriangleTexCoords* first = meshFigure.getTriangleTextureCoords(kTextureStandard, groups[g].front());
        // Kept apart from `groupTexture`, because a mapping may exist without an image; its
        // coordinates are still written.
        textured[g] = first != nullptr;
        groupTexture[g] = first != nullptr ? first->texture : nullptr;
        firstRow[g] = texture.size();
        if (!textured[g])
            continue;
        for (const int t : groups[g]) {
            const QxTriangleTexCoords* c = meshFigure.getTriangleTextureCoords(kTextureStandard, t);
            for (int k = 0; k < 3; ++k)
                texture.emplace_back(c != nullptr ? c->u[k] : 0.0f, c != nullptr ? c->v[k] : 0.0f);
        }
    }
    colladaAddPointSource(*out.mesh, out.base + "-position", points);
    colladaAddPointSource(*out.mesh, out.base + "-normal", normals);
    // The source is left out when no group is textured, in which case no primitive asks for it
    // either.
    if (!texture.empty())
        colladaAddTexturePairSource(*out.mesh, out.base + "-map1", texture);
    const std::string verticesId = colladaAddVertices(*out.mesh, {out.base, nullptr});
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].empty())
            continue;
        // A material set on the triangles themselves wins over the figure's material. As with the
        // texture, the first triangle is asked on behalf of the group.
        const QxMaterial* partial = meshFigure.getTrianglePartialMaterial(groups[g].front());
        const std::string& symbol =
            context.materialSymbol(partial != nullptr ? partial : figure.getMaterial(), groupTexture[g]);
        out.symbols.push_back(symbol);
        TiXmlElement* triangles = colladaLinkChild(
            *out.mesh, colladaNewElement("triangles", {{"material", symbol}, {"count", std::to_string(groups[g].size())}}));
        // The inputs declared here fix how many indices each corner has in `p`. The flag has to be
        // the one that decides about the third index below, or a reader would split the list at
        // the wrong places.
        colladaAddPrimitiveInputs(*triangles, verticesId, out.base, textured[g]);
        ColladaCornerList p;
        p.reserve(groups[g].size() * (textured[g] ? 9 : 6));
        // Walks the group in the same order as the loop that filled `texture`, so counting up from
        // the first row finds each corner's own pair.
        std::size_t row = firstRow[g];
        for (const int t : groups[g]) {
            const auto f = static_cast<std::size_t>(t);
            // Corner order is position, normal, texture. Corner 1 of face 2 writes its vertex
            // index, then normal row 3 · 2 + 1 = 7, then the next texture row if the group is
            // textured.
            const std::int32_t corners[3] = {c0[f], c1[f], c2[f]};
            for (std::size_t k = 0; k < 3; ++k) {
                p.push_back(static_cast<std::uint32_t>(corners[k]));
                p.push_back(static_cast<std::uint32_t>(3 * f + k));
                if (textured[g])
                    p.push_back(static_cast<std::uint32_t>(row++));
            }
        }
        colladaAddTextElement(*triangles, "p", colladaIndicesToText(p));
    }
}

// Quads of a grid of `columns` points per row.
void colladaAddGridQuads(std::size_t first, std::size_t rows, std::size_t columns,
                         std::array<ColladaCornerList, 4>& quads) {
    // Comparing r + 1 with `rows` avoids the unsigned wrap of `rows` − 1 for an empty grid. Fewer
    // than two rows or columns give no quads.
    for (std::size_t r = 0; r + 1 < rows; ++r)
        for (std::size_t c = 0; c + 1 < columns; ++c) {
            // The corners run around the cell rather than row by row. With 3 columns and `first` =
            // 0 the first quad is 0, 1, 4, 3. `first` shifts the indices when several grids share
            // one point list.
            const auto a = static_cast<std::uint32_t>(first + r * columns + c);
            quads[0].push_back(a);
            quads[1].push_back(a + 1);
            quads[2].push_back(a + static_cast<std::uint32_t>(columns) + 1);
            quads[3].push_back(a + static_cast<std::uint32_t>(columns));
        }
}

// Common end of the grid figures. `points` and `normals` are changed in place, so callers must
// have finished computing with them. The two lists run in parallel, and so does `texture` when it
// is not empty, since a single set of corner lists serves them all.
void colladaWriteQuads(ColladaWriteContext& context, ColladaFigureMesh& out, QxModelFigure& figure,
                       std::vector<Qx3DPoint>& points, std::vector<Qx3DPoint>& normals,
                       const std::array<ColladaCornerList, 4>& quads, const ColladaTexturePairs& texture,
                       const QxTexture* image) {
    const ColladaPointFrame frame = context.frameOf(figure.getGroup());
    colladaTransformPoints(points, frame);
    colladaTransformNormals(normals, frame);
    const std::string& symbol = context.materialSymbol(figure.getMaterial(), image);
    colladaWriteQuadPolylist(points, *out.mesh, {out.base, nullptr}, normals,
                             {&quads[0], &quads[1], &quads[2], &quads[3]}, symbol, texture);
    out.symbols.push_back(symbol);
}

// Writes the grid that the figure keeps for each pair of knot spans as its own block of points,
// normals and quads. Neighbouring blocks repeat the points on their common edge, so the blocks
// need no shared indexing.
void colladaWriteUntrimmedSurface(ColladaWriteContext& context, ColladaFigureMesh& out,
                                  QxNurbsSurfaceFigure& figure, const QxNurbsSurface& surface) {
    const std::vector<double>& ku = surface.getKnotVector(1);
    const std::vector<double>& kv = surface.getKnotVector(0);
    const int du = surface.getDegree(1), dv = surface.getDegree(0);
    // Counts the spans of the domain as for curves, zero-length ones included. A cubic direction
    // with 8 knots gives 8 − 6 − 1 = 1 span, from knot 3 to knot 4.
    const int spansU = static_cast<int>(ku.size()) - 2 * du - 1;
    const int spansV = static_cast<int>(kv.size()) - 2 * dv - 1;
    // Each span is cut into `div` steps per direction, which makes `side` = `div` + 1 points along
    // an edge. The buffers below are sized for exactly one such block and reused for the next.
    const int div = std::max(1, figure.drawPrecision);
    const auto side = static_cast<std::size_t>(div) + 1;
    const QxTextureBinding* binding = figure.getTextureBinding();
    const QxTexture* image = binding != nullptr ? binding->texture : nullptr;
    const double umin = spansU > 0 ? ku[static_cast<std::size_t>(du)] : 0.0;
    const double umax = spansU > 0 ? ku[ku.size() - static_cast<std::size_t>(du) - 1] : 1.0;
    const double vmin = spansV > 0 ? kv[static_cast<std::size_t>(dv)] : 0.0;
    const double vmax = spansV > 0 ? kv[kv.size() - static_cast<std::size_t>(dv) - 1] : 1.0;
    std::vector<Qx3DPoint> points, normals;
    std::array<ColladaCornerList, 4> quads;
    ColladaTexturePairs texture;
    std::vector<float> positions(3 * side * side), partNormals(3 * side * side);
    // Missing grids trigger one tessellation for the whole figure. If a block is still missing
    // after that it is skipped, and the flag keeps the remaining blocks from starting the work
    // again.
    bool retessellated = false;
    for (int i = 0; i < spansV; ++i) {
        const double v0 = kv[static_cast<std::size_t>(dv + i)], v1 = kv[static_cast<std::size_t>(dv + i + 1)];
        // Repeated knots make spans of no width, whose quads would have no area. Only the writing
        // is skipped: i and j go on counting such spans.
        if (v1 - v0 < 1e-6)
            continue;
        for (int j = 0; j < spansU; ++j) {
            const double u0 = ku[static_cast<std::size_t>(du + j)], u1 = ku[static_cast<std::size_t>(du + j + 1)];
            if (u1 - u0 < 1e-6)
                continue;
            // The figure keeps a grid block for every span, short ones included.
            bool have = figure.getPartGridPoints(j, i, positions.data(), partNormals.data());
            if (!have && !retessellated) {
                figure.tessellate();
                retessellated = true;
                have = figure.getPartGridPoints(j, i, positions.data(), partNormals.data());
            }
            if (!have)
                continue;
            // Taken before the block is appended, so that the quads point at this block and not at
            // the start of the list.
            const std::size_t first = points.size();
            for (std::size_t k = 0; k < side * side; ++k) {
                points.emplace_back(positions[3 * k], positions[3 * k + 1], positions[3 * k + 2]);
                normals.emplace_back(partNormals[3 * k], partNormals[3 * k + 1], partNormals[3 * k + 2]);
            }
            colladaAddGridQuads(first, side, side, quads);
            if (image != nullptr) {
                // Maps the knot values to 0 … 1 over the whole domain before repeat and offset are
                // applied, so the image runs across the span borders. For a domain of 0 … 2, the
                // span 0 … 1 with a repeat of 2 and an offset of 0.5 gets s0 = 0.5 and s1 = 0.5 ·
                // 2 + 0.5 = 1.5.
                const auto norm = [](double x, double lo, double hi) { return hi != lo ? (x - lo) / (hi - lo) : 0.0; };
                const float s0 = static_cast<float>(norm(u0, umin, umax) * binding->repeatU + binding->offsetU);
                const float s1 = static_cast<float>(norm(u1, umin, umax) * binding->repeatU + binding->offsetU);
                const float t0 = static_cast<float>(norm(v0, vmin, vmax) * binding->repeatV + binding->offsetV);
                const float t1 = static_cast<float>(norm(v1, vmin, vmax) * binding->repeatV + binding->offsetV);
                const auto fdiv = static_cast<float>(div);
                // Must visit the grid in the order of the points, with u changing fastest, because
                // points and pairs share their indices. With `div` = 2 the example above gives
                // 0.5, 1.0 and 1.5 along a row.
                for (int row = 0; row <= div; ++row)
                    for (int column = 0; column <= div; ++column)
                        texture.emplace_back(((fdiv - column) * s0 + column * s1) / fdiv,
                                             ((fdiv - row) * t0 + row * t1) / fdiv);
            }
        }
    }
    colladaWriteQuads(context, out, figure, points, normals, quads, texture, image);
}

// Collects the tessellated triangles in a mesh so that equal corners become one vertex, and then
// looks up a normal and a texture pair for each vertex. Positions, normals and pairs are therefore
// all indexed by the mesh's vertex number.
void colladaWriteTrimmedSurface(ColladaWriteContext& context, ColladaFigureMesh& out, QxNurbsSurfaceFigure& figure) {
    QxTriangleMesh mesh;
    QxPointIndex index;
    std::vector<Qx3DPoint> indexNormals;
    std::vector<int> sourceTriangle;
    const int count = figure.getTriangleCount();
    for (int t = 0; t < count; ++t) {
        Qx3DPoint corners[3], cornerNormals[3];
        if (!figure.getTriangle(t, corners, cornerNormals))
            continue;
        // Records which triangle each accepted face came from. Without this list a rejected
        // triangle would shift the texture coordinates of the faces after it.
        if (mesh.addTriangle(Qx3DTriangle(corners[0], corners[1], corners[2]), 1e-5))
            sourceTriangle.push_back(t);
        // Keeps the normal of the first corner seen at a position; later corners within the radius
        // add nothing. The radius of 5e-5 is wider than the 1e-5 given to addTriangle, which
        // leaves room for small differences when the mesh vertices are looked up again.
        for (int k = 0; k < 3; ++k)
            if (index.findFirstWithin(corners[k], 5e-5) == nullptr) {
                index.insert(corners[k].x, corners[k].y, corners[k].z, static_cast<QxPointIndexValue>(indexNormals.size()));
                indexNormals.push_back(cornerNormals[k]);
            }
    }
    mesh.buildTopology();
    std::vector<std::int32_t> c0, c1, c2;
    mesh.getFaceCorners(c0, c1, c2);
    std::vector<Qx3DPoint> points(static_cast<std::size_t>(mesh.getVertexCount())), normals;
    for (std::size_t i = 0; i < points.size(); ++i) {
        mesh.getVertex(points[i], static_cast<int>(i));
        const QxPointIndexEntry* found = index.findFirstWithin(points[i], 5e-5);
        // A vertex without a match gets a zero normal rather than none, because the list has to
        // stay as long as `points`.
        normals.push_back(found != nullptr ? indexNormals[static_cast<std::size_t>(found->value)] : Qx3DPoint(0, 0, 0));
    }
    const QxTextureBinding* binding = figure.getTextureBinding();
    ColladaTexturePairs texture;
    if (binding != nullptr) {
        // Every vertex starts with a pair, so each index names a row. Faces then write their own
        // corners, and a vertex shared by several faces keeps the pair of the last one.
        texture.assign(points.size(), {0.0f, 0.0f});
        for (std::size_t f = 0; f < c0.size() && f < sourceTriangle.size(); ++f) {
            float u[3], v[3];
            figure.getTessellatedTriangleTexCoords(sourceTriangle[f], u, v);
            const std::int32_t corners[3] = {c0[f], c1[f], c2[f]};
            for (int k = 0; k < 3; ++k)
                texture[static_cast<std::size_t>(corners[k])] = {u[k] * binding->repeatU + binding->offsetU,
                                                                  v[k] * binding->repeatV + binding->offsetV};
        }
    }
    const ColladaPointFrame frame = context.frameOf(figure.getGroup());
    colladaTransformPoints(points, frame);
    colladaTransformNormals(normals, frame);
    // The mesh returns signed indices and the writer takes unsigned ones, hence the copies.
    ColladaCornerList l0(c0.begin(), c0.end()), l1(c1.begin(), c1.end()), l2(c2.begin(), c2.end());
    const std::string& symbol =
        context.materialSymbol(figure.getMaterial(), binding != nullptr ? binding->texture : nullptr);
    colladaWriteTriangles(points, *out.mesh, {out.base, nullptr}, normals, {&l0, &l1, &l2}, symbol, texture);
    out.symbols.push_back(symbol);
}

// False when the figure gets no geometry (a trimmed surface without triangles).
bool colladaWriteSurface(ColladaWriteContext& context, ColladaFigureMesh& out, QxModelFigure& figure) {
    auto& surfaceFigure = static_cast<QxNurbsSurfaceFigure&>(figure);
    const QxNurbsSurface* surface = surfaceFigure.getSurface();
    if (surface == nullptr)
        return false;
    // An untrimmed surface is written from its span grids as quads. Trimming cuts across those
    // grids, so a trimmed surface is written from its triangles.
    if (!surfaceFigure.isTrimmed()) {
        colladaWriteUntrimmedSurface(context, out, surfaceFigure, *surface);
        return true;
    }
    // Tessellates only when no triangles are there yet. The second test catches a surface that has
    // none even then.
    if (surfaceFigure.getTriangleCount() == 0)
        surfaceFigure.tessellate();
    if (surfaceFigure.getTriangleCount() == 0)
        return false;
    colladaWriteTrimmedSurface(context, out, surfaceFigure);
    return true;
}

// Turns the grid of heights into points row by row and averages the normals from the neighbouring
// cells. Without a field everything stays empty, and only the material symbol is recorded.
void colladaWriteHeightField(ColladaWriteContext& context, ColladaFigureMesh& out, QxModelFigure& figure) {
    auto& fieldFigure = static_cast<QxHeightFieldFigure&>(figure);
    const QxHeightField* field = fieldFigure.getHeightField();
    std::vector<Qx3DPoint> points, normals;
    std::array<ColladaCornerList, 4> quads;
    ColladaTexturePairs texture;
    const QxHeightFieldTextureMapping* mapping = fieldFigure.getMapping(kTextureStandard);
    const QxTexture* image = mapping != nullptr ? mapping->texture : nullptr;
    if (field != nullptr) {
        const auto rows = static_cast<std::size_t>(field->rowCount), columns = static_cast<std::size_t>(field->columnCount);
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < columns; ++c)
                points.push_back(field->place(static_cast<double>(c), static_cast<double>(r), field->rows[r][c]));
        // Reads `points` by reference, so the normals have to be finished before colladaWriteQuads
        // transforms the list.
        const auto at = [&](std::size_t r, std::size_t c) { return points[r * columns + c]; };
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < columns; ++c) {
                const Qx3DPoint q = at(r, c);
                Qx3DPoint sum(0, 0, 0);
                // Neighbours exist only inside the grid: an inner point adds up four cross
                // products, an edge point two and a corner point one.
                const bool left = c > 0, right = c + 1 < columns, up = r > 0, down = r + 1 < rows;
                // The four pairs go round the point in one direction (left-up, up-right,
                // right-down, down-left), so their cross products point to the same side on a flat
                // field. Swapping the operands of one would make it cancel another. The products
                // are not normalised first, so larger cells weigh more.
                if (left && up)
                    sum = sum + Qx3DPoint::cross(at(r, c - 1) - q, at(r - 1, c) - q);
                if (up && right)
                    sum = sum + Qx3DPoint::cross(at(r - 1, c) - q, at(r, c + 1) - q);
                if (right && down)
                    sum = sum + Qx3DPoint::cross(at(r, c + 1) - q, at(r + 1, c) - q);
                if (down && left)
                    sum = sum + Qx3DPoint::cross(at(r + 1, c) - q, at(r, c - 1) - q);
                normals.push_back(sum.normalized());
            }
        if (image != nullptr)
            // A single row or column writes 0 on that texture axis.
            for (std::size_t r = 0; r < rows; ++r)
                for (std::size_t c = 0; c < columns; ++c)
                    texture.emplace_back(
                        mapping->uOffset + (columns > 1 ? mapping->uSize * static_cast<float>(c) / static_cast<float>(columns - 1) : 0.0f),
                        mapping->vOffset + (rows > 1 ? mapping->vSize * static_cast<float>(r) / static_cast<float>(rows - 1) : 0.0f));
        colladaAddGridQuads(0, rows, columns, quads);
    }
    colladaWriteQuads(context, out, figure, points, normals, quads, texture, image);
}

void colladaWriteSubdivisionFigure(ColladaWriteContext& context, ColladaFigureMesh& out, QxModelFigure& figure) {
    auto& surface = static_cast<QxSDivSurfaceFigure&>(figure);
    const QxGroupNode* group = figure.getGroup();
    // A figure in a bone group is written with its control mesh even when the options ask for
    // refinement.
    const bool inBone = group != nullptr && group->getKind() != 0 && group->isBone;
    std::unique_ptr<QxSDivSurfaceFigure> refined;
    if (!context.options.sdivByLattice && !inBone)
        refined = cloneDetached(surface);
    // The refined copy is written in the frame of the figure's own group, where
    // the visual scene places it.
    const QxSDivSurfaceFigure& written = refined ? *refined : surface;
    colladaWriteSubdivisionMesh(written, figure, context, out.mesh, out.base, out.symbols);
}

} // namespace

// Faces, texture layers and material groups come from `written`; the frame and the fallback
// material come from `owner`, since `written` may be a copy outside any group. Positions and
// normals have one row per vertex, texture pairs one per face corner.
void colladaWriteSubdivisionMesh(const QxSDivSurfaceFigure& written, QxModelFigure& owner,
                                 ColladaWriteContext& context, TiXmlElement* mesh, const std::string& base,
                                 std::vector<std::string>& symbols) {
    const QxSDivSurfaceMesh* control = written.controlMesh();
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> faces;
    std::vector<std::int32_t> cornerCounts;
    std::vector<QxSDivFaceTexCoords> texCoords;
    std::vector<QxSDivFaceMaterial> faceMaterials;
    if (control != nullptr) {
        control->getVertexPositions(positions);
        control->copyTopologyAndData(faces, cornerCounts, texCoords, faceMaterials);
    }
    std::vector<Qx3DPoint> normals(positions.size(), Qx3DPoint(0, 0, 0));
    for (const auto& face : faces) {
        const std::size_t n = face.size();
        // Adds up the unit normals of the faces meeting at each vertex, so a large face counts no
        // more than a small one. Faces facing (0, 0, 1) and (1, 0, 0) sum to (1, 0, 1), which
        // becomes about (0.71, 0, 0.71) below.
        for (std::size_t c = 0; c < n; ++c) {
            const auto v = static_cast<std::size_t>(face[c]);
            // Adding n before subtracting 1 keeps the unsigned value from wrapping at corner 0,
            // whose predecessor is the last corner.
            const auto p = static_cast<std::size_t>(face[(c + n - 1) % n]);
            const auto q = static_cast<std::size_t>(face[(c + 1) % n]);
            if (v >= positions.size() || p >= positions.size() || q >= positions.size())
                continue;
            const Qx3DPoint cross = Qx3DPoint::cross(positions[q] - positions[v], positions[p] - positions[v]);
            // Corners whose edges are parallel or of no length give no direction and are left out,
            // which also avoids dividing by zero.
            if (cross.length() >= 1e-12)
                normals[v] = normals[v] + cross * (1.0 / cross.length());
        }
    }
    // A vertex without a usable face, or one whose faces cancel out, keeps a normal of zero or
    // nearly zero length.
    for (Qx3DPoint& n : normals)
        if (n.length() >= 1e-12)
            n = n * (1.0 / n.length());
    const ColladaPointFrame frame = context.frameOf(owner.getGroup());
    colladaTransformPoints(positions, frame);
    colladaTransformNormals(normals, frame);
    colladaAddPointSource(*mesh, base + "-position", positions);
    colladaAddPointSource(*mesh, base + "-normal", normals);

    std::vector<QxSDivMaterialGroup> groups;
    written.groupFacesByMaterial(groups);
    // Null when the face has no coordinate entry or its entry has no standard layer. Callers treat
    // both cases as untextured.
    const auto faceLayer = [&](std::int32_t f) -> const QxTexCoords* {
        const auto i = static_cast<std::size_t>(f);
        return i < texCoords.size() && texCoords[i] ? texCoords[i][kTextureStandard].get() : nullptr;
    };
    ColladaTexturePairs texture;
    std::vector<bool> textured(groups.size(), false);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // The first face decides for its group, as with triangle meshes. Later faces without a
        // layer, or with one too short for their corners, are filled up with (0, 0) so that the
        // row count still matches the corners.
        if (groups[g].faces.empty() || faceLayer(groups[g].faces.front()) == nullptr)
            continue;
        textured[g] = true;
        for (const std::int32_t f : groups[g].faces) {
            const QxTexCoords* layer = faceLayer(f);
            const std::size_t corners = static_cast<std::size_t>(f) < faces.size() ? faces[static_cast<std::size_t>(f)].size() : 0;
            for (std::size_t k = 0; k < corners; ++k) {
                const bool has = layer != nullptr && static_cast<int>(k) < layer->getLength();
                texture.emplace_back(has ? layer->getU()[k] : 0.0f, has ? layer->getV()[k] : 0.0f);
            }
        }
    }
    if (!texture.empty())
        colladaAddTexturePairSource(*mesh, base + "-map1", texture);
    const std::string verticesId = colladaAddVertices(*mesh, {base, &context.issued});
    // Runs on across all groups, because untextured groups added no rows to `texture`. Groups,
    // faces and corners have to be visited in the same order as in the loop that filled it.
    std::uint32_t row = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const QxMaterial* material = groups[g].material != nullptr ? groups[g].material : owner.getMaterial();
        // An untextured group asks for its symbol without the image, in line with the inputs
        // declared for it.
        const std::string& symbol = context.materialSymbol(material, textured[g] ? groups[g].texture : nullptr);
        symbols.push_back(symbol);
        TiXmlElement* polylist = colladaLinkChild(
            *mesh, colladaNewElement("polylist", {{"material", symbol}, {"count", std::to_string(groups[g].faces.size())}}));
        colladaAddPrimitiveInputs(*polylist, verticesId, base, textured[g]);
        ColladaCornerList vcount, p;
        for (const std::int32_t f : groups[g].faces) {
            const auto& face = faces[static_cast<std::size_t>(f)];
            // Faces may have different numbers of corners, so `vcount` tells a reader where each
            // polygon ends in `p`: a quad followed by a triangle gives 4 3.
            vcount.push_back(static_cast<std::uint32_t>(face.size()));
            for (const std::int32_t v : face) {
                // The vertex index is written twice, once for the position and once for the
                // normal, since both sources have one row per vertex.
                p.push_back(static_cast<std::uint32_t>(v));
                p.push_back(static_cast<std::uint32_t>(v));
                if (textured[g])
                    p.push_back(row++);
            }
        }
        colladaAddTextElement(*polylist, "vcount", colladaIndicesToText(vcount));
        colladaAddTextElement(*polylist, "p", colladaIndicesToText(p));
    }
}

// Writes the triangulated metaball surface as one more geometry. `library` may be null when the
// document has no figures; the library element is then created here, but only after it is certain
// that there is a shape to write.
void colladaWriteMetaShape(ColladaWriteContext& context, TiXmlElement* library) {
    if (!context.document.hasMetaElements())
        return;
    const QxMetaSurface* field = context.document.getMetaSurface();
    std::unique_ptr<QxTriangleMeshFigure> shape = context.document.metaballs().makeTriangleMeshFromMetaSurface();
    if (field == nullptr || !shape || shape->getMesh() == nullptr || shape->getMesh()->getFaceCount() == 0)
        return;
    const QxTriangleMesh& mesh = *shape->getMesh();
    std::vector<Qx3DPoint> points(static_cast<std::size_t>(mesh.getVertexCount())), normals;
    for (std::size_t i = 0; i < points.size(); ++i) {
        mesh.getVertex(points[i], static_cast<int>(i));
        double gx = 0.0, gy = 0.0, gz = 0.0;
        // The gradient has to be taken at the document position, before `points[i]` is overwritten
        // with its file position. It gives smooth normals without averaging over faces.
        fieldGradient(*field, gx, gy, gz, static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                      static_cast<float>(points[i].z));
        // The shape belongs to no group, so positions and normals go straight to file coordinates
        // instead of through a group frame.
        normals.push_back(context.toFile(Qx3DPoint(gx, gy, gz).normalized()));
        points[i] = context.toFile(points[i]);
    }
    std::vector<std::int32_t> c0, c1, c2;
    mesh.getFaceCorners(c0, c1, c2);
    const ColladaCornerList l0(c0.begin(), c0.end()), l1(c1.begin(), c1.end()), l2(c2.begin(), c2.end());
    std::string id = "meta_shape";
    colladaMakeUniqueId(context.issued, id);
    // Stored after the id was made unique, since it may no longer be plain "meta_shape". It is
    // left untouched when no shape is written.
    context.metaGeometryId = id;
    if (library == nullptr)
        library = colladaLinkChild(*context.root, colladaNewElement("library_geometries"));
    TiXmlElement* geometry = colladaLinkChild(*library, colladaNewElement("geometry", {{"id", id}, {"name", id}}));
    TiXmlElement* meshElement = colladaLinkChild(*geometry, colladaNewElement("mesh"));
    // The shape takes the first material of the document, or the name "Default" when there is
    // none.
    const std::string symbol = context.materials.names.empty() ? std::string("Default") : context.materials.names.front();
    colladaWriteTriangles(points, *meshElement, {id, nullptr}, normals, {&l0, &l1, &l2}, symbol, {});
}

// Builds each figure's mesh apart from the tree and links it only when the figure really has a
// geometry. The entries in context.geometries tie each figure to its id and material symbols.
void colladaWriteGeometries(ColladaWriteContext& context) {
    const std::vector<QxModelFigure*>& figures = context.document.getFigureList();
    TiXmlElement* library = nullptr;
    if (!figures.empty())
        library = colladaLinkChild(*context.root, colladaNewElement("library_geometries"));
    for (QxModelFigure* figure : figures) {
        if (figure == nullptr || figure->getShape() == nullptr)
            continue;
        ColladaFigureMesh out;
        // Counts the geometries written so far and not the figures: if the first figure is
        // skipped, the second one still becomes "geometry1".
        out.base = "geometry" + std::to_string(context.geometries.size() + 1);
        std::unique_ptr<TiXmlElement> mesh(new TiXmlElement("mesh"));
        out.mesh = mesh.get();
        bool written = true;
        // The writers cast the figure without checking, so each type constant has to lead to the
        // writer for exactly that class. Types not listed get no geometry.
        switch (figure->getType()) {
        case kFigureLineSegment: colladaWriteSegment(context, out, *figure); break;
        case kFigureTriangle: colladaWriteTriangle(context, out, *figure); break;
        case kFigureTriangleMesh: colladaWriteTriangleMesh(context, out, *figure); break;
        case kFigurePolyline: colladaWritePolyline(context, out, *figure); break;
        case kFigureNurbsCurve: colladaWriteCurve(context, out, *figure); break;
        case kFigureNurbsSurface: written = colladaWriteSurface(context, out, *figure); break;
        case kFigureSDivSurface: colladaWriteSubdivisionFigure(context, out, *figure); break;
        case kFigureHeightField: colladaWriteHeightField(context, out, *figure); break;
        case kFigureArc: colladaWriteArc(context, out, *figure); break;
        default: written = false; break;
        }
        // The unfinished element is still owned by `mesh` here and is deleted with it.
        if (!written)
            continue;
        std::string id = out.base;
        // The final id may differ from `out.base` if that name is already taken, so references
        // have to use the id stored in context.geometries.
        colladaMakeUniqueId(context.issued, id);
        TiXmlElement* geometry = colladaLinkChild(*library, colladaNewElement("geometry", {{"id", id}, {"name", id}}));
        // TinyXML takes ownership of a linked child, which is why the unique_ptr has to let go of
        // it here.
        geometry->LinkEndChild(mesh.release());
        context.geometries.push_back({id, figure, std::move(out.symbols)});
    }
    // Runs after the figures, so that the metaball shape comes last in the same library.
    colladaWriteMetaShape(context, library);
}
