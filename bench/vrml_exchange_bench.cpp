// VRML exchange: import of a 10^6-triangle IndexedFaceSet in VRML 1.0 and in
// VRML97, against Coin3D reading the same file and delivering its triangles;
// export of a 10^6-triangle mesh, against Coin's SoWriteAction writing the
// same mesh as a Coordinate3 and an IndexedFaceSet; the triangulation of a
// star polygon of 10 to 10^4 corners, against the GLU tessellator. The files
// live in a private temporary folder and are made once.

#include "document/CMy3DViewDoc.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/vrml/QxVrmlExportCommand.h"
#include "exchange/vrml/QxVrmlPolygonTriangulation.h"
#include "exchange/vrml/QxVrmlReader.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPolygonOutline.h"

#include "bench_exchange.h"

#ifdef KM_BENCH_WITH_COIN
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#endif
#ifdef KM_BENCH_WITH_GLU
#include <GL/glu.h>
#endif

#include "bench_busy_cores.h"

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

constexpr int kVrmlBenchSide = 708; // 2 × 708² ≈ 10^6 triangles
// Comes to exactly 1,002,528 triangles. The grid has 709 x 709 = 502,681 corners, because a side
// of n squares needs n + 1 points.
constexpr int kVrmlBenchTriangles = 2 * kVrmlBenchSide * kVrmlBenchSide;

// The static calls benchExchangeFolder() on first use only, so every path built by vrmlBenchPath()
// lies in the same folder for the whole run.
std::filesystem::path vrmlBenchFolder() {
    static const std::filesystem::path folder = benchExchangeFolder("km-bench-vrml-exchange");
    return folder;
}

std::string vrmlBenchPath(const char* name) {
    return (vrmlBenchFolder() / name).string();
}

// Heights run from 0 to 0.016 in steps of 0.001; corner (1, 1) gives 20 % 17 = 3, so z = 0.003.
// Neighbours along x, along y and along the square's diagonal differ by 7, 13 and 20 modulo 17,
// never 0, so no triangle has two corners at one height.
Qx3DPoint vrmlBenchCorner(int x, int y) {
    return {x * 0.01, y * 0.01, 0.001 * ((x * 7 + y * 13) % 17)};
}

// Row-major index with 709 corners to a row: (0, 1) is 709 and (1, 1) is 710. It must match the
// order in which the points are written, y outside and x inside, or the faces join the wrong
// corners.
int vrmlBenchIndex(int x, int y) {
    return y * (kVrmlBenchSide + 1) + x;
}

// The grid's points, then its triangles as index triples.
void vrmlBenchWriteGrid(std::FILE* file, const char* pointsOpen, const char* pointsClose,
                        const char* indexOpen, const char* indexClose) {
    std::fputs(pointsOpen, file);
    // Inclusive bounds here, since corners outnumber squares by one in each direction; the loops
    // over squares below stop one earlier.
    for (int y = 0; y <= kVrmlBenchSide; ++y)
        for (int x = 0; x <= kVrmlBenchSide; ++x) {
            const Qx3DPoint p = vrmlBenchCorner(x, y);
            std::fprintf(file, "%g %g %g,\n", p.x, p.y, p.z);
        }
    std::fputs(pointsClose, file);
    std::fputs(indexOpen, file);
    for (int y = 0; y < kVrmlBenchSide; ++y)
        for (int x = 0; x < kVrmlBenchSide; ++x) {
            // Corners a, b, c, d go counter-clockwise seen from +z, and both triangles share the
            // diagonal a-c. The first square gives 0, 1, 710, -1 and 0, 710, 709, -1, where -1
            // ends a face.
            const int a = vrmlBenchIndex(x, y);
            const int b = vrmlBenchIndex(x + 1, y);
            const int c = vrmlBenchIndex(x + 1, y + 1);
            const int d = vrmlBenchIndex(x, y + 1);
            std::fprintf(file, "%d, %d, %d, -1, %d, %d, %d, -1,\n", a, b, c, a, c, d);
        }
    std::fputs(indexClose, file);
}

void vrmlBenchWriteVersion1(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    std::fputs("#VRML V1.0 ascii\n\nSeparator {\n", file);
    // In VRML 1.0 the coordinates are a node of their own that sets the current points for the
    // shapes after it, so Coordinate3 has to precede IndexedFaceSet inside the Separator.
    vrmlBenchWriteGrid(file, "Coordinate3 { point [\n", "] }\n", "IndexedFaceSet { coordIndex [\n", "] }\n");
    std::fputs("}\n", file);
    std::fclose(file);
}

void vrmlBenchWriteVersion97(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    std::fputs("#VRML V2.0 utf8\n\nShape { geometry IndexedFaceSet {\n", file);
    // In VRML97 the points are a Coordinate node held by the face set's own coord field. The face
    // set therefore stays open across both lists, and the braces written last close it and the
    // Shape.
    vrmlBenchWriteGrid(file, "coord Coordinate { point [\n", "] }\n", "coordIndex [\n", "]\n");
    std::fputs("} }\n", file);
    std::fclose(file);
}

struct VrmlBenchFiles {
    std::string version1 = vrmlBenchPath("grid-v1.wrl");
    std::string version97 = vrmlBenchPath("grid-v97.wrl");
};

// Both files are written on the first call, whichever version is asked for, and later calls return
// only the paths. The import benchmarks call this while forming an argument, before any timing
// loop starts, so writing the files is not measured.
const VrmlBenchFiles& vrmlBenchFiles() {
    static const VrmlBenchFiles files = [] {
        VrmlBenchFiles made;
        vrmlBenchWriteVersion1(made.version1);
        vrmlBenchWriteVersion97(made.version97);
        return made;
    }();
    return files;
}

void vrmlBenchImport(benchmark::State& state, const std::string& path) {
    benchExchangeImport(state, path, vrmlBenchFolder(), readVrmlFile, kVrmlBenchTriangles);
}

void BM_VrmlImportVersion1(benchmark::State& state) {
    vrmlBenchImport(state, vrmlBenchFiles().version1);
}
BENCHMARK(BM_VrmlImportVersion1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VrmlImportVersion97(benchmark::State& state) {
    vrmlBenchImport(state, vrmlBenchFiles().version97);
}
BENCHMARK(BM_VrmlImportVersion97)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VrmlExportMesh(benchmark::State& state) {
    CMy3DViewDoc document((vrmlBenchFolder() / "autosave").string());
    // The mesh is put into the document once, ahead of the export runs, with the same corner
    // function as the import files and the Coin export, so all of them handle the same geometry.
    benchExchangeAddGrid(document, kVrmlBenchSide, vrmlBenchCorner);
    const std::string path = vrmlBenchPath("export.wrl");
    benchExchangeExport(
        state, path, [&](QxExportOutput& out) { writeVrmlFile(document, out, path); },
        kVrmlBenchTriangles);
}
BENCHMARK(BM_VrmlExportMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

// The star closed back to its first corner.
std::vector<Qx3DPoint> vrmlBenchStar(int corners) {
    std::vector<Qx3DPoint> points;
    points.reserve(static_cast<std::size_t>(corners) + 1);
    for (const auto& corner : benchExchangeStar(corners))
        points.emplace_back(corner[0], corner[1], 0.0);
    // The extra point makes corners + 1 in all, so a star of 10 corners yields 11 points. A caller
    // that needs an open contour has to drop the last one.
    points.push_back(points.front());
    return points;
}

void BM_VrmlTriangulatePolygon(benchmark::State& state) {
    const auto corners = static_cast<int>(state.range(0));
    QxPolygonOutline outline;
    // The outline is prepared once outside the loop, so the timing covers the triangulation alone
    // and not the setting of the points.
    if (!outline.setPoints(vrmlBenchStar(corners))) {
        state.SkipWithError("the outline was refused");
        return;
    }
    std::vector<std::int32_t> a, b, c;
    for (auto _ : state) {
        // clear() keeps the capacity, so after the first pass the index lists are refilled without
        // growing and allocation hardly enters the timing.
        a.clear();
        b.clear();
        c.clear();
        if (!triangulateVrmlPolygon(outline, a, b, c)) {
            state.SkipWithError("the triangulation failed");
            break;
        }
    }
    state.counters["triangles"] = static_cast<double>(a.size());
    // Items are polygon corners, not triangles, here and in the GLU run; the rates can be compared
    // between the two and across the rows of 10, 100, 1000 and 10,000 corners.
    state.SetItemsProcessed(state.iterations() * corners);
}
BENCHMARK(BM_VrmlTriangulatePolygon)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

#ifdef KM_BENCH_WITH_GLU
// GLU hands over the pointer given as the last argument of gluTessVertex() and, as data, the one
// given to gluTessBeginPolygon(), which here is the vertex counter.
void GLAPIENTRY vrmlBenchTessVertex(void* vertex, void* data) {
    benchmark::DoNotOptimize(vertex);
    ++*static_cast<std::int64_t*>(data);
}

// Empty on purpose: registering an edge-flag callback is what makes GLU emit separate triangles
// instead of fans and strips. Only then is the vertex count three times the triangle count; a fan
// of 8 triangles would send just 10 vertices.
void GLAPIENTRY vrmlBenchTessEdgeFlag(GLboolean, void*) {}

// The same star through the GLU tessellator, triangles only (the edge-flag
// callback).
void BM_VrmlTriangulatePolygonGlu(benchmark::State& state) {
    const auto corners = static_cast<int>(state.range(0));
    std::vector<Qx3DPoint> star = vrmlBenchStar(corners);
    // GLU closes each contour itself, so the repeated first corner is removed.
    star.pop_back();
    std::vector<std::array<GLdouble, 3>> points;
    for (const Qx3DPoint& p : star)
        points.push_back({p.x, p.y, p.z});
    std::int64_t vertices = 0;
    for (auto _ : state) {
        // Reset for each pass, so the counter reports one polygon and not the sum over all
        // iterations.
        vertices = 0;
        GLUtesselator* tess = gluNewTess();
        gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(vrmlBenchTessVertex));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(vrmlBenchTessEdgeFlag));
        // A given normal spares GLU from working one out; the star lies in the plane z = 0.
        gluTessNormal(tess, 0, 0, 1);
        gluTessBeginPolygon(tess, &vertices);
        gluTessBeginContour(tess);
        for (auto& p : points)
            gluTessVertex(tess, p.data(), p.data());
        gluTessEndContour(tess);
        gluTessEndPolygon(tess);
        gluDeleteTess(tess);
    }
    state.counters["triangles"] = static_cast<double>(vertices / 3);
    state.SetItemsProcessed(state.iterations() * corners);
}
BENCHMARK(BM_VrmlTriangulatePolygonGlu)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
#endif

#ifdef KM_BENCH_WITH_COIN
// Called once per triangle. Summing one coordinate of each corner through DoNotOptimize makes the
// delivered points count as used.
void vrmlBenchCoinTriangle(void* data, SoCallbackAction*, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
                           const SoPrimitiveVertex* v3) {
    benchmark::DoNotOptimize(v1->getPoint()[0] + v2->getPoint()[0] + v3->getPoint()[0]);
    ++*static_cast<std::int64_t*>(data);
}

// Coin reads the file into its scene graph and delivers every triangle
// through a callback action.
void vrmlBenchCoinImport(benchmark::State& state, const std::string& path) {
    // Coin must be initialised before any of its nodes, inputs or actions is created.
    SoDB::init();
    const std::uint64_t bytes = std::filesystem::file_size(path);
    std::int64_t triangles = 0;
    for (auto _ : state) {
        SoInput input;
        if (!input.openFile(path.c_str())) {
            state.SkipWithError("Coin cannot open the file");
            break;
        }
        SoSeparator* root = SoDB::readAll(&input);
        if (root == nullptr) {
            state.SkipWithError("Coin cannot read the file");
            break;
        }
        // readAll() returns a root with a reference count of zero. Without this reference,
        // applying the action would take the count to one and back to zero, which deletes the
        // graph.
        root->ref();
        triangles = 0;
        SoCallbackAction action;
        // Registering for SoShape covers every shape type derived from it, including the face set
        // in these files.
        action.addTriangleCallback(SoShape::getClassTypeId(), vrmlBenchCoinTriangle, &triangles);
        action.apply(root);
        // Dropping the last reference frees the whole scene graph; the pause keeps that out of the
        // import time.
        state.PauseTiming();
        root->unref();
        state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetItemsProcessed(state.iterations() * kVrmlBenchTriangles);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void BM_VrmlImportVersion1Coin(benchmark::State& state) {
    vrmlBenchCoinImport(state, vrmlBenchFiles().version1);
}
BENCHMARK(BM_VrmlImportVersion1Coin)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VrmlImportVersion97Coin(benchmark::State& state) {
    vrmlBenchCoinImport(state, vrmlBenchFiles().version97);
}
BENCHMARK(BM_VrmlImportVersion97Coin)->Unit(benchmark::kMillisecond)->UseRealTime();

// The grid as Coin's scene graph (one Coordinate3, one IndexedFaceSet)
// written by SoWriteAction.
void BM_VrmlExportMeshCoin(benchmark::State& state) {
    SoDB::init();
    auto* root = new SoSeparator;
    // Held for the whole function, since each write.apply() would otherwise release the graph
    // after the first pass.
    root->ref();
    auto* coordinates = new SoCoordinate3;
    const int n = kVrmlBenchSide + 1;
    coordinates->point.setNum(n * n);
    // startEditing() gives direct access to the field's storage, which setNum() must have sized
    // first; finishEditing() then tells Coin that the values changed.
    SbVec3f* points = coordinates->point.startEditing();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const Qx3DPoint p = vrmlBenchCorner(x, y);
            points[vrmlBenchIndex(x, y)].setValue(static_cast<float>(p.x), static_cast<float>(p.y),
                                                  static_cast<float>(p.z));
        }
    coordinates->point.finishEditing();
    auto* faces = new SoIndexedFaceSet;
    // Four entries per triangle, three corners and the -1, make 4,010,112. The loop below writes
    // eight per square, which fills the field exactly.
    faces->coordIndex.setNum(4 * kVrmlBenchTriangles);
    int32_t* index = faces->coordIndex.startEditing();
    for (int y = 0; y < kVrmlBenchSide; ++y)
        for (int x = 0; x < kVrmlBenchSide; ++x) {
            const int a = vrmlBenchIndex(x, y);
            const int b = vrmlBenchIndex(x + 1, y);
            const int c = vrmlBenchIndex(x + 1, y + 1);
            const int d = vrmlBenchIndex(x, y + 1);
            for (int v : {a, b, c, -1, a, c, d, -1})
                *index++ = v;
        }
    faces->coordIndex.finishEditing();
    // The coordinates go in first because the face set takes its points from the traversal state
    // left by earlier siblings.
    root->addChild(coordinates);
    root->addChild(faces);
    const std::string path = vrmlBenchPath("coin-export.wrl");
    for (auto _ : state) {
        SoOutput output;
        if (!output.openFile(path.c_str())) {
            state.SkipWithError("Coin cannot open the output");
            break;
        }
        SoWriteAction write(&output);
        write.apply(root);
        // Closing inside the loop counts the flush to the file as part of the export.
        output.closeFile();
    }
    root->unref();
    // The size is known only once the file has been written, so it is read after the loop; each
    // pass writes the same graph to the same path.
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    state.SetItemsProcessed(state.iterations() * kVrmlBenchTriangles);
}
BENCHMARK(BM_VrmlExportMeshCoin)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
