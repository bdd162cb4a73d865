// The ray primitives of the figure kinds and the scene build, on scenes made
// by the build itself from hand-made figures inside [-1, 1]^3: 10^5 spheres,
// 10^5 segments, a polyline of 10^5 segments, a mesh of 10^6 triangles, a
// 1024 x 1024 height map and a bicubic surface of 32 x 32 patches traced
// directly. Each takes 10^6 primary rays (a 1000 x 1000 view) and 10^6
// random secondary rays through the render scene's nearest hit, at 1 thread
// and at all threads. With Embree (scripts/install-bench-peers.sh) the same
// geometry goes through rtcIntersect1: sphere points, round linear curves,
// and triangles for the mesh, the height map and the surface's tessellation.
// Further: the seven texture kinds at textured-triangle hits on 1K^2 and 4K^2
// textures; the builds of a 10^6-triangle mesh (its primitives, and the
// render scene over them), of 1000 part figures sharing
// a definition of 10^4 primitives and of a trimmed surface cut into 10^4
// patches; and the nearest-hit picture of a small scene of every kind at
// 640 x 480.

#include "bench/bench_grid_mesh.h"
#include "bench_render_rays.h"
#include "bench_busy_cores.h"
#include "bench_thread_count.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "geometry/QxRayTriangle.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "render/accel/QxTriangleBvh.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/primitives/QxRenderCameraValues.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxSurfaceTextures.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

// These values arrive as the first argument of the ray benchmarks and are also the keys under
// which primScene, primTraced and primEmbreeScene keep what they built. Figures, primitives and
// Embree geometry for a kind thus all come from one PrimScene. A new kind needs a case in
// primScene and a branch in primEmbreeScene, whose last branch treats whatever it does not name as
// triangles.
enum PrimBenchKind {
    primSpheres,
    primSegments,
    primPolyline,
    primMesh,
    primHeightMap,
    primSurface,
};

// Counts the secondary rays and the random texture hits. The primary rays are as many only because
// primRays asks for a 1000 x 1000 view.
constexpr int primRayCount = 1000000;

// The benchmark's scenes live until the process ends and are never
// destroyed: their figures, builds and scenes refer to each other, and no
// order of static destruction suits them all.
// The material gets its render sample before any scene is built, as a
// render gives one to every material of the document before it builds the
// scene and traces (initRunMaterials in QxRenderRun.cpp: makeSurfaceSample,
// then setRenderSample); hits copy it, as in a render, instead of making a
// sample of their own each time.
QxMaterial& primMaterial() {
    // The lambda runs once, on the first call, so the sample is in place before a caller can hand
    // the material to a figure.
    static auto* material = [] {
        auto* made = new QxMaterial(u"bench");
        made->setRenderSample(new QxSurfaceSample(makeSurfaceSample(*made)));
        return made;
    }();
    return *material;
}

// Owns the figures of one scene and what Embree needs of their geometry.
struct PrimScene {
    // Keeps the figures alive for as long as the raw pointers in list are used; both vectors have
    // the same order.
    std::vector<std::unique_ptr<QxModelFigure>> figures;
    std::vector<QxModelFigure*> list;
    // Round geometry: x, y, z, radius per point; segment starts index it.
    std::vector<float> points;
    // Holds one index per segment, counted in points and not in floats. The segment runs from that
    // point to the one after it, so its two ends must be neighbours in points.
    std::vector<unsigned> segmentStarts;
    // Triangle geometry.
    std::vector<float> vertices;
    // Three indices into vertices for each triangle, again counted in whole vertices.
    std::vector<unsigned> triangles;

    // The raw pointer must be taken before the move, which leaves figure empty.
    void add(std::unique_ptr<QxModelFigure> figure) {
        list.push_back(figure.get());
        figures.push_back(std::move(figure));
    }
    void addPoint(const Qx3DPoint& p, float radius) {
        points.insert(points.end(), {static_cast<float>(p.x), static_cast<float>(p.y),
                                     static_cast<float>(p.z), radius});
    }
    // Returns the index of the vertex just added: the first call leaves 3 floats and gives 0, the
    // second leaves 6 and gives 1.
    unsigned addVertex(const Qx3DPoint& p) {
        vertices.insert(vertices.end(),
                        {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
        return static_cast<unsigned>(vertices.size() / 3 - 1);
    }
};

// A grid mesh of 2 (n - 1)^2 triangles over [-1, 1]^2 with gentle waves.
std::unique_ptr<QxTriangleMeshFigure> primWaveMesh(int n, PrimScene* scene, double scale = 1.0,
                                                   const Qx3DPoint& offset = Qx3DPoint()) {
    const BenchGrid grid = benchGrid(n, [&](int i, int j) {
        // Runs from -1 at i = 0 to 1 at i = n - 1. This needs n of at least 2, as n = 1 would
        // divide zero by zero.
        const double x = -1.0 + 2.0 * i / (n - 1);
        const double y = -1.0 + 2.0 * j / (n - 1);
        // The scale acts on the height as well as on x and y, and the offset is added afterwards,
        // unscaled.
        return Qx3DPoint(x, y, 0.2 * std::sin(5 * x) * std::cos(4 * y)) * scale + offset;
    });
    if (scene != nullptr) {
        for (const Qx3DPoint& p : grid.points) {
            scene->addVertex(p);
        }
        // The grid's indices are copied as they are, counted from 0, so they fit only a scene that
        // held no vertices before this mesh.
        for (std::size_t k = 0; k < grid.c0.size(); ++k) {
            scene->triangles.insert(scene->triangles.end(),
                                    {static_cast<unsigned>(grid.c0[k]), static_cast<unsigned>(grid.c1[k]),
                                     static_cast<unsigned>(grid.c2[k])});
        }
    }
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(grid.makeShape());
    figure->setMaterial(&primMaterial());
    return figure;
}

// A bicubic surface of n x n Bezier spans over [-1, 1]^2, rolling hills.
QxNurbsSurface primSurfaceShape(int spans, double scale = 1.0,
                                const Qx3DPoint& offset = Qx3DPoint()) {
    // A clamped cubic with this many spans has spans + 3 control points each way and needs count +
    // 4 knots. For 32 spans that is 35 points and 39 knots: 4 zeros, 31 inner knots and 4 ones.
    const int count = spans + 3;
    std::vector<double> knots(4, 0.0);
    // Each inner knot stands once, so neighbouring cubic spans join smoothly. With one span the
    // loop adds nothing and the surface is a single Bezier patch.
    for (int i = 1; i < spans; ++i) {
        knots.push_back(static_cast<double>(i) / spans);
    }
    knots.insert(knots.end(), 4, 1.0);
    std::vector<Qx4DPoint> grid;
    // The index i, which drives x, runs fastest, so the grid is stored row by row in y.
    for (int j = 0; j < count; ++j) {
        for (int i = 0; i < count; ++i) {
            const double x = -1.0 + 2.0 * i / (count - 1);
            const double y = -1.0 + 2.0 * j / (count - 1);
            // These are control points, not points of the surface. The surface passes through the
            // four corner ones and otherwise stays within their hull, so its hills are lower than
            // the sine's 0.25.
            const Qx3DPoint p =
                Qx3DPoint(x, y, 0.25 * std::sin(4 * x) * std::sin(3 * y)) * scale + offset;
            // With every weight at 1 the surface is polynomial, and x, y and z need no multiplying
            // by the weight.
            grid.emplace_back(p.x, p.y, p.z, 1.0);
        }
    }
    return QxNurbsSurface(knots, knots, count, count, grid, 3, 3, false, false);
}

// Builds the figures of a kind on first use and afterwards returns the same scene, so the renderer
// and Embree get equal geometry. The map is filled without a lock; the benchmarks call this in
// their setup, ahead of the timed loop that shares out the rays.
const PrimScene& primScene(int kind) {
    static auto* scenes = new std::map<int, std::unique_ptr<PrimScene>>();
    std::unique_ptr<PrimScene>& made = (*scenes)[kind];
    if (made) {
        return *made;
    }
    made = std::make_unique<PrimScene>();
    PrimScene& scene = *made;
    // The generator is local and has a fixed seed, so a kind's figures repeat from run to run and
    // do not depend on which other kinds were built before.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> position(-1.0, 1.0);
    std::uniform_real_distribution<double> offset(-0.02, 0.02);
    switch (kind) {
    case primSpheres:
        for (int i = 0; i < 100000; ++i) {
            const Qx3DPoint c(position(random), position(random), position(random));
            auto point = std::make_unique<QxPointFigure>(c, &primMaterial());
            point->setRadius(0.008f);
            // Embree's copy must take the same centre and radius as the figure, or the two
            // benchmarks would trace different spheres.
            scene.addPoint(c, 0.008f);
            scene.add(std::move(point));
        }
        break;
    case primSegments:
        for (int i = 0; i < 100000; ++i) {
            const Qx3DPoint a(position(random), position(random), position(random));
            // Each coordinate moves by at most 0.02, so a segment is no longer than about 0.035,
            // and its end may lie slightly outside the cube.
            const Qx3DPoint b = a + Qx3DPoint(offset(random), offset(random), offset(random));
            auto segment = std::make_unique<QxLineSegmentFigure>(Qx3DSegment(a, b), &primMaterial());
            segment->setRadius(0.004f);
            // The start index must be taken before the two points are added. Segments share no
            // points here, so the starts are 0, 2, 4 and so on.
            scene.segmentStarts.push_back(static_cast<unsigned>(scene.points.size() / 4));
            scene.addPoint(a, 0.004f);
            scene.addPoint(b, 0.004f);
            scene.add(std::move(segment));
        }
        break;
    case primPolyline: {
        // A random walk kept inside the cube.
        std::vector<Qx3DPoint> walk{{0, 0, 0}};
        std::uniform_real_distribution<double> step(-0.03, 0.03);
        // The walk begins with one point, so 10^5 steps give 100001 points and 10^5 segments.
        for (int i = 0; i < 100000; ++i) {
            Qx3DPoint next = walk.back() + Qx3DPoint(step(random), step(random), step(random));
            // Each coordinate is clamped on its own, so a step through a wall slides along it
            // instead of ending the walk.
            next = Qx3DPoint(std::clamp(next.x, -1.0, 1.0), std::clamp(next.y, -1.0, 1.0),
                             std::clamp(next.z, -1.0, 1.0));
            walk.push_back(next);
        }
        for (std::size_t i = 0; i < walk.size(); ++i) {
            scene.addPoint(walk[i], 0.004f);
            // The last point starts no segment; an index for it would make Embree look for an end
            // point past the buffer. Inner points are stored once and serve both segments that
            // meet there.
            if (i + 1 < walk.size()) {
                scene.segmentStarts.push_back(static_cast<unsigned>(i));
            }
        }
        auto* shape = new QxPointListShape();
        shape->setPoints(walk);
        auto polyline = std::make_unique<QxPolylineFigure>();
        polyline->setShape(shape);
        polyline->setRadius(0.004f);
        polyline->setMaterial(&primMaterial());
        scene.add(std::move(polyline));
        break;
    }
    case primMesh:
        scene.add(primWaveMesh(708, &scene)); // 2 * 707^2 = 999698 triangles
        break;
    case primHeightMap: {
        constexpr int n = 1024;
        QxHeightRows rows(n, std::vector<float>(n));
        // Heights are stored row first, as rows[r][c], with the column driving the sine and the
        // row the cosine.
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                rows[r][c] = static_cast<float>(0.2 * std::sin(c * 0.02) * std::cos(r * 0.015));
            }
        }
        auto* field = new QxHeightField();
        field->setData(rows);
        // The 1024 samples have 1023 gaps between them, so a step of 2 / 1023 from the origin at
        // -1 ends at 1.
        field->setSize(2.0f / (n - 1), 2.0f / (n - 1));
        field->origin = Qx3DPoint(-1, -1, 0);
        field->updateTransform();
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                // The column comes first in this call although rows is indexed by row first.
                // Taking the positions from the field itself, after updateTransform, keeps
                // Embree's vertices in line with the figure's placement.
                scene.addVertex(field->place(c, r, rows[r][c]));
            }
        }
        constexpr unsigned side = n;
        for (unsigned r = 0; r + 1 < side; ++r) {
            for (unsigned c = 0; c + 1 < side; ++c) {
                // The index of the cell's corner at row r and column c. For r = 1 and c = 2 it is
                // 1026, and the cell becomes the triangles 1026, 1027, 2051 and 1026, 2051, 2050,
                // which share the diagonal from 1026 to 2051. All cells together give 2 * 1023^2 =
                // 2093058 triangles.
                const unsigned a = r * side + c;
                scene.triangles.insert(scene.triangles.end(),
                                       {a, a + 1, a + side + 1, a, a + side + 1, a + side});
            }
        }
        auto map = std::make_unique<QxHeightFieldFigure>();
        map->setShape(field);
        map->setMaterial(&primMaterial());
        scene.add(std::move(map));
        break;
    }
    case primSurface: {
        auto surface = std::make_unique<QxNurbsSurfaceFigure>();
        surface->drawPrecision = 2; // one patch per span
        surface->setShape(new QxNurbsSurface(primSurfaceShape(32)));
        surface->setMaterial(&primMaterial());
        // Embree gets the surface's drawing tessellation.
        surface->tessellate();
        // A triangle for which getTriangle returns false is left out. The others each add three
        // vertices of their own, so corners shared by neighbours are stored several times.
        for (int i = 0; i < surface->getTriangleCount(); ++i) {
            Qx3DPoint corners[3];
            Qx3DPoint normals[3];
            if (surface->getTriangle(i, corners, normals)) {
                for (const Qx3DPoint& p : corners) {
                    scene.triangles.push_back(scene.addVertex(p));
                }
            }
        }
        // This has to follow the loop above, since the move leaves surface empty.
        scene.add(std::move(surface));
        break;
    }
    // An unknown kind yields an empty scene, which is then kept like the others.
    default:
        break;
    }
    return scene;
}

// Asks for NURBS surfaces to be traced directly instead of through triangles. primFixture starts
// from this context too, but turns the setting off in its copy.
QxFigureBuildContext primBuildContext() {
    QxFigureBuildContext context;
    context.settings.nurbsSurfaceDirectRendering = true;
    return context;
}

QxCamera primCamera(int width, int height) {
    QxCamera camera;
    camera.setViewportSize(width, height);
    camera.setViewRangeBySphere({0, 0, 0}, 1.2, true);
    // The direction is the eye point negated, so the camera looks straight at the origin, the
    // middle of the cube that holds the figures.
    camera.setEyePointAndDirection({2.0, -2.2, 1.6}, {-2.0, 2.2, -1.6}, {0, 0, 1});
    camera.setViewportSize(width, height);
    return camera;
}

// Both lists are made on the first call, whichever is asked for, and then shared by all ray
// benchmarks, so their times refer to the same rays. Mode 0 gives the primary rays and every other
// value the secondary ones.
const std::vector<BenchRay>& primRays(int mode) {
    static const auto* primary =
        new std::vector<BenchRay>(primaryRays(primCamera(1000, 1000), 1000, 1000));
    static const auto* secondary = new std::vector<BenchRay>(secondaryRays(primRayCount));
    return mode == 0 ? *primary : *secondary;
}

// The scene is built over the primitives that result holds, so the two are kept together. Declared
// second, scene would also be destroyed first.
struct PrimTraced {
    QxFigureBuildResult result;
    QxRenderScene scene;
};

const PrimTraced& primTraced(int kind) {
    static auto* traced = new std::map<int, std::unique_ptr<PrimTraced>>();
    std::unique_ptr<PrimTraced>& made = (*traced)[kind];
    if (!made) {
        made = std::make_unique<PrimTraced>();
        buildDocumentPrimitives(made->result, primScene(kind).list, primBuildContext());
        // The order matters: build receives only the camera values and a flag, so the scene has to
        // learn of the primitives through computeBounds first.
        made->scene.computeBounds(made->result.getPrimitives());
        made->scene.build(makeRenderCameraValues(primCamera(1000, 1000)), false);
    }
    return *made;
}

// Sends every ray through the scene's nearest hit and counts those that find something. The
// outputs are local to the lambda, so rays traced at the same time on several threads do not write
// to each other's results.
std::int64_t primTrace(const QxRenderScene& scene, const std::vector<BenchRay>& rays) {
    std::int64_t hits = 0;
    hits += countRayHits(rays, [&](const BenchRay& r) {
        Qx3DPoint point, shading, geometric;
        QxSurfaceSample sample;
        QxMaterial* material = nullptr;
        std::unique_ptr<QxHitContext> context;
        return scene.findNearestHit(r.origin, r.direction, 0, point, shading,
                                     geometric, sample, material, context) != nullptr;
    });
    return hits;
}

// kind, rays (0 primary, 1 secondary), threads.
void BM_PrimitiveRays(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::vector<BenchRay>& rays = primRays(static_cast<int>(state.range(1)));
    // Fetched before the thread count object is made, so that building the scene falls neither
    // into the timed loop nor into that object's lifetime.
    const PrimTraced& traced = primTraced(kind);
    // A named object and not a temporary, so that it lives through the timed loop below; it only
    // looks unused.
    const ThreadCount threads(static_cast<int>(state.range(2)));
    std::int64_t hits = 0;
    for (auto _ : state) {
        // Assigned and not added up, so the report gets the hits of one pass.
        hits = primTrace(traced.scene, rays);
        benchmark::DoNotOptimize(hits);
    }
    reportRayHits(state, rays, hits);
}
// One iteration is one pass over 10^6 rays. Real time is measured because the CPU time of the
// calling thread would leave out the work of the others.
BENCHMARK(BM_PrimitiveRays)
    ->ArgsProduct({{primSpheres, primSegments, primPolyline, primMesh, primHeightMap, primSurface},
                   {0, 1},
                   threadCounts()})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The walk alone under BM_PrimitiveRays: the scene's triangle hierarchy
// (for the mesh, every triangle) walked by the same rays as there, each
// candidate tested on the hierarchy's float corners, no primitive asked.
// kind, rays (0 primary, 1 secondary), threads.
void BM_PrimitiveHierarchyWalk(benchmark::State& state) {
    const std::vector<BenchRay>& rays = primRays(static_cast<int>(state.range(1)));
    // The reference points into the scene kept by primTraced, which lives until the process ends.
    const QxTriangleBvh& bvh =
        primTraced(static_cast<int>(state.range(0))).scene.getTriangleHierarchy().getBvh();
    const ThreadCount threads(static_cast<int>(state.range(2)));
    timeRayHits(state, rays, [&](const BenchRay& r) {
        // Serves both as the distance to beat and as the mark for no hit: if it is still 1e30
        // after the walk, the ray missed.
        double best = 1e30;
        bvh.walk(r.origin, r.direction, best, [&](std::size_t k) {
            Qx3DPoint c[3];
            bvh.getCorners(k, c);
            double t = 0.0, u = 0.0, v = 0.0;
            // The values u and v place the hit in the triangle: u = 0.7 with v = 0.4 is outside,
            // as they sum to 1.1. The lower bound on t drops hits at the ray's own start.
            // Candidates need not come in order of distance: with t = 2.0, 1.5 and 1.8 in turn,
            // best ends at 1.5.
            if (intersectRayTriangle(c[0], c[1], c[2], r.direction, r.origin, t, u, v) &&
                u >= 0.0 && v >= 0.0 && u + v <= 1.0 && t >= 5e-5 && t < best)
                best = t;
        });
        return best < 1e30;
    });
}
BENCHMARK(BM_PrimitiveHierarchyWalk)
    ->ArgsProduct({{primMesh}, {0, 1}, threadCounts()})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- textured hits --------------------------------------------------------------------

// Seven textures of random texels, size x size, bound to a triangle whose
// corners span the whole texture.
struct PrimTextured {
    // Owns the textures to which the entries of element hold raw pointers, so both must live
    // equally long.
    std::vector<std::unique_ptr<QxTexture>> textures;
    QxElementTextures element;
};

// Fills the textures of a size once and keeps them, since seven images of 4096 x 4096 random
// texels are costly to make; callers fetch them before timing starts.
const PrimTextured& primTextured(int size) {
    static auto* made = new std::map<int, std::unique_ptr<PrimTextured>>();
    std::unique_ptr<PrimTextured>& entry = (*made)[size];
    if (entry) {
        return *entry;
    }
    entry = std::make_unique<PrimTextured>();
    std::mt19937 random(3);
    std::uniform_int_distribution<int> byte(0, 255);
    entry->element.viewBumpGreyDivisor = 765.0;
    entry->element.bumpDeterminantThreshold = 5e-6;
    for (int kind = 0; kind < 7; ++kind) {
        auto texture = std::make_unique<QxTexture>();
        texture->interpolation = true;
        texture->getImage().create(size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Clipping texels mostly solid, so most hits go on.
                const int low = kind == 5 ? 200 : 0;
                // For kind 5 each channel is raised to at least 200, so a drawn 37 becomes 200
                // while 230 stays. The other kinds keep the full range from 0 to 255.
                texture->getImage().setPixel(x, y, static_cast<std::uint8_t>(std::max(low, byte(random))),
                                             static_cast<std::uint8_t>(std::max(low, byte(random))),
                                             static_cast<std::uint8_t>(std::max(low, byte(random))));
            }
        }
        QxElementTexture& bound = entry->element.kinds[kind];
        bound.texture = texture.get();
        // Corner 0 lies at (0, 0), corner 1 at (1, 0) and corner 2 at (0, 1), so a hit's second
        // and third weights are its s and t. Weights 0.2, 0.5, 0.3 read the texture at s = 0.5, t
        // = 0.3, and hits cover the half of the image where s + t is at most 1.
        const float s[3] = {0.0f, 1.0f, 0.0f};
        const float t[3] = {0.0f, 0.0f, 1.0f};
        std::copy(s, s + 3, bound.s);
        std::copy(t, t + 3, bound.t);
        // The move hands over the pointer only; the texture stays where it is, so bound.texture
        // remains valid.
        entry->textures.push_back(std::move(texture));
    }
    return *entry;
}

// texture size, stage (0 view rays: hole test and the seven kinds; 1 shadow
// rays), threads; 10^6 random hits.
void BM_TexturedHits(benchmark::State& state) {
    const PrimTextured& textured = primTextured(static_cast<int>(state.range(0)));
    const bool shadow = state.range(1) == 1;
    const ThreadCount threads(static_cast<int>(state.range(2)));
    // Made once and reused for both sizes, both stages and every thread count, so all of them look
    // up the same places.
    static const std::vector<std::array<double, 3>> weights = [] {
        std::mt19937 random(9);
        std::uniform_real_distribution<double> value(0.0, 1.0);
        std::vector<std::array<double, 3>> w(primRayCount);
        for (auto& entry : w) {
            const double a = value(random);
            // Scaling by 1 - a keeps the three weights non-negative with a sum of 1. For a = 0.4
            // and a draw of 0.5, b is 0.3 and the first weight 0.3. Hits lie denser towards the
            // corner where a is 1.
            const double b = value(random) * (1.0 - a);
            entry = {1.0 - a - b, a, b};
        }
        return w;
    }();
    const Qx3DPoint corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (auto _ : state) {
        double sum = 0.0;
        // Each piece adds into its own pieceSum and the pieces are joined afterwards, so threads
        // share no running total inside the loop.
        sum += countInPieces<decltype(sum)>(static_cast<std::size_t>(weights.size()),
                                          [&](std::size_t first, std::size_t last) {
            decltype(sum) pieceSum{};
                for (std::size_t i = first; i < last; ++i) {
                    Qx3DPoint normal(0, 0, 1);
                    if (shadow) {
                        // Set anew for each hit, because applyLightTextures receives both as
                        // variables it can change; otherwise one hit's result would flow into the
                        // next.
                        float filter[3] = {1, 1, 1};
                        double opacity = 0.5;
                        applyLightTextures(textured.element, filter, opacity, normal, corners,
                                           weights[i].data());
                        pieceSum += opacity + filter[0];
                    } else if (!isTextureHole(textured.element, weights[i].data())) {
                        // Reached only by hits that are not in a hole. A hole costs just the test
                        // and adds nothing to the sum, yet still counts as an item below.
                        QxSurfaceSample sample;
                        applySurfaceTextures(textured.element, normal, sample, corners, weights[i].data());
                        // The sum has no meaning of its own; it uses the results so that the
                        // compiler cannot drop the texture work.
                        pieceSum += sample.opacity + normal.z;
                    }
                }
            return pieceSum;
        });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * primRayCount);
}
BENCHMARK(BM_TexturedHits)
    ->ArgsProduct({{1024, 4096}, {0, 1}, threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- builds -----------------------------------------------------------------------------

void BM_BuildMesh(benchmark::State& state) {
    auto mesh = primWaveMesh(708, nullptr);
    const std::vector<QxModelFigure*> list{mesh.get()};
    for (auto _ : state) {
        // A new result for every iteration makes each build start empty. It is destroyed inside
        // the loop, so the time includes freeing the primitives.
        QxFigureBuildResult result;
        buildDocumentPrimitives(result, list, primBuildContext());
        benchmark::DoNotOptimize(result.getPrimitives().size());
    }
    state.SetItemsProcessed(state.iterations() * mesh->getTriangleCount());
}
BENCHMARK(BM_BuildMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

// The render scene's build over the 10^6 primitives of the mesh: its
// triangle hierarchy (and the empty box hierarchy beside it); threads.
void BM_BuildMeshScene(benchmark::State& state) {
    // Only the primitives of this cached build are used; its own scene stays untouched while the
    // loop builds fresh ones over the same primitives.
    const PrimTraced& traced = primTraced(primMesh);
    const ThreadCount threads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QxRenderScene scene;
        scene.computeBounds(traced.result.getPrimitives());
        scene.build(makeRenderCameraValues(primCamera(1000, 1000)), false);
        benchmark::DoNotOptimize(scene.getTriangleHierarchy().getCount());
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(traced.result.getPrimitives().size()));
}
BENCHMARK(BM_BuildMeshScene)
    ->ArgsProduct({threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 1000 part figures of one definition holding 10^4 points; the first part
// builds the shared instance (its members and its own scene).
void BM_BuildParts(benchmark::State& state) {
    // Declared before the figures whose references point to it, so it is destroyed after them.
    QxPart part;
    std::mt19937 random(21);
    std::uniform_real_distribution<double> position(-0.05, 0.05);
    std::vector<QxModelFigure*> members;
    for (int i = 0; i < 10000; ++i) {
        auto* point = new QxPointFigure({position(random), position(random), position(random)},
                                        &primMaterial());
        point->setRadius(0.001f);
        members.push_back(point);
    }
    part.setFigures(members, true);
    std::vector<std::unique_ptr<QxPartFigure>> figures;
    std::vector<QxModelFigure*> list;
    for (int i = 0; i < 1000; ++i) {
        auto* reference = new QxPartReference(&part);
        // Spreads the parts in x from -1 to 0.998 and repeats 20 steps in y. Part 25, for example,
        // lands at x = -0.95, y = -0.5.
        reference->setPlacement(-1.0 + 0.002 * i, 0.1 * (i % 20) - 1.0, 0, 0, 0, 0, 1, 1, 1);
        figures.push_back(std::make_unique<QxPartFigure>(reference));
        list.push_back(figures.back().get());
    }
    for (auto _ : state) {
        QxFigureBuildResult result;
        buildDocumentPrimitives(result, list, primBuildContext());
        benchmark::DoNotOptimize(result.getInstanceCount());
    }
    // The items are part figures, not the 10^4 points they share.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_BuildParts)->Unit(benchmark::kMillisecond)->UseRealTime();

// A surface of 100 x 100 spans (10^4 patches) trimmed by a 64-gon circle.
void BM_BuildTrimmedSurface(benchmark::State& state) {
    auto surface = std::make_unique<QxNurbsSurfaceFigure>();
    surface->drawPrecision = 2;
    std::vector<double> knots{0.0, 0.0};
    std::vector<Qx3DVector> circle;
    constexpr int sides = 64;
    // Runs to sides inclusive: 65 points, the last of which repeats the first. The remainder i %
    // sides makes the two exactly equal, where the cosine and sine of a full turn would differ by
    // rounding.
    for (int i = 0; i <= sides; ++i) {
        const double a = 2 * std::numbers::pi * (i % sides) / sides;
        circle.emplace_back(0.5 + 0.45 * std::cos(a), 0.5 + 0.45 * std::sin(a), 1.0);
        // Together with the doubled ends this gives 0, 0, 1 to 63, 64, 64: 67 knots, as a curve of
        // degree 1 with 65 points needs. Degree 1 joins the points by straight edges.
        if (i > 0 && i < sides) {
            knots.push_back(i);
        }
    }
    knots.insert(knots.end(), {static_cast<double>(sides), static_cast<double>(sides)});
    surface->addTrimCurve(nullptr, new QxBSplineCurve(knots, circle, 1, false));
    surface->setShape(new QxNurbsSurface(primSurfaceShape(100)));
    surface->setMaterial(&primMaterial());
    const std::vector<QxModelFigure*> list{surface.get()};
    // Lives outside the loop because the counter is set after it, when the results are gone.
    std::size_t made = 0;
    for (auto _ : state) {
        QxFigureBuildResult result;
        buildDocumentPrimitives(result, list, primBuildContext());
        made = result.getPrimitives().size();
        benchmark::DoNotOptimize(made);
    }
    // Reports how many primitives the last build made, which shows how the trimmed surface was
    // cut.
    state.counters["patches"] = static_cast<double>(made);
}
BENCHMARK(BM_BuildTrimmedSurface)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- a small scene of every kind --------------------------------------------------------

struct PrimFixture {
    std::vector<std::unique_ptr<QxModelFigure>> owned;
    std::vector<QxModelFigure*> list;
    QxPart part;
    QxFigureBuildResult result;
    QxRenderScene scene;

    // Returns the figure under its own type, so a caller can go on to setters that QxModelFigure
    // need not have. The pointer stays valid after the move because owned keeps the figure.
    template <class T> T* add(std::unique_ptr<T> figure) {
        T* raw = figure.get();
        list.push_back(raw);
        owned.push_back(std::move(figure));
        return raw;
    }
};

// Builds the scene on the first call and then returns the same one. Like the other caches it takes
// no lock and is called before the timed loop.
const PrimFixture& primFixture() {
    static PrimFixture* made = nullptr;
    if (made != nullptr) {
        return *made;
    }
    made = new PrimFixture();
    PrimFixture& f = *made;
    QxMaterial* m = &primMaterial();
    f.add(std::make_unique<QxPointFigure>(Qx3DPoint(-0.8, 0, 0.4), m))->setRadius(0.15f);
    f.add(std::make_unique<QxLineSegmentFigure>(Qx3DSegment({-0.9, 0, -0.4}, {-0.5, 0, -0.6}), m))
        ->setRadius(0.05f);
    auto* points = new QxPointListShape();
    points->setPoints({{-0.4, 0, 0.6}, {-0.1, 0, 0.6}, {-0.1, 0, 0.3}});
    auto* polyline = f.add(std::make_unique<QxPolylineFigure>());
    polyline->setShape(points);
    polyline->setRadius(0.04f);
    polyline->setMaterial(m);
    f.add(std::make_unique<QxArcFigure>(QxArc({0.4, 0, 0.4}, {0, -1, 0}, {0.25, 0, 0}, 3.0), m))
        ->renderRadius = 0.04f;
    auto* surface = f.add(std::make_unique<QxNurbsSurfaceFigure>());
    surface->drawPrecision = 4;
    // With scale 0.3 and this offset, x runs from -0.3 to 0.3 and y from 0.2 to 0.8, with the
    // hills around z = -0.5.
    surface->setShape(new QxNurbsSurface(primSurfaceShape(3, 0.3, {0, 0.5, -0.5})));
    surface->setMaterial(m);
    auto control = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    control->build({{0.2, 0.2, -0.8}, {0.6, 0.2, -0.8}, {0.6, 0.2, -0.4}, {0.2, 0.2, -0.4}},
                   {{0, 1, 2, 3}}, {4}, {}, {});
    control->rebuildArrays();
    auto* sdiv = f.add(std::make_unique<QxSDivSurfaceFigure>());
    // By release the unique_ptr gives up the mesh, so it is not deleted at the end of this
    // function while the figure still uses it.
    sdiv->setShape(control.release());
    sdiv->setMaterial(m);
    // A coarse mesh of 2 * 39^2 = 3042 triangles; no scene is passed, since Embree does not trace
    // this fixture.
    f.add(primWaveMesh(40, nullptr, 0.6, {0, 0.6, 0}));
    auto* ball = new QxPointFigure({0, 0, 0}, m);
    ball->setRadius(0.1f);
    f.part.setFigures({ball}, true);
    // Two figures refer to one part, so the picture also covers shared geometry. The balls have
    // radius 0.1 and centres 0.25 apart, which leaves a gap of 0.05.
    for (const double x : {0.7, 0.95}) {
        auto* reference = new QxPartReference(&f.part);
        reference->setPlacement(x, 0, -0.5, 0, 0, 0, 1, 1, 1);
        f.add(std::make_unique<QxPartFigure>(reference));
    }
    QxFigureBuildContext context = primBuildContext();
    // The surface is not traced directly here, unlike the one of primScene, so this picture takes
    // the other route through the build.
    context.settings.nurbsSurfaceDirectRendering = false;
    buildDocumentPrimitives(f.result, f.list, context);
    f.scene.computeBounds(f.result.getPrimitives());
    // The last argument is true here, where the picture goes through findPrimaryHit, and false in
    // primTraced, whose rays use findNearestHit.
    f.scene.build(makeRenderCameraValues(primCamera(640, 480)), true);
    return f;
}

void BM_FixtureNearestHitPicture(benchmark::State& state) {
    const PrimFixture& fixture = primFixture();
    const ThreadCount threads(static_cast<int>(state.range(0)));
    std::int64_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        {
            const int pieces = teamPieces();
            // One slot per piece, indexed by the piece number, so no two pieces write to the same
            // element and no lock is needed.
            std::vector<decltype(hits)> hitsParts(static_cast<std::size_t>(pieces));
            QxParallelFor::shares(pieces, static_cast<int>(640 * 480),
                                  [&](int piece, int first, int last) {
                decltype(hits) pieceHits{};
                for (int i = first; i < last; ++i) {
                    Qx3DPoint origin, direction, point, shading, geometric;
                    QxSurfaceSample sample;
                    QxMaterial* material = nullptr;
                    std::unique_ptr<QxHitContext> context;
                    // The index counts pixels row by row, and 0.5 moves to the pixel's middle: i =
                    // 1000 gives x = 360.5 and y = 1.5. The division must stay in integers, or y
                    // would creep along the row. Origin and direction go in unset, as outputs like
                    // the rest.
                    pieceHits += fixture.scene.findPrimaryHit(i % 640 + 0.5, i / 640 + 0.5, origin, direction,
                                                         point, shading, geometric, sample, material,
                                                         context) != nullptr
                                ? 1
                                : 0;
                }
                // Written once at the end of a piece; counting in a local variable spares the
                // threads from passing the slots' shared cache lines around.
                hitsParts[static_cast<std::size_t>(piece)] = pieceHits;
            });
            for (const auto& part : hitsParts)
                hits += part;
        }
        benchmark::DoNotOptimize(hits);
    }
    // The share of pixels that hit a figure in the last pass, between 0 and 1.
    state.counters["hit share"] = static_cast<double>(hits) / (640.0 * 480.0);
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FixtureNearestHitPicture)
    ->ArgsProduct({threadCounts()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef KM_BENCH_WITH_EMBREE

RTCScene primEmbreeScene(int kind) {
    static auto* scenes = new std::map<int, RTCScene>();
    // Asks with count first, as the index operator would insert a null scene for a kind not yet
    // built.
    if (scenes->count(kind) != 0) {
        return (*scenes)[kind];
    }
    const PrimScene& scene = primScene(kind);
    RTCDevice device = embreeDevice();
    RTCScene rtc = rtcNewScene(device);
    RTCGeometry geometry = nullptr;
    if (kind == primSpheres) {
        geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_SPHERE_POINT);
        // Embree reads this memory in place and does not copy it, so points must be neither
        // resized nor freed while the scene exists. The PrimScene is complete by now and lives
        // until the process ends. The cast is needed because the call takes a non-const pointer.
        rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT4,
                                   const_cast<float*>(scene.points.data()), 0, 4 * sizeof(float),
                                   scene.points.size() / 4);
    } else if (kind == primSegments || kind == primPolyline) {
        geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_ROUND_LINEAR_CURVE);
        rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT4,
                                   const_cast<float*>(scene.points.data()), 0, 4 * sizeof(float),
                                   scene.points.size() / 4);
        // Each index names the first point of a segment, and Embree takes the following point as
        // its end, which is the layout primScene writes.
        rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT,
                                   const_cast<unsigned*>(scene.segmentStarts.data()), 0, sizeof(unsigned),
                                   scene.segmentStarts.size());
    } else {
        // Embree's own buffers: it reads vertex buffers with 16-byte loads.
        geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        // The last vertex begins 12 bytes before the end of the data, so a 16-byte load would run
        // 4 bytes past a plain vector. A buffer that Embree allocates has room for that, hence the
        // copy.
        auto* vertices = static_cast<float*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                    3 * sizeof(float), scene.vertices.size() / 3));
        std::copy(scene.vertices.begin(), scene.vertices.end(), vertices);
        auto* indices = static_cast<unsigned*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                    3 * sizeof(unsigned), scene.triangles.size() / 3));
        std::copy(scene.triangles.begin(), scene.triangles.end(), indices);
    }
    // Buffers must be filled before the geometry is committed, and the geometry committed before
    // the scene, which builds its hierarchy from it.
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(rtc, geometry);
    // Attaching gave the scene its own reference, so this only drops the one held here.
    rtcReleaseGeometry(geometry);
    rtcCommitScene(rtc);
    (*scenes)[kind] = rtc;
    return rtc;
}

void BM_EmbreePrimitiveRays(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::vector<BenchRay>& rays = primRays(static_cast<int>(state.range(1)));
    // Built ahead of the timed part, so the figures show tracing alone and not Embree's hierarchy
    // build.
    RTCScene rtc = primEmbreeScene(kind);
    const ThreadCount threads(static_cast<int>(state.range(2)));
    timeRayHits(state, rays, [&](const BenchRay& r) { return embreeNearestHit(rtc, r); });
}
// The arguments match those of BM_PrimitiveRays, so each result here has its counterpart there
// with the same kind, rays and threads.
BENCHMARK(BM_EmbreePrimitiveRays)
    ->ArgsProduct({{primSpheres, primSegments, primPolyline, primMesh, primHeightMap, primSurface},
                   {0, 1},
                   threadCounts()})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
