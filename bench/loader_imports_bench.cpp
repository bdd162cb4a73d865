// What a user waits for when importing a file: the whole loader road
// (reader, apply step, figure preparation) into a fresh document, for small
// files of 100 faces and for files of 10^6 triangles; assimp's importer
// (no post-processing) reads the same files. The files are written once into
// a private temporary folder by independent text and binary writers here.

#include "bench_busy_cores.h"
#include "bench_exchange.h"
#include "bench_heap_bytes.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "exchange/QxExchangeReaders.h"
#include "exchange/stl/QxStlBinaryBlocks.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"

#ifdef KM_BENCH_WITH_ASSIMP
#include "bench_assimp.h"
#endif

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <any>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::filesystem::path loaderBenchFolder() {
    return benchExchangeFolder("km-bench-loader-imports");
}

// A height grid of `columns` × `rows` squares, two triangles each.
struct LoaderBenchGrid {
    // Columns and rows count squares, so a row has one more point than it has squares: 10 × 5
    // squares give 11 × 6 = 66 points and 100 triangles.
    int columns;
    int rows;
    int pointCount() const { return (columns + 1) * (rows + 1); }
    int triangleCount() const { return 2 * columns * rows; }
    // Points are numbered row by row. In the 10 × 5 grid, point 14 has x = 14 % 11 = 3 and y = 14
    // / 11 = 1, and its height is 0.01 · (24 % 11) = 0.02.
    void point(int i, double out[3]) const {
        const int x = i % (columns + 1), y = i / (columns + 1);
        out[0] = x;
        out[1] = y;
        // Heights run from 0 to 0.1 in steps of 0.01, which keeps the surface from being flat and
        // lets the text writers print every coordinate in full with the six digits of %g.
        out[2] = 0.01 * ((x * 7 + y * 3) % 11);
    }
    // The corners of triangle t, zero-based.
    void triangle(int t, int out[3]) const {
        const int square = t / 2, x = square % columns, y = square / columns;
        // Counter-clockwise corners of the square, starting at its lowest x and y. In the 10 × 5
        // grid, triangle 23 lies in square 11, so x = 1, y = 1 and a = 12, b = 13, c = 24, d = 23;
        // being odd, it takes 12, 24, 23.
        const int a = y * (columns + 1) + x, b = a + 1, c = a + columns + 2, d = a + columns + 1;
        if (t % 2 == 0) {
            out[0] = a; out[1] = b; out[2] = c;
        } else {
            out[0] = a; out[1] = c; out[2] = d;
        }
    }
};

// 100 faces: 10 × 5 squares. 10^6 triangles: 1000 × 500 squares.
constexpr LoaderBenchGrid kSmallGrid{10, 5};
// Gives 1001 × 501 = 501,501 points, far fewer than the 3·10⁶ corners that a binary STL file of
// this grid stores.
constexpr LoaderBenchGrid kBigGrid{1000, 500};

void loaderBenchWriteObj(const LoaderBenchGrid& grid, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    double p[3];
    for (int i = 0; i < grid.pointCount(); ++i) {
        grid.point(i, p);
        std::fprintf(file, "v %g %g %g\n", p[0], p[1], p[2]);
    }
    int t[3];
    for (int i = 0; i < grid.triangleCount(); ++i) {
        grid.triangle(i, t);
        // OBJ numbers its vertices from one, the grid from zero.
        std::fprintf(file, "f %d %d %d\n", t[0] + 1, t[1] + 1, t[2] + 1);
    }
    std::fclose(file);
}

void loaderBenchWriteBinaryStl(const LoaderBenchGrid& grid, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // The rest of the 80 bytes is filled with zeros by the initialisation, so the header has its
    // full fixed length.
    char header[80] = "grid";
    std::fwrite(header, 1, sizeof header, file);
    const std::uint32_t count = static_cast<std::uint32_t>(grid.triangleCount());
    // Counts and floats are written in the machine's own byte order, which matches the
    // little-endian STL layout on a little-endian machine.
    std::fwrite(&count, sizeof count, 1, file);
    int t[3];
    double p[3];
    for (int i = 0; i < grid.triangleCount(); ++i) {
        grid.triangle(i, t);
        // The first three floats are the facet normal, here straight up for every triangle; the
        // other nine are overwritten with the corners.
        float record[12] = {0, 0, 1};
        for (int k = 0; k < 3; ++k) {
            grid.point(t[k], p);
            for (int j = 0; j < 3; ++j)
                record[3 + 3 * k + j] = static_cast<float>(p[j]);
        }
        std::fwrite(record, sizeof record, 1, file);
        const std::uint16_t attributes = 0;
        // Written apart from the floats because a struct holding both would be padded from 50 to
        // 52 bytes. The big file comes to 84 + 50·10⁶ bytes.
        std::fwrite(&attributes, sizeof attributes, 1, file);
    }
    std::fclose(file);
}

void loaderBenchWriteCollada(const LoaderBenchGrid& grid, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    // This count is of single numbers, three per point, while the accessor further down counts
    // whole points: 198 and 66 for the small grid.
    std::fprintf(file,
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                 "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
                 "<asset><unit name=\"meter\" meter=\"1\"/><up_axis>Y_UP</up_axis></asset>\n"
                 "<library_geometries><geometry id=\"grid\"><mesh>\n"
                 "<source id=\"grid-positions\"><float_array id=\"grid-positions-array\" count=\"%d\">",
                 3 * grid.pointCount());
    double p[3];
    for (int i = 0; i < grid.pointCount(); ++i) {
        grid.point(i, p);
        std::fprintf(file, "%g %g %g ", p[0], p[1], p[2]);
    }
    std::fprintf(file,
                 "</float_array><technique_common><accessor source=\"#grid-positions-array\" count=\"%d\" stride=\"3\">"
                 "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>"
                 "</accessor></technique_common></source>\n"
                 "<vertices id=\"grid-vertices\"><input semantic=\"POSITION\" source=\"#grid-positions\"/></vertices>\n"
                 "<triangles material=\"grid-material\" count=\"%d\"><input semantic=\"VERTEX\" source=\"#grid-vertices\" offset=\"0\"/><p>",
                 grid.pointCount(), grid.triangleCount());
    int t[3];
    for (int i = 0; i < grid.triangleCount(); ++i) {
        grid.triangle(i, t);
        std::fprintf(file, "%d %d %d ", t[0], t[1], t[2]);
    }
    // The library only defines the mesh; the node's instance and the scene element are what place
    // it in the scene.
    std::fprintf(file,
                 "</p></triangles>\n</mesh></geometry></library_geometries>\n"
                 "<library_visual_scenes><visual_scene id=\"scene\"><node id=\"grid-node\">"
                 "<instance_geometry url=\"#grid\"/></node></visual_scene></library_visual_scenes>\n"
                 "<scene><instance_visual_scene url=\"#scene\"/></scene>\n</COLLADA>\n");
    std::fclose(file);
}

void loaderBenchWriteVrml(const LoaderBenchGrid& grid, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fprintf(file, "#VRML V2.0 utf8\nShape {\n geometry IndexedFaceSet {\n  coord Coordinate { point [\n");
    double p[3];
    for (int i = 0; i < grid.pointCount(); ++i) {
        grid.point(i, p);
        std::fprintf(file, "   %g %g %g,\n", p[0], p[1], p[2]);
    }
    std::fprintf(file, "  ] }\n  coordIndex [\n");
    int t[3];
    for (int i = 0; i < grid.triangleCount(); ++i) {
        grid.triangle(i, t);
        // The -1 closes each face; without it the indices would run on into one large polygon.
        std::fprintf(file, "   %d, %d, %d, -1,\n", t[0], t[1], t[2]);
    }
    std::fprintf(file, "  ]\n }\n}\n");
    std::fclose(file);
}

// The values serve both as benchmark arguments and as positions in the list of loaderBenchFile, so
// the two orders must stay the same.
enum LoaderBenchFile : int { kSmallObj, kSmallCollada, kSmallVrml, kBigObj, kBigStl, kBigCollada };

// The first call writes all six files, even when a filter selects just one benchmark; later calls
// only look up the path. Callers ask for it before their timed loop, which keeps the writing out
// of the results. A number outside the list throws from at().
const std::string& loaderBenchFile(int which) {
    static const std::vector<std::string> files = [] {
        const std::string folder = loaderBenchFolder().string() + "/";
        std::vector<std::string> made = {folder + "small.obj", folder + "small.dae", folder + "small.wrl",
                                         folder + "big.obj",   folder + "big.stl",   folder + "big.dae"};
        loaderBenchWriteObj(kSmallGrid, made[kSmallObj]);
        loaderBenchWriteCollada(kSmallGrid, made[kSmallCollada]);
        loaderBenchWriteVrml(kSmallGrid, made[kSmallVrml]);
        loaderBenchWriteObj(kBigGrid, made[kBigObj]);
        loaderBenchWriteBinaryStl(kBigGrid, made[kBigStl]);
        loaderBenchWriteCollada(kBigGrid, made[kBigCollada]);
        return made;
    }();
    return files.at(static_cast<std::size_t>(which));
}

void loaderBenchNames(benchmark::internal::Benchmark* b, std::vector<int> which) {

    // Labels the argument in the row's name, so the big OBJ file appears as file:3.
    b->ArgName("file");
    for (int w : which)
        b->Arg(w);

}

// The first message the file's reader gives, for a failed import's row.
std::string loaderBenchReaderMessage(const std::string& path) {
    // Reads the file a second time, outside the import, because the import itself reports only
    // success or failure here.
    const QxFileReaderRow* row = findFileReader(loaderFileExtension(path));
    if (row == nullptr)
        return "no reader";
    QxNativeReadBatch batch;
    QxMaterial material(u"m");
    std::vector<QxLoaderMessage> messages;
    std::any data;
    std::atomic<bool> stop{false};
    // The context is filled by position and refers to the locals above, so they have to be
    // declared before it and live until the reader returns.
    QxFileReadContext context{batch, path, std::filesystem::file_size(path), loaderFileFolder(path),
                              nullptr, &stop, true, messages, &material, QxExchangeOptions{}, data};
    row->reader(context);
    std::string text;
    for (const QxLoaderMessage& message : messages)
        for (char16_t c : message.text) {
            // Turns UTF-16 units into UTF-8, since the benchmark library takes its error text as
            // bytes. A unit below 0x80 stays one byte, one below 0x800 becomes two (U+00E9 gives
            // C3 A9), and the others become three (U+3042 gives E3 81 82).
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else if (c < 0x800) {
                text += static_cast<char>(0xC0 | (c >> 6));
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                text += static_cast<char>(0xE0 | (c >> 12));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
    return text.empty() ? "the read gave nothing" : text;
}

double loaderBenchMilliseconds(const timeval& t) {
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-3 * static_cast<double>(t.tv_usec);
}

// One import into a fresh document; the document is made and dropped
// outside the timing. The counters give, per import, the process's user and
// system time (the import's threads included), its minor page faults and the
// heap bytes the imported document holds beyond the empty one.
void BM_LoaderImport(benchmark::State& state) {
    // Has to precede the import, which depends on the readers for these formats being registered.
    registerExchangeReaders();
    const std::string& path = loaderBenchFile(static_cast<int>(state.range(0)));
    const std::string autosave = (loaderBenchFolder() / "autosave").string();
    double userMs = 0, systemMs = 0, faults = 0, heldBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CMy3DViewDoc>(autosave);
        // Taken once the empty document exists, so its own memory is not counted in held_bytes.
        const std::int64_t heapBefore = benchHeapBytesInUse();
        rusage before{};
        // RUSAGE_SELF covers all threads of the process, so work handed to other threads is
        // included. The snapshot is the last step before the timing resumes, which keeps the
        // making of the document out of the difference.
        getrusage(RUSAGE_SELF, &before);
        state.ResumeTiming();
        if (!importFilesWithProgress(false, *document, path, document->getFigureList())) {
            state.SkipWithError(("the import failed: " + loaderBenchReaderMessage(path)).c_str());
            // SkipWithError does not leave the loop by itself; without the break the rest of the
            // body would still run for the failed import.
            break;
        }
        benchmark::DoNotOptimize(document->getFigureList().size());
        state.PauseTiming();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        userMs +=
            loaderBenchMilliseconds(after.ru_utime) - loaderBenchMilliseconds(before.ru_utime);
        systemMs +=
            loaderBenchMilliseconds(after.ru_stime) - loaderBenchMilliseconds(before.ru_stime);
        faults += static_cast<double>(after.ru_minflt - before.ru_minflt);
        // Read while the document is still alive; after the reset below its memory would already
        // have been given back.
        heldBytes += static_cast<double>(benchHeapBytesInUse() - heapBefore);
        // Dropped by hand while the timing is paused. Left to the end of the scope, the destructor
        // would run after ResumeTiming and count as import time.
        document.reset();
        state.ResumeTiming();
    }
    // The sums run over all iterations; kAvgIterations divides them by the iteration count when
    // the row is reported.
    state.counters["user_ms"] = benchmark::Counter(userMs, benchmark::Counter::kAvgIterations);
    state.counters["sys_ms"] = benchmark::Counter(systemMs, benchmark::Counter::kAvgIterations);
    state.counters["minflt"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
    state.counters["held_bytes"] =
        benchmark::Counter(heldBytes, benchmark::Counter::kAvgIterations);
}
// Rows are timed by the wall clock, because the calling thread's CPU time would leave out what
// other threads do for the import.
BENCHMARK(BM_LoaderImport)
    ->Apply([](benchmark::internal::Benchmark* b) {
        loaderBenchNames(b, {kSmallObj, kSmallCollada, kSmallVrml, kBigObj, kBigStl, kBigCollada});
    })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The part of the binary STL import that matches assimp's work without
// post-processing: the records read into a triangle soup, which the import
// then welds into an edge-connected mesh (assimp builds none).
void BM_ReadBinaryStlSoup(benchmark::State& state) {
    const std::string& path = loaderBenchFile(kBigStl);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        unsigned char countBytes[4] = {};
        // Skips the 80-byte header and reads the triangle count. The null test comes first, so no
        // call is made on a file that did not open.
        if (file == nullptr || std::fseek(file, 80, SEEK_SET) != 0 || std::fread(countBytes, 1, 4, file) != 4) {
            if (file != nullptr)
                std::fclose(file);
            state.SkipWithError("the file cannot be read");
            break;
        }
        // Joins the bytes lowest first, whatever the machine's byte order: 40 42 0F 00 gives
        // 0x000F4240 = 1,000,000. The casts keep the shifts unsigned.
        const std::uint32_t count = static_cast<std::uint32_t>(countBytes[0]) |
                                    static_cast<std::uint32_t>(countBytes[1]) << 8 |
                                    static_cast<std::uint32_t>(countBytes[2]) << 16 |
                                    static_cast<std::uint32_t>(countBytes[3]) << 24;
        // Made anew in each iteration, so allocating and freeing the triangles is part of the
        // time, as are opening and closing the file.
        QxUninitialisedVector<QxFloatTriangle> triangles;
        const bool read = readStlBinaryBlocks(file, count, triangles, [](std::uint64_t) { return false; });
        // Closed before the result is checked, so the failing path releases the file too.
        std::fclose(file);
        if (!read || triangles.size() != count) {
            state.SkipWithError("the records were not all read");
            break;
        }
        benchmark::DoNotOptimize(triangles.data());
    }
}
BENCHMARK(BM_ReadBinaryStlSoup)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_ASSIMP
void BM_LoaderImportAssimp(benchmark::State& state) {
    // Asked for before the timing starts, so a first call that writes the files does not count
    // towards assimp's time.
    const std::string& path = loaderBenchFile(static_cast<int>(state.range(0)));
    timeAssimpImport(state, path);
}
// assimp reads no VRML.
BENCHMARK(BM_LoaderImportAssimp)
    ->Apply([](benchmark::internal::Benchmark* b) {
        loaderBenchNames(b, {kSmallObj, kSmallCollada, kBigObj, kBigStl, kBigCollada});
    })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
