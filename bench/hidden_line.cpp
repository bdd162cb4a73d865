// The hidden-line run phase by phase (collection, cuts between figures,
// crossings in the image, visibility) with the peak memory of each, on four
// scenes: one mesh of 10^5 triangles, 200 interpenetrating meshes, 50
// trimmed surfaces and 5 × 10^4 polylines. The crossings are compared with CGAL's
// 2D arrangement and the visibility rays with Embree's occlusion query when
// those are installed.

#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "view/QxHiddenLineRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#if defined(KM_BENCH_WITH_CGAL) && __has_include(<CGAL/Arrangement_2.h>)
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
// Defined only when the build asks for CGAL and its header is really there; the CGAL benchmark
// further down depends on this macro and not on the build flag.
#define KM_HIDDEN_LINE_BENCH_CGAL 1
#endif
#if defined(KM_BENCH_WITH_EMBREE)
#include <embree3/rtcore.h>
#endif

namespace {

// Reads one figure from the process status, in KiB. The field is passed with its colon, and the
// first line starting with it counts: for "VmRSS:" a line with 5120 kB gives 5120. The result is
// -1 when the file cannot be opened or has no such line, as on systems without /proc.
long long hiddenLineBenchStatusKiB(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr)
        return -1;
    char line[256];
    long long value = -1;
    const std::size_t n = std::char_traits<char>::length(field);
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::string(line).compare(0, n, field) == 0) {
            // The number starts right behind the field name; atoll skips the blanks before it and
            // stops at the unit.
            value = std::atoll(line + n);
            break;
        }
    }
    std::fclose(f);
    return value;
}

// Peak resident size over the measured part, in MiB (the kernel's peak is
// reset first where it allows it).
class HiddenLineBenchPeak {
public:
    // The reset has to precede the reading of the current size, which becomes the baseline for the
    // growth. If the reset is refused, the peak reported later may stem from an earlier part of
    // the process.
    HiddenLineBenchPeak() {
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        start_ = hiddenLineBenchStatusKiB("VmRSS:");
    }
    // Takes the peak at the moment of the call, so it belongs directly behind the measured work.
    // With either reading missing no counters are set. A start of 204800 KiB and a peak of 307200
    // KiB give 300 MiB and a growth of 100 MiB.
    void report(benchmark::State& state) const {
        const long long peak = hiddenLineBenchStatusKiB("VmHWM:");
        if (peak < 0 || start_ < 0)
            return;
        state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
        state.counters["rss_growth_MiB"] = static_cast<double>(peak - start_) / 1024.0;
    }

private:
    long long start_ = -1;
};

// A closed grid mesh (a torus) of about 2·n·m triangles.
QxTriangleMeshFigure* hiddenLineBenchTorus(int n, int m, const Qx3DPoint& centre, double radius) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            const double a = 2 * std::numbers::pi * i / n;
            const double b = 2 * std::numbers::pi * j / m;
            // The tube is 0.4 of the radius thick, so the distance from the axis runs from 0.6 to
            // 1.4 times the radius: 24 to 56 for a radius of 40.
            const double r = radius * (1 + 0.4 * std::cos(b));
            points.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a),
                                centre.z + 0.4 * radius * std::sin(b));
        }
    std::vector<std::int32_t> c0, c1, c2;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            // Has to match the order in which the points were appended, with j running fastest.
            const int a = i * m + j;
            // The remainders join the last row and column to the first, which closes the mesh
            // without duplicate seam points. With n = 250 and m = 200 the last cell has a = 49999,
            // b = 199, c = 0 and d = 49800.
            const int b = ((i + 1) % n) * m + j;
            const int c = ((i + 1) % n) * m + (j + 1) % m;
            const int d = i * m + (j + 1) % m;
            // Each cell adds the triangles (a, b, c) and (a, c, d), which share the diagonal from
            // a to c. The three lists stay equally long, one entry a triangle.
            c0.insert(c0.end(), {a, a});
            c1.insert(c1.end(), {b, c});
            c2.insert(c2.end(), {c, d});
        }
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, points, c0, c1, c2);
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(shape);
    return figure;
}

// A closed 16-gon of radius 0.42 round the middle of the parameter square.
QxBSplineCurve* hiddenLineBenchTrimLoop() {
    constexpr int corners = 16;
    std::vector<double> knots{0.0};
    std::vector<Qx3DVector> points;
    // The loop appends 17 points for 16 corners. The remainder makes the last angle exactly 0
    // again, so the end point equals the start bit for bit and the loop is closed without a
    // rounding gap.
    for (int k = 0; k <= corners; ++k) {
        const double a = 2 * std::numbers::pi * (k % corners) / corners;
        points.emplace_back(0.5 + 0.42 * std::cos(a), 0.5 + 0.42 * std::sin(a), 1.0);
        knots.push_back(k);
    }
    // The end knots are doubled, giving 0, 0, 1, ..., 16, 16. These are 19 knots, as 17 points of
    // degree 1 need.
    knots.push_back(corners);
    return new QxBSplineCurve(knots, points, 1, false);
}

// A wavy bicubic surface of 4 × 4 spans trimmed to a disc.
QxNurbsSurfaceFigure* hiddenLineBenchSurface(const Qx3DPoint& origin, double size, double phase) {
    // Eleven knots suit seven control points of degree 3 (7 + 3 + 1). The three inner values
    // divide the range into four spans, and the same vector serves both directions.
    const std::vector<double> knots{0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1};
    std::vector<Qx4DPoint> grid;
    // The first parameter's index runs fastest. The phase shifts the wave, so surfaces built with
    // different phases differ in shape and not only in place.
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 7; ++i)
            grid.emplace_back(origin.x + size * i / 6, origin.y + size * j / 6,
                              origin.z + 0.2 * size * std::sin(phase + i + 0.7 * j), 1.0);
    auto* figure = new QxNurbsSurfaceFigure();
    figure->drawPrecision = 8;
    // The loop stays between 0.08 and 0.92 in both parameters, well within the surface's range of
    // 0 to 1.
    figure->addTrimCurve(nullptr, hiddenLineBenchTrimLoop());
    figure->setShape(new QxNurbsSurface(knots, knots, 7, 7, grid, 3, 3, false, false));
    return figure;
}

// Keeps the figures alive for the whole program run, while the plain pointers beside them are the
// form in which collect() takes them.
struct HiddenLineBenchScene {
    std::vector<std::unique_ptr<QxModelFigure>> owned;
    std::vector<QxModelFigure*> figures;
    QxCamera camera;
    // Takes ownership of the figure. Both lists grow together and keep the same order.
    void add(QxModelFigure* figure) {
        owned.emplace_back(figure);
        figures.push_back(figure);
    }
};

// Scene 0: one mesh of 10^5 triangles; 1: 200 interpenetrating meshes;
// 2: 50 trimmed surfaces; 3: 5 × 10^4 polylines.
const HiddenLineBenchScene& hiddenLineBenchScene(int kind) {
    // One slot for each kind, so kind must lie in 0 to 3. A scene is built on first use and shared
    // by the later benchmarks, which must leave it unchanged.
    static std::unique_ptr<HiddenLineBenchScene> scenes[4];
    std::unique_ptr<HiddenLineBenchScene>& slot = scenes[kind];
    if (slot)
        return *slot;
    slot = std::make_unique<HiddenLineBenchScene>();
    HiddenLineBenchScene& scene = *slot;
    // Every scene starts its own generator from the same seed, so its content does not depend on
    // which scenes were built earlier.
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    switch (kind) {
    case 0:
        scene.add(hiddenLineBenchTorus(250, 200, Qx3DPoint(0, 0, 0), 40));
        break;
    case 1:
        // Each torus has 2 * 24 * 20 = 960 triangles, 192000 in all. They reach 11.2 from their
        // centres, and the centres are packed into a box of 80 by 80 by 40, so many of them
        // overlap.
        for (int k = 0; k < 200; ++k)
            scene.add(hiddenLineBenchTorus(
                24, 20, Qx3DPoint(40 * unit(random), 40 * unit(random), 20 * unit(random)), 8));
        break;
    case 2:
        for (int k = 0; k < 50; ++k)
            scene.add(hiddenLineBenchSurface(
                Qx3DPoint(40 * unit(random), 40 * unit(random), 20 * unit(random)), 25, k));
        break;
    default:
        for (int k = 0; k < 50000; ++k) {
            std::vector<Qx3DPoint> points;
            Qx3DPoint p(50 * unit(random), 50 * unit(random), 50 * unit(random));
            // Four points make three segments a polyline, 150000 in all. The point is stored
            // before it moves on, so the step drawn in the last round goes unused.
            for (int s = 0; s < 4; ++s) {
                points.push_back(p);
                p += Qx3DPoint(3 * unit(random), 3 * unit(random), 3 * unit(random));
            }
            QxPointListShape list;
            list.setPoints(points);
            scene.add(new QxPolylineFigure(list, nullptr));
        }
        break;
    }
    // The benchmarks hand the same 1200 by 900 to setUpFromCamera, so the camera and the run agree
    // on the image size.
    scene.camera.setViewportSize(1200, 900);
    scene.camera.setViewRangeBySphere(Qx3DPoint(0, 0, 0), 70, true);
    return scene;
}

// Swallows the pieces and merely counts the visible ones, so the last phase is timed without the
// cost of storing or writing its output.
struct HiddenLineBenchNoPieces : QxHiddenLineRun::PieceSink {
    void beginLine(int, double, double) override {}
    void piece(const QxHiddenLineRun::Piece& piece) override { visible += piece.visible ? 1 : 0; }
    void endLine(int) override {}
    long long visible = 0;
};

// Runs the phases before `phase` untimed, then `phase` timed.
void BM_HiddenLinePhase(benchmark::State& state) {
    const HiddenLineBenchScene& scene = hiddenLineBenchScene(static_cast<int>(state.range(0)));
    const int phase = static_cast<int>(state.range(1));
    std::size_t lines = 0;
    for (auto _ : state) {
        // Every iteration needs a new run, because each phase works on the state the one before it
        // left. Building that state stays off the clock.
        state.PauseTiming();
        auto run = std::make_unique<QxHiddenLineRun>();
        QxHiddenLineProgress progress(nullptr);
        run->setUpFromCamera(scene.camera, 1200, 900);
        // The conditions add up: phase 2, for example, collects and cuts untimed and then times
        // splitAtCrossings, while phase 0 starts from a run that has only its camera.
        if (phase > 0)
            run->collect(scene.figures, progress);
        if (phase > 1)
            run->cutFiguresAgainstEachOther(progress);
        if (phase > 2)
            run->splitAtCrossings(progress);
        // Made after the preparation, so memory already held by the earlier phases is in the
        // baseline and the growth shows the timed phase alone.
        HiddenLineBenchPeak peak;
        state.ResumeTiming();
        HiddenLineBenchNoPieces sink;
        switch (phase) {
        case 0: run->collect(scene.figures, progress); break;
        case 1: run->cutFiguresAgainstEachOther(progress); break;
        case 2: run->splitAtCrossings(progress); break;
        default: run->resolveVisibility(sink, progress); break;
        }
        state.PauseTiming();
        peak.report(state);
        // Read before the run is released on the next line. The release falls into the pause and
        // is not timed.
        lines = run->lineCount();
        run.reset();
        // The loop stops the clock itself when it ends and expects it to be running.
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_HiddenLinePhase)
    ->ArgNames({"scene", "phase"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A run with the first three phases done (the start of phase 4).
std::unique_ptr<QxHiddenLineRun> hiddenLineBenchPrepared(const HiddenLineBenchScene& scene) {
    // Stops after the cuts between figures. The CGAL benchmark needs the lines before
    // splitAtCrossings has worked on them, and the Embree one calls that step itself.
    auto run = std::make_unique<QxHiddenLineRun>();
    QxHiddenLineProgress progress(nullptr);
    run->setUpFromCamera(scene.camera, 1200, 900);
    run->collect(scene.figures, progress);
    run->cutFiguresAgainstEachOther(progress);
    return run;
}

#ifdef KM_HIDDEN_LINE_BENCH_CGAL
// The crossings of the projected lines through CGAL's arrangement.
void BM_HiddenLineCrossingsCgalArrangement(benchmark::State& state) {
    using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
    using Traits = CGAL::Arr_segment_traits_2<Kernel>;
    using Arrangement = CGAL::Arrangement_2<Traits>;
    const HiddenLineBenchScene& scene = hiddenLineBenchScene(static_cast<int>(state.range(0)));
    auto run = hiddenLineBenchPrepared(scene);
    std::vector<Traits::X_monotone_curve_2> segments;
    for (std::size_t i = 0; i < run->lineCount(); ++i) {
        const auto p = run->projected(i);
        // A line seen end-on projects to a single point. CGAL's segment traits do not accept
        // segments without length, so such lines are left out, and the counter below reports only
        // the remaining ones.
        if (p[0] == p[2] && p[1] == p[3])
            continue;
        segments.emplace_back(Kernel::Point_2(p[0], p[1]), Kernel::Point_2(p[2], p[3]));
    }
    for (auto _ : state) {
        HiddenLineBenchPeak peak;
        // A new arrangement for each iteration, since inserting into a filled one would measure
        // something else. The segments are converted beforehand and do not count.
        Arrangement arrangement;
        CGAL::insert(arrangement, segments.begin(), segments.end());
        benchmark::DoNotOptimize(arrangement.number_of_vertices());
        peak.report(state);
    }
    state.counters["lines"] = static_cast<double>(segments.size());
}
BENCHMARK(BM_HiddenLineCrossingsCgalArrangement)
    ->ArgName("scene")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#endif

#ifdef KM_BENCH_WITH_EMBREE
// The visibility rays of phase 4 (one per piece, from the viewer to the
// piece's middle) through Embree's occlusion query over the occluders.
void BM_HiddenLineRaysEmbree(benchmark::State& state) {
    const HiddenLineBenchScene& scene = hiddenLineBenchScene(static_cast<int>(state.range(0)));
    auto run = hiddenLineBenchPrepared(scene);
    QxHiddenLineProgress progress(nullptr);
    // Phase 3 for the split parameters, taken before phase 4 frees them.
    run->setUpFromCamera(scene.camera, 1200, 900);
    run->splitAtCrossings(progress);
    // Origin and direction of each ray, already in the single precision that Embree takes.
    std::vector<std::array<float, 6>> rays;
    for (std::size_t i = 0; i < run->lineCount(); ++i) {
        // The splits lie inside the line, so both ends are added before sorting. Splits of 0.7 and
        // 0.2 become 0, 0.2, 0.7, 1, which are three pieces with their middles at 0.1, 0.45 and
        // 0.85.
        std::vector<double> t{0.0};
        t.insert(t.end(), run->splits(i).begin(), run->splits(i).end());
        t.push_back(1.0);
        std::sort(t.begin(), t.end());
        const Qx3DSegment& line = run->line(i);
        for (std::size_t k = 0; k + 1 < t.size(); ++k) {
            // Slivers get no ray: splits at 0.5 and 0.50001 are only 0.00001 apart.
            if (t[k + 1] - t[k] < 5e-5)
                continue;
            const Qx3DPoint middle = line.getStart() + line.getDirection() * ((t[k] + t[k + 1]) / 2);
            const Qx3DPoint image = run->projectToScreen(middle);
            const Qx3DPoint origin = run->getViewPickLine(image.x, image.y).getStart();
            // Left unnormalised on purpose of the ray range: parameter 0 is the viewer's end and
            // parameter 1 the piece's middle.
            const Qx3DPoint d = middle - origin;
            rays.push_back({float(origin.x), float(origin.y), float(origin.z), float(d.x),
                            float(d.y), float(d.z)});
        }
    }
    RTCDevice device = rtcNewDevice(nullptr);
    RTCScene embreeScene = rtcNewScene(device);
    // Without occluders no geometry is attached; the empty scene is still committed, and no ray is
    // then hidden.
    const std::size_t n = run->occluderCount();
    if (n > 0) {
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * n));
        auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), n));
        for (std::size_t k = 0; k < n; ++k) {
            const Qx3DTriangle& t = run->occluder(k);
            const Qx3DPoint* corners[3] = {&t.getVertex0(), &t.getVertex1(), &t.getVertex2()};
            for (int c = 0; c < 3; ++c) {
                // Corners are not shared between triangles, so triangle k owns vertices 3k to 3k +
                // 2 and the indices simply count up. Corner 1 of triangle 2 fills floats 21 to 23
                // and has index 7.
                vertices[9 * k + 3 * c] = static_cast<float>(corners[c]->x);
                vertices[9 * k + 3 * c + 1] = static_cast<float>(corners[c]->y);
                vertices[9 * k + 3 * c + 2] = static_cast<float>(corners[c]->z);
                indices[3 * k + c] = static_cast<unsigned>(3 * k + c);
            }
        }
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(embreeScene, geometry);
        // The scene holds its own reference after the attachment, so this gives up only the local
        // one.
        rtcReleaseGeometry(geometry);
    }
    // Builds the search structure ahead of the loop, so the iterations time the queries alone. A
    // geometry has to be committed before its scene.
    rtcCommitScene(embreeScene);
    for (auto _ : state) {
        HiddenLineBenchPeak peak;
        long long hidden = 0;
        for (const auto& r : rays) {
            RTCIntersectContext context;
            rtcInitIntersectContext(&context);
            // Filled anew for every query, because a hit overwrites tfar.
            RTCRay ray{};
            ray.org_x = r[0];
            ray.org_y = r[1];
            ray.org_z = r[2];
            ray.dir_x = r[3];
            ray.dir_y = r[4];
            ray.dir_z = r[5];
            ray.tnear = 0.0f;
            // Ends just short of the middle, so that a surface passing through the piece itself is
            // not meant to count as hiding it.
            ray.tfar = 0.9999999f;
            ray.mask = 0xFFFFFFFFu;
            rtcOccluded1(embreeScene, &context, &ray);
            // Embree reports an occluded ray by setting tfar to minus infinity and leaves it alone
            // otherwise.
            hidden += ray.tfar < 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(hidden);
        peak.report(state);
    }
    state.counters["rays"] = static_cast<double>(rays.size());
    // The scene was made from the device, so it is released first.
    rtcReleaseScene(embreeScene);
    rtcReleaseDevice(device);
}
BENCHMARK(BM_HiddenLineRaysEmbree)
    ->ArgName("scene")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#endif

} // namespace

BENCHMARK_MAIN();
