// The build's memory (buildPeakBytes) is sized from its peak bytes per
// element, measured with every allocation counted (the large arrays too)
// over scenes of one kind from 10^3 to 10^6 elements, on one thread and on
// three (one thread's build keeps the most temporaries): 664 for a mesh
// triangle (the hierarchy's build: the records by scene index, its
// triangles, the binned build's arrays, the records in its order), 665 for a
// triangle figure's (its lean record and its box as well), 742 for another
// primitive (the box hierarchy's items, shapes, pieces and build); with the
// screen grid, about 140 KB more for a scene of a few hundred. A mixed
// scene's peak stays under the sum: each step's temporaries go before the
// next one's. The screen grid comes last, over what stays (about 270 bytes a
// mesh triangle with it), so a grid of as many cells per primitive as a mesh
// seen whole fills stays under the peak; one whose footprints cover far more
// cells is sized against the budget when its cells are counted, before it is
// filled.
#include "render/engine/QxRenderScene.h"

#include "geometry/QxMemoryBudget.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "render/primitives/QxRayPrimitive.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double sceneTolerance = 5e-5;

// The measured peaks above, rounded up.
constexpr std::uint64_t triangleBuildBytes = 704;
constexpr std::uint64_t figureTriangleBuildBytes = 704;
constexpr std::uint64_t otherBuildBytes = 768;
constexpr std::uint64_t gridFixedBytes = std::uint64_t{256} << 10;
// A screen grid of fewer bytes is filled without asking the budget.
constexpr std::uint64_t gridBudgetCheckBytes = std::uint64_t{64} << 20;

void homogeneous(const std::array<double, 16>& m, const double* p, double out[4]) {
    for (int r = 0; r < 4; ++r) {
        out[r] = m[r * 4] * p[0] + m[r * 4 + 1] * p[1] + m[r * 4 + 2] * p[2] + m[r * 4 + 3];
    }
}

// Record of a primitive kept for the screen grid.
struct ScreenRecord {
    std::int32_t index;
    double key;
    double minX, maxX, minY, maxY;
};

} // namespace

QxRenderScene::~QxRenderScene() = default;

std::uint64_t QxRenderScene::buildPeakBytes(const QxSceneBuildCounts& counts, bool withScreenGrid) {
    using QxMemoryBudget::bytesFor;
    const std::uint64_t parts[] = {bytesFor(counts.triangles, triangleBuildBytes),
                                   bytesFor(counts.figureTriangles, figureTriangleBuildBytes),
                                   bytesFor(counts.others, otherBuildBytes)};
    std::uint64_t sum = withScreenGrid ? gridFixedBytes : 0;
    for (const std::uint64_t part : parts)
        sum = QxMemoryBudget::bytesPlus(sum, part);
    return sum;
}

double QxRenderScene::computeBounds(const std::vector<QxRayPrimitive*>& list) {
    primitives = list;
    for (const QxRayPrimitive* primitive : primitives) {
        double box[6];
        primitive->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
        for (int k = 0; k < 3; ++k) {
            sceneBox[k] = std::max(sceneBox[k], box[k]);
            sceneBox[k + 3] = std::min(sceneBox[k + 3], box[k + 3]);
        }
    }
    const Qx3DPoint diagonal(sceneBox[0] - sceneBox[3], sceneBox[1] - sceneBox[4],
                             sceneBox[2] - sceneBox[5]);
    sceneDiagonal = diagonal.length();
    return sceneDiagonal;
}

void QxRenderScene::setMissBox(bool boxItems) {
    // Every triangle hierarchy hit lies in its leaf's box (padded by 1e-4 of
    // the triangle's extent, 1e-6 of its magnitude and 1e-12), every other
    // primitive's in its box (grown by 5e-5 and rounded outward to float).
    // Grown by several times those (the wider growth, kept from the uniform
    // grid's margin, only when the primitive hierarchy holds items), and only
    // for origins whose rounding stays far below the growth, a ray passing
    // outside meets none of them.
    double extent = 0.0, magnitude = 0.0;
    bool valid = true;
    for (int k = 0; k < 3; ++k) {
        valid = valid && std::isfinite(sceneBox[k]) && std::isfinite(sceneBox[k + 3]) &&
                sceneBox[k] >= sceneBox[k + 3];
        extent = std::max(extent, sceneBox[k] - sceneBox[k + 3]);
        magnitude = std::max({magnitude, std::fabs(sceneBox[k]), std::fabs(sceneBox[k + 3])});
    }
    missReach = -1.0;
    if (!valid) {
        return;
    }
    const double grow = boxItems ? 0.03 * extent + 1e-5 * magnitude + 1e-3
                                  : 2e-3 * extent + 2e-5 * magnitude + 1e-9;
    for (int k = 0; k < 3; ++k) {
        missBox[k] = sceneBox[k] + grow;
        missBox[k + 3] = sceneBox[k + 3] - grow;
    }
    missReach = 1e6 * (extent + magnitude + 1.0);
}

void QxRenderScene::build(const QxRenderCameraValues& camera, bool buildScreen) {
    // A fresh irradiance cache: records never carry over from an earlier build.
    irradianceCache.reset(sceneBox, irradianceCacheSize, photonGlobalIllumination);
    sceneHalfDiagonal = 0.5 * sceneDiagonal;
    const double n = gatheringDivisions;
    inverseDivisions = 1.0 / n;
    inverseDivisionsSquared = 1.0 / (n * n);
    divisionAngle = 6.283185307179586 / n;
    divisionWeight = inverseDivisionsSquared / irradianceAcceptanceWeight;

    std::copy(camera.window.begin(), camera.window.end(), window);
    imageWidth = camera.width;
    imageHeight = camera.height;
    inverseWidth = 1.0 / imageWidth;
    inverseHeight = 1.0 / imageHeight;
    projection = camera.projection;
    const auto& w = camera.cornerDepth;
    cornerDepth[0] = w[0];
    cornerDepth[1] = w[1];
    cornerDepth[2] = w[2];
    cornerDepth[3] = w[3];
    cornerDepth[4] = w[1] - w[0];
    cornerDepth[5] = w[3] - w[2];
    cornerDepth[6] = cornerDepth[5] - cornerDepth[4];
    nearValue = camera.nearValue;

    triangleHierarchy = QxTriangleHierarchy(primitives);
    anyCrossingBlocks = std::all_of(primitives.begin(), primitives.end(),
                                    [](const QxRayPrimitive* p) {
                                        return !p->castsShadow() || p->stopsLightAtEveryCrossing();
                                    });
    everyPrimitiveCastsShadow = std::all_of(primitives.begin(), primitives.end(),
                                            [](const QxRayPrimitive* p) { return p->castsShadow(); });
    buildPrimitiveBoxes();
    setMissBox(boxedPrimitiveCount != 0);

    for (std::size_t i = 0; i < 4; ++i) {
        cornerOrigins[i] = camera.cornerRays[i].getStart();
        cornerDirections[i] = camera.cornerRays[i].getDirection();
    }
    for (Qx3DPoint* c : {cornerOrigins, cornerDirections}) {
        c[4] = c[1] - c[0];
        c[5] = c[3] - c[2];
        c[6] = c[2] - c[0];
        c[7] = c[5] - c[4];
    }

    if (buildScreen) {
        buildScreenGrid(camera);
    }
}

void QxRenderScene::buildPrimitiveBoxes() {
    std::vector<std::size_t> others;
    others.reserve(primitives.size());
    for (std::size_t j = 0; j < primitives.size(); ++j) {
        if (!triangleHierarchy.contains(j) || triangleHierarchy.holdsFigure(j)) {
            others.push_back(j);
        }
    }
    // A triangle whose plane has no normal is never hit (the uniform grid
    // this hierarchy replaced filed none), so it gets no box.
    const double largestExtent = std::max({sceneBox[0] - sceneBox[3], sceneBox[1] - sceneBox[4],
                                           sceneBox[2] - sceneBox[5], 0.0});
    std::vector<QxPrimitiveBoxHierarchy::Item> items(others.size());
    std::vector<QxRayShape> shapes(others.size());
    std::vector<unsigned char> kept(others.size(), 1);
    const bool worthTeam = others.size() >= static_cast<std::size_t>(QxParallelWork::kCheapItems);
    QxParallelFor::blocks(others.size(), worthTeam, [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            primitives[others[k]]->settle();
            const QxRayPrimitive& primitive = *primitives[others[k]];
            QxPrimitiveBoxHierarchy::Item& item = items[k];
            item.index = static_cast<std::int32_t>(others[k]);
            item.object = &primitive;
            shapes[k] = primitive.getRayShape();
            double* b = item.box;
            double vertices[9], plane[4];
            if (primitive.isTriangle() && primitive.getPlane(vertices, plane)) {
                if (!(std::fabs(plane[0]) + std::fabs(plane[1]) + std::fabs(plane[2]) > 5e-8)) {
                    kept[k] = 0;
                    continue;
                }
                // The corners' box widened as the uniform grid widened it
                // (5e-5 of the grid's extent per axis: the scene's, grown by
                // 2% of the largest): the triangle's own test may accept hits
                // just beyond its edges.
                for (int a = 0; a < 3; ++a) {
                    const double widening =
                        5.0001e-5 * (sceneBox[a] - sceneBox[a + 3] + 0.02 * largestExtent);
                    b[a] = std::max({vertices[a], vertices[a + 3], vertices[a + 6]}) + widening;
                    b[a + 3] =
                        std::min({vertices[a], vertices[a + 3], vertices[a + 6]}) - widening;
                }
                continue;
            }
            primitive.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        }
    });
    std::size_t n = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (kept[k] != 0) {
            shapes[n] = shapes[k];
            items[n++] = items[k];
        }
    }
    items.resize(n);
    shapes.resize(n);
    boxedPrimitiveCount = n;
    primitiveBoxes = QxPrimitiveBoxHierarchy();
    nearestBoxes = QxPrimitiveBoxHierarchy();
    // The nearest walks' own hierarchy: without the triangle figures the
    // triangle hierarchy holds, and with each primitive that states pieces
    // filed as its pieces. The ordered shadow walk keeps one item to a
    // primitive, by its whole box; where every crossing blocks it never
    // runs, and that hierarchy is made only if the nearest walks share it.
    // A hierarchy no ordered walk asks may file triangles by their own boxes.
    std::vector<QxRayPiece> pieces;
    std::vector<std::size_t> pieceEnds(n);
    for (std::size_t k = 0; k < n; ++k) {
        primitives[static_cast<std::size_t>(items[k].index)]->addRayPieces(pieces);
        pieceEnds[k] = pieces.size();
    }
    separateNearest = triangleHierarchy.hasFigures() || !pieces.empty();
    if (!separateNearest || !anyCrossingBlocks) {
        primitiveBoxes =
            QxPrimitiveBoxHierarchy(items, sceneTolerance, shapes, !anyCrossingBlocks);
    }
    if (!separateNearest) {
        return;
    }
    std::vector<QxPrimitiveBoxHierarchy::Item> nearestItems;
    std::vector<QxRayShape> nearestShapes;
    nearestItems.reserve(n + pieces.size());
    nearestShapes.reserve(n + pieces.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (triangleHierarchy.holdsFigure(static_cast<std::size_t>(items[k].index))) {
            continue;
        }
        const std::size_t first = k == 0 ? 0 : pieceEnds[k - 1];
        if (first == pieceEnds[k]) {
            nearestItems.push_back(items[k]);
            nearestShapes.push_back(shapes[k]);
            continue;
        }
        for (std::size_t j = first; j < pieceEnds[k]; ++j) {
            QxPrimitiveBoxHierarchy::Item item = items[k];
            std::copy(pieces[j].box, pieces[j].box + 6, item.box);
            nearestItems.push_back(item);
            nearestShapes.push_back(pieces[j].shape);
        }
    }
    nearestBoxes = QxPrimitiveBoxHierarchy(nearestItems, sceneTolerance, nearestShapes, false);
}

bool QxRenderScene::footprint(const QxRayPrimitive& primitive, QxScreenBounds& bounds) const {
    double vertices[9], plane[4];
    if (primitive.isTriangle() && primitive.getPlane(vertices, plane)) {
        bool allFront = true;
        for (int v = 0; v < 3; ++v) {
            double h[4];
            homogeneous(projection, vertices + 3 * v, h);
            allFront = allFront && h[3] > 0.0;
        }
        if (allFront) {
            extendScreenBounds(3, vertices, bounds);
            return true;
        }
        double polygon[5 * 3];
        std::copy(vertices, vertices + 9, polygon);
        int count = 3;
        if (!clipToImagePlane(polygon, count)) {
            return false;
        }
        extendScreenBounds(static_cast<std::size_t>(count), polygon, bounds);
        return true;
    }
    double box[6];
    primitive.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    double corners[8 * 3];
    bool allFront = true;
    for (int c = 0; c < 8; ++c) {
        corners[c * 3] = box[(c & 1) ? 0 : 3];
        corners[c * 3 + 1] = box[(c & 2) ? 1 : 4];
        corners[c * 3 + 2] = box[(c & 4) ? 2 : 5];
        double h[4];
        homogeneous(projection, corners + 3 * c, h);
        allFront = allFront && h[3] > 0.0;
    }
    if (allFront) {
        extendScreenBounds(8, corners, bounds);
        return true;
    }
    // Corners of the six faces, each in cyclic order.
    static constexpr int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    bool any = false;
    for (const auto& face : faces) {
        double polygon[6 * 3];
        for (int v = 0; v < 4; ++v) {
            std::copy(corners + 3 * face[v], corners + 3 * face[v] + 3, polygon + 3 * v);
        }
        int count = 4;
        if (clipToImagePlane(polygon, count)) {
            extendScreenBounds(static_cast<std::size_t>(count), polygon, bounds);
            any = true;
        }
    }
    return any;
}

void QxRenderScene::buildScreenGrid(const QxRenderCameraValues&) {
    screenGrid.reset();
    std::vector<ScreenRecord> kept;
    for (std::size_t j = 0; j < primitives.size(); ++j) {
        QxScreenBounds b;
        if (!footprint(*primitives[j], b)) {
            continue;
        }
        if (b.maxX + sceneTolerance < window[0] || b.minX - sceneTolerance > window[1] ||
            b.maxY + sceneTolerance < window[2] || b.minY - sceneTolerance > window[3] ||
            b.maxDepth < -nearValue) {
            continue;
        }
        kept.push_back({static_cast<std::int32_t>(j), b.minDepth, b.minX - sceneTolerance,
                        b.maxX + sceneTolerance, b.minY - sceneTolerance, b.maxY + sceneTolerance});
    }
    if (kept.empty()) {
        return;
    }
    double lowX = kept[0].minX, lowY = kept[0].minY, highX = kept[0].maxX, highY = kept[0].maxY;
    for (const ScreenRecord& r : kept) {
        lowX = std::min(lowX, r.minX);
        lowY = std::min(lowY, r.minY);
        highX = std::max(highX, r.maxX);
        highY = std::max(highY, r.maxY);
    }
    highX = std::min(highX, window[1]) + sceneTolerance;
    highY = std::min(highY, window[3]) + sceneTolerance;
    lowX = std::max(lowX, 0.0) - sceneTolerance;
    lowY = std::max(lowY, 0.0) - sceneTolerance;
    const double width = highX - lowX + 0.4, height = highY - lowY + 0.4;
    const QxScreenGridSize size =
        computeScreenGridSize(kept.size() + primitives.size(), width, height);
    screenGrid = std::make_unique<QxScreenGrid>(size.cols, size.rows, static_cast<float>(width),
                                                static_cast<float>(height));
    // The cells the footprints cover, counted as insert files them.
    std::uint64_t covered = 0;
    for (const ScreenRecord& r : kept) {
        covered += screenGrid->cellsCovered(
            static_cast<float>(r.maxX - lowX), static_cast<float>(r.maxY - lowY),
            static_cast<float>(r.minX - lowX), static_cast<float>(r.minY - lowY));
    }
    const std::uint64_t filing = QxMemoryBudget::bytesPlus(
        QxMemoryBudget::bytesFor(covered, QxScreenGrid::nodeBytes),
        QxMemoryBudget::bytesFor(kept.size(), QxScreenGrid::rectangleBytes));
    if (filing >= gridBudgetCheckBytes && !QxMemoryBudget::fits(filing)) {
        screenGrid.reset();
        throw std::bad_alloc();
    }
    gridOriginX = lowX;
    gridOriginY = lowY;
    std::stable_sort(kept.begin(), kept.end(),
                     [](const ScreenRecord& a, const ScreenRecord& b) { return a.key < b.key; });
    for (auto r = kept.rbegin(); r != kept.rend(); ++r) {
        screenGrid->insert(static_cast<float>(r->maxX - lowX), static_cast<float>(r->maxY - lowY),
                           static_cast<float>(-r->key - nearValue),
                           static_cast<float>(r->minX - lowX), static_cast<float>(r->minY - lowY),
                           r->index);
    }
}

void QxRenderScene::extendScreenBounds(std::size_t count, const double* points,
                                       QxScreenBounds& bounds) const {
    for (std::size_t i = 0; i < count; ++i) {
        double h[4];
        homogeneous(projection, points + 3 * i, h);
        if (h[3] >= sceneTolerance) {
            const double x = h[0] / h[3], y = h[1] / h[3];
            bounds.maxX = std::max(bounds.maxX, x);
            bounds.minX = std::min(bounds.minX, x);
            bounds.maxY = std::max(bounds.maxY, y);
            bounds.minY = std::min(bounds.minY, y);
        }
        bounds.maxDepth = std::max(bounds.maxDepth, h[2]);
        bounds.minDepth = std::min(bounds.minDepth, h[2]);
    }
}

bool QxRenderScene::clipToImagePlane(double* polygon, int& count) const {
    const Qx3DPoint& o = cornerOrigins[0];
    const Qx3DPoint normal = Qx3DPoint::cross(cornerOrigins[4], cornerOrigins[6]).normalized();
    constexpr int capacity = 8;
    double side[capacity];
    int front = 0;
    const int n = std::min(count, capacity);
    for (int i = 0; i < n; ++i) {
        side[i] = Qx3DPoint::dot(Qx3DPoint::fromArray(polygon + 3 * i) - o, normal);
        front += side[i] > 0.0 ? 1 : 0;
    }
    if (front == n) {
        return true;
    }
    if (front == 0) {
        return false;
    }
    double out[(capacity + 2) * 3];
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const double* a = polygon + 3 * i;
        const double* b = polygon + 3 * j;
        if (side[i] > 0.0) {
            std::copy(a, a + 3, out + 3 * m++);
        }
        if ((side[i] > 0.0) != (side[j] > 0.0)) {
            const double s = side[i] / (side[i] - side[j]);
            for (int k = 0; k < 3; ++k) {
                out[3 * m + k] = a[k] + s * (b[k] - a[k]);
            }
            ++m;
        }
    }
    std::copy(out, out + 3 * m, polygon);
    count = m;
    return true;
}
