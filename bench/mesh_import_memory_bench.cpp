// Bytes per triangle that a 10^6-triangle import adds to the program, on the
// program's own path: importFileWithUndo (reader, loader, figure, the import's
// undo record), the figure's first frame (the drawer's arrays) and its first
// pick (the mesh figure's picking hierarchy). Counters per stage, from the
// heap in use (bench/bench_heap_bytes.h) and from the resident set after giving free heap
// back to the system:
//   heap_import / heap_draw / heap_pick  heap bytes per triangle after each stage
//   rss_total                            resident bytes per triangle at the end
//   figure_type                          the imported figure's type number
//   kept_blocks                          freed large blocks kept for reuse (counted in the heap)
// and, timed, the first wire-frame pick after an edit of the imported STL mesh.
// A grid of 1000 x 500 squares, two triangles each.

#include "bench/bench_gl_context.h"
#include "bench/bench_gl_engine.h"
#include "bench/bench_heap_bytes.h"
#include "bench/bench_temp_folder.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "exchange/QxExchangeReaders.h"
#include "figures/core/QxModelFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxCamera.h"
#include "geometry/QxLargeBlockCache.h"
#include "view/QxFigurePicking.h"
#include "view/QxMeshPickHierarchy.h"

#include <QGuiApplication>

#include <GL/gl.h>
#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 1000;
constexpr int kRows = 500;
constexpr int kTriangles = 2 * kColumns * kRows;

std::filesystem::path folder() {
    static const std::filesystem::path path = benchTempFolder("km-bench-mesh-import-memory");
    return path;
}

float cornerZ(int x, int y) {
    return 0.001f * static_cast<float>((x * 7 + y * 13) % 17);
}

std::string objFile() {
    static const std::string path = [] {
        const std::string p = (folder() / "grid.obj").string();
        std::FILE* f = std::fopen(p.c_str(), "wb");
        for (int y = 0; y <= kRows; ++y)
            for (int x = 0; x <= kColumns; ++x)
                std::fprintf(f, "v %g %g %g\n", x * 0.01, y * 0.01, double(cornerZ(x, y)));
        const auto at = [](int x, int y) { return y * (kColumns + 1) + x + 1; };
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                std::fprintf(f, "f %d %d %d\n", at(x, y), at(x + 1, y), at(x + 1, y + 1));
                std::fprintf(f, "f %d %d %d\n", at(x, y), at(x + 1, y + 1), at(x, y + 1));
            }
        std::fclose(f);
        return p;
    }();
    return path;
}

std::string stlFile() {
    static const std::string path = [] {
        const std::string p = (folder() / "grid.stl").string();
        std::ofstream out(p, std::ios::binary);
        char header[80] = {};
        out.write(header, sizeof header);
        const std::uint32_t count = kTriangles;
        out.write(reinterpret_cast<const char*>(&count), 4);
        const auto put = [&](int x, int y) {
            const float v[3] = {static_cast<float>(x * 0.01), static_cast<float>(y * 0.01),
                                cornerZ(x, y)};
            out.write(reinterpret_cast<const char*>(v), sizeof v);
        };
        const float normal[3] = {0, 0, 1};
        const std::uint16_t attribute = 0;
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                for (int half = 0; half < 2; ++half) {
                    out.write(reinterpret_cast<const char*>(normal), sizeof normal);
                    put(x, y);
                    if (half == 0) {
                        put(x + 1, y);
                        put(x + 1, y + 1);
                    } else {
                        put(x + 1, y + 1);
                        put(x, y + 1);
                    }
                    out.write(reinterpret_cast<const char*>(&attribute), 2);
                }
            }
        return p;
    }();
    return path;
}

std::int64_t residentBytes() {
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

bool glValid = false;

void importAndShow(benchmark::State& state, const std::string& path, bool objAsMesh) {
    if (!glValid) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    registerExchangeReaders();
    double heapImport = 0, heapDraw = 0, heapPick = 0, rss = 0;
    int figureType = 0;
    double kept = 0;
    for (auto _ : state) {
        auto document = std::make_unique<CMy3DViewDoc>((folder() / "autosave").string());
        document->exchangeOptions.obj.inputPolygonsByTMesh = objAsMesh;
        document->exchangeOptions.obj.inputTopYtoZ = false;
        // Blocks kept from an earlier run would serve this one unseen.
        qx_large_blocks::releaseKept();
        const std::int64_t heap0 = benchHeapBytesInUse();
        const std::int64_t rss0 = residentBytes();
        if (!importFileWithUndo(path, *document) || document->getFigureList().size() != 1) {
            state.SkipWithError("the import failed");
            return;
        }
        const std::int64_t heap1 = benchHeapBytesInUse();
        QxModelFigure* figure = document->getFigureList().front();
        BenchGLEngine engine;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Both passes: the reader's material decides which one fills.
        if (QxDrawer* drawer = figure->getDrawer()) {
            drawer->draw(false, false, false, engine);
            drawer->draw(false, false, true, engine);
        }
        glFinish();
        const std::int64_t heap2 = benchHeapBytesInUse();
        figureType = figure->getType();
        if (auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure)) {
            const auto hierarchy = QxMeshPickHierarchy::of(*mesh);
            int face = -1;
            Qx3DPoint at;
            hierarchy->nearestFace(Qx3DSegment(Qx3DPoint(2.5, 1.25, 5), Qx3DPoint(2.5, 1.25, -5)),
                                   face, at);
            benchmark::DoNotOptimize(face);
        }
        const std::int64_t heap3 = benchHeapBytesInUse();
        kept = double(qx_large_blocks::keptBytesNow()) / kTriangles;
        const std::int64_t rss3 = residentBytes();
        heapImport = double(heap1 - heap0) / kTriangles;
        heapDraw = double(heap2 - heap0) / kTriangles;
        heapPick = double(heap3 - heap0) / kTriangles;
        rss = double(rss3 - rss0) / kTriangles;
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["heap_import"] = heapImport;
    state.counters["heap_draw"] = heapDraw;
    state.counters["heap_pick"] = heapPick;
    state.counters["rss_total"] = rss;
    state.counters["figure_type"] = figureType;
    state.counters["kept_blocks"] = kept;
}

void BM_ImportBinaryStlAsMesh(benchmark::State& state) {
    importAndShow(state, stlFile(), true);
}
void BM_ImportObjAsMesh(benchmark::State& state) {
    importAndShow(state, objFile(), true);
}
void BM_ImportObjAsSubdivisionSurface(benchmark::State& state) {
    importAndShow(state, objFile(), false);
}

// Walks over an imported mesh's records after the import: the first
// wire-frame pick after an edit (the picking hierarchy built anew, faces and
// edges, then one ray) on the STL file's mesh, the import outside the timing.
void BM_WireFramePickAfterEditOfImportedStl(benchmark::State& state) {
    registerExchangeReaders();
    auto document = std::make_unique<CMy3DViewDoc>((folder() / "autosave").string());
    if (!importFileWithUndo(stlFile(), *document) || document->getFigureList().size() != 1) {
        state.SkipWithError("the import failed");
        return;
    }
    auto* figure = dynamic_cast<QxTriangleMeshFigure*>(document->getFigureList().front());
    if (figure == nullptr) {
        state.SkipWithError("the file did not give a mesh figure");
        return;
    }
    QxCamera camera;
    camera.setViewRangeBySphere(Qx3DPoint(2.5, 1.25, 0), 3.0, true);
    camera.setViewportSize(800, 600);
    const QxPickToleranceProbe probe(&camera);
    const Qx3DSegment ray(Qx3DPoint(2.5, 1.25, 5), Qx3DPoint(2.5, 1.25, -5));
    for (auto _ : state) {
        figure->markChanged();
        Qx3DPoint point, normal;
        int part = 0;
        benchmark::DoNotOptimize(
            intersectRayWithFigure(point, normal, part, *figure, ray, probe, true, 0));
    }
}

BENCHMARK(BM_ImportBinaryStlAsMesh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ImportObjAsMesh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ImportObjAsSubdivisionSurface)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_WireFramePickAfterEditOfImportedStl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    BenchGLContext gl(512);
    glValid = gl.isValid();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
