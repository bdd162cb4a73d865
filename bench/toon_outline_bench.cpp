// The toon outline pass per megapixel: 1024 x 1024 pixel records of a plane
// under a camera with 24 spheres standing on it (silhouettes against the
// background, material boundaries, depth and normal creases). Peer: OpenCV's
// Canny on the same depth buffer (8-bit grey) and normal buffer (8-bit,
// three channels), converted once before timing (built when OpenCV is
// found). The two do not find the same lines: the pass also measures
// sub-pixel positions, draws anti-aliased discs and composites them.

#include "document/QxRenderSettings.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxPixelJob.h"
#include "render/engine/QxToonOutlinePass.h"
#include "render/engine/QxPixelInfo.h"

#include <benchmark/benchmark.h>

#ifdef KM_BENCH_WITH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Ray-casts a small scene once into an array of pixel records and then times edge detection over
// it. OutlineScene owns the camera, records, image and settings; outlineScene() hands the same
// instance to every benchmark, so they must leave it unchanged. OutlinePass wraps the scene as a
// target for the outline pass, and BM_ToonOutlinePass redirects that target to private copies
// because the pass writes to it. The OpenCV benchmark turns the same records into two 8-bit images
// before its timing starts.
constexpr int outlineSide = 1024;

struct OutlineSphere {
    Qx3DPoint centre;
    double radius;
};

// The records (storage rows bottom-up) of the scene seen by the camera.
struct OutlineScene {
    // The order matters: trace() reads the camera and the spheres, so both must be complete before
    // the records are filled.
    OutlineScene() : image(outlineSide, outlineSide) {
        camera.setViewportSize(outlineSide, outlineSide);
        camera.setViewRangeBySphere({0, 0, 0}, 6.0, true);
        const Qx3DPoint eye(0, -9, 7);
        camera.setEyePointAndDirection(eye, Qx3DPoint(0, 0, 0) - eye, {0, 0, 1});
        camera.setViewportSize(outlineSide, outlineSide);
        // The spheres wind outwards, from 1.4 to about 3.41 units off the centre, and so stay
        // within the plane's 5. Heights and radii vary separately: sphere 0 (centre 0.3, radius
        // 0.35) dips 0.05 into the plane, while sphere 23 (0.76 and 0.41) hangs 0.35 above it.
        for (int i = 0; i < 24; ++i) {
            const double a = i * 0.9;
            spheres.push_back({{3.5 * std::cos(a) * (0.4 + 0.025 * i),
                                3.5 * std::sin(a) * (0.4 + 0.025 * i), 0.3 + 0.02 * i},
                               0.35 + 0.02 * (i % 5)});
        }
        records.resize(static_cast<std::size_t>(outlineSide) * outlineSide);
        for (int r = 0; r < outlineSide; ++r)
            for (int c = 0; c < outlineSide; ++c)
                trace(c, r);
        image.fillRect(0, 0, outlineSide - 1, outlineSide - 1, 200, 200, 200);
        // The corners lie on the outer pixel edges, 0 and 1024, whereas trace() shoots through
        // pixel centres.
        corners = {camera.getScreenLine(0, 0), camera.getScreenLine(outlineSide, 0),
                   camera.getScreenLine(0, outlineSide),
                   camera.getScreenLine(outlineSide, outlineSide)};
        settings.toonRendering = true;
    }

    // Finds the nearest hit of one pixel's ray among the plane and all spheres and stores it in
    // the record at column c, storage row r.
    void trace(int c, int r) {
        // Storage rows count from the bottom and screen rows from the top: r = 0 looks through
        // screen y 1023.5, r = 1023 through 0.5.
        const Qx3DSegment line = camera.getScreenLine(c + 0.5, outlineSide - 1 - r + 0.5);
        const Qx3DPoint o = line.getStart();
        // Unit length makes t a true distance and lets the sphere equation below do without its
        // quadratic coefficient.
        const Qx3DPoint d = line.getDirection().normalized();
        double best = 1e30;
        Qx3DPoint normal;
        const QxMaterial* material = nullptr;
        // Only rays going down are tested against the plane z = 0, which also keeps the division
        // away from zero.
        if (d.z < 0.0) {
            const double t = -o.z / d.z;
            const Qx3DPoint p = o + d * t;
            if (std::fabs(p.x) < 5.0 && std::fabs(p.y) < 5.0) {
                best = t;
                normal = {0, 0, 1};
                material = &ground;
            }
        }
        for (std::size_t i = 0; i < spheres.size(); ++i) {
            const Qx3DPoint m = o - spheres[i].centre;
            // Solves t² + 2bt + q = 0. A sphere of radius 0.35 centred 9 units straight ahead
            // gives b = -9, q = 80.8775, disc = 0.1225 and t = 8.65, the near side.
            const double b = Qx3DPoint::dot(m, d);
            const double q = Qx3DPoint::dot(m, m) - spheres[i].radius * spheres[i].radius;
            const double disc = b * b - q;
            if (disc < 0.0)
                continue;
            // Only the nearer root is taken, so a sphere around the ray's start gives a negative t
            // and is passed over.
            const double t = -b - std::sqrt(disc);
            if (t > 0.0 && t < best) {
                best = t;
                // Every third sphere gets the ball material. The other 16 share the plane's, so no
                // material boundary separates them from the ground and their lines must come from
                // depth and normals.
                normal = (o + d * t - spheres[i].centre).normalized();
                material = (i % 3 == 0) ? &ball : &ground;
            }
        }
        QxPixelInfo& info = records[static_cast<std::size_t>(r) * outlineSide + c];
        if (material == nullptr) {
            // A negative depth marks the background; BM_OpenCvCanny relies on this sign. The
            // remaining fields keep their defaults.
            info.depth = info.secondDepth = -1.0f;
            return;
        }
        info.alpha = 1.0f;
        info.coverage = 1.0f;
        info.depth = info.secondDepth = static_cast<float>(best);
        info.material = const_cast<QxMaterial*>(material);
        info.normal[0] = static_cast<float>(normal.x);
        info.normal[1] = static_cast<float>(normal.y);
        info.normal[2] = static_cast<float>(normal.z);
    }

    QxCamera camera;
    std::vector<OutlineSphere> spheres;
    std::vector<QxPixelInfo> records;
    QxImageBuffer image;
    // The records hold pointers to these two members, so a copied scene would still refer to the
    // materials of the one it was copied from.
    QxMaterial ground{u"地"};
    QxMaterial ball{u"球"};
    std::array<Qx3DSegment, 4> corners;
    QxRenderSettings settings;
};

OutlineScene& outlineScene() {
    // Built on the first call, so the ray casting is paid for once and stays out of the timed
    // loops.
    static OutlineScene scene;
    return scene;
}

// The whole image as the pass's target over the traced scene, with no pixel
// pass settings of its own.
struct OutlinePass {
    explicit OutlinePass(OutlineScene& scene)
        : area(makeImageAreaRays(scene.corners, 0, 0, outlineSide, outlineSide)) {
        // These point into the shared scene; a benchmark that writes must replace them first.
        target.image = &scene.image;
        target.records = scene.records.data();
        target.width = target.right = outlineSide;
        target.height = target.bottom = outlineSide;
    }
    QxToonOutlineTarget target;
    const QxPixelPassSettings identity;
    const std::array<Qx3DSegment, 4> area;
};

void outlineCountPixels(benchmark::State& state) {
    // One iteration counts as 1.048576 megapixels, which kIsRate divides by the measured time.
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(state.iterations()) *
                                                        outlineSide * outlineSide / 1e6,
                                                    benchmark::Counter::kIsRate);
}

void BM_ToonOutlinePass(benchmark::State& state) {
    OutlineScene& scene = outlineScene();
    OutlinePass pass(scene);
    // The pass draws into the image and raises the records' alpha: every
    // iteration starts from the traced scene again (untimed), or the lines
    // would grow from one iteration to the next.
    std::vector<QxPixelInfo> records = scene.records;
    QxImageBuffer image = scene.image;
    pass.target.image = &image;
    pass.target.records = records.data();
    for (auto _ : state) {
        state.PauseTiming();
        // Copies into the existing elements, so the pointer in target.records remains valid.
        std::copy(scene.records.begin(), scene.records.end(), records.begin());
        image = scene.image;
        state.ResumeTiming();
        runToonOutlinePass(pass.target, scene.settings, pass.identity, pass.area);
        benchmark::DoNotOptimize(image.pixels());
    }
    outlineCountPixels(state);
}
BENCHMARK(BM_ToonOutlinePass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ToonPointsOnly(benchmark::State& state) {
    OutlineScene& scene = outlineScene();
    OutlinePass pass(scene);
    std::size_t points = 0;
    for (auto _ : state) {
        // Works on the shared records directly, with no restoring between iterations; creating and
        // freeing the result is part of the time.
        const std::vector<QxToonLinePoint> found =
            findToonLinePoints(pass.target, scene.settings, pass.identity, pass.area);
        points = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["points"] = static_cast<double>(points);
    outlineCountPixels(state);
}
BENCHMARK(BM_ToonPointsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_OPENCV
void BM_OpenCvCanny(benchmark::State& state) {
    OutlineScene& scene = outlineScene();
    cv::Mat depth(outlineSide, outlineSide, CV_8UC1);
    cv::Mat normals(outlineSide, outlineSide, CV_8UC3);
    // The depth range over the hit pixels, needed to spread the depths over 8 bits.
    float nearest = 1e30f;
    float farthest = 0.0f;
    for (const QxPixelInfo& info : scene.records) {
        if (info.depth >= 0.0f) {
            nearest = std::min(nearest, info.depth);
            farthest = std::max(farthest, info.depth);
        }
    }
    for (int r = 0; r < outlineSide; ++r) {
        for (int c = 0; c < outlineSide; ++c) {
            const QxPixelInfo& info = scene.records[static_cast<std::size_t>(r) * outlineSide + c];
            const int row = outlineSide - 1 - r;
            // 0 is kept for the background and hits take 1 to 255: with depths from 8 to 12, a
            // depth of 10 becomes 1 + 127 = 128.
            depth.at<std::uint8_t>(row, c) =
                info.depth < 0.0f
                    ? 0
                    : static_cast<std::uint8_t>(
                          1 + 254.0f * (info.depth - nearest) / (farthest - nearest));
            cv::Vec3b& n = normals.at<cv::Vec3b>(row, c);
            // Maps -1..1 to 0..255; a component of 0 becomes 127, as the cast cuts off the half.
            for (int k = 0; k < 3; ++k)
                n[k] = static_cast<std::uint8_t>((info.normal[k] + 1.0f) * 127.5f);
        }
    }
    cv::Mat depthEdges;
    cv::Mat normalEdges;
    for (auto _ : state) {
        // Both detections together count as one pass over the image in the rate.
        cv::Canny(depth, depthEdges, 20, 60);
        cv::Canny(normals, normalEdges, 40, 120);
        benchmark::DoNotOptimize(depthEdges.data);
        benchmark::DoNotOptimize(normalEdges.data);
    }
    outlineCountPixels(state);
}
BENCHMARK(BM_OpenCvCanny)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
