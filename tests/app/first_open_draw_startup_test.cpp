// The program opens a document of smooth triangle meshes and subdivision
// surfaces, whose shading normals and refined surfaces the load leaves to the
// first draw: the first picture is made with them, and it is the picture the
// same figures draw with everything made at once.

#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/document/quad_control_grid.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A bumpy sheet of n x n quads cut in two, at x offset `at`.
QxTriangleMeshFigure* bumpySheet(int n, double at, QxMaterial* material) {
    auto* figure = new QxTriangleMeshFigure();
    figure->smoothShading = true;
    figure->setShape(makeGrid(n + 1, [&](int i, int j) {
        return Qx3DPoint(at + i * 0.5, j * 0.5, 1.2 * std::sin(0.5 * i) * std::cos(0.4 * j));
    }));
    figure->setMaterial(material);
    return figure;
}

// A wavy control grid of n x n quads at level 2, at x offset `at`.
QxSDivSurfaceFigure* wavySurface(int n, double at, QxMaterial* material) {
    auto* figure = new QxSDivSurfaceFigure();
    figure->level = 2;
    figure->setShape(makeQuadControlGrid(n, [&](int i, int j) {
                         return Qx3DPoint(at + i, j, 1.5 * std::sin(0.9 * i + 0.6 * j));
                     }).release());
    figure->setMaterial(material);
    return figure;
}

// How many pixels differ from the top-left one (the background).
int pixelsOffBackground(const QxImageBuffer& image) {
    const endToEnd::Pixel background = endToEnd::pixelAt(image, 0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const endToEnd::Pixel p = endToEnd::pixelAt(image, x, y);
            count += p.r != background.r || p.g != background.g || p.b != background.b ? 1 : 0;
        }
    return count;
}

// The pixels where two pictures of one size differ (all of them when the
// sizes differ).
int differingPixels(const QxImageBuffer& a, const QxImageBuffer& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return a.width() * a.height() + 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const endToEnd::Pixel p = endToEnd::pixelAt(a, x, y);
            const endToEnd::Pixel q = endToEnd::pixelAt(b, x, y);
            differing += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
        }
    return differing;
}

} // namespace

class FirstOpenDrawStartupTest : public ProgramStartupTest {};

TEST_F(FirstOpenDrawStartupTest, TheFirstPictureIsThePictureOfEverythingMadeAtOnce) {
    const std::string path = folder.file("smooth.kme");
    {
        CMy3DViewDoc writer(folder.file("writer-autosave"));
        QxMaterial* material = writer.getMaterialList().front();
        for (int k = 0; k < 3; ++k)
            writer.addFigure(bumpySheet(24, 14.0 * k, material));
        for (int k = 0; k < 3; ++k)
            writer.addFigure(wavySurface(6, 14.0 * k + 3.0, material));
        writer.writeWholeDocument(path);
    }
    ASSERT_TRUE(app.InitInstance({path}));
    started = true;
    CMy3DViewDoc& document = *app.document;
    Qx3DViewManager& manager = *app.viewManager;
    ASSERT_EQ(document.getFigureList().size(), 6u);
    Qx3DView& view = *manager.views()[1];
    const QxImageBuffer first = endToEnd::captureView(view, document);
    ASSERT_GT(first.width(), 0);
    // The first draw made what the load left.
    for (QxModelFigure* figure : document.getFigureList()) {
        if (auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure)) {
            EXPECT_FALSE(mesh->areNormalsLeftToFirstUse());
        } else if (auto* surface = dynamic_cast<QxSDivSurfaceFigure*>(figure)) {
            ASSERT_NE(surface->subdivisionCache, nullptr);
            EXPECT_GT(surface->getSubdividedTriangleCount(), 0);
        }
    }
    EXPECT_GT(pixelsOffBackground(first), first.width() * first.height() / 50)
        << "the figures are in view";

    // Everything made again at once, as a load that built it would have.
    manager.lockDrawing();
    for (QxModelFigure* figure : document.getFigureList()) {
        if (auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure)) {
            mesh->updateNormals();
        } else if (auto* surface = dynamic_cast<QxSDivSurfaceFigure*>(figure)) {
            EXPECT_TRUE(surface->updateSubdivision());
        }
    }
    document.setSceneChanged();
    manager.unlockDrawing();
    const QxImageBuffer again = endToEnd::captureView(view, document);
    EXPECT_EQ(differingPixels(first, again), 0);

    // The picture shows the normals: the meshes drawn flat look otherwise.
    manager.lockDrawing();
    for (QxModelFigure* figure : document.getFigureList())
        if (auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure))
            mesh->smoothShading = false;
    document.setSceneChanged();
    manager.unlockDrawing();
    EXPECT_GT(differingPixels(first, endToEnd::captureView(view, document)), 0);
}
