// DXF exchange: import of 10^6 3DFACEs (against assimp's DXF importer on the
// same file) and of 10^6 LINEs; export of a 10^6-triangle mesh through the
// export's buffered output (MB/s, no peer); a chain of 10^4 blocks each
// inserting the next; a HATCH of one boundary of 10^3 to 10^5 line edges, against
// the GLU tessellator filling the same polygon. The files live in a private
// temporary folder and are made once.

#include "document/CMy3DViewDoc.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/dxf/QxDxfFileReader.h"
#include "exchange/dxf/QxDxfWriter.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include "bench_exchange.h"

#ifdef KM_BENCH_WITH_ASSIMP
#include "bench_assimp.h"
#endif
#ifdef KM_BENCH_WITH_GLU
#include <GL/glu.h>
#endif

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <any>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Squares along each side of the grid; 2 × 708² is exactly 1,002,528 triangles.
constexpr int kDxfBenchSide = 708; // 2 × 708² ≈ 10^6 triangles
constexpr int kDxfBenchTriangles = 2 * kDxfBenchSide * kDxfBenchSide;
constexpr int kDxfBenchLines = 1000000;
constexpr int kDxfBenchBlocks = 10000;

std::filesystem::path dxfBenchFolder() {
    // Set up on the first call and kept for the rest of the run, so all paths lie in the same
    // folder.
    static const std::filesystem::path folder = benchExchangeFolder("km-bench-dxf-exchange");
    return folder;
}

std::string dxfBenchPath(const char* name) {
    return (dxfBenchFolder() / name).string();
}

// A small bumpy height from 0 to 0.016, the same at each call for the same grid point, so that
// triangles meeting at a corner agree on it. For x = 1, y = 1 it is 20 % 17 = 3, giving 0.003.
double dxfBenchHeight(int x, int y) {
    return 0.001 * ((x * 7 + y * 13) % 17);
}

// Writes the ENTITIES section's body through `body`, in a file that has no
// other section.
template <class Body>
void dxfBenchWriteEntities(const std::string& path, Body body, const char* blocks = nullptr) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // If the file cannot be opened, body is not called and nothing is reported here.
    if (file == nullptr)
        return;
    // Must be a whole section with its own ENDSEC, since it is written as it stands ahead of the
    // ENTITIES section.
    if (blocks != nullptr)
        std::fputs(blocks, file);
    std::fputs("0\nSECTION\n2\nENTITIES\n", file);
    body(file);
    std::fputs("0\nENDSEC\n0\nEOF\n", file);
    std::fclose(file);
}

void dxfBenchWriteFaces(const std::string& path) {
    dxfBenchWriteEntities(path, [](std::FILE* file) {
        // Writes one corner as three code and value pairs, with y and z at the x code plus 10 and
        // plus 20: code 11 gives the codes 11, 21 and 31.
        const auto corner = [file](int code, int x, int y) {
            std::fprintf(file, "%d\n%g\n%d\n%g\n%d\n%g\n", code, x * 0.01, code + 10, y * 0.01, code + 20,
                         dxfBenchHeight(x, y));
        };
        for (int y = 0; y < kDxfBenchSide; ++y)
            for (int x = 0; x < kDxfBenchSide; ++x) {
                std::fputs("0\n3DFACE\n8\n0\n", file);
                corner(10, x, y);
                corner(11, x + 1, y);
                corner(12, x + 1, y + 1);
                // A 3DFACE has four corners; repeating the third as the fourth makes it a
                // triangle.
                corner(13, x + 1, y + 1);
                std::fputs("0\n3DFACE\n8\n0\n", file);
                // The other half of the square shares the diagonal from (x, y) to (x + 1, y + 1)
                // and runs round the same way as the first.
                corner(10, x, y);
                corner(11, x + 1, y + 1);
                corner(12, x, y + 1);
                corner(13, x, y + 1);
            }
    });
}

void dxfBenchWriteLines(const std::string& path) {
    dxfBenchWriteEntities(path, [](std::FILE* file) {
        for (int i = 0; i < kDxfBenchLines; ++i) {
            const int x = i % 1000;
            const int y = i / 1000;
            std::fprintf(file, "0\nLINE\n8\n0\n10\n%g\n20\n%g\n30\n0\n11\n%g\n21\n%g\n31\n%g\n", x * 0.01,
                         y * 0.01, (x + 1) * 0.01, y * 0.01, dxfBenchHeight(x, y));
        }
    });
}

// Block Bi holds one LINE and inserts B(i+1); the entities insert B0.
void dxfBenchWriteBlockChain(const std::string& path) {
    std::string blocks = "0\nSECTION\n2\nBLOCKS\n";
    for (int i = 0; i < kDxfBenchBlocks; ++i) {
        // With four-digit block numbers the longest text is 89 characters, so nothing is cut off.
        char text[256];
        std::snprintf(text, sizeof text,
                      "0\nBLOCK\n8\n0\n2\nB%d\n70\n0\n10\n0\n20\n0\n30\n0\n3\nB%d\n"
                      "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n",
                      i, i);
        blocks.append(text);
        // The last block inserts nothing, which ends the chain; an insert there would name a block
        // that is not in the file. Each insert shifts by 1 along y, so the line of B3 lands at y =
        // 3 and that of B9999 at y = 9999.
        if (i + 1 < kDxfBenchBlocks) {
            std::snprintf(text, sizeof text, "0\nINSERT\n8\n0\n2\nB%d\n10\n0\n20\n1\n30\n0\n", i + 1);
            blocks.append(text);
        }
        blocks.append("0\nENDBLK\n8\n0\n");
    }
    blocks += "0\nENDSEC\n";
    dxfBenchWriteEntities(
        path, [](std::FILE* file) { std::fputs("0\nINSERT\n8\n0\n2\nB0\n10\n0\n20\n0\n30\n0\n", file); },
        blocks.c_str());
}

void dxfBenchWriteHatch(const std::string& path, int edges) {
    dxfBenchWriteEntities(path, [edges](std::FILE* file) {
        const std::vector<std::array<double, 2>> corners = benchExchangeStar(edges);
        // Code 93 announces the number of edges and the loop below writes one edge per corner, so
        // benchExchangeStar must return as many corners as edges asks for.
        std::fprintf(file, "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n"
                           "91\n1\n92\n1\n93\n%d\n",
                     edges);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const auto& a = corners[i];
            // The remainder closes the outline: with 1000 corners, edge 999 runs from corner 999
            // back to corner 0.
            const auto& b = corners[(i + 1) % corners.size()];
            // 17 digits bring a double back unchanged, so the end of one edge and the start of the
            // next read as the same point.
            std::fprintf(file, "72\n1\n10\n%.17g\n20\n%.17g\n11\n%.17g\n21\n%.17g\n", a[0], a[1], b[0], b[1]);
        }
        std::fputs("97\n0\n75\n0\n76\n1\n98\n0\n", file);
    });
}

struct DxfBenchFiles {
    std::string faces = dxfBenchPath("faces.dxf");
    std::string lines = dxfBenchPath("lines.dxf");
    std::string blocks = dxfBenchPath("blocks.dxf");
};

const DxfBenchFiles& dxfBenchFiles() {
    // The first caller writes all three files, later callers only get the paths. The benchmarks
    // call this before their timing starts, and a run of the hatch benchmarks alone never writes
    // these large files.
    static const DxfBenchFiles files = [] {
        DxfBenchFiles made;
        dxfBenchWriteFaces(made.faces);
        dxfBenchWriteLines(made.lines);
        dxfBenchWriteBlockChain(made.blocks);
        return made;
    }();
    return files;
}

// One read through the loader's DXF row, its batch dropped outside the
// timing; fails the run when the read fails.
void dxfBenchImport(benchmark::State& state, const std::string& path, std::int64_t items) {
    benchExchangeImport(state, path, dxfBenchFolder(), readDxfFile, items);
}

void BM_DxfImportFaces(benchmark::State& state) {
    dxfBenchImport(state, dxfBenchFiles().faces, kDxfBenchTriangles);
}
BENCHMARK(BM_DxfImportFaces)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DxfImportLines(benchmark::State& state) {
    dxfBenchImport(state, dxfBenchFiles().lines, kDxfBenchLines);
}
BENCHMARK(BM_DxfImportLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DxfImportBlockChain(benchmark::State& state) {
    // An item here is one block, which stands for one LINE and one level of nesting.
    dxfBenchImport(state, dxfBenchFiles().blocks, kDxfBenchBlocks);
}
BENCHMARK(BM_DxfImportBlockChain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DxfImportHatch(benchmark::State& state) {
    const auto edges = static_cast<int>(state.range(0));
    // The edge count is part of the name, so each size has its own file. The file is written anew
    // whenever the library calls this function, outside the timed read.
    const std::string path = dxfBenchPath(("hatch-" + std::to_string(edges) + ".dxf").c_str());
    dxfBenchWriteHatch(path, edges);
    dxfBenchImport(state, path, edges);
}
BENCHMARK(BM_DxfImportHatch)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The grid as one triangle mesh figure, written through the export's
// buffered output.
void BM_DxfExportMesh(benchmark::State& state) {
    CMy3DViewDoc document((dxfBenchFolder() / "autosave").string());
    // The same grid points as in dxfBenchWriteFaces, so the export writes the surface that the
    // face import reads.
    benchExchangeAddGrid(document, kDxfBenchSide, [](int x, int y) {
        return Qx3DPoint(x * 0.01, y * 0.01, dxfBenchHeight(x, y));
    });
    benchExchangeExport(
        state, dxfBenchPath("export.dxf"),
        [&](QxExportOutput& out) { writeDxfFile(document, document.exchangeOptions.dxf, out); },
        kDxfBenchTriangles);
}
BENCHMARK(BM_DxfExportMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_ASSIMP
void BM_DxfImportFacesAssimp(benchmark::State& state) {
    const std::string& path = dxfBenchFiles().faces;
    const std::uint64_t bytes = std::filesystem::file_size(path);
    // Holds the timing loop, so the totals below, which multiply by state.iterations(), have to
    // come after it.
    timeAssimpImport(state, path);
    state.SetItemsProcessed(state.iterations() * kDxfBenchTriangles);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_DxfImportFacesAssimp)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef KM_BENCH_WITH_GLU
struct DxfBenchTessCount {
    std::int64_t vertices = 0;
};

// GLU passes the pointer given for the vertex in gluTessVertex and the one given to
// gluTessBeginPolygon, which here is the iteration's counter.
void GLAPIENTRY dxfBenchTessVertex(void* vertex, void* data) {
    benchmark::DoNotOptimize(vertex);
    ++static_cast<DxfBenchTessCount*>(data)->vertices;
}

// Does nothing, yet has to be registered: with an edge-flag callback set, GLU sends separate
// triangles only, no fans or strips. The division of the vertex count by 3 rests on that.
void GLAPIENTRY dxfBenchTessEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY dxfBenchTessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
    // Only a self-crossing outline combines; the star does not.
    benchmark::DoNotOptimize(coords);
    benchmark::DoNotOptimize(data);
    *out = nullptr;
}

// The same star filled by the GLU tessellator (triangles only, through the
// edge-flag callback), the outline parsed from memory rather than a file.
void BM_DxfHatchGluTessellator(benchmark::State& state) {
    const auto edges = static_cast<int>(state.range(0));
    const std::vector<std::array<double, 2>> corners = benchExchangeStar(edges);
    // GLU reads three coordinates per vertex and keeps the pointers until the polygon ends, so the
    // points are all stored before the loop and must not move during it.
    std::vector<std::array<GLdouble, 3>> points;
    points.reserve(corners.size());
    for (const auto& c : corners)
        points.push_back({c[0], c[1], 0.0});
    for (auto _ : state) {
        DxfBenchTessCount count;
        GLUtesselator* tess = gluNewTess();
        // The _DATA forms of the callbacks are the ones that receive the polygon's data pointer;
        // the plain forms would leave dxfBenchTessVertex without its counter.
        gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(dxfBenchTessVertex));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(dxfBenchTessEdgeFlag));
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(dxfBenchTessCombine));
        // Gives the plane of the outline, so GLU need not work out a normal from the points.
        gluTessNormal(tess, 0, 0, 1);
        gluTessBeginPolygon(tess, &count);
        gluTessBeginContour(tess);
        for (auto& p : points)
            gluTessVertex(tess, p.data(), p.data());
        gluTessEndContour(tess);
        // The filling happens here, and the callbacks run before this returns. The count is
        // complete only after this call.
        gluTessEndPolygon(tess);
        gluDeleteTess(tess);
        // A simple polygon of n corners cuts into n − 2 triangles, so 1000 edges should show about
        // 998.
        state.counters["triangles"] = static_cast<double>(count.vertices / 3);
    }
    // Counts edges, as BM_DxfImportHatch does, so that the two rates can be set side by side.
    state.SetItemsProcessed(state.iterations() * edges);
}
BENCHMARK(BM_DxfHatchGluTessellator)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

BENCHMARK_MAIN();
