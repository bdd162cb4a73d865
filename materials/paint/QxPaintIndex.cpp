/*
 * Indexes the faces of the chosen figures twice: by box in space, and by texture-coordinate
 * rectangle in one tree per texture. build registers the textures and measures the extent first,
 * then lists the faces in faces_; a face's position there is the item number both kinds of tree
 * hold. Picks clip the ray, take candidates from the box tree and let testFace find the nearest
 * exact hit. collectFacesInPixelRect goes the other way, from changed pixels to faces. Moving
 * coordinates needs unindexTexCoords before the change and reindexTexCoords after it.
 */
#include "materials/paint/QxPaintIndex.h"

#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxRayTriangle.h"
#include "materials/paint/QxPaintUvRects.h"
#include "mesh/QxTriangleFigure.h"
#include "render/primitives/QxHeightFieldRayPrimitive.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Starting distance of the nearest-hit searches; a hit at this distance or farther is not taken.
constexpr double paintIndexNoHit = 9999999999.0;

// A double box growing over points and boxes.
struct QxPaintExtent {
    // The limits start inverted, so the first point added sets both ends. With nothing added, hi
    // stays below lo.
    double hi[3] = {-9999999999.0, -9999999999.0, -9999999999.0};
    double lo[3] = {9999999999.0, 9999999999.0, 9999999999.0};

    void add(const Qx3DPoint& p) {
        const double c[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            hi[i] = std::max(hi[i], c[i]);
            lo[i] = std::min(lo[i], c[i]);
        }
    }
    // The figure reports its upper corner first, then its lower one. Adding both corners is enough
    // to cover the whole box.
    void addFigureBox(const QxModelFigure& figure) {
        double h[3];
        double l[3];
        figure.getBoundingBox(h[0], h[1], h[2], l[0], l[1], l[2]);
        add(Qx3DPoint(h[0], h[1], h[2]));
        add(Qx3DPoint(l[0], l[1], l[2]));
    }
    // Order is max x, y, z, then min x, y, z. build and addSpaceBox address the six values by
    // position, so the order must stay as it is.
    QxFloatBox box() const {
        return QxFloatBox{static_cast<float>(hi[0]), static_cast<float>(hi[1]),
                          static_cast<float>(hi[2]), static_cast<float>(lo[0]),
                          static_cast<float>(lo[1]), static_cast<float>(lo[2])};
    }
};

// A triangle lying flat in an axis plane gives a box of zero thickness: three corners at z = 2
// leave hi and lo both at 2.
QxPaintExtent paintTriangleExtent(const Qx3DPoint corners[3]) {
    QxPaintExtent extent;
    for (int k = 0; k < 3; ++k)
        extent.add(corners[k]);
    return extent;
}

// Needs a figure with a mesh, since getMesh is dereferenced unchecked. The triangle numbers from
// paintMeshTriangles meet this, because a figure without a mesh yields none.
void paintMeshTriangle(const QxTriangleMeshFigure& mesh, int triangle, Qx3DPoint corners[3]) {
    Qx3DTriangle t;
    mesh.getMesh()->getTriangle(triangle, t);
    corners[0] = t.getVertex0();
    corners[1] = t.getVertex1();
    corners[2] = t.getVertex2();
}

// The triangles of a mesh that take part: all of a selected mesh, else the
// selected ones.
std::vector<int> paintMeshTriangles(const QxTriangleMeshFigure& mesh) {
    // A figure without a mesh gives an empty list. The selection is read while build runs, so
    // selecting other triangles later does not change what is indexed.
    std::vector<int> out;
    const int count = mesh.getMesh() != nullptr ? mesh.getMesh()->getFaceCount() : 0;
    for (int i = 0; i < count; ++i)
        if (mesh.isSelected() || mesh.isPartSelected(i))
            out.push_back(i);
    return out;
}

// The part of the segment inside the box (slab clipping in doubles), so that
// a pick ray across a huge depth range reaches the float index intact.
// False when the segment misses the box.
bool clipPaintSegment(const QxSpatialIndex<int>& index, Qx3DPoint& a, Qx3DPoint& b) {
    // Each axis narrows the parameter range t0 to t1 of the segment. For x from -1000 to 1000 and
    // a box from 0 to 100, the margin is 0.0001 and the range becomes about 0.5 to 0.55, so the
    // clipped segment runs from about x = 0 to x = 100. The points are changed only when true is
    // returned.
    double hi[3];
    double lo[3];
    index.getBounds(hi[0], hi[1], hi[2], lo[0], lo[1], lo[2]);
    const double start[3] = {a.x, a.y, a.z};
    const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    double t0 = 0.0;
    double t1 = 1.0;
    for (int i = 0; i < 3; ++i) {
        // A little slack keeps faces on the box's faces.
        const double margin = 1e-6 * std::max(1.0, hi[i] - lo[i]);
        const double low = lo[i] - margin;
        const double high = hi[i] + margin;
        // A segment parallel to this pair of planes would divide by zero below. It either lies
        // between them, and the axis sets no limit, or misses the box altogether.
        if (d[i] == 0.0) {
            if (start[i] < low || start[i] > high)
                return false;
            continue;
        }
        double ta = (low - start[i]) / d[i];
        double tb = (high - start[i]) / d[i];
        // Running towards smaller coordinates, the segment meets the high plane first, so entry
        // and exit change places.
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        // An empty range means that the segment leaves one slab before it enters another. Equal
        // values are kept, so a mere touch still counts.
        if (t0 > t1)
            return false;
    }
    // Both new ends are measured from the old start, which has to be saved before a is
    // overwritten.
    const Qx3DPoint from = a;
    const Qx3DPoint along = b - a;
    a = from + along * t0;
    b = from + along * t1;
    return true;
}

// The face-list indices whose boxes the segment meets, in the index's order.
bool queryPaintSegment(const QxSpatialIndex<int>& index, Qx3DPoint a, Qx3DPoint b,
                       std::vector<int>& out) {
    // The points are copies, so the caller keeps its unclipped segment for the exact face tests.
    // On a miss the output list is left untouched.
    if (!clipPaintSegment(index, a, b))
        return false;
    return index.querySegment(out, static_cast<float>(a.x), static_cast<float>(a.y),
                              static_cast<float>(a.z), static_cast<float>(b.x),
                              static_cast<float>(b.y), static_cast<float>(b.z), 2);
}

// Decides whether a surface takes part at all. Both passes of build ask it, so they agree on which
// surfaces have registered textures and faces.
bool paintSurfaceTextured(const QxNurbsSurfaceFigure& surface) {
    for (const auto& binding : surface.textures)
        if (binding && binding->texture != nullptr)
            return true;
    return false;
}

// The subdivided mesh's triangle count, the mesh built first when missing.
std::int64_t paintSubdividedTriangleCount(QxSDivSurfaceFigure& figure) {
    // The first pass of build may create the subdivision here. The second then finds it in place
    // and numbers the same triangles.
    if (!figure.subdivisionCache)
        figure.updateSubdivision();
    return figure.getSubdividedTriangleCount();
}

// Fetches positions by subdivided triangle number, not by base face. The corners stay unchanged
// when the triangle cannot be fetched.
bool paintSubdividedCorners(QxSDivSurfaceFigure& figure, std::int64_t triangle,
                            Qx3DPoint corners[3]) {
    QxSDivSubdividedTriangle cell;
    if (!figure.getSubdividedTriangle(triangle, cell))
        return false;
    for (int k = 0; k < 3; ++k)
        corners[k] = cell.positions[k];
    return true;
}

// Rule A of a triangle's double coordinates, through the float form the
// index keeps.
void appendPaintCornerRects(const double u[3], const double v[3],
                            std::vector<QxPaintUvRect>& rects) {
    const float fu[3] = {static_cast<float>(u[0]), static_cast<float>(u[1]),
                         static_cast<float>(u[2])};
    const float fv[3] = {static_cast<float>(v[0]), static_cast<float>(v[1]),
                         static_cast<float>(v[2])};
    appendPaintTriangleRects(fu, fv, rects);
}

} // namespace

// Indexes nothing yet: until build has run there is no box tree and the picks return false. The
// shown kind selects the texture used for picking and moving, while the coordinate trees cover the
// other kinds of a mesh or surface too.
QxPaintIndex::QxPaintIndex(const std::vector<QxModelFigure*>& figureList, int shownKind)
    : figures(figureList), kind(shownKind) {}

QxPaintIndex::~QxPaintIndex() = default;

// Gives a texture its number, which is its position in both textures_ and uvIndexes; the two must
// therefore grow together. A texture seen before keeps its number, and null gets -1 and no tree.
int QxPaintIndex::registerTexture(QxTexture* texture) {
    if (texture == nullptr)
        return -1;
    const auto found = textureNumbers.find(texture);
    if (found != textureNumbers.end())
        return found->second;
    const int number = static_cast<int>(textures_.size());
    textures_.push_back(texture);
    textureNumbers.emplace(texture, number);
    // The tree spans the unit square, given as max u, max v, min u, min v. Rectangles are stored
    // in coordinates within one tile of the texture.
    uvIndexes.push_back(std::make_unique<QxQuadTree<int>>(1.0f, 1.0f, 0.0f, 0.0f));
    return number;
}

// Returns -1 for null or an unregistered texture. It compares the pointer without following it.
int QxPaintIndex::textureNumber(const QxTexture* texture) const {
    const auto found = textureNumbers.find(texture);
    return found == textureNumbers.end() ? -1 : found->second;
}

// The passes cannot be merged: the box tree needs the full extent when it is created, and
// addUvRects needs the trees that registerTexture makes. A figure type handled in both passes must
// pass the same texture conditions in each, or a surface's texture number could be -1 when its
// rectangles are added.
void QxPaintIndex::build(const std::vector<int>& figureIndices) {
    // Pass 1: textures and extent.
    QxPaintExtent extent;
    for (const int index : figureIndices) {
        QxModelFigure* figure = figures.at(static_cast<std::size_t>(index));
        switch (figure->getType()) {
        case kFigureTriangle: {
            const auto* triangle = static_cast<const QxTriangleFigure*>(figure);
            const QxTriangleTextureCoords* coords = triangle->getStoredTextureMapping();
            // A single triangle has one stored mapping, which counts as kind 0. With another kind
            // shown it is left out here, in indexFigure and in faceTexCoords alike.
            if (coords == nullptr || kind != 0)
                break;
            registerTexture(coords->texture);
            extent.addFigureBox(*figure);
            // Cleared for single triangles and meshes, the two types whose stored coordinates
            // faceTexCoords can return and the move functions can therefore index again.
            moveToolUnavailable = false;
            break;
        }
        case kFigureTriangleMesh: {
            const auto* mesh = static_cast<const QxTriangleMeshFigure*>(figure);
            for (const int t : paintMeshTriangles(*mesh)) {
                for (int k = 0; k < kTextureKindCount; ++k)
                    if (const QxTriangleTexCoords* c = mesh->getTriangleTextureCoords(k, t))
                        registerTexture(c->texture);
                Qx3DPoint corners[3];
                paintMeshTriangle(*mesh, t, corners);
                for (const Qx3DPoint& p : corners)
                    extent.add(p);
            }
            moveToolUnavailable = false;
            break;
        }
        case kFigureNurbsSurface: {
            const auto* surface = static_cast<const QxNurbsSurfaceFigure*>(figure);
            if (!paintSurfaceTextured(*surface))
                break;
            for (const auto& binding : surface->textures)
                if (binding && binding->texture != nullptr)
                    registerTexture(binding->texture);
            extent.addFigureBox(*figure);
            break;
        }
        case kFigureSDivSurface: {
            auto* sdiv = static_cast<QxSDivSurfaceFigure*>(figure);
            const std::int64_t count = paintSubdividedTriangleCount(*sdiv);
            std::int32_t lastFace = -1;
            for (std::int64_t t = 0; t < count; ++t) {
                QxSDivSubdividedTriangle cell;
                // A triangle that cannot be fetched is passed over here and in indexFigure, so it
                // adds neither extent nor a face.
                if (!sdiv->getSubdividedTriangle(t, cell))
                    continue;
                // A face's triangles share its textures: register them once.
                const std::int32_t face = sdiv->getSubdividedTriangleFace(t);
                if (cell.texCoords != nullptr && face != lastFace)
                    for (int k = 0; k < kTextureKindCount; ++k) {
                        QxTexture* texture = nullptr;
                        double u[3];
                        double v[3];
                        if (sdiv->getSubdividedTriangleTexCoords(t, k, texture, u, v))
                            registerTexture(texture);
                    }
                // This only saves repeated lookups. If a face's triangles were not consecutive,
                // registerTexture would still return the existing number.
                lastFace = face;
                for (const Qx3DPoint& p : cell.positions)
                    extent.add(p);
            }
            break;
        }
        case kFigureHeightField: {
            const auto* map = static_cast<const QxHeightFieldFigure*>(figure);
            bool any = false;
            for (int k = 0; k < heightFieldTextureKinds; ++k)
                if (const QxHeightFieldTextureMapping* m = map->getMapping(k); m && m->texture) {
                    registerTexture(m->texture);
                    any = true;
                }
            if (any)
                extent.addFigureBox(*figure);
            break;
        }
        default:
            break;
        }
    }
    // The root covers just the figures that take part. clipPaintSegment later cuts pick rays to
    // these same bounds.
    const QxFloatBox root = extent.box();
    spaceIndex_ =
        std::make_unique<QxBoxTree<int>>(root[0], root[1], root[2], root[3], root[4], root[5]);
    // Pass 2: entries. The face boxes and coordinate rectangles go into their
    // trees in one bulk build each: inserted one by one, a large flat mesh
    // splits the box tree's thin axis until every box sits in many nodes.
    for (const int index : figureIndices)
        indexFigure(index);
    if (!spaceItems.empty())
        spaceIndex_->build(spaceBoxes[0], spaceBoxes[1], spaceBoxes[2], spaceBoxes[3],
                           spaceBoxes[4], spaceBoxes[5], spaceItems);
    spaceBoxes = {};
    spaceItems = {};
    // uvPending grows only when rectangles are added, so it can be shorter than uvIndexes or
    // empty. Equal positions in the two belong to the same texture.
    for (std::size_t number = 0; number < uvPending.size(); ++number) {
        const QxPaintUvPending& p = uvPending[number];
        if (!p.items.empty())
            uvIndexes[number]->build(p.maxU, p.maxV, p.minU, p.minV, p.items);
    }
    // The collected lists serve build alone; later coordinate changes go straight into the trees.
    uvPending = {};
}

void QxPaintIndex::addUvRects(int number, const std::vector<QxPaintUvRect>& rects, int item) {
    // Sized by the registered textures rather than by this number, so one resize normally serves
    // the rest of the pass. The number itself is not checked and must come from a registered
    // texture.
    if (uvPending.size() < uvIndexes.size())
        uvPending.resize(uvIndexes.size());
    QxPaintUvPending& p = uvPending[static_cast<std::size_t>(number)];
    // A face split into several rectangles is entered once for each, under the same item. A query
    // can therefore meet it more than once, which is why collectFacesInPixelRect removes
    // duplicates.
    for (const QxPaintUvRect& r : rects) {
        p.maxU.push_back(r.maxU);
        p.maxV.push_back(r.maxV);
        p.minU.push_back(r.minU);
        p.minV.push_back(r.minV);
        p.items.push_back(item);
    }
}

void QxPaintIndex::addSpaceBox(const QxFloatBox& box, int item) {
    // Keeps six parallel lists, one for each box value, that line up with spaceItems. The bulk
    // build reads them by that common position.
    for (int i = 0; i < 6; ++i)
        spaceBoxes[static_cast<std::size_t>(i)].push_back(box[static_cast<std::size_t>(i)]);
    spaceItems.push_back(item);
}

// Throughout, an item number is the size of faces_ before the face is appended. Each number handed
// to a tree must be followed by exactly that append, or all later items would point at the wrong
// faces.
void QxPaintIndex::indexFigure(int figureIndex) {
    QxModelFigure* figure = figures.at(static_cast<std::size_t>(figureIndex));
    std::vector<QxPaintUvRect> rects;
    switch (figure->getType()) {
    case kFigureTriangle: {
        const auto* triangle = static_cast<const QxTriangleFigure*>(figure);
        const QxTriangleTextureCoords* coords = triangle->getStoredTextureMapping();
        if (coords == nullptr || kind != 0)
            return;
        const int item = static_cast<int>(faces_.size());
        QxPaintExtent box;
        box.addFigureBox(*figure);
        addSpaceBox(box.box(), item);
        // A mapping without a texture has number -1. The triangle still goes into the box tree, so
        // pickSurfacePoint can find it.
        if (const int number = textureNumber(coords->texture); number >= 0) {
            appendPaintTriangleRects(coords->u, coords->v, rects);
            addUvRects(number, rects, item);
        }
        faces_.push_back({figureIndex, 0});
        return;
    }
    case kFigureTriangleMesh: {
        const auto* mesh = static_cast<const QxTriangleMeshFigure*>(figure);
        for (const int t : paintMeshTriangles(*mesh)) {
            const int item = static_cast<int>(faces_.size());
            Qx3DPoint corners[3];
            paintMeshTriangle(*mesh, t, corners);
            addSpaceBox(paintTriangleExtent(corners).box(), item);
            for (int k = 0; k < kTextureKindCount; ++k) {
                const QxTriangleTexCoords* c = mesh->getTriangleTextureCoords(k, t);
                // Goes through all texture kinds, not just the shown one, so painting on any of a
                // triangle's textures finds it. A kind without coordinates or without a registered
                // texture adds nothing.
                const int number = c != nullptr ? textureNumber(c->texture) : -1;
                if (number < 0)
                    continue;
                rects.clear();
                appendPaintTriangleRects(c->u, c->v, rects);
                addUvRects(number, rects, item);
            }
            faces_.push_back({figureIndex, t});
        }
        return;
    }
    case kFigureNurbsSurface: {
        const auto* surface = static_cast<const QxNurbsSurfaceFigure*>(figure);
        if (!paintSurfaceTextured(*surface))
            return;
        const int count = surface->getTriangleCount();
        for (int t = 0; t < count; ++t) {
            Qx3DPoint corners[3];
            Qx3DPoint normals[3];
            // A skipped triangle uses up no item number, but faceIndex keeps the surface's own
            // numbering. The two can drift apart, so neither may stand in for the other.
            if (!surface->getTriangle(t, corners, normals))
                continue;
            const int item = static_cast<int>(faces_.size());
            addSpaceBox(paintTriangleExtent(corners).box(), item);
            for (int k = 0; k < kTextureKindCount; ++k) {
                QxTexture* texture = nullptr;
                double u[3];
                double v[3];
                if (!surface->getTriangleTextureCoords(t, k, texture, u, v))
                    continue;
                rects.clear();
                appendPaintCornerRects(u, v, rects);
                addUvRects(textureNumber(texture), rects, item);
            }
            faces_.push_back({figureIndex, t});
        }
        return;
    }
    case kFigureSDivSurface: {
        auto* sdiv = static_cast<QxSDivSurfaceFigure*>(figure);
        const std::int64_t count = paintSubdividedTriangleCount(*sdiv);
        // The cache may hold fewer kinds than the general count, and cell.texCoords is read below
        // by kind. The smaller number bounds that loop, and without a cache it is 0.
        const int kinds = std::min(kTextureKindCount, sdiv->subdivisionCache
                                                          ? sdiv->subdivisionCache->textureKindCount()
                                                          : 0);
        for (std::int64_t t = 0; t < count; ++t) {
            QxSDivSubdividedTriangle cell;
            if (!sdiv->getSubdividedTriangle(t, cell))
                continue;
            const int item = static_cast<int>(faces_.size());
            addSpaceBox(paintTriangleExtent(cell.positions).box(), item);
            // Only the kinds the face maps are blended.
            for (int k = 0; k < kinds && cell.texCoords != nullptr; ++k) {
                if (!cell.texCoords[k])
                    continue;
                QxTexture* texture = nullptr;
                double u[3];
                double v[3];
                if (!sdiv->getSubdividedTriangleTexCoords(t, k, texture, u, v))
                    continue;
                rects.clear();
                appendPaintCornerRects(u, v, rects);
                addUvRects(textureNumber(texture), rects, item);
            }
            // Stores the subdivided triangle, which the ray test needs. collectFacesInPixelRect
            // turns it back into the base face.
            faces_.push_back({figureIndex, static_cast<std::int32_t>(t)});
        }
        return;
    }
    case kFigureHeightField: {
        const auto* map = static_cast<const QxHeightFieldFigure*>(figure);
        bool any = false;
        for (int k = 0; k < heightFieldTextureKinds; ++k)
            if (const QxHeightFieldTextureMapping* m = map->getMapping(k); m && m->texture)
                any = true;
        const QxHeightField* field = map->getHeightField();
        if (!any || field == nullptr)
            return;
        QxPaintExtent box;
        box.addFigureBox(*figure);
        // The field gets one box in space, under the number of its first row's entry. That is
        // enough for picking, because testFace tests the whole field whichever row it is given.
        addSpaceBox(box.box(), static_cast<int>(faces_.size()));
        const int n = static_cast<int>(field->rowCount);
        // Rows of the field divide the mapping's v range evenly. Five rows give a step of 0.25 and
        // four strips, starting at 0, 0.25, 0.5 and 0.75.
        const double step = n > 1 ? 1.0 / (n - 1) : 0.0;
        double t0 = 0.0;
        for (int r = 0; r + 1 < n; ++r) {
            const double t1 = t0 + step;
            const int item = static_cast<int>(faces_.size());
            for (int k = 0; k < heightFieldTextureKinds; ++k) {
                const QxHeightFieldTextureMapping* m = map->getMapping(k);
                if (m == nullptr || m->texture == nullptr)
                    continue;
                double uLow = m->uOffset;
                // The small addition keeps the rectangle from being empty and lets neighbouring
                // strips overlap. With vOffset 0.5, vSize 0.5 and a step of 0.25, strip 1 covers v
                // from 0.625 to 0.75001.
                double uHigh = m->uOffset + m->uSize + 0.00001;
                double vLow = m->vOffset + m->vSize * t0;
                double vHigh = m->vOffset + m->vSize * t1 + 0.00001;
                // A negative size mirrors the texture and reverses the ends: offset 0.5 with size
                // -0.5 gives 0.5 and 0.00001, which are exchanged here.
                if (uLow > uHigh)
                    std::swap(uLow, uHigh);
                if (vLow > vHigh)
                    std::swap(vLow, vHigh);
                rects.clear();
                appendPaintHeightRowRects(uLow, uHigh, vLow, vHigh, rects);
                addUvRects(textureNumber(m->texture), rects, item);
            }
            faces_.push_back({figureIndex, r});
            // Carrying the end over, instead of computing it anew, makes the next strip begin
            // exactly where this one stopped.
            t0 = t1;
        }
        return;
    }
    default:
        return;
    }
}

// Goes from face list to figure list. Both lookups are range checked, so a negative or too large
// index throws; callers that read faces_ unchecked afterwards rely on this.
QxModelFigure* QxPaintIndex::faceFigure(int faceListIndex) const {
    const QxPaintFace& face = faces_.at(static_cast<std::size_t>(faceListIndex));
    return figures.at(static_cast<std::size_t>(face.figureIndex));
}

// Returns the figure's own stored coordinates for the shown kind, so a change made through the
// pointer changes the figure. Surfaces, subdivided surfaces and height fields give null.
QxTriangleTextureCoords* QxPaintIndex::faceTexCoords(int faceListIndex) const {
    QxModelFigure* figure = faceFigure(faceListIndex);
    const int faceIndex = faces_[static_cast<std::size_t>(faceListIndex)].faceIndex;
    if (figure->getType() == kFigureTriangle)
        return kind == 0 ? static_cast<QxTriangleFigure*>(figure)->getStoredTextureMapping()
                         : nullptr;
    if (figure->getType() == kFigureTriangleMesh)
        return static_cast<QxTriangleMeshFigure*>(figure)->getTriangleTextureCoords(kind,
                                                                                     faceIndex);
    return nullptr;
}

// Answers only for single triangles and mesh triangles. collectTrianglesNearPoint uses the false
// result to leave out the other types.
bool QxPaintIndex::faceCorners(int faceListIndex, Qx3DPoint corners[3]) const {
    QxModelFigure* figure = faceFigure(faceListIndex);
    if (figure->getType() == kFigureTriangle) {
        const Qx3DTriangle& t = static_cast<QxTriangleFigure*>(figure)->getTriangle();
        corners[0] = t.getVertex0();
        corners[1] = t.getVertex1();
        corners[2] = t.getVertex2();
        return true;
    }
    if (figure->getType() == kFigureTriangleMesh) {
        paintMeshTriangle(*static_cast<QxTriangleMeshFigure*>(figure),
                          faces_[static_cast<std::size_t>(faceListIndex)].faceIndex, corners);
        return true;
    }
    return false;
}

// Extends faceCorners to the triangles of both surface types. A height field still ends in the
// default branch and gives false, as its rows are not triangles.
bool QxPaintIndex::faceTriangle(int faceListIndex, Qx3DPoint corners[3]) const {
    QxModelFigure* figure = faceFigure(faceListIndex);
    const int faceIndex = faces_[static_cast<std::size_t>(faceListIndex)].faceIndex;
    switch (figure->getType()) {
    case kFigureNurbsSurface: {
        Qx3DPoint normals[3];
        return static_cast<QxNurbsSurfaceFigure*>(figure)->getTriangle(faceIndex, corners, normals);
    }
    case kFigureSDivSurface:
        return paintSubdividedCorners(*static_cast<QxSDivSurfaceFigure*>(figure), faceIndex,
                                      corners);
    default:
        return faceCorners(faceListIndex, corners);
    }
}

// Looks up the shown kind only. Both surface types work the coordinates out per triangle, while
// the rest copy the stored ones. In that last case the outputs stay unchanged on false.
bool QxPaintIndex::faceShownTexture(int faceListIndex, QxTexture*& texture, double u[3],
                                    double v[3]) const {
    QxModelFigure* figure = faceFigure(faceListIndex);
    const int faceIndex = faces_[static_cast<std::size_t>(faceListIndex)].faceIndex;
    switch (figure->getType()) {
    case kFigureNurbsSurface:
        return static_cast<QxNurbsSurfaceFigure*>(figure)->getTriangleTextureCoords(
            faceIndex, kind, texture, u, v);
    case kFigureSDivSurface:
        return static_cast<QxSDivSurfaceFigure*>(figure)->getSubdividedTriangleTexCoords(
            faceIndex, kind, texture, u, v);
    default: {
        const QxTriangleTextureCoords* coords = faceTexCoords(faceListIndex);
        if (coords == nullptr || coords->texture == nullptr)
            return false;
        for (int k = 0; k < 3; ++k) {
            u[k] = coords->u[k];
            v[k] = coords->v[k];
        }
        texture = coords->texture;
        return true;
    }
    }
}

// Tests one candidate exactly against the line p0 + d * t. The distance is a true length, since d
// is not normalised, so results of different face types can be compared. With needTexture set, a
// face without a texture of the shown kind counts as missed.
bool QxPaintIndex::testFace(int faceListIndex, const Qx3DPoint& p0, const Qx3DPoint& d,
                            bool needTexture, double& distance, QxPaintTextureHit& hit) const {
    QxModelFigure* figure = faceFigure(faceListIndex);
    if (figure->getType() == kFigureHeightField) {
        auto* map = static_cast<QxHeightFieldFigure*>(figure);
        const QxHeightFieldTextureMapping* m = map->getMapping(kind);
        if (m == nullptr || m->texture == nullptr)
            return false;
        QxHeightFieldRayPrimitive primitive(*map);
        double t = 0.0;
        double s = 0.0;
        double r = 0.0;
        Qx3DPoint shading;
        Qx3DPoint geometric;
        if (!primitive.hitTest(d, p0, t, s, r, shading, geometric))
            return false;
        distance = (d * t).length();
        // The field's hit parameters run over the mapping: with uOffset 0.25 and uSize 0.5, s =
        // 0.5 gives u = 0.5.
        hit = {m->texture, m->uOffset + m->uSize * s, m->vOffset + m->vSize * r};
        return true;
    }
    Qx3DPoint corners[3];
    if (!faceTriangle(faceListIndex, corners))
        return false;
    QxTexture* texture = nullptr;
    double u[3];
    double v[3];
    const bool textured = faceShownTexture(faceListIndex, texture, u, v);
    // Decided before the intersection, so an untextured face in front does not hide a textured one
    // behind it.
    if (needTexture && !textured)
        return false;
    double t = 0.0;
    double w1 = 0.0;
    double w2 = 0.0;
    if (!intersectRayTriangle(corners[0], corners[1], corners[2], d, p0, t, w1, w2))
        return false;
    const double w0 = 1.0 - w1 - w2;
    // The weights must all lie within 0 and 1 for the point to be inside the triangle. With w1 =
    // 0.7 and w2 = 0.5, w0 is -0.2 and the hit is rejected.
    if (w0 < 0.0 || w0 > 1.0 || w1 < 0.0 || w1 > 1.0 || w2 < 0.0 || w2 > 1.0)
        return false;
    distance = (d * t).length();
    // Weights the corner coordinates by the hit: u values 0, 1 and 0 with weights 0.5, 0.25 and
    // 0.25 give u = 0.25. The result is not wrapped into one tile.
    if (textured)
        hit = {texture, w0 * u[0] + w1 * u[1] + w2 * u[2], w0 * v[0] + w1 * v[1] + w2 * v[2]};
    else
        hit = {};
    return true;
}

// Finds the nearest point with a texture of the shown kind. The box tree only suggests candidates,
// in no order of distance, so each is tested. The hit is written only when a face is found.
bool QxPaintIndex::pickTexturePoint(const Qx3DPoint& p0, const Qx3DPoint& p1,
                                    QxPaintTextureHit& hit) const {
    if (!spaceIndex_)
        return false;
    std::vector<int> candidates;
    if (!queryPaintSegment(*spaceIndex_, p0, p1, candidates))
        return false;
    // Uses the full segment, not the clipped one, so distances count from the caller's p0.
    const Qx3DPoint d = p1 - p0;
    double best = paintIndexNoHit;
    bool found = false;
    for (const int candidate : candidates) {
        double distance = 0.0;
        QxPaintTextureHit h;
        // The strict comparison keeps the first candidate when two faces lie at the same distance.
        if (testFace(candidate, p0, d, true, distance, h) && distance < best) {
            best = distance;
            hit = h;
            found = true;
        }
    }
    return found;
}

// Works like pickTexturePoint but reports the face and the point in space. The index is -1 on
// failure, and the point is then left as it was.
bool QxPaintIndex::pickSurfacePoint(const Qx3DPoint& p0, const Qx3DPoint& p1, int& faceListIndex,
                                    Qx3DPoint& point) const {
    faceListIndex = -1;
    if (!spaceIndex_)
        return false;
    std::vector<int> candidates;
    if (!queryPaintSegment(*spaceIndex_, p0, p1, candidates))
        return false;
    const Qx3DPoint d = p1 - p0;
    double best = paintIndexNoHit;
    for (const int candidate : candidates) {
        double distance = 0.0;
        QxPaintTextureHit h;
        const int type = faceFigure(candidate)->getType();
        // Single and mesh triangles can be hit without a texture, while the other types must show
        // one.
        const bool needTexture = type != kFigureTriangle && type != kFigureTriangleMesh;
        if (testFace(candidate, p0, d, needTexture, distance, h) && distance < best) {
            best = distance;
            faceListIndex = candidate;
            // Turns the length back into a fraction of d: a distance of 4 on a segment of length
            // 10 gives p0 + d * 0.4.
            point = p0 + d * (distance / d.length());
        }
    }
    return faceListIndex >= 0;
}

// Finds the faces that use the given pixels, to be redrawn after painting. Results are appended to
// the two lists, which run in parallel, and an unregistered texture adds nothing. The meaning of a
// face index depends on the figure: a triangle, a height field row, a base face or a surface part.
void QxPaintIndex::collectFacesInPixelRect(QxTexture* texture, int maxX, int maxY, int minX,
                                           int minY, std::vector<int>& figureIndices,
                                           std::vector<int>& faceIndices) const {
    const int number = textureNumber(texture);
    if (number < 0)
        return;
    const auto width = static_cast<unsigned>(texture->getImage().width());
    const auto height = static_cast<unsigned>(texture->getImage().height());
    // An empty image has no pixels to look up, and the divisions below would be by zero.
    if (width == 0 || height == 0)
        return;
    std::vector<QxPaintUvRect> rects;
    // Pixels become fractions of the image: columns 64 to 128 of a 256 wide image give u from 0.25
    // to 0.5. The cast to double prevents an integer division, which would give 0 for both.
    appendPaintTileRects(static_cast<double>(minX) / width, static_cast<double>(maxX) / width,
                         static_cast<double>(minY) / height, static_cast<double>(maxY) / height,
                         rects);
    std::vector<int> items;
    for (const QxPaintUvRect& r : rects)
        uvIndexes[static_cast<std::size_t>(number)]->query(items, r.maxU, r.maxV, r.minU, r.minV,
                                                            2);
    // A face can turn up through several rectangles or several texture kinds. Sorting brings the
    // repeats together for unique and puts the faces in face list order.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    // A surface's triangles are redrawn by their drawing parts, each once,
    // after the other faces.
    std::map<int, std::set<int>> surfaceParts;
    for (const int item : items) {
        const QxPaintFace& face = faces_.at(static_cast<std::size_t>(item));
        QxModelFigure* figure = figures.at(static_cast<std::size_t>(face.figureIndex));
        switch (figure->getType()) {
        case kFigureNurbsSurface:
            // Many triangles share one patch key, and the set keeps each key once.
            surfaceParts[face.figureIndex].insert(
                static_cast<const QxNurbsSurfaceFigure*>(figure)->getTrianglePatchKey(
                    face.faceIndex));
            break;
        case kFigureSDivSurface:
            // The stored number is a subdivided triangle, so it is exchanged for the base face it
            // came from.
            figureIndices.push_back(face.figureIndex);
            faceIndices.push_back(
                static_cast<const QxSDivSurfaceFigure*>(figure)->getSubdividedTriangleFace(
                    face.faceIndex));
            break;
        default:
            figureIndices.push_back(face.figureIndex);
            faceIndices.push_back(face.faceIndex);
            break;
        }
    }
    // The map and its sets are ordered, so surfaces follow by rising figure index and each one's
    // parts by rising key.
    for (const auto& [figureIndex, parts] : surfaceParts)
        for (const int part : parts) {
            figureIndices.push_back(figureIndex);
            faceIndices.push_back(part);
        }
}

// Collects triangles with at least one corner within the radius, the limit included. Only corners
// count: with radius 1, a point in the middle of a triangle whose corners are 5 away does not
// collect it. The output is cleared first, even when there is no index.
bool QxPaintIndex::collectTrianglesNearPoint(const Qx3DPoint& point, double radius,
                                             std::vector<int>& faceListIndices) const {
    faceListIndices.clear();
    if (!spaceIndex_)
        return false;
    // The cube around the sphere is a coarse filter, and the corner distances below decide.
    const QxFloatBox box{static_cast<float>(point.x + radius), static_cast<float>(point.y + radius),
                         static_cast<float>(point.z + radius), static_cast<float>(point.x - radius),
                         static_cast<float>(point.y - radius), static_cast<float>(point.z - radius)};
    std::vector<int> candidates;
    spaceIndex_->queryBox(candidates, box, 2);
    for (const int candidate : candidates) {
        Qx3DPoint corners[3];
        if (!faceCorners(candidate, corners))
            continue;
        for (const Qx3DPoint& c : corners)
            if ((c - point).length() <= radius) {
                faceListIndices.push_back(candidate);
                // One near corner is enough; going on could list the same triangle up to three
                // times.
                break;
            }
    }
    return !faceListIndices.empty();
}

namespace {

// The unsplit rectangle of a face's coordinates, fractional parts ordered.
QxPaintUvRect paintMovedFaceRect(const QxTriangleTextureCoords& c) {
    // Taking the fractional part can reverse the order: coordinates from 0.75 to 1.25 give 0.75
    // and 0.25. The max and min in the result keep the upper value first.
    const double uHi = std::fmod(std::max({c.u[0], c.u[1], c.u[2]}), 1.0);
    const double uLo = std::fmod(std::min({c.u[0], c.u[1], c.u[2]}), 1.0);
    const double vHi = std::fmod(std::max({c.v[0], c.v[1], c.v[2]}), 1.0);
    const double vLo = std::fmod(std::min({c.v[0], c.v[1], c.v[2]}), 1.0);
    return {static_cast<float>(std::max(uHi, uLo)), static_cast<float>(std::max(vHi, vLo)),
            static_cast<float>(std::min(uHi, uLo)), static_cast<float>(std::min(vHi, vLo))};
}

} // namespace

// Call this while the faces still have their old coordinates and texture, because both the tree
// and the rectangle to remove are worked out from the current values. Faces without a registered
// texture of the shown kind are skipped.
void QxPaintIndex::unindexTexCoords(const std::vector<int>& faceListIndices) {
    for (const int item : faceListIndices) {
        const QxTriangleTextureCoords* c = faceTexCoords(item);
        const int number = c != nullptr ? textureNumber(c->texture) : -1;
        if (number < 0)
            continue;
        const QxPaintUvRect r = paintMovedFaceRect(*c);
        uvIndexes[static_cast<std::size_t>(number)]->removeItem(item, r.maxU, r.maxV, r.minU,
                                                                r.minV);
    }
}

// The counterpart of unindexTexCoords, to be called with the same faces once their new coordinates
// are stored. It builds the rectangle in the same way, so a later removal with unchanged
// coordinates uses the same one.
void QxPaintIndex::reindexTexCoords(const std::vector<int>& faceListIndices) {
    for (const int item : faceListIndices) {
        const QxTriangleTextureCoords* c = faceTexCoords(item);
        const int number = c != nullptr ? textureNumber(c->texture) : -1;
        if (number < 0)
            continue;
        const QxPaintUvRect r = paintMovedFaceRect(*c);
        uvIndexes[static_cast<std::size_t>(number)]->insert(r.maxU, r.maxV, r.minU, r.minV, item);
    }
}

// The texture is followed only after it is found among the registered ones, so null or an unknown
// pointer just gives false and an empty name. A registered texture must still exist at this point,
// since the index keeps only its pointer.
bool QxPaintIndex::getTextureName(const QxTexture* texture, std::u16string& name) const {
    if (textureNumber(texture) < 0) {
        name.clear();
        return false;
    }
    name = texture->name;
    return true;
}
