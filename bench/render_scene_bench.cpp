// Whole scenes at 640 x 480 through the render procedure: a wavy sheet of
// 10^4 and 10^6 triangles under two point lights, in five modes (the
// defaults, anti-aliasing off, toon, depth of field, global illumination), on
// one thread and on every processor. Peer: POV-Ray 3.7 rendering the same
// sheet as a mesh2 with the same two lights and camera, anti-aliasing 0.05 at
// depth 2 (+A0.05 +R2), with +WT1 / +WTn, run as a subprocess (its time
// includes parsing the scene file). The edit light is off in every mode so
// that both programs light the sheet with the same two lights.

#include "bench_render_scene.h"
#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <string>

namespace {

enum SceneMode { modeDefaults, modeAntialiasingOff, modeToon, modeDepthOfField, modeGlobal };

const char* const sceneModeNames[] = {"defaults", "aa_off", "toon", "depth_of_field",
                                      "global_illumination"};

QxRenderSettings sceneSettings(int mode, int threads) {
    QxRenderSettings s;
    s.editLight = false;
    s.threadCount = threads;
    s.backgroundColor = 0x00403020u;
    switch (mode) {
    case modeAntialiasingOff:
        s.antialiasing = false;
        break;
    case modeToon:
        s.toonRendering = true;
        break;
    case modeDepthOfField:
        s.depthOfField = true;
        s.depthOfFieldStrength = 1.0;
        break;
    case modeGlobal:
        s.globalIllumination = true;
        break;
    default:
        break;
    }
    return s;
}

// One document per sheet size, made on first use and kept for the program.
BenchRenderDocument& sheetDocument(int triangles) {
    static std::map<int, std::unique_ptr<BenchRenderDocument>> documents;
    std::unique_ptr<BenchRenderDocument>& d = documents[triangles];
    if (!d) {
        d = std::make_unique<BenchRenderDocument>();
        d->addSheet(benchSheet(benchSheetSide(triangles)));
    }
    return *d;
}

int threadsOf(int argument) {
    return argument == 0 ? allThreads() : argument;
}

void BM_SceneRender(benchmark::State& state) {
    const int triangles = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    const int threads = threadsOf(static_cast<int>(state.range(2)));
    BenchRenderDocument& document = sheetDocument(triangles);
    const QxRenderSettings settings = sceneSettings(mode, threads);
    const ThreadCount team(threads);
    BenchSceneRenderer renderer;
    for (auto _ : state) {
        if (!renderer.render(document.get(), settings)) {
            state.SkipWithError("the render stopped");
            break;
        }
        benchmark::DoNotOptimize(renderer.image.pixels());
    }
    state.SetLabel(std::string(sceneModeNames[mode]) + " threads=" + std::to_string(threads));
    state.SetItemsProcessed(state.iterations() * benchSceneWidth * benchSceneHeight);
}

void sceneArguments(benchmark::internal::Benchmark* b) {
    for (int triangles : {10000, 1000000})
        for (int mode = modeDefaults; mode <= modeGlobal; ++mode)
            for (int threads : {1, 0})
                b->Args({triangles, mode, threads});
}
BENCHMARK(BM_SceneRender)
    ->Apply(sceneArguments)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The second pass at precision 0 (none: the first pass alone) to 3 on a flat
// checker of 16 x 16 dark and light squares, whole image.
void BM_SecondPassChecker(benchmark::State& state) {
    const int precision = static_cast<int>(state.range(0));
    const int threads = threadsOf(static_cast<int>(state.range(1)));
    static BenchRenderDocument checker;
    static const bool made = (checker.addChecker(16), true);
    (void)made;
    QxRenderSettings settings = sceneSettings(modeDefaults, threads);
    settings.antialiasingPrecision = precision;
    const ThreadCount team(threads);
    BenchSceneRenderer renderer;
    for (auto _ : state) {
        renderer.render(checker.get(), settings);
        benchmark::DoNotOptimize(renderer.image.pixels());
    }
    state.SetLabel("threads=" + std::to_string(threads));
    state.SetItemsProcessed(state.iterations() * benchSceneWidth * benchSceneHeight);
}
BENCHMARK(BM_SecondPassChecker)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_POVRAY

// Our (x, y, z) with z up, right-handed, as POV-Ray's left-handed y-up
// (x, z, y).
void writePovVector(std::ostream& out, const Qx3DPoint& p) {
    out << '<' << p.x << ',' << p.z << ',' << p.y << '>';
}

// The sheet, the lights and the camera of BM_SceneRender as a scene file.
std::string writePovScene(int triangles) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("km_bench_scene_" + std::to_string(triangles) + ".pov"))
                                 .string();
    if (std::filesystem::exists(path))
        return path;
    std::ofstream out(path);
    out.precision(9);
    const QxCamera camera = benchSceneCamera();
    Qx3DPoint eye, direction, up;
    camera.getEyePointAndDirection(eye, direction, up);
    const Qx3DPoint left = camera.getScreenLine(0.0, benchSceneHeight / 2.0).getDirection();
    const Qx3DPoint right =
        camera.getScreenLine(benchSceneWidth, benchSceneHeight / 2.0).getDirection();
    const double angle =
        std::acos(Qx3DPoint::dot(left.normalized(), right.normalized())) * 180.0 / std::numbers::pi;
    out << "global_settings { assumed_gamma 1.0 ambient_light rgb 1 }\n";
    out << "background { rgb <0.125, 0.188, 0.25> }\n";
    out << "camera { perspective location ";
    writePovVector(out, eye);
    out << " sky <0,1,0> up y right x*" << double(benchSceneWidth) / benchSceneHeight
        << " angle " << angle << " look_at ";
    writePovVector(out, eye + direction);
    out << " }\n";
    for (const Qx3DPoint& p : benchLightPositions) {
        out << "light_source { ";
        writePovVector(out, p);
        out << " color rgb 1 }\n";
    }
    const BenchSheet sheet = benchSheet(benchSheetSide(triangles));
    out << "mesh2 {\n vertex_vectors { " << sheet.points.size();
    for (const Qx3DPoint& p : sheet.points) {
        out << ",\n";
        writePovVector(out, p);
    }
    out << " }\n face_indices { " << sheet.c0.size();
    for (std::size_t i = 0; i < sheet.c0.size(); ++i)
        out << ",\n<" << sheet.c0[i] << ',' << sheet.c1[i] << ',' << sheet.c2[i] << '>';
    out << " }\n texture { pigment { rgb 0.784 } finish { ambient 0.3 diffuse 0.8 } }\n}\n";
    return path;
}

void BM_PovRayScene(benchmark::State& state) {
    const int triangles = static_cast<int>(state.range(0));
    const int threads = threadsOf(static_cast<int>(state.range(1)));
    const std::string scene = writePovScene(triangles);
    const std::string output =
        (std::filesystem::temp_directory_path() / "km_bench_scene_povray.png").string();
    const std::string command = std::string(KM_BENCH_POVRAY_PROGRAM) + " -GA -D +I" + scene + " +O" + output + " +W" +
                                std::to_string(benchSceneWidth) + " +H" +
                                std::to_string(benchSceneHeight) + " +A0.05 +R2 +AM1 +WT" +
                                std::to_string(threads) + " > /dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("povray failed");
            break;
        }
    }
    std::remove(output.c_str());
    state.SetLabel("povray threads=" + std::to_string(threads));
    state.SetItemsProcessed(state.iterations() * benchSceneWidth * benchSceneHeight);
}
BENCHMARK(BM_PovRayScene)
    ->ArgsProduct({{10000, 1000000}, {1, 0}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
