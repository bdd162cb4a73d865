// Mesh exchange of 10^6 triangles against assimp on the same files: import of
// binary STL, ASCII STL (also parsed on one thread without the pool, and
// its facets alone by the line reader and by the parallel scan), OBJ (as
// the subdivision surface it makes by default and as a triangle mesh) and 3DS
// in 16 objects; export as binary and ASCII STL and as 3DS. The
// files live in a private temporary folder and are made once.

#include "bench_temp_folder.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/obj/QxObjReader.h"
#include "exchange/stl/QxStlAsciiFacetScan.h"
#include "exchange/stl/QxStlReadBuffer.h"
#include "exchange/stl/QxStlReader.h"
#include "exchange/stl/QxStlWriter.h"
#include "exchange/threeds/Qx3dsFileReader.h"
#include "exchange/threeds/Qx3dsFileWriter.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#ifdef KM_BENCH_WITH_ASSIMP
#include <assimp/Exporter.hpp>
#include <assimp/postprocess.h>
#include "bench_assimp.h"
#endif

#include "bench_busy_cores.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <any>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A grid of 1000 × 500 squares, two triangles each; 3DS takes it as 16
// strips of 1000 × 31.25 squares (62,500 triangles each).
constexpr int kMeshBenchColumns = 1000;
// Rows are what the strips and the tenth-size OBJ file divide up; each row of squares gives 2,000
// triangles.
constexpr int kMeshBenchRows = 500;
// 2 × 1000 × 500 = 1,000,000. The benchmarks hand this to SetItemsProcessed, so their items per
// second read as triangles per second and stay comparable between formats.
constexpr int kMeshBenchTriangles = 2 * kMeshBenchColumns * kMeshBenchRows;
// With 16 objects a strip has 31 or 32 rows, so at most 64,000 triangles, which still fits a
// 16-bit count (65,535). With 15 objects some strips would have 34 rows and 68,000 triangles,
// which does not.
constexpr int kMeshBenchObjects = 16;

std::filesystem::path meshBenchFolder() {
    // The static makes one folder per process, created at the first call; later calls return a
    // copy of the same path, so files written by one benchmark are found by the next.
    static const std::filesystem::path folder = benchTempFolder("km-bench-mesh-exchange");
    return folder;
}

std::string meshBenchPath(const char* name) {
    return (meshBenchFolder() / name).string();
}

Qx3DPoint meshBenchCorner(int x, int y) {
    // The height depends on nothing but x and y, so triangles that meet at a corner, even across
    // two strips, get bit-identical coordinates. For example (1, 0) gives z = 0.007, and (3, 1)
    // gives 34 % 17 = 0 and so z = 0. Heights run from 0 to 0.016, which keeps neighbouring
    // squares from being coplanar.
    return {x * 0.01, y * 0.01, 0.001 * ((x * 7 + y * 13) % 17)};
}

// The grid's triangles from row `firstRow` up to `endRow`.
std::vector<Qx3DTriangle> meshBenchTriangles(int firstRow, int endRow) {
    std::vector<Qx3DTriangle> triangles;
    // Two triangles a square, so the reservation is exact: rows 0 to 31 reserve 62,000. The cast
    // needs endRow to be no less than firstRow, or the negative product would become a huge size.
    triangles.reserve(static_cast<std::size_t>(2 * kMeshBenchColumns * (endRow - firstRow)));
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < kMeshBenchColumns; ++x) {
            // Both halves start at (x, y) and share the diagonal to (x + 1, y + 1). Both run
            // counterclockwise seen from +z, so the whole sheet faces one way.
            triangles.emplace_back(meshBenchCorner(x, y), meshBenchCorner(x + 1, y),
                                   meshBenchCorner(x + 1, y + 1));
            triangles.emplace_back(meshBenchCorner(x, y), meshBenchCorner(x + 1, y + 1),
                                   meshBenchCorner(x, y + 1));
        }
    return triangles;
}

QxTriangleMeshFigure* meshBenchFigure(const std::vector<Qx3DTriangle>& triangles, QxMaterial* material) {
    // The unique_ptr owns the shape while triangles are added, so an exception there frees it;
    // release() below hands the bare pointer to the figure.
    auto shape = std::make_unique<QxTriangleMeshShape>();
    shape->reserve(static_cast<int>(triangles.size()));
    for (const Qx3DTriangle& t : triangles)
        shape->addTriangle(t, 1e-08);
    // Runs once, after the last triangle, so that the topology covers the full set.
    shape->buildTopology();
    // Returned as a bare pointer; the caller has to place it, as MeshBenchDocument does by pushing
    // it into the document's figure list.
    auto* figure = new QxTriangleMeshFigure();
    figure->setMaterial(material);
    figure->setShape(shape.release());
    return figure;
}

// A document holding the grid as one mesh or as 16 meshes (3DS's 16-bit
// counts), the statistics brought up to date.
class MeshBenchDocument {
public:
    explicit MeshBenchDocument(int objects) : document((meshBenchFolder() / "autosave").string()) {
        document.resetMaterials();
        // front() needs a list that is not empty, so the material is fetched after
        // resetMaterials(). All the figures share this one material.
        QxMaterial* material = document.getMaterialList().front();
        for (int i = 0; i < objects; ++i) {
            // Multiplying before dividing spreads the remainder over the strips: with 16 objects
            // the bounds go 0, 31, 62, 93, 125 and so on up to 468, 500. The end of strip i is the
            // same expression as the start of strip i + 1, so no row is lost or doubled. One
            // object gives 0 to 500.
            const std::vector<Qx3DTriangle> part = meshBenchTriangles(
                kMeshBenchRows * i / objects, kMeshBenchRows * (i + 1) / objects);
            document.getFigureList().push_back(meshBenchFigure(part, material));
        }
        document.updateFigureStatistics();
    }
    CMy3DViewDoc document;
};

// Writes through the export's buffered output into `path`.
template <class Write>
void meshBenchWriteFile(const std::string& path, Write write) {
    // O_TRUNC matters because the export benchmarks write the same path in each iteration: every
    // pass starts from an empty file.
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    if (fd < 0)
        return;
    {
        // The inner block ends the output's lifetime before ::close, so the descriptor is still
        // open during the flush and the destructor.
        QxExportOutput out(fd);
        write(out);
        out.flush();
    }
    ::close(fd);
}

void meshBenchWriteStl(CMy3DViewDoc& document, const std::string& path, bool binary) {
    QxExchangeOptions::Stl options;
    options.outputBinary = binary;
    // The lambda captures by reference, which holds because meshBenchWriteFile calls it before
    // returning. The name passed to the writer is fixed and does not follow the path.
    meshBenchWriteFile(path, [&](QxExportOutput& out) { writeStlFile(document, options, "grid.stl", out); });
}

void meshBenchWrite3ds(CMy3DViewDoc& document, const std::string& path) {
    meshBenchWriteFile(path, [&](QxExportOutput& out) { write3dsFile(document, out, path); });
}

// Fewer rows give a smaller file with the same columns and the same pattern, which is how the
// tenth-size benchmark gets its input.
void meshBenchWriteObj(const std::string& path, int rows = kMeshBenchRows) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    // Both bounds are inclusive, as n squares in a line have n + 1 corners: the full grid writes
    // 501 × 1001 = 501,501 vertices.
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= kMeshBenchColumns; ++x) {
            const Qx3DPoint p = meshBenchCorner(x, y);
            // %g keeps six significant digits, enough here: x and y have two decimals and stay
            // within 10, z has three.
            std::fprintf(file, "v %g %g %g\n", p.x, p.y, p.z);
        }
    // OBJ counts vertices from 1, in file order, so this has to match the loop above (x inside y):
    // at(0, 0) is 1, at(1000, 0) is 1001 and at(0, 1) is 1002.
    const auto at = [](int x, int y) { return y * (kMeshBenchColumns + 1) + x + 1; };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kMeshBenchColumns; ++x) {
            // The same split and winding as meshBenchTriangles, but the faces refer to shared
            // vertices by number, where STL repeats the coordinates in every facet.
            std::fprintf(file, "f %d %d %d\n", at(x, y), at(x + 1, y), at(x + 1, y + 1));
            std::fprintf(file, "f %d %d %d\n", at(x, y), at(x + 1, y + 1), at(x, y + 1));
        }
    std::fclose(file);
}

// The files every import reads, made once.
struct MeshBenchFiles {
    // These initialisers only form the paths; the files themselves are written in
    // meshBenchFiles().
    std::string binaryStl = meshBenchPath("grid-binary.stl");
    std::string asciiStl = meshBenchPath("grid-ascii.stl");
    std::string obj = meshBenchPath("grid.obj");
    std::string threeDs = meshBenchPath("grid.3ds");
};

const MeshBenchFiles& meshBenchFiles() {
    // The lambda runs at the first call only. The library may call a benchmark function several
    // times while it settles the iteration count, and the files are not rewritten then. Callers
    // fetch the paths before their timed loop, so the writing is not measured.
    static const MeshBenchFiles files = [] {
        MeshBenchFiles made;
        {
            // Each document lives in its own block, so the whole grid is freed before the strips
            // are built.
            MeshBenchDocument whole(1);
            meshBenchWriteStl(whole.document, made.binaryStl, true);
            meshBenchWriteStl(whole.document, made.asciiStl, false);
        }
        {
            MeshBenchDocument strips(kMeshBenchObjects);
            meshBenchWrite3ds(strips.document, made.threeDs);
        }
        meshBenchWriteObj(made.obj);
        return made;
    }();
    return files;
}

// One read through a reader of the loader's table, its batch dropped
// outside the timing.
template <class Reader>
void meshBenchImport(benchmark::State& state, const std::string& path, Reader read,
                     const QxExchangeOptions& options = {}) {
    QxMaterial material(u"m");
    for (auto _ : state) {
        // A new batch for each iteration, so that figures from earlier reads do not pile up.
        auto batch = std::make_unique<QxNativeReadBatch>();
        std::vector<QxLoaderMessage> messages;
        std::any data;
        std::atomic<bool> stop{false};
        // The context refers to the locals around it, so they must outlive the read. The stop flag
        // is made anew each time and stays false here.
        QxFileReadContext context{*batch, path, std::filesystem::file_size(path),
                                  meshBenchFolder().string() + "/", nullptr, &stop,
                                  true, messages, &material, options, data};
        if (!read(context))
            state.SkipWithError("the read failed");
        // Freeing the figures of a million triangles would otherwise count as import time.
        state.PauseTiming();
        batch.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMeshBenchTriangles);
}

void BM_ImportBinaryStl(benchmark::State& state) {
    meshBenchImport(state, meshBenchFiles().binaryStl, readStlFile);
}
// UseRealTime rates by wall clock: the default CPU time covers the benchmark's own thread and
// would miss work done by pool threads.
BENCHMARK(BM_ImportBinaryStl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportAsciiStlWithPool(benchmark::State& state) {
    meshBenchImport(state, meshBenchFiles().asciiStl, readStlFile);
}
BENCHMARK(BM_ImportAsciiStlWithPool)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ASCII facets parsed and added on one thread (the reader's own parser
// and mesh, without the pool's worker).
void BM_ImportAsciiStlOneThread(benchmark::State& state) {
    const std::string& path = meshBenchFiles().asciiStl;
    for (auto _ : state) {
        // Opened anew in each iteration, so parsing starts at the beginning of the file.
        std::FILE* file = std::fopen(path.c_str(), "rb");
        auto mesh = std::make_unique<QxTriangleMesh>();
        {
            // The buffer reads from the file, so its block closes before fclose.
            QxStlReadBuffer buffer(file);
            readStlAsciiFacets(
                buffer,
                [&](std::vector<Qx3DTriangle>&& batch) {
                    for (const Qx3DTriangle& t : batch)
                        mesh->addTriangle(t, 0.0);
                },
                [](std::uint64_t) { return false; });
        }
        // Inside the timing, since a finished import includes the topology.
        mesh->buildTopology();
        std::fclose(file);
        benchmark::DoNotOptimize(mesh->getFaceCount());
        state.PauseTiming();
        mesh.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMeshBenchTriangles);
}
BENCHMARK(BM_ImportAsciiStlOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ASCII file's facets alone: 0 through the line reader on one thread, 1
// through the windowed scan on all threads (what the reader uses for files
// of 2^17 facets or more).
void BM_ParseAsciiStlFacets(benchmark::State& state) {
    const std::string& path = meshBenchFiles().asciiStl;
    std::vector<Qx3DTriangle> triangles;
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        // Without this reset the insert below would append a second million triangles to the
        // first.
        triangles = {};
        if (state.range(0) == 0) {
            QxStlReadBuffer buffer(file);
            readStlAsciiFacets(
                buffer,
                [&](std::vector<Qx3DTriangle>&& batch) {
                    triangles.insert(triangles.end(), batch.begin(), batch.end());
                },
                [](std::uint64_t) { return false; });
        } else {
            // The scan takes the file itself and fills the vector directly, while the line reader
            // above delivers batches that are copied in.
            scanStlAsciiFacets(file, triangles, [](std::uint64_t) { return false; });
        }
        std::fclose(file);
        benchmark::DoNotOptimize(triangles.data());
    }
    state.SetItemsProcessed(state.iterations() * kMeshBenchTriangles);
}
BENCHMARK(BM_ParseAsciiStlFacets)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("scan")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ImportObj(benchmark::State& state) {
    meshBenchImport(state, meshBenchFiles().obj, readObjFile);
}
BENCHMARK(BM_ImportObj)->Unit(benchmark::kMillisecond)->UseRealTime();

// "多角形を三角形に分割": a triangle mesh instead of the subdivision surface's
// control mesh, the figure nearest to what assimp builds.
void BM_ImportObjAsTriangleMesh(benchmark::State& state) {
    QxExchangeOptions options;
    options.obj.inputPolygonsByTMesh = true;
    meshBenchImport(state, meshBenchFiles().obj, readObjFile, options);
}
BENCHMARK(BM_ImportObjAsTriangleMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

// How the OBJ import grows with the file: 10^5 triangles against the 10^6
// of BM_ImportObj.
void BM_ImportObjTenthSize(benchmark::State& state) {
    // Not part of meshBenchFiles(), so it is written at each call of this function, though before
    // the timed loop.
    const std::string path = meshBenchPath("grid-tenth.obj");
    // 500 / 10 = 50 rows, which make 100,000 triangles.
    meshBenchWriteObj(path, kMeshBenchRows / 10);
    meshBenchImport(state, path, readObjFile);
    // Replaces the count meshBenchImport has just set for the full grid, so it has to come after
    // that call.
    state.SetItemsProcessed(state.iterations() * kMeshBenchTriangles / 10);
}
BENCHMARK(BM_ImportObjTenthSize)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Import3ds(benchmark::State& state) {
    // Adapts the two-argument reader to the one-argument form meshBenchImport calls; the result
    // object is dropped on return, within the timing.
    meshBenchImport(state, meshBenchFiles().threeDs, [](QxFileReadContext& context) {
        Qx3dsReadResult result;
        return read3dsFile(context, result);
    });
}
BENCHMARK(BM_Import3ds)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportBinaryStl(benchmark::State& state) {
    MeshBenchDocument whole(1);
    // A name of its own, so the export does not overwrite the file the import benchmarks read.
    const std::string path = meshBenchPath("export-binary.stl");
    for (auto _ : state)
        meshBenchWriteStl(whole.document, path, true);
    state.SetItemsProcessed(state.iterations() * kMeshBenchTriangles);
}
BENCHMARK(BM_ExportBinaryStl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportAsciiStl(benchmark::State& state) {
    MeshBenchDocument whole(1);
    const std::string path = meshBenchPath("export-ascii.stl");
    for (auto _ : state)
        meshBenchWriteStl(whole.document, path, false);
    state.SetItemsProcessed(state.iterations() * kMeshBenchTriangles);
}
BENCHMARK(BM_ExportAsciiStl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Export3ds(benchmark::State& state) {
    MeshBenchDocument strips(kMeshBenchObjects);
    const std::string path = meshBenchPath("export.3ds");
    for (auto _ : state)
        meshBenchWrite3ds(strips.document, path);
    state.SetItemsProcessed(state.iterations() * kMeshBenchTriangles);
}
BENCHMARK(BM_Export3ds)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_ASSIMP

// assimp reads the same file (no post-processing, or with its vertex join,
// the work our readers' shared corners stand for).
void meshBenchAssimpImport(benchmark::State& state, const std::string& path) {
    // The benchmark's argument, shown as "join": 0 reads without post-processing, 1 adds the
    // vertex join.
    const unsigned flags = state.range(0) != 0 ? aiProcess_JoinIdenticalVertices : 0u;
    timeAssimpImport(state, path, flags);
    state.SetItemsProcessed(state.iterations() * kMeshBenchTriangles);
}

void BM_AssimpImportBinaryStl(benchmark::State& state) {
    meshBenchAssimpImport(state, meshBenchFiles().binaryStl);
}
// STL stores three corners for every facet, so the run with join = 1 has duplicates to merge.
BENCHMARK(BM_AssimpImportBinaryStl)->ArgName("join")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AssimpImportAsciiStl(benchmark::State& state) {
    meshBenchAssimpImport(state, meshBenchFiles().asciiStl);
}
BENCHMARK(BM_AssimpImportAsciiStl)->ArgName("join")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AssimpImportObj(benchmark::State& state) {
    meshBenchAssimpImport(state, meshBenchFiles().obj);
}
BENCHMARK(BM_AssimpImportObj)->ArgName("join")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AssimpImport3ds(benchmark::State& state) {
    meshBenchAssimpImport(state, meshBenchFiles().threeDs);
}
BENCHMARK(BM_AssimpImport3ds)->ArgName("join")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// assimp's exporter writing the scene it read from our file of the same
// figures.
void meshBenchAssimpExport(benchmark::State& state, const std::string& source, const char* format,
                           const char* target) {
    // The importer owns the scene, so it has to live until the last export is done.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(source, 0);
    if (scene == nullptr) {
        state.SkipWithError(importer.GetErrorString());
        return;
    }
    const std::string path = meshBenchPath(target);
    for (auto _ : state) {
        // A fresh exporter for each pass, its construction included in the time.
        Assimp::Exporter exporter;
        if (exporter.Export(scene, format, path) != aiReturn_SUCCESS) {
            state.SkipWithError(exporter.GetErrorString());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kMeshBenchTriangles);
}

void BM_AssimpExportBinaryStl(benchmark::State& state) {
    meshBenchAssimpExport(state, meshBenchFiles().binaryStl, "stlb", "assimp-binary.stl");
}
BENCHMARK(BM_AssimpExportBinaryStl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AssimpExportAsciiStl(benchmark::State& state) {
    // Reads the binary file although it writes ASCII: the source only supplies the scene, and its
    // import lies outside the timed loop.
    meshBenchAssimpExport(state, meshBenchFiles().binaryStl, "stl", "assimp-ascii.stl");
}
BENCHMARK(BM_AssimpExportAsciiStl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AssimpExport3ds(benchmark::State& state) {
    meshBenchAssimpExport(state, meshBenchFiles().threeDs, "3ds", "assimp.3ds");
}
BENCHMARK(BM_AssimpExport3ds)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
