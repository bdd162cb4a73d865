/*
 * Draws the edges of textured faces as black lines into the texture images themselves.
 * collectTextureEdges turns the chosen figures into edges in texture coordinates, where one unit
 * is one tile. For each texture of the document that an edge uses, onProjectEdgesOntoTexture
 * records it and calls drawTextureEdge, which cuts the edge at the tile borders, moves each piece
 * into the image and rasterises it. Coordinates become pixels in splitTextureEdgeAtTileBorders and
 * stay so from there on. The vectors xs and ys are scratch space that the caller lends from edge
 * to edge.
 */
#include "commands/document/QxTextureEdgeProjection.h"

#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureChangeUndoRecord.h"
#include "figures/sdiv/QxSDivMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "mesh/QxTriangleFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Measured in tiles when looking for borders and in pixels when wrapping a piece.
constexpr double kTileEpsilon = 1e-6;

// t runs from 0 at the start of the edge to 1 at its end; x and y are in pixels.
struct EdgePoint {
    double t;
    double x;
    double y;
};

// Whole numbers strictly inside (a, b) by 1e-6, as a count (may be huge).
double tileBordersBetween(double a, double b) {
    if (std::fabs(b - a) <= kTileEpsilon)
        return 0.0;
    // The margin keeps an end that lies on a border from counting. From 0.5 to 2.3 the borders are
    // 1 and 2, so the count is 2; from 0 to 1, first is 1 and last is 0, so it is 0.
    const double first = std::ceil(std::min(a, b) + kTileEpsilon);
    const double last = std::floor(std::max(a, b) - kTileEpsilon);
    return last >= first ? last - first + 1.0 : 0.0;
}

// Subdivision texture sets name their texture by its address.
QxTexture* textureOfIdentifier(std::uint64_t identifier) {
    QxTexture* texture = nullptr;
    // Keeps the copy from reading past the identifier. The pointer is later only compared with the
    // document's textures; the image is reached through the entry of the list.
    static_assert(sizeof(texture) <= sizeof(identifier));
    std::memcpy(&texture, &identifier, sizeof(texture));
    return texture;
}

void addTriangleEdges(const float* u, const float* v, QxTexture* texture,
                      std::vector<QxTextureEdge>& edges) {
    if (texture == nullptr)
        return;
    // The third edge runs from corner 2 back to corner 0.
    for (int k = 0; k < 3; ++k) {
        const int next = (k + 1) % 3;
        edges.push_back({u[k], v[k], u[next], v[next], texture});
    }
}

// Takes the coordinates of every texture kind, not just the one shown, and only the selected
// triangles when parts are selected.
void collectMeshEdges(const QxTriangleMeshFigure& figure, std::vector<QxTextureEdge>& edges) {
    const int triangles = figure.getTriangleCount();
    const bool partsOnly = figure.arePartsSelected();
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        const QxTriangleTexCoordsList* list = figure.getTextureCoordsOfKind(kind);
        if (list == nullptr)
            continue;
        // The coordinate list can differ in length from the triangles, so the shorter of the two
        // sets the limit.
        const int count = std::min(triangles, static_cast<int>(list->size()));
        for (int t = 0; t < count; ++t) {
            if (partsOnly && !figure.isPartSelected(t))
                continue;
            if (const QxTriangleTexCoords* entry = (*list)[static_cast<std::size_t>(t)].get())
                addTriangleEdges(entry->u, entry->v, entry->texture, edges);
        }
    }
}

// Works on copies of the control mesh's data, in which texCoords and cornerCounts are indexed by
// face. Faces without coordinates are passed over.
void collectSDivEdges(const QxSDivSurfaceFigure& figure, std::vector<QxTextureEdge>& edges) {
    const QxSDivSurfaceMesh* mesh = figure.controlMesh();
    if (mesh == nullptr)
        return;
    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> cornerCounts;
    std::vector<QxSDivFaceTexCoords> texCoords;
    std::vector<QxSDivFaceMaterial> materials;
    mesh->copyTopologyAndData(indexLists, cornerCounts, texCoords, materials);
    const int kinds = mesh->textureKindCount;
    for (std::int32_t face : figure.facesOfSelectionOrAll()) {
        if (face < 0 || static_cast<std::size_t>(face) >= texCoords.size())
            continue;
        const QxSDivFaceTexCoords& slots = texCoords[static_cast<std::size_t>(face)];
        if (!slots)
            continue;
        const int corners = cornerCounts[static_cast<std::size_t>(face)];
        for (int kind = 0; kind < kinds; ++kind) {
            const QxTexCoords* entry = slots[static_cast<std::size_t>(kind)].get();
            // The loop below reads one coordinate pair per corner, so an entry with fewer pairs
            // than corners cannot be used.
            if (entry == nullptr || entry->getLength() < corners || corners < 2)
                continue;
            QxTexture* texture = textureOfIdentifier(entry->identifier);
            if (texture == nullptr)
                continue;
            const float* u = entry->getU();
            const float* v = entry->getV();
            for (int j = 0; j < corners; ++j) {
                // Closes the outline: a face with four corners gives four edges, the last one from
                // corner 3 to corner 0.
                const int next = (j + 1) % corners;
                edges.push_back({u[j], v[j], u[next], v[next], texture});
            }
        }
    }
}

} // namespace

// Gives the pixel positions of the start, of each border crossing and of the end, in order. In an
// image of 100 by 100, the edge from (0.5, 0.5) to (1.5, 0.5) crosses u = 1 at t = 0.5 and gives
// xs 50, 100, 150 and ys 50, 50, 50. When it returns false, both lists are empty.
bool splitTextureEdgeAtTileBorders(int width, int height, double us, double vs, double ue,
                                   double ve, std::vector<double>& xs, std::vector<double>& ys) {
    xs.clear();
    ys.clear();
    if (!std::isfinite(us) || !std::isfinite(vs) || !std::isfinite(ue) || !std::isfinite(ve))
        return false;
    // Counted before any point is made, so an edge across a huge number of tiles is refused
    // instead of filling memory. The count is a double because it may exceed an integer's range.
    const double borders = tileBordersBetween(us, ue) + tileBordersBetween(vs, ve);
    if (borders > kMaxTextureEdgeTileBorders)
        return false;
    const double w = width;
    const double h = height;

    // Reused from call to call: drawing a million edges allocates nothing.
    thread_local std::vector<EdgePoint> points;
    points.clear();
    points.push_back({0.0, us * w, vs * h});
    points.push_back({1.0, ue * w, ve * h});
    if (std::fabs(ue - us) > kTileEpsilon) {
        const double first = std::ceil(std::min(us, ue) + kTileEpsilon);
        const double last = std::floor(std::max(us, ue) - kTileEpsilon);
        for (double i = first; i <= last; i += 1.0) {
            // Only the other coordinate is interpolated; the crossing one is set to i * w, so that
            // neighbouring pieces end exactly on the border.
            const double t = (i - us) / (ue - us);
            points.push_back({t, i * w, (vs + t * (ve - vs)) * h});
        }
    }
    if (std::fabs(ve - vs) > kTileEpsilon) {
        const double first = std::ceil(std::min(vs, ve) + kTileEpsilon);
        const double last = std::floor(std::max(vs, ve) - kTileEpsilon);
        for (double j = first; j <= last; j += 1.0) {
            const double t = (j - vs) / (ve - vs);
            points.push_back({t, (us + t * (ue - us)) * w, j * h});
        }
    }
    // Ordered along the edge; of points at the same parameter the one added
    // first stays.
    std::stable_sort(points.begin(), points.end(),
                     [](const EdgePoint& a, const EdgePoint& b) { return a.t < b.t; });
    // An edge through a tile corner crosses both borders at once: from (0.5, 0.5) to (1.5, 1.5)
    // both loops add a point at t = 0.5, and one is kept. Otherwise a piece of no length would
    // arise.
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (k > 0 && points[k].t == points[k - 1].t)
            continue;
        xs.push_back(points[k].x);
        ys.push_back(points[k].y);
    }
    return true;
}

// Moves both ends by the same whole number of sizes, which keeps the length and direction of the
// piece. With size 100, the ends 150 and 200 become 50 and 100, and so do -50 and 0. An end on the
// far border stays at size and is not wrapped to 0, which would stretch the piece across the
// image.
void wrapTextureEdgePiece(double& a, double& b, double size) {
    // Written as a negation so that a NaN size returns here too.
    if (!(size > 0.0))
        return;
    const double low = std::min(a, b);
    if (low < -kTileEpsilon) {
        const double steps = std::ceil((-kTileEpsilon - low) / size);
        a += steps * size;
        b += steps * size;
        // Rounding may leave one step to go.
        for (int guard = 0; guard < 2 && std::min(a, b) < -kTileEpsilon; ++guard) {
            a += size;
            b += size;
        }
    }
    const double high = std::max(a, b);
    if (high > size + kTileEpsilon) {
        const double steps = std::ceil((high - size - kTileEpsilon) / size);
        a -= steps * size;
        b -= steps * size;
        for (int guard = 0; guard < 2 && std::max(a, b) > size + kTileEpsilon; ++guard) {
            a -= size;
            b -= size;
        }
    }
}

// Bresenham's line with integer steps. The end point itself is not drawn, so a line whose ends
// fall on the same pixel leaves no mark. From (0, 0) to (3, 1) it sets (0, 0), (1, 0) and (2, 1).
void drawTextureLine(QxImageBuffer& image, int x0, int y0, int x1, int y1) {
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0)
        return;
    std::uint8_t* pixels = image.pixels();
    const int stride = image.stride();
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    int x = x0;
    int y = y0;
    while (x != x1 || y != y1) {
        // Tested for each pixel because an end may lie at x = width or y = height, one past the
        // last pixel.
        if (x >= 0 && x < width && y >= 0 && y < height) {
            // A pixel takes three bytes and a row takes stride bytes. Row y is used as it comes,
            // so v = 0 falls on the first row of the buffer.
            std::uint8_t* pixel = pixels + static_cast<std::ptrdiff_t>(y) * stride + x * 3;
            pixel[0] = 0;
            pixel[1] = 0;
            pixel[2] = 0;
        }
        // Both tests use the value from before either step, so x and y can both advance in one
        // turn.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

bool drawTextureEdge(QxImageBuffer& image, const QxTextureEdge& edge, std::vector<double>& xs,
                     std::vector<double>& ys) {
    const int width = image.width();
    const int height = image.height();
    if (!splitTextureEdgeAtTileBorders(width, height, edge.us, edge.vs, edge.ue, edge.ve, xs, ys))
        return false;
    const double w = width;
    const double h = height;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        double x0 = xs[k];
        double x1 = xs[k + 1];
        double y0 = ys[k];
        double y1 = ys[k + 1];
        // The axes are shifted independently, since a piece can lie in different tiles along u and
        // v.
        wrapTextureEdgePiece(x0, x1, w);
        wrapTextureEdgePiece(y0, y1, h);
        // A piece lies within one tile, so it now lies in the image; only
        // rounding at astronomically large coordinates could leave it
        // outside, and such a piece is not drawn.
        const auto inside = [](double value, double size) {
            return value >= -1.0 && value <= size + 1.0;
        };
        if (!inside(x0, w) || !inside(x1, w) || !inside(y0, h) || !inside(y1, h))
            continue;
        // The conversion drops the fraction, so 50.9 goes to pixel 50 and a value just below zero
        // goes to 0. The check above has already limited the values to a range that fits an int.
        drawTextureLine(image, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                        static_cast<int>(y1));
    }
    return true;
}

void collectTextureEdges(CMy3DViewDoc& document, const std::vector<int>& figures,
                         std::vector<QxTextureEdge>& edges) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    const QxViewManagerServices* views = document.viewManager();
    const int shownKind = views != nullptr ? views->getMainViewTextureType() : 0;
    for (int index : figures) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            continue;
        const QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        if (figure == nullptr)
            continue;
        switch (figure->getType()) {
        case kFigureTriangle:
            // A single triangle counts only while the main view shows kind 0, whereas meshes and
            // subdivision surfaces contribute all their kinds whatever is shown.
            if (shownKind != 0)
                break;
            if (const QxTriangleTexCoords* mapping =
                    static_cast<const QxTriangleFigure*>(figure)->getStoredTextureMapping())
                addTriangleEdges(mapping->u, mapping->v, mapping->texture, edges);
            break;
        case kFigureTriangleMesh:
            collectMeshEdges(*static_cast<const QxTriangleMeshFigure*>(figure), edges);
            break;
        case kFigureSDivSurface:
            collectSDivEdges(*static_cast<const QxSDivSurfaceFigure*>(figure), edges);
            break;
        default:
            break;
        }
    }
}

void onProjectEdgesOntoTexture(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request = figuresOrPartsRequest(
        {kFigureTriangle, kFigureTriangleMesh, kFigureSDivSurface}, u"辺をテクスチャに投影");
    std::vector<int> figures;
    if (!takeCommandTargets(document, request, 33751, figures))
        return;
    std::vector<QxTextureEdge> edges;
    collectTextureEdges(document, figures, edges);
    // Checked before the edit is opened, so an unsuitable selection leaves no history entry.
    if (edges.empty()) {
        showCommandMessage(document, u"この操作は、テクスチャの貼られている三角形、三角形メッシュ、"
                                     u"細分割曲面を選択してから行って下さい。");
        return;
    }

    QxViewManagerServices* views = document.viewManager();
    // The pixels are about to be changed in place, so drawing threads that may be reading them
    // have to finish first.
    if (views != nullptr)
        views->waitForDrawingThreads();
    QxCommandEdit edit(document);
    const std::vector<QxTexture*>& textures = document.getTextureList();
    // Runs parallel to the texture list. Each texture in use is thereby recorded once however many
    // edges it has, and edges whose texture is not in the list are left out.
    std::vector<bool> marked(textures.size(), false);
    for (const QxTextureEdge& edge : edges) {
        const auto found = std::find(textures.begin(), textures.end(), edge.texture);
        if (found != textures.end())
            marked[static_cast<std::size_t>(found - textures.begin())] = true;
    }
    auto record = std::make_unique<QxTextureChangeUndoRecord>(&document);
    std::vector<double> xs;
    std::vector<double> ys;
    for (std::size_t k = 0; k < textures.size(); ++k) {
        if (!marked[k])
            continue;
        QxTexture* texture = textures[k];
        // Has to precede the drawing, as the record is there to keep the image from before the
        // change.
        record->addTexture(texture);
        QxImageBuffer& image = texture->getImage();
        // An edge that drawTextureEdge refuses is skipped without stopping the others.
        for (const QxTextureEdge& edge : edges) {
            if (edge.texture == texture)
                drawTextureEdge(image, edge, xs, ys);
        }
        // The image has changed, so the texture's display copy is released and the views are told
        // to drop theirs.
        texture->releaseDisplayCopy();
        if (views != nullptr)
            views->invalidateTexture(texture);
    }
    edit.addRecord(record.release());
    document.setTexturesChanged();
    edit.commit(u"辺をテクスチャに投影");
}
