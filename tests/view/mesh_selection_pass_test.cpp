// The engine's selection pass for triangle-mesh figures, which tests the
// meshes through their picking hierarchies instead of feeding every triangle
// to GL: the same names in the same depth order as GL's selection buffer
// gives for the same triangles, solid and wire frame, with the clip plane.

#include "figures/trimesh/QxTriangleMeshDrawer.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/view/gl_engine_test_drawers.h"
#include "tests/view/gl_quad_drawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int meshSelectionPassViewSize = 120;

// Hands every call to a mesh drawer while being another type: the engine
// then draws its triangles into GL's selection buffer, as for any drawer.
class ThroughGL : public QxDrawer {
public:
    explicit ThroughGL(QxDrawer& mesh) : QxDrawer(mesh.getMode()), inner(mesh) {}
    int getPartCount() const override { return inner.getPartCount(); }
    void drawPart(int& load, int part, bool wire, bool selected, bool secondPass,
                  QxGLEngine& engine) override {
        inner.drawPart(load, part, wire, selected, secondPass, engine);
    }
    void drawTwoPass(int part, bool outline, QxGLEngine& engine) override {
        inner.drawTwoPass(part, outline, engine);
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        inner.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    }

private:
    QxDrawer& inner;
};

// A jittered grid facing the viewer (+x) at depth x over the square of half
// side h in y and z.
QxTriangleMeshShape* facingGrid(double x, double h, int n, double seed) {
    std::vector<Qx3DPoint> points;
    std::vector<Tri> faces;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const double jitter = 0.3 * h / n * std::sin(seed + 12.9898 * i + 78.233 * j);
            points.emplace_back(x + 0.05 * std::sin(seed + i + 2 * j), -h + 2 * h * i / n + jitter,
                                -h + 2 * h * j / n - jitter);
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i;
            faces.push_back({a, a + 1, a + n + 2});
            faces.push_back({a, a + n + 2, a + n + 1});
        }
    }
    return makeMesh(points, faces);
}

struct MeshScene {
    MeshScene() {
        front.setShape(facingGrid(0.3, 0.45, 9, 1.0));
        back.setShape(facingGrid(-0.2, 0.8, 13, 2.0));
        front.getDrawerForMode(4, 0);
        back.getDrawerForMode(9, 0);
    }
    QxTriangleMeshFigure front;
    QxTriangleMeshFigure back;
};

std::vector<std::vector<std::int32_t>> pickEverywhere(QxGLViewEngine& engine) {
    std::vector<std::vector<std::int32_t>> all;
    for (int y = 1; y < meshSelectionPassViewSize; y += 4) {
        for (int x = 1; x < meshSelectionPassViewSize; x += 4) {
            std::vector<std::int32_t> names;
            engine.pickFigures(names, 5, 5, true, x, y);
            all.push_back(std::move(names));
        }
    }
    return all;
}

TEST(MeshSelectionPass, SameNamesAndOrderAsGLsSelectionBuffer) {
    MeshScene scene;
    ThroughGL frontGL(*scene.front.getDrawer());
    ThroughGL backGL(*scene.back.getDrawer());
    TestEngine engine;
    ASSERT_TRUE(setUpViewEngine(engine, meshSelectionPassViewSize, meshSelectionPassViewSize));
    const double keepFront[4] = {1.0, 0.0, 0.0, -0.1};  // x >= 0.1
    const double cutDiagonal[4] = {0.0, 1.0, 1.0, 0.0}; // y + z >= 0
    for (const bool wire : {false, true}) {
        for (const double* plane : {static_cast<const double*>(nullptr), keepFront, cutDiagonal}) {
            SCOPED_TRACE(testing::Message() << "wire " << wire << " plane " << (plane != nullptr));
            engine.setSinglePass(wire);
            engine.setClipPlane(plane != nullptr, plane != nullptr ? plane : keepFront);
            engine.clearFigureDrawers();
            addFigures(engine, {&frontGL, &backGL});
            const auto expected = pickEverywhere(engine);
            engine.clearFigureDrawers();
            addFigures(engine, {scene.front.getDrawer(), scene.back.getDrawer()});
            const auto actual = pickEverywhere(engine);
            ASSERT_EQ(actual.size(), expected.size());
            int both = 0;
            int none = 0;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(actual[i], expected[i]) << "pick " << i;
                both += expected[i].size() == 2 ? 1 : 0;
                none += expected[i].empty() ? 1 : 0;
            }
            // The grid of picks sees both meshes (unless the plane keeps only
            // the front one), one of them and none.
            if (plane != keepFront) {
                EXPECT_GT(both, 10);
            }
            EXPECT_GT(none, 10);
        }
    }
}

} // namespace
