// Conversion of point, line and face sets into figures, and the dispatch
// on the geometry kinds.

#include "exchange/vrml/QxVrmlSceneConversion.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxSDivConversion.h"
#include "exchange/vrml/QxVrmlExtrusionConversion.h"
#include "exchange/vrml/QxVrmlPrimitives.h"
#include "exchange/vrml/QxVrmlTokenizer.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxFontRecord.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/QxEdgeChains.h"
#include "geometry/QxException.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"
#include "geometry/QxUtf8Text.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

// Common exit for the converters here: takes ownership of the figure and queues it in the read's
// batch. A null figure is ignored, so a caller can pass on the result of a conversion without
// testing it first.
void appendVrmlFigure(QxVrmlParseContext& context, std::unique_ptr<QxModelFigure> figure) {
    if (figure == nullptr || context.read == nullptr)
        return;
    // The count lives in the context, so the limit spans the geometries converted with it, not a
    // single one. Counting comes before the comparison: figure number vrmlMaxFigures is still
    // accepted and the next one ends the read with a syntax error.
    if (++context.figuresMade > vrmlMaxFigures)
        throwVrmlSyntaxError();
    context.read->batch.figures.push_back(std::move(figure));
}

namespace {

Qx3DPoint vrmlTransformed(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    // The fourth component of 1 lets the matrix's translation take effect. The array serves as
    // both input and output, and its fourth value is dropped afterwards without a division.
    double in[4] = {p.x, p.y, p.z, 1.0};
    transformPointArray(m, in, in);
    return {in[0], in[1], in[2]};
}

std::vector<Qx3DPoint> vrmlTransformedPoints(const Qx3DTMatrix& m,
                                             const std::vector<Qx3DPoint>& points) {
    std::vector<Qx3DPoint> out;
    out.reserve(points.size());
    for (const Qx3DPoint& p : points)
        out.push_back(vrmlTransformed(m, p));
    return out;
}

// Turns the texture's address into a 64-bit key, so two faces get equal identifiers exactly when
// they point to the same texture object; equal content in two objects does not count. Starting
// from zero keeps unused bytes defined where pointers are narrower than 64 bits.
std::uint64_t vrmlTextureIdentifier(const QxTexture* texture) {
    std::uint64_t word = 0;
    std::memcpy(&word, &texture, sizeof(texture));
    return word;
}

// Resolves a record reference and checks its class in one step. A reference that resolves to
// nothing and one that resolves to another kind of record both give null, so callers need a single
// test for a missing or mistyped field.
template <typename T>
T* vrmlField(QxVrmlNode* node) {
    return dynamic_cast<T*>(resolveVrmlNode(node));
}

void convertVrmlPointSet(QxVrmlPointSet& set, QxMaterial* material, const Qx3DTMatrix& m,
                         QxVrmlParseContext& context) {
    const auto* coord = vrmlField<QxVrmlCoordinate>(set.coord);
    if (coord == nullptr)
        return;
    // One figure per point, so a set of 1000 points uses 1000 of the figures allowed by
    // vrmlMaxFigures.
    for (const Qx3DPoint& p : coord->points)
        appendVrmlFigure(context, std::make_unique<QxPointFigure>(vrmlTransformed(m, p), material));
}

// Breaks the lines into segments, gathers them in one graph and reads chains back from it. The
// figures therefore follow the connections between segments and need not match the file's lines
// one to one: two lines that meet at an end can come out as one polyline.
void convertVrmlLineSet(QxVrmlIndexedLineSet& set, QxMaterial* material, const Qx3DTMatrix& m,
                        QxVrmlParseContext& context) {
    const auto* coord = vrmlField<QxVrmlCoordinate>(set.coord);
    const auto* index = vrmlField<QxVrmlIndexList>(set.coordIndex);
    if (coord == nullptr || index == nullptr)
        return;
    const std::vector<Qx3DPoint> points = vrmlTransformedPoints(m, coord->points);
    const auto count = static_cast<std::uint32_t>(points.size());
    // The segments join at shared ends into chains.
    QxPointList graph;
    for (std::size_t i = 0; i < index->polygons.size(); ++i) {
        const std::vector<std::int32_t>& line = index->polygons[i];
        const std::uint8_t attribute = 0;
        // Starts at 1 because a segment needs the previous index: [0, 1, 2] gives 0-1 and 1-2, and
        // a line with a single index gives none.
        for (std::size_t k = 1; k < line.size(); ++k) {
            const auto a = static_cast<std::uint32_t>(line[k - 1]);
            const auto b = static_cast<std::uint32_t>(line[k]);
            // A negative index has become a huge unsigned value (-1 is 4294967295), so this one
            // comparison rejects both ends of the range. A bad index loses just the segments that
            // touch it; the rest of the line is kept.
            if (a < count && b < count)
                graph.addSegment(Qx3DSegment(points[a], points[b]), &attribute);
        }
    }
    std::vector<QxEdgeChain> chains;
    collectEdgeChains(graph, chains);
    for (const QxEdgeChain& chain : chains) {
        std::vector<Qx3DPoint> chainPoints;
        for (const std::int32_t v : chain.vertices) {
            Qx3DPoint vertex;
            graph.getVertex(vertex, v);
            chainPoints.push_back(vertex);
        }
        // A closed chain gets its first point again at the end, so that the polyline returns to
        // its start.
        if (chain.closed && !chainPoints.empty())
            chainPoints.push_back(chainPoints.front());
        QxPointList list;
        // A chain that the point list refuses is skipped alone; the others still become figures.
        if (!list.setPoints(chainPoints))
            continue;
        appendVrmlFigure(context, std::make_unique<QxPolylineFigure>(list, material));
    }
}

// Texture coordinates (u, v) of a texCoord record, mapped by the transform.
struct QxVrmlMappedCoords {
    std::vector<float> u, v;
};

// Copies the coordinates and applies the transform to the copies, leaving the record unchanged for
// other shapes that may use it.
QxVrmlMappedCoords mapVrmlTexCoords(const QxVrmlTextureCoordinate& coords,
                                    const QxVrmlAffine2D& transform) {
    QxVrmlMappedCoords out;
    // Surplus values in the longer array are ignored. The result has u and v of equal length,
    // which is why the callers check an index against u.size() alone before reading both.
    const std::size_t n = std::min(coords.u.size(), coords.v.size());
    out.u.assign(coords.u.begin(), coords.u.begin() + static_cast<std::ptrdiff_t>(n));
    out.v.assign(coords.v.begin(), coords.v.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        applyAffine2D(transform, out.u[i], out.v[i]);
    return out;
}

// Tests that the first count indices lie in 0 to limit - 1. The sign is tested before the cast,
// since a negative value would turn into a large unsigned one. A count of zero gives true.
bool vrmlIndicesBelow(const std::int32_t* indices, std::size_t count, std::size_t limit) {
    for (std::size_t k = 0; k < count; ++k)
        if (indices[k] < 0 || static_cast<std::size_t>(indices[k]) >= limit)
            return false;
    return true;
}

// What convertVrmlFaceSet gathers for the two face converters. The raw pointers are borrowed.
// counts runs parallel to coordIndex->polygons and gives the corners to use, which can be one less
// than the polygon's stored size. When textured is true, texture and texCoordIndex are not null
// and coords is filled.
struct QxVrmlFaceInputs {
    std::vector<Qx3DPoint> points;
    const QxVrmlIndexList* coordIndex = nullptr;
    std::vector<std::int32_t> counts; // closing index dropped
    const QxVrmlIndexList* texCoordIndex = nullptr;
    QxTexture* texture = nullptr;
    QxVrmlMappedCoords coords;
    bool textured = false;
    std::vector<QxMaterial*> faceMaterials; // per polygon of coordIndex, or empty
};

// Builds one triangle mesh from a set whose polygons have at most three corners. Two renumberings
// happen on the way: polygons without a triangle are skipped, then build may refuse triangles.
// source and t track them so that texture coordinates and materials reach the right triangle.
void convertVrmlFacesAsMesh(QxVrmlFaceInputs& in, QxMaterial* material,
                            QxVrmlParseContext& context) {
    std::vector<std::int32_t> c0, c1, c2;
    // source[k] is the polygon that candidate triangle k came from; it is pushed in step with c0,
    // c1 and c2.
    std::vector<std::size_t> source;
    const std::size_t polygons = in.coordIndex->polygons.size();
    for (std::size_t p = 0; p < polygons; ++p) {
        if (in.counts[p] < 3)
            continue; // fewer than three indices: no triangle
        const std::vector<std::int32_t>& poly = in.coordIndex->polygons[p];
        c0.push_back(poly[0]);
        c1.push_back(poly[1]);
        c2.push_back(poly[2]);
        source.push_back(p);
    }
    if (c0.empty())
        return;
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    std::vector<bool> accepted;
    if (!mesh->build(accepted, in.points, c0, c1, c2) || mesh->getFaceCount() == 0)
        return;
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setMaterial(material);
    figure->setShape(mesh.release());
    // Texture index lists are matched by polygon number p here, so there must be one for each
    // polygon of the file, including those skipped above.
    const bool textured = in.textured && in.texCoordIndex->polygons.size() == polygons;
    // t is the triangle's number in the built mesh and advances just for accepted ones. With
    // accepted = {true, false, true}, the third candidate is triangle 1, while its polygon is
    // still source[2].
    int t = 0;
    for (std::size_t k = 0; k < accepted.size(); ++k) {
        if (!accepted[k])
            continue;
        const std::size_t p = source[k];
        if (textured) {
            const std::vector<std::int32_t>& tp = in.texCoordIndex->polygons[p];
            // The first three texture indices are used, so a closing fourth one does no harm. A
            // short list or an index out of range leaves this triangle without texture coordinates
            // but keeps the triangle.
            if (tp.size() > 2 && vrmlIndicesBelow(tp.data(), 3, in.coords.u.size())) {
                auto entry = std::make_unique<QxTriangleTexCoords>();
                for (int i = 0; i < 3; ++i) {
                    entry->u[i] = in.coords.u[static_cast<std::size_t>(tp[static_cast<std::size_t>(i)])];
                    entry->v[i] = in.coords.v[static_cast<std::size_t>(tp[static_cast<std::size_t>(i)])];
                }
                entry->texture = in.texture;
                figure->setTriangleTextureCoords(std::move(entry), t, kTextureStandard);
            }
        }
        if (!in.faceMaterials.empty() && in.faceMaterials[p] != nullptr)
            figure->setPartialMaterial(t, in.faceMaterials[p]);
        ++t;
    }
    figure->refreshNormals();
    appendVrmlFigure(context, std::move(figure));
}

// Builds a subdivision surface from a set with at least one polygon of more than three corners;
// its triangles go into the same surface. Unlike the mesh path, it filters the polygons itself
// before calling build. It reads context.read without a test, relying on the check in
// convertVrmlScene.
void convertVrmlFacesAsSurface(QxVrmlFaceInputs& in, QxMaterial* material,
                               QxVrmlParseContext& context) {
    const std::size_t pointCount = in.points.size();
    const std::size_t polygons = in.coordIndex->polygons.size();
    std::size_t kept = 0;
    for (std::size_t p = 0; p < polygons; ++p)
        kept += in.counts[p] > 2 ? 1 : 0;
    // Here texture index lists are matched against the polygons with more than two corners, not
    // against all of them as in the mesh path.
    const bool textured = in.textured && in.texCoordIndex->polygons.size() == kept;

    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> cornerCounts;
    std::vector<QxSDivFaceTexCoords> texCoords;
    std::vector<QxSDivFaceMaterial> faceMaterials;
    std::size_t keptIndex = 0;
    std::vector<std::int32_t> sorted;
    for (std::size_t p = 0; p < polygons; ++p) {
        const std::int32_t n = in.counts[p];
        if (n <= 2)
            continue;
        // Advanced before the tests below, so a polygon they reject still uses up its texture list
        // and later faces stay aligned. f selects the texture list, while p selects the material.
        const std::size_t f = keptIndex++;
        const std::int32_t* poly = in.coordIndex->polygons[p].data();
        const auto un = static_cast<std::size_t>(n);
        if (!vrmlIndicesBelow(poly, un, pointCount))
            continue; // a polygon naming a missing point is left out
        sorted.assign(poly, poly + n);
        std::sort(sorted.begin(), sorted.end());
        // Sorting a copy brings equal indices together and leaves the corner order intact. The
        // closing index must already be out of the count: [0, 1, 2, 3, 0] passes as four corners,
        // but with five it would be rejected for the repeated 0.
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            continue; // a corner named twice
        // From here on the polygon is kept. indexLists, cornerCounts, texCoords and faceMaterials
        // each get one entry per kept polygon and must stay parallel, so any new rejection belongs
        // above this line.
        indexLists.emplace_back(poly, poly + n);
        cornerCounts.push_back(n);
        // One slot per texture kind. A face without usable texture coordinates still gets the
        // array, with its slots empty.
        auto slots = std::make_unique<std::unique_ptr<QxTexCoords>[]>(
            QxSDivSurfaceFigure::kTextureKindCount);
        if (textured) {
            const std::vector<std::int32_t>& tp = in.texCoordIndex->polygons[f];
            if (tp.size() >= un && vrmlIndicesBelow(tp.data(), un, in.coords.u.size())) {
                auto coords = std::make_unique<QxTexCoords>(n);
                coords->identifier = vrmlTextureIdentifier(in.texture);
                for (std::size_t k = 0; k < un; ++k) {
                    coords->getU()[k] = in.coords.u[static_cast<std::size_t>(tp[k])];
                    coords->getV()[k] = in.coords.v[static_cast<std::size_t>(tp[k])];
                }
                slots[kTextureStandard] = std::move(coords);
            }
        }
        texCoords.push_back(std::move(slots));
        QxSDivFaceMaterial faceMaterial;
        if (!in.faceMaterials.empty())
            faceMaterial.material = in.faceMaterials[p];
        faceMaterials.push_back(faceMaterial);
    }
    if (indexLists.empty())
        return;
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    if (!mesh->build(in.points, indexLists, cornerCounts, std::move(texCoords), faceMaterials))
        return;
    mesh->rebuildArrays();
    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->setMaterial(material);
    figure->faceSelection.clear();
    figure->setShape(mesh.release()); // builds the subdivided copy
    // With this option the finished surface is turned into a triangle mesh figure and only that is
    // queued; the surface figure is destroyed on return.
    if (context.read->options.wrl.inputPolygonsByTMesh) {
        appendVrmlFigure(context, makeMeshFigureFromFigure(*figure, true));
        return;
    }
    appendVrmlFigure(context, std::move(figure));
}

// Gathers points, corner counts, materials and texture coordinates, then chooses one converter for
// the whole set. Points are transformed here, so the converters work on final positions and need
// no matrix. Fewer than three points, or a missing point or index record, gives no figure.
void convertVrmlFaceSet(QxVrmlIndexedFaceSet& set, QxVrmlMaterial* materialRecord,
                        QxMaterial* material, QxVrmlTexture* textureRecord,
                        QxVrmlTextureTransform* transformRecord, const Qx3DTMatrix& m,
                        QxVrmlParseContext& context) {
    const auto* coord = vrmlField<QxVrmlCoordinate>(set.coord);
    const auto* coordIndex = vrmlField<QxVrmlIndexList>(set.coordIndex);
    if (coord == nullptr || coord->points.size() < 3 || coordIndex == nullptr)
        return;
    QxVrmlFaceInputs in;
    in.points = vrmlTransformedPoints(m, coord->points);
    in.coordIndex = coordIndex;
    const auto* texCoord = vrmlField<QxVrmlTextureCoordinate>(set.texCoord);
    in.texCoordIndex = vrmlField<QxVrmlIndexList>(set.texCoordIndex);
    // Without texture indices of its own, the set uses its point indices for both: a corner naming
    // point 7 also takes texture coordinate 7.
    if (textureRecord != nullptr && texCoord != nullptr && in.texCoordIndex == nullptr)
        in.texCoordIndex = coordIndex;

    // A closing index that repeats the first is dropped.
    in.counts = coordIndex->counts;
    for (std::size_t p = 0; p < coordIndex->polygons.size(); ++p) {
        const std::vector<std::int32_t>& poly = coordIndex->polygons[p];
        // Only the count changes; the record's index list keeps its closing entry. Later code must
        // use counts for the number of corners: [4, 5, 6, 4] counts as 3 and remains a triangle,
        // while [4, 5, 4] counts as 2 and yields no face.
        if (poly.size() > 1 && poly.back() == poly.front())
            in.counts[p] = static_cast<std::int32_t>(poly.size() - 1);
    }

    const auto* materialIndex = vrmlField<QxVrmlMaterialIndex>(set.materialIndex);
    // Per-face materials need exactly one index per polygon. Otherwise faceMaterials stays empty
    // and the whole figure uses the single material.
    if (materialRecord != nullptr && materialIndex != nullptr &&
        materialIndex->indices.size() == coordIndex->polygons.size()) {
        in.faceMaterials.reserve(materialIndex->indices.size());
        for (const std::int32_t index : materialIndex->indices)
            in.faceMaterials.push_back(materialRecord->getMaterial(context, index));
    }

    if (textureRecord != nullptr && texCoord != nullptr && in.texCoordIndex != nullptr) {
        in.texture = textureRecord->getTexture(context);
        // If the record yields no texture, textured stays false and the faces are converted with
        // materials alone.
        if (in.texture != nullptr) {
            QxVrmlAffine2D transform = vrmlIdentity2D;
            if (transformRecord != nullptr)
                transformRecord->getMatrix(transform);
            in.coords = mapVrmlTexCoords(*texCoord, transform);
            in.textured = true;
        }
    }

    // One polygon with four corners sends the whole set to the surface converter. An empty set
    // counts as all triangles and ends in the mesh converter, which returns without a figure.
    const bool allTriangles =
        std::all_of(in.counts.begin(), in.counts.end(), [](std::int32_t n) { return n <= 3; });
    if (allTriangles)
        convertVrmlFacesAsMesh(in, material, context);
    else
        convertVrmlFacesAsSurface(in, material, context);
}

// A height map of xDimension rows and zDimension columns; both at least 2
// and their product (in 64 bits) the number of heights.
// The grid's texture mapping: offsets and spans from the texture transform's
// scale, translation and centre (its rotation is not used); u runs along the
// columns (the file's z), v along the rows (the file's x).
std::unique_ptr<QxHeightFieldTextureMapping> makeVrmlGridMapping(QxTexture* texture,
                                                                  const QxVrmlTextureTransform* t) {
    // The file's second component drives u and its first drives v. With center 0, scale (2, 4) and
    // translation (0.5, 0.25), uOffset is 0.25 * 4 = 1 and uSize is 1 / 4, while vOffset is 0.5 *
    // 2 = 1 and vSize is 1 / 2.
    auto mapping = std::make_unique<QxHeightFieldTextureMapping>();
    mapping->texture = texture;
    if (t == nullptr)
        return mapping;
    // A value beyond float range falls back to the untransformed one.
    const auto finiteOr = [](double value, double fallback) {
        // The limit lies well inside float range, because converting a double too large for float
        // is undefined. NaN and infinity fail the first test.
        const bool usable = std::isfinite(value) && std::abs(value) < 1e30;
        return static_cast<float>(usable ? value : fallback);
    };
    const double sx = t->scale[0], sy = t->scale[1];
    mapping->uOffset = finiteOr((static_cast<double>(t->center[1]) + t->translation[1]) * sy, 0.0);
    mapping->vOffset = finiteOr((static_cast<double>(t->center[0]) + t->translation[0]) * sx, 0.0);
    // A scale near zero would make the span explode, so below 1e-6 in size the span is 1. A
    // negative scale keeps its sign: -2 gives -0.5.
    mapping->uSize = std::abs(sy) < 1e-6 ? 1.0f : finiteOr(1.0 / sy, 1.0);
    mapping->vSize = std::abs(sx) < 1e-6 ? 1.0f : finiteOr(1.0 / sx, 1.0);
    return mapping;
}

void convertVrmlElevationGrid(const QxVrmlElevationGrid& grid, QxMaterial* material,
                              QxVrmlTexture* textureRecord, QxVrmlTextureTransform* transformRecord,
                              const Qx3DTMatrix& m, QxVrmlParseContext& context) {
    const std::int64_t x = grid.xDimension, z = grid.zDimension;
    if (grid.height.empty() || x < 2 || z < 2 ||
        x * z != static_cast<std::int64_t>(grid.height.size()))
        return;
    // Allocated after the size check, so the rows hold exactly as many values as the file supplied
    // heights, whatever dimensions it declared.
    QxHeightRows rows(static_cast<std::size_t>(x), std::vector<float>(static_cast<std::size_t>(z)));
    // The file stores x fastest, whereas the field wants one row per x, so this transposes. With x
    // = 3 and z = 2, height[4] is j = 1, i = 1 and goes to rows[1][1].
    for (std::int64_t i = 0; i < x; ++i)
        for (std::int64_t j = 0; j < z; ++j)
            rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                grid.height[static_cast<std::size_t>(j * x + i)];
    auto field = std::make_unique<QxHeightField>();
    if (!field->setData(std::move(rows)))
        return;
    // Columns run along z after the transposition, so the z spacing comes first.
    field->setSize(grid.zSpacing, grid.xSpacing);
    // The grid's (column, row, height) axes become the file's z, x and y.
    Qx3DTMatrix turn;
    makeRotationMatrix(turn, 0.0, -std::numbers::pi / 2.0, -std::numbers::pi / 2.0);
    field->transform(m * turn);
    auto figure = std::make_unique<QxHeightFieldFigure>();
    figure->setMaterial(material);
    figure->setShape(field.release());
    // The mapping is set only when a texture is obtained; without a transform record it keeps its
    // default offsets and spans.
    if (QxTexture* texture = textureRecord != nullptr ? textureRecord->getTexture(context) : nullptr)
        figure->setMapping(kTextureStandard, makeVrmlGridMapping(texture, transformRecord));
    appendVrmlFigure(context, std::move(figure));
}

// One text figure: the strings joined by newlines, the total height size ×
// the number of strings, in the default text font at ten times the UI
// text's cell height.
void convertVrmlText(const QxVrmlText& text, QxMaterial* material, const Qx3DTMatrix& m,
                     QxVrmlParseContext& context) {
    if (text.string.empty())
        return;
    // These values apply when the text has no font style record.
    std::string justify = "BEGIN";
    float size = 1.0f;
    if (const auto* style = vrmlField<QxVrmlFontStyle>(text.fontStyle)) {
        justify = style->justify;
        size = style->size;
    }
    auto shape = std::make_unique<QxTextShape>();
    shape->font = makeDefaultFontRecord();
    shape->font.height = 10 * kUiTextHeight;
    shape->setOrigin(Qx3DPoint(0.0, 0.0, 0.0));
    // BEGIN gives 0 and END gives 2; any other word, not just MIDDLE, gives 1.
    shape->horizontalAlign = justify == "BEGIN" ? 0 : justify == "END" ? 2 : 1;
    shape->verticalAlign = 0;
    std::u16string joined;
    for (std::size_t i = 0; i < text.string.size(); ++i) {
        // The newline goes between strings, so an empty string still takes up a line, in keeping
        // with the height below, which counts every string.
        if (i > 0)
            joined += u'\n';
        joined += decodeUtf8(text.string[i]);
    }
    shape->text = std::move(joined);
    shape->updateSize();
    // Set after updateSize and before the transform, so the height is in the shape's own units and
    // m scales it afterwards. Three strings at size 2 give a height of 6.
    shape->setHeight(static_cast<double>(size) * static_cast<double>(text.string.size()));
    shape->transform(m);
    auto figure = std::make_unique<QxTextFigure>();
    figure->setMaterial(material);
    figure->setShape(shape.release());
    appendVrmlFigure(context, std::move(figure));
}

} // namespace

// Resolves the four records and passes them to the converter for the geometry's kind. Material,
// texture and transform records are optional; one that is missing or of the wrong kind becomes
// null. Without a geometry nothing is added.
void convertVrmlScene(QxVrmlNode* geometryNode, QxVrmlNode* materialNode, QxVrmlNode* textureNode,
                      QxVrmlNode* transformNode, const Qx3DTMatrix& m,
                      QxVrmlParseContext& context) {
    QxVrmlNode* geometry = resolveVrmlNode(geometryNode);
    // The converters below read context.read without testing it again, so this check must stay
    // ahead of the dispatch.
    if (geometry == nullptr || context.read == nullptr)
        return;
    auto* materialRecord = vrmlField<QxVrmlMaterial>(materialNode);
    auto* textureRecord = vrmlField<QxVrmlTexture>(textureNode);
    auto* transformRecord = vrmlField<QxVrmlTextureTransform>(transformNode);
    // The record's material 0 serves the whole figure; face sets may override it per face. Without
    // a material record, the read's first material is used.
    QxMaterial* material = materialRecord != nullptr ? materialRecord->getMaterial(context, 0)
                                                     : context.read->firstMaterial;
    QxVrmlPrimitiveInputs primitive{material, textureRecord, transformRecord, m};
    // The static casts below depend on the type code matching the record's actual class, so a new
    // case must pair the two correctly.
    switch (geometry->type) {
    case vrmlPointSet:
        convertVrmlPointSet(static_cast<QxVrmlPointSet&>(*geometry), material, m, context);
        break;
    case vrmlIndexedLineSet:
        convertVrmlLineSet(static_cast<QxVrmlIndexedLineSet&>(*geometry), material, m, context);
        break;
    case vrmlIndexedFaceSet:
        convertVrmlFaceSet(static_cast<QxVrmlIndexedFaceSet&>(*geometry), materialRecord, material,
                           textureRecord, transformRecord, m, context);
        break;
    case vrmlBox:
        convertVrmlBox(static_cast<QxVrmlBox&>(*geometry), primitive, context);
        break;
    case vrmlCone:
        convertVrmlCone(static_cast<QxVrmlCone&>(*geometry), primitive, context);
        break;
    case vrmlCylinder:
        convertVrmlCylinder(static_cast<QxVrmlCylinder&>(*geometry), primitive, context);
        break;
    case vrmlSphere:
        convertVrmlSphere(static_cast<QxVrmlSphere&>(*geometry), primitive, context);
        break;
    case vrmlElevationGrid:
        convertVrmlElevationGrid(static_cast<QxVrmlElevationGrid&>(*geometry), material,
                                 textureRecord, transformRecord, m, context);
        break;
    case vrmlText:
        convertVrmlText(static_cast<QxVrmlText&>(*geometry), material, m, context);
        break;
    case vrmlExtrusion:
        convertVrmlExtrusion(static_cast<QxVrmlExtrusion&>(*geometry), material, textureRecord, m,
                             context);
        break;
    // Other record kinds add no figure and raise no error, so the rest of the file is still
    // converted.
    default:
        break;
    }
}
