// Displacement of a subdivision surface's cache for a render: the point
// call, displacing bump textures and closed seams between faces.

#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxParallelTeam.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Every face's x, y, z and normal planes, in face-array order.
std::vector<std::vector<float>> cacheGrids(const QxSDivSurfaceCache& cache) {
    // Copies the values, so a snapshot stays as it was when the cache is displaced afterwards.
    // Plane k of a face starts at k * a * a: planes 0 to 2 hold the position, 3 to 5 the normal.
    std::vector<std::vector<float>> out;
    for (int f = 0; f < cache.faceCount(); ++f) {
        const QxSDivCacheFaceGrids g = cache.getFaceGrids(f);
        std::vector<float> planes;
        for (int k = 0; k < 6; ++k)
            planes.insert(planes.end(), g.grid[k], g.grid[k] + g.a * g.a);
        out.push_back(std::move(planes));
    }
    return out;
}

// Grid points at the same place before displacement stay at one place.
void expectClosedCacheSeams(const std::vector<std::vector<float>>& before,
                            const std::vector<std::vector<float>>& after, std::size_t plane) {
    // Keyed by the exact floats before the move, so faces must store a shared point with equal
    // values to be matched.
    std::map<std::array<float, 3>, std::array<float, 3>> moved;
    for (std::size_t f = 0; f < before.size(); ++f)
        for (std::size_t i = 0; i < plane; ++i) {
            const std::array<float, 3> from = {before[f][i], before[f][plane + i],
                                               before[f][2 * plane + i]};
            const std::array<float, 3> to = {after[f][i], after[f][plane + i],
                                             after[f][2 * plane + i]};
            // The first face to reach a place fixes where it goes; a later face at the same place
            // must agree exactly, or a gap opens between them.
            const auto [it, added] = moved.emplace(from, to);
            if (!added) {
                ASSERT_EQ(it->second, to) << "face " << f << " point " << i;
            }
        }
}

void cacheShiftAlongX(const QxModelFigure&, const Qx3DPoint&, const Qx3DPoint&, const QxMaterial&,
                      Qx3DPoint& displacement) {
    // Adds to the displacement it is given instead of overwriting it, so a value already there is
    // kept.
    displacement.x += 1.0;
}

void cacheShiftAlongNormal(const QxModelFigure&, const Qx3DPoint& normal, const Qx3DPoint&,
                           const QxMaterial&, Qx3DPoint& displacement) {
    // Depends on the normal, so at a corner the result differs from face to face and has to be
    // averaged.
    displacement += normal;
}

TEST(SDivCacheDisplacement, CallAloneMovesEveryPointByItsValue) {
    const auto figure = sdivfig::makeCubeFigure();
    QxMaterial material;
    figure->setMaterial(&material);
    QxSDivSurfaceCache& cache = *figure->subdivisionCache;
    const auto before = cacheGrids(cache);
    // No bump texture is mapped, so the movement comes from the call alone.
    cache.displaceForRendering(*figure, &cacheShiftAlongX);
    const auto after = cacheGrids(cache);
    const std::size_t plane = static_cast<std::size_t>(cache.pointsPerSide()) * cache.pointsPerSide();
    for (std::size_t f = 0; f < before.size(); ++f)
        for (std::size_t i = 0; i < plane; ++i) {
            // The move in x passes through float rounding and gets a tolerance, while y receives
            // no displacement and must stay bit for bit the same.
            EXPECT_NEAR(after[f][i] - before[f][i], 1.0, 1e-6);
            EXPECT_EQ(after[f][plane + i], before[f][plane + i]);
        }
    expectClosedCacheSeams(before, after, plane);
}

TEST(SDivCacheDisplacement, LevelOneMovesCornersByTheMeanOfTheirFaces) {
    const auto figure = sdivfig::makeCubeFigure();
    QxMaterial material;
    figure->setMaterial(&material);
    figure->level = 1;
    ASSERT_TRUE(figure->updateSubdivision());
    QxSDivSurfaceCache& cache = *figure->subdivisionCache;
    // With 2 points a side a face has just its four corners, so plane k starts at 4 * k.
    ASSERT_EQ(cache.pointsPerSide(), 2);
    const auto before = cacheGrids(cache);
    // The mean corner normal of the faces at each place.
    std::map<std::array<float, 3>, std::pair<Qx3DPoint, int>> normals;
    for (const auto& g : before)
        for (std::size_t i = 0; i < 4; ++i) {
            // A new entry starts with a zero sum and count, and faces that meet at a place add to
            // it. Index 12 + i is the x of the normal, 16 + i its y and 20 + i its z.
            auto& entry = normals[{g[i], g[4 + i], g[8 + i]}];
            entry.first += Qx3DPoint(g[12 + i], g[16 + i], g[20 + i]);
            ++entry.second;
        }
    cache.displaceForRendering(*figure, &cacheShiftAlongNormal);
    const auto after = cacheGrids(cache);
    for (std::size_t f = 0; f < before.size(); ++f)
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& entry = normals[{before[f][i], before[f][4 + i], before[f][8 + i]}];
            // The plain mean, not brought back to length 1. Where perpendicular normals meet it is
            // shorter than 1, and the point moves less accordingly.
            const Qx3DPoint mean = entry.first * (1.0 / entry.second);
            EXPECT_NEAR(after[f][i] - before[f][i], mean.x, 1e-6);
            EXPECT_NEAR(after[f][4 + i] - before[f][4 + i], mean.y, 1e-6);
            EXPECT_NEAR(after[f][8 + i] - before[f][8 + i], mean.z, 1e-6);
        }
    expectClosedCacheSeams(before, after, 4);
}

// A level-0 figure's cache keeps no records: a displacement makes them
// first and moves the grids exactly as on a cache that kept them.
TEST(SDivCacheDisplacement, LevelZeroWithoutRecordsMovesAsWithRecords) {
    // The constant shift and the shift along the normal are both tried, since the second also
    // depends on the normals being equal in the two caches.
    for (const QxPointDisplacementCall call : {&cacheShiftAlongX, &cacheShiftAlongNormal}) {
        const auto figure = sdivfig::makeCubeFigure();
        QxMaterial material;
        figure->setMaterial(&material);
        figure->level = 0;
        ASSERT_TRUE(figure->updateSubdivision());
        QxSDivSurfaceCache& cache = *figure->subdivisionCache;
        // Confirms the starting condition; with records already present the comparison would prove
        // nothing.
        ASSERT_FALSE(cache.hasRecords());
        QxSDivSurfaceCache kept(QxSDivSurfaceFigure::kTextureKindCount);
        // Built directly from the same control mesh at level 0, this time with its records.
        kept.buildLevels(*figure->controlMesh(), false, Qx3DPoint(), Qx3DVector(1, 0, 0), true,
                         0, true);
        ASSERT_TRUE(kept.hasRecords());
        const auto before = cacheGrids(kept);
        // Both caches must start from identical grids, otherwise equal results would not show
        // equal movement.
        EXPECT_EQ(cacheGrids(cache), before);
        cache.displaceForRendering(*figure, call);
        kept.displaceForRendering(*figure, call);
        EXPECT_TRUE(cache.hasRecords());
        EXPECT_EQ(cacheGrids(cache), cacheGrids(kept));
        // Guards against both caches agreeing merely because neither moved.
        EXPECT_NE(cacheGrids(cache), before);
    }
}

// Marks every control face with a displacing bump of the one texel.
void setCacheBump(QxSDivSurfaceFigure& figure, QxTexture& texture) {
    QxSDivSurfaceMesh& mesh = *figure.controlMesh();
    for (QxMeshFace* f = mesh.firstFace; f; f = f->next) {
        QxSDivFace* face = QxSDivMesh::sdivFace(f);
        // Created only if missing, so coordinates of other kinds on the face are kept.
        if (!face->texCoords)
            face->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(
                static_cast<std::size_t>(mesh.textureKindCount));
        auto coords = std::make_unique<QxTexCoords>(face->cornerCount);
        QxTexture* pointer = &texture;
        // The identifier holds the bits of the texture's address, copied with memcpy. The texture
        // must therefore outlive the use of the cache.
        std::memcpy(&coords->identifier, &pointer, sizeof pointer);
        face->texCoords[1] = std::move(coords);
    }
    // The coordinates were put on the control mesh, and the cache takes them over when it is built
    // again.
    figure.updateSubdivision();
}

TEST(SDivCacheDisplacement, BumpMovesASmoothSurfaceAlongItsNormals) {
    // The texel value maps to grey / 255 - 0.5: white pushes outward by 0.5, black pulls inward by
    // 0.5, and mid grey would barely move.
    const struct {
        std::uint8_t grey;
        double factor;
    } cases[] = {{255, 0.5}, {0, -0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.grey));
        const auto figure = sdivfig::makeCubeFigure();
        QxMaterial material;
        figure->setMaterial(&material);
        QxTexture texture;
        // A single texel gives the same height everywhere, so the expected offset does not depend
        // on the texture coordinates.
        texture.getImage().create(1, 1);
        texture.getImage().setPixel(0, 0, c.grey, c.grey, c.grey);
        texture.bumpDisplacement = true;
        texture.strength = 3.0;
        setCacheBump(*figure, texture);
        QxSDivSurfaceCache& cache = *figure->subdivisionCache;
        const auto before = cacheGrids(cache);
        cache.displaceForRendering(*figure, nullptr);
        const auto after = cacheGrids(cache);
        double max[3], min[3];
        ASSERT_TRUE(figure->computeBoundingBox(max, min));
        // The offset is factor * strength * 0.05 of the longest side of the bounding box. White
        // gives 0.5 * 3 * 0.05 = 0.075 of that side.
        const double h = c.factor * 3.0 * 0.05 * std::max({max[0] - min[0], max[1] - min[1],
                                                            max[2] - min[2]});
        const std::size_t plane =
            static_cast<std::size_t>(cache.pointsPerSide()) * cache.pointsPerSide();
        // For an axis the normal component lies three planes further on, so the move is compared
        // with h times the normal before displacement.
        for (std::size_t f = 0; f < before.size(); ++f)
            for (std::size_t i = 0; i < plane; ++i)
                for (std::size_t axis = 0; axis < 3; ++axis)
                    EXPECT_NEAR(after[f][axis * plane + i] - before[f][axis * plane + i],
                                h * before[f][(3 + axis) * plane + i], 1e-5)
                        << f << " " << i;
        expectClosedCacheSeams(before, after, plane);
        // Switched off: nothing moves.
        texture.bumpDisplacement = false;
        // Taken from the grids already displaced; the second run must leave them as they are and
        // not undo the first.
        const auto again = cacheGrids(cache);
        cache.displaceForRendering(*figure, nullptr);
        const auto still = cacheGrids(cache);
        for (std::size_t f = 0; f < again.size(); ++f)
            for (std::size_t i = 0; i < 3 * plane; ++i)
                EXPECT_EQ(still[f][i], again[f][i]);
    }
}

TEST(SDivCacheDisplacement, CreasedCubeOffsetsEveryFaceAlongItsOwnNormal) {
    const auto figure = sdivfig::makeCubeFigure();
    QxMaterial material;
    figure->setMaterial(&material);
    // Every edge creased: the faces stay flat, the corners stay corners.
    for (QxMeshEdge* e = figure->controlMesh()->firstEdge; e; e = e->listNext)
        QxSDivMesh::sdivEdge(e)->crease = true;
    QxTexture texture;
    texture.getImage().create(1, 1);
    texture.getImage().setPixel(0, 0, 255, 255, 255);
    texture.bumpDisplacement = true;
    // This also updates the subdivision, so the creases set just above reach the cache. Set after
    // this call, they would not be in the grids read below.
    setCacheBump(*figure, texture);
    QxSDivSurfaceCache& cache = *figure->subdivisionCache;
    const auto before = cacheGrids(cache);
    cache.displaceForRendering(*figure, nullptr);
    const auto after = cacheGrids(cache);
    double max[3], min[3];
    ASSERT_TRUE(figure->computeBoundingBox(max, min));
    // The strength is left at its initial value here, so the expected offset has no strength
    // factor: 0.5 for white times 0.05 of the longest side.
    const double h =
        0.5 * 0.05 * std::max({max[0] - min[0], max[1] - min[1], max[2] - min[2]});
    const std::size_t plane =
        static_cast<std::size_t>(cache.pointsPerSide()) * cache.pointsPerSide();
    for (std::size_t f = 0; f < before.size(); ++f) {
        // The face's own (flat) normal, from its middle point.
        const std::size_t middle = plane / 2;
        // With an odd number of points a side, plane / 2 is the centre: for 3 x 3 points it is
        // index 4. Away from the borders the normal belongs to this face alone.
        const Qx3DPoint n(before[f][3 * plane + middle], before[f][4 * plane + middle],
                          before[f][5 * plane + middle]);
        for (std::size_t i = 0; i < plane; ++i) {
            // On a border the point also moves along the neighbour's normal, but that is
            // perpendicular to n and drops out of the dot product. The distance from the face's
            // own plane is therefore h at border and inner points alike.
            const Qx3DPoint move(after[f][i] - before[f][i],
                                 after[f][plane + i] - before[f][plane + i],
                                 after[f][2 * plane + i] - before[f][2 * plane + i]);
            EXPECT_NEAR(Qx3DPoint::dot(move, n), h, 1e-6) << f << " " << i;
        }
        // A cube corner moves along the sum of its three face normals.
        const Qx3DPoint corner(after[f][0] - before[f][0], after[f][plane] - before[f][plane],
                               after[f][2 * plane] - before[f][2 * plane]);
        // The cube's normals lie along the axes, so their sum moves the corner by h in each
        // direction. The sign depends on which corner it is, hence the absolute value.
        EXPECT_NEAR(std::fabs(corner.x), h, 1e-6);
        EXPECT_NEAR(std::fabs(corner.y), h, 1e-6);
        EXPECT_NEAR(std::fabs(corner.z), h, 1e-6);
    }
    expectClosedCacheSeams(before, after, plane);
}

} // namespace

namespace {

// Records each call's thread and pattern point, and moves the point by a
// value that depends on where it is and which way it faces.
struct CacheCallLog {
    // Guards both vectors, so the log stays whole even if calls were to arrive from several
    // threads.
    std::mutex lock;
    std::vector<std::thread::id> threads;
    std::vector<Qx3DPoint> points;
};
// The displacement call is a plain function with no room for user data, so it finds its log here.
// It must be set before a displacement that uses cacheWavyCall, which dereferences it.
CacheCallLog* cacheCallLog = nullptr;

void cacheWavyCall(const QxModelFigure&, const Qx3DPoint& normal, const Qx3DPoint& patternPoint,
                   const QxMaterial&, Qx3DPoint& displacement) {
    {
        // The lock ends with the block; the displacement itself is worked out outside it.
        const std::lock_guard<std::mutex> guard(cacheCallLog->lock);
        cacheCallLog->threads.push_back(std::this_thread::get_id());
        cacheCallLog->points.push_back(patternPoint);
    }
    // The amount varies with the pattern point and the direction with the normal, so a mixed-up
    // point or normal would show in the grids.
    displacement += normal * (0.05 * std::sin(3.0 * patternPoint.x + patternPoint.y));
}

} // namespace

// A wavy 24 x 24 grid at level 4 (9 points a side) with a bump texture and a material call:
// large enough for every pass to spread over threads. The grids come out bit
// for bit the same on 1 and 4 threads, and the calls run on the calling
// thread in the same order.
TEST(SDivCacheDisplacement, ResultAndCallOrderDoNotDependOnTheThreadCount) {
    // Indexed by run, then face, then value: grids[0] is the run on 1 thread and grids[1] the one
    // on 4.
    std::vector<std::vector<std::vector<float>>> grids;
    std::vector<std::vector<Qx3DPoint>> orders;
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        // The figure is made anew for each run, because displacement changes the cache and a
        // second run would start from moved points.
        std::vector<Qx3DPoint> positions = sdivfig::gridPositions(24, 24);
        for (Qx3DPoint& p : positions)
            p.z = 0.4 * std::sin(0.7 * p.x) * std::cos(0.5 * p.y);
        const auto figure = sdivfig::makeFigure(positions, sdivfig::gridFaces(24, 24));
        QxMaterial material;
        figure->setMaterial(&material);
        figure->level = 4;
        QxTexture texture;
        texture.getImage().create(1, 1);
        texture.getImage().setPixel(0, 0, 200, 90, 30);
        texture.bumpDisplacement = true;
        texture.strength = 2.0;
        setCacheBump(*figure, texture);
        ASSERT_NE(figure->subdivisionCache, nullptr);
        QxSDivSurfaceCache& cache = *figure->subdivisionCache;
        ASSERT_EQ(cache.pointsPerSide(), 9);
        CacheCallLog log;
        // The log lives for one pass of this loop, so the pointer is set here and cleared again
        // after the displacement.
        cacheCallLog = &log;
        {
            // The limit holds until the end of the block, so it covers the displacement and not
            // the comparisons after it.
            const QxParallelTeam::ScopedLimit limit(threads);
            cache.displaceForRendering(*figure, &cacheWavyCall);
        }
        cacheCallLog = nullptr;
        grids.push_back(cacheGrids(cache));
        // A face has 9 * 9 = 81 points. Points on a shared border are counted once for each face
        // that holds them.
        EXPECT_EQ(log.points.size(), static_cast<std::size_t>(cache.faceCount()) * 81u)
            << "every point of every cache face, once";
        // The thread limit applies to the grid passes; the material call must stay on the test's
        // own thread even with 4.
        for (const std::thread::id& id : log.threads)
            ASSERT_EQ(id, std::this_thread::get_id());
        // Moved out last, since the checks above still read the log.
        orders.push_back(std::move(log.points));
    }
    // The sizes are compared first, because the loop indexes both runs with the count of the
    // first.
    ASSERT_EQ(grids[0].size(), grids[1].size());
    // Exact equality of floats: a sum formed in another order on 4 threads could differ in the
    // last bit and fail here.
    for (std::size_t f = 0; f < grids[0].size(); ++f)
        ASSERT_EQ(grids[0][f], grids[1][f]) << "face " << f;
    ASSERT_EQ(orders[0].size(), orders[1].size());
    // Comparing the points index by index checks the order of the calls, not just that the same
    // points occur.
    for (std::size_t i = 0; i < orders[0].size(); ++i) {
        ASSERT_EQ(orders[0][i].x, orders[1][i].x) << i;
        ASSERT_EQ(orders[0][i].y, orders[1][i].y) << i;
        ASSERT_EQ(orders[0][i].z, orders[1][i].z) << i;
    }
}
