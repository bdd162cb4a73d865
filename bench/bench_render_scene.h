/*
 * Generates meshes in memory, wraps them in figures, stores them in a document with its own
 * temporary folder and renders that document with a fixed camera, box and seed.
 * BenchRenderDocument is filled through addSheet or addChecker, and its get() is what
 * BenchSceneRenderer::render takes. The renderer keeps its image and pixel records between calls,
 * while the state and progress counters are made anew for a call.
 */
#pragma once
// Whole-scene renders for the renderer's benchmarks: a document with a wavy
// unit sheet of about n triangles (or a checker of two materials), two point
// lights and a camera looking down on it at 640 x 480; a render state that
// never stops; one call that renders the whole image through the procedure.

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxRenderRun.h"
#include "render/engine/QxRenderState.h"
#include "render/engine/QxPixelInfo.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

// The camera, the image, the pixel records and the render run all take their size from these two
// constants and have to agree.
inline constexpr int benchSceneWidth = 640;
inline constexpr int benchSceneHeight = 480;

// The sheet's height over (u, v) in [0, 1]².
inline double benchSheetHeight(double u, double v) {
    // Three full waves along u and two along v. The height stays within ±0.08, inside the ±0.1 box
    // that BenchSceneRenderer::render declares.
    return 0.08 * std::sin(6.0 * std::numbers::pi * u) * std::cos(4.0 * std::numbers::pi * v);
}

// The sheet's points and triangles: side² cells of two triangles.
struct BenchSheet {
    std::vector<Qx3DPoint> points;
    // Triangle k has the corners c0[k], c1[k] and c2[k], zero-based indices into points, so the
    // three lists must keep equal lengths.
    std::vector<std::int32_t> c0, c1, c2;
};

// side must be at least 1, because it divides the grid coordinates.
inline BenchSheet benchSheet(int side) {
    BenchSheet sheet;
    sheet.points.reserve(static_cast<std::size_t>(side + 1) * static_cast<std::size_t>(side + 1));
    for (int j = 0; j <= side; ++j) {
        for (int i = 0; i <= side; ++i) {
            const double u = static_cast<double>(i) / side;
            const double v = static_cast<double>(j) / side;
            sheet.points.emplace_back(u, v, benchSheetHeight(u, v));
        }
    }
    // Points are stored row by row with side + 1 in a row: for side = 2, at(1, 1) is 1 * 3 + 1 =
    // 4.
    auto at = [side](int i, int j) { return j * (side + 1) + i; };
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            // Both triangles share the diagonal from (i, j) to (i + 1, j + 1) and run
            // counter-clockwise seen from +z. For side = 2 the first cell gives 0, 1, 4 and 0, 4,
            // 3.
            sheet.c0.push_back(at(i, j));
            sheet.c1.push_back(at(i + 1, j));
            sheet.c2.push_back(at(i + 1, j + 1));
            sheet.c0.push_back(at(i, j));
            sheet.c1.push_back(at(i + 1, j + 1));
            sheet.c2.push_back(at(i, j + 1));
        }
    }
    return sheet;
}

// The sheet side giving about `triangles` triangles.
inline int benchSheetSide(int triangles) {
    // Inverts 2 * side²: 5000 gives exactly 50, while 1000 gives 22.36, rounded to 22, and so 968
    // triangles.
    return static_cast<int>(std::lround(std::sqrt(triangles / 2.0)));
}

inline QxTriangleMeshFigure* benchMeshFigure(const BenchSheet& sheet, QxMaterial* material) {
    auto mesh = std::make_unique<QxTriangleMesh>();
    std::vector<bool> accepted;
    mesh->build(accepted, sheet.points, sheet.c0, sheet.c1, sheet.c2);
    auto* figure = new QxTriangleMeshFigure();
    // release() gives up the unique_ptr's hold, so the mesh outlives this function as the figure's
    // shape.
    figure->setShape(mesh.release());
    figure->setMaterial(material);
    return figure;
}

// The two lights, in world coordinates.
inline const Qx3DPoint benchLightPositions[2] = {{1.6, -0.8, 1.8}, {-0.6, 0.4, 1.4}};

inline QxCamera benchSceneCamera() {
    QxCamera camera;
    camera.setViewportSize(benchSceneWidth, benchSceneHeight);
    // The sphere is centred on the unit square, whose corners lie about 0.707 from the centre, so
    // radius 0.75 encloses the sheet with its waves.
    camera.setViewRangeBySphere({0.5, 0.5, 0.0}, 0.75, true);
    const Qx3DPoint eye(0.5, -0.9, 1.1);
    camera.setEyePointAndDirection(eye, Qx3DPoint(0.5, 0.5, 0.0) - eye, {0, 0, 1});
    camera.setViewportSize(benchSceneWidth, benchSceneHeight);
    return camera;
}

class BenchRenderState : public QxRenderState {
public:
    // Relaxed order is enough because the flag announces no other data; a render thread may just
    // see the stop slightly later.
    bool isStopRequested() const override { return stop.load(std::memory_order_relaxed); }
    void requestStop() override { stop = true; }
    void passPauseGate() override {}
    void setPrePass(bool) override {}
    void setProgressText(const std::u16string&) override {}
    std::atomic<bool> stop{false};
};

// A document holding the sheet (or, with checker, squares of two materials)
// and the two lights.
class BenchRenderDocument {
public:
    // The object's address goes into the folder name, so two documents alive at once in one
    // process get different folders.
    BenchRenderDocument()
        : folder(std::filesystem::temp_directory_path() /
                 ("km_bench_render_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)))),
          document(std::make_unique<CMy3DViewDoc>(folder.string())) {
        // The materials are reached through the document's list and through these raw pointers,
        // which addSheet and addChecker use later. This class does not delete them itself.
        light = new QxMaterial(u"明");
        light->setDiffuse(0x00c8c8c8u);
        light->setAmbient(0x00c8c8c8u);
        dark = new QxMaterial(u"暗");
        dark->setDiffuse(0x00101010u);
        dark->setAmbient(0x00101010u);
        document->getMaterialList().push_back(light);
        document->getMaterialList().push_back(dark);
        for (const Qx3DPoint& p : benchLightPositions)
            document->addFigure(new QxLightFigure(p, 0xffffffu, 1.0, kLightPoint));
    }
    ~BenchRenderDocument() {
        // The document goes first, so that it is gone before its folder is deleted. The error_code
        // overload keeps a failed removal from throwing out of the destructor.
        document.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    BenchRenderDocument(const BenchRenderDocument&) = delete;
    BenchRenderDocument& operator=(const BenchRenderDocument&) = delete;

    void addSheet(const BenchSheet& sheet) { document->addFigure(benchMeshFigure(sheet, light)); }

    // A flat n x n checker over the unit square, alternate squares dark.
    void addChecker(int n) {
        BenchSheet squares[2];
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                BenchSheet& s = squares[(i + j) % 2];
                // Squares share no vertices, so corner indices start at the count so far: the
                // second square of a mesh has base 4 and the triangles 4, 5, 6 and 4, 6, 7.
                const auto base = static_cast<std::int32_t>(s.points.size());
                const double a = 1.0 / n;
                s.points.emplace_back(i * a, j * a, 0.0);
                s.points.emplace_back((i + 1) * a, j * a, 0.0);
                s.points.emplace_back((i + 1) * a, (j + 1) * a, 0.0);
                s.points.emplace_back(i * a, (j + 1) * a, 0.0);
                s.c0.insert(s.c0.end(), {base, base});
                s.c1.insert(s.c1.end(), {base + 1, base + 2});
                s.c2.insert(s.c2.end(), {base + 2, base + 3});
            }
        }
        document->addFigure(benchMeshFigure(squares[0], light));
        // With n = 1 there is no odd square, and this mesh is built from empty lists.
        document->addFigure(benchMeshFigure(squares[1], dark));
    }

    CMy3DViewDoc& get() { return *document; }

private:
    // Must stay declared before document, whose initializer reads it.
    std::filesystem::path folder;
    std::unique_ptr<CMy3DViewDoc> document;
    QxMaterial* light = nullptr;
    QxMaterial* dark = nullptr;
};

// Renders the whole 640 x 480 image of the document; false after a stop.
class BenchSceneRenderer {
public:
    BenchSceneRenderer()
        : image(benchSceneWidth, benchSceneHeight),
          records(static_cast<std::size_t>(benchSceneWidth) * benchSceneHeight) {}

    bool render(CMy3DViewDoc& document, const QxRenderSettings& settings) {
        // Clears what an earlier call left, so that a reused renderer starts with fresh records.
        std::fill(records.begin(), records.end(), QxPixelInfo{});
        BenchRenderState state;
        // The run holds the addresses of these locals, so they have to live until runRender
        // returns.
        std::atomic<std::int64_t> pixels{0}, mark{0};
        std::atomic<int> lastRow{0}, rows{0};
        QxRenderRun run;
        run.document = &document;
        run.settings = settings;
        // Overrides the size in the copied settings; the caller's own settings stay unchanged.
        run.settings.imageWidth = benchSceneWidth;
        run.settings.imageHeight = benchSceneHeight;
        run.camera = benchSceneCamera();
        run.state = &state;
        run.image = &image;
        run.records = records.data();
        run.right = benchSceneWidth;
        run.bottom = benchSceneHeight;
        // Spans x and y up to 1 and z from -0.1 to 0.1, which holds both the sheet and the flat
        // checker. The lower x and y keep the values a new QxRenderRun has.
        run.boxMax[0] = run.boxMax[1] = 1.0;
        run.boxMax[2] = 0.1;
        run.boxMin[2] = -0.1;
        run.boxValid = true;
        run.seed = 12345;
        run.pixelsDone = &pixels;
        run.nextPixelMark = &mark;
        run.lastFinishedRow = &lastRow;
        run.rowCount = &rows;
        runRender(run);
        return !run.stopped;
    }

    QxImageBuffer image;
    std::vector<QxPixelInfo> records;
};
