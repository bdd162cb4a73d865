// Command 33007's start: which figures take part, its message, mode 60.

#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxImageBuffer.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "materials/paint/QxPaintSessionStart.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a right triangle in the z = 0 plane; a null texture leaves it without a mapping, which
// gives the tests a figure that cannot be painted. The raw pointer goes to addFigure, and no test
// deletes it.
QxTriangleFigure* paintStartTriangle(QxTexture* texture) {
    auto* figure = new QxTriangleFigure(
        Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)), nullptr);
    if (texture != nullptr) {
        auto mapping = std::make_unique<QxTriangleTexCoords>();
        mapping->texture = texture;
        mapping->u[1] = 1.0f;
        mapping->v[2] = 1.0f;
        figure->setTextureMapping(std::move(mapping));
    }
    return figure;
}

} // namespace

class PaintStartTest : public DocumentFixture {
protected:
    // Remembered tool settings outlive one fixture, so they are dropped before and after each test
    // to keep one from affecting the next.
    PaintStartTest() { QxPaintToolSettings::forgetRemembered(); }
    ~PaintStartTest() override {
        // A failed ASSERT leaves the test before its own reset, so a session may still be running.
        // It is ended here, while the texture member and the base fixture still exist.
        if (views.handler != nullptr)
            views.resetToDefaultInteraction();
        QxPaintToolSettings::forgetRemembered();
    }
    QxTexture texture{QxImageBuffer(8, 8), nullptr};
};

TEST_F(PaintStartTest, ATexturedTriangleStartsModeSixtyOnlyWhileColoursAreShown) {
    auto* plain = paintStartTriangle(nullptr);
    auto* textured = paintStartTriangle(&texture);
    document->addFigure(plain);
    document->addFigure(textured);
    plain->select(true);
    EXPECT_FALSE(startPaintFromSelection(*document, views));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], paintNoTexturedFaceMessage);

    textured->select(true);
    // The textured triangle is selected now, but its mapping does not serve type 1, so the start
    // is refused with a second message.
    views.mainViewTextureType = 1;
    EXPECT_FALSE(startPaintFromSelection(*document, views));
    EXPECT_EQ(prompts.messages.size(), 2u);

    views.mainViewTextureType = 0;
    ASSERT_TRUE(startPaintFromSelection(*document, views));
    EXPECT_EQ(views.interactionMode, paintInteractionMode);
    auto* handler = dynamic_cast<QxPaintSessionHandler*>(views.handler);
    ASSERT_NE(handler, nullptr);
    // Neither triangle was deselected, yet only the textured one is indexed.
    EXPECT_EQ(handler->index().faces().size(), 1u);
    EXPECT_TRUE(handler->isMoveToolEnabled());
    EXPECT_TRUE(document->undoHistory().isUndoFloorActive());
    views.resetToDefaultInteraction();
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
}

TEST_F(PaintStartTest, MeshesCountOnlyTheirSelectedTrianglesTextures) {
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    // The last three lists hold the first, second and third corners, splitting the square into
    // triangles (0, 1, 2) and (0, 2, 3).
    shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0}, {1, 2}, {2, 3});
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setShape(shape);
    auto coords = std::make_unique<QxTriangleTexCoords>();
    coords->texture = &texture;
    mesh->setTriangleTextureCoords(std::move(coords), 1, 3); // gloss on triangle 1
    document->addFigure(mesh);
    mesh->selectTriangle(0, true);
    EXPECT_TRUE(collectPaintFigures(*document, 0).empty());
    mesh->selectTriangle(1, true);
    // The 0 is the mesh's index in the document, not a triangle number.
    EXPECT_EQ(collectPaintFigures(*document, 0), std::vector<int>({0}));
}
