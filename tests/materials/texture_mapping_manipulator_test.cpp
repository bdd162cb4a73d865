// The base-point mode of the texture placement: the axis manipulator shown at
// the base point in mode 2 only, the axis under the mouse highlighted, a drag
// after hovering an axis moving the base point along that axis alone; and
// the texture list pane told of the applied texture after OK.

#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "interaction/QxAxisManipulator.h"
#include "materials/textures/QxTextureMappingHandler.h"
#include "tests/document/document_test_support.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The unit square in z = 0 as two triangles.
QxTriangleMeshFigure* textureManipulatorSquare() {
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0}, {1, 2}, {2, 3});
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(shape);
    return figure;
}

// A 1000 x 1000 plan view (X right, Y up) and the pixel of a world point.
struct TextureManipulatorPlanView {
    QxScriptedView view{1000, 1000};
    TextureManipulatorPlanView() {
        QxCamera& camera = view.camera();
        camera.viewAngle1 = 0;
        camera.viewAngle2 = -90;
        camera.viewAngle3 = -90;
        camera.setViewportSize(1000, 1000);
    }
    // The pixel `right` and `up` pixels from the world point's pixel.
    QxMousePoint pixelNear(const Qx3DPoint& world, double right, double up) {
        double x = 0.0;
        double y = 0.0;
        view.camera().worldToScreen(world, x, y);
        return {static_cast<int>(std::lround(x + right)), static_cast<int>(std::lround(y - up))};
    }
};

} // namespace

class TextureMappingManipulatorTest : public DocumentFixture {
protected:
    TextureMappingManipulatorTest() {
        QxTextureMappingForm::forgetRemembered();
        mesh = textureManipulatorSquare();
        document->addFigure(mesh);
        texture = new QxTexture(QxImageBuffer(2, 2), nullptr);
        document->getTextureList().push_back(new QxTexture(QxImageBuffer(2, 2), nullptr));
        document->getTextureList().push_back(texture);
    }
    ~TextureMappingManipulatorTest() override {
        setTextureListPaneSelector({});
        QxTextureMappingForm::forgetRemembered();
    }

    std::unique_ptr<QxTextureMappingHandler> start() {
        auto handler = std::make_unique<QxTextureMappingHandler>(views, *document, false, texture);
        handler->begin({{mesh, true, {}}});
        return handler;
    }
    bool overlayShown(const QxTextureMappingHandler& handler) const {
        const QxDrawer* manipulator = &handler.axisManipulator();
        return std::find(views.overlayDrawers.begin(), views.overlayDrawers.end(), manipulator) !=
               views.overlayDrawers.end();
    }
    Qx3DPoint base(QxTextureMappingHandler& handler) {
        const QxTextureMappingSettings& s = handler.form().values;
        return {s.baseX, s.baseY, s.baseZ};
    }

    QxTriangleMeshFigure* mesh = nullptr;
    QxTexture* texture = nullptr;
};

TEST_F(TextureMappingManipulatorTest, ShownAtTheBasePointInModeTwoOnly) {
    auto handler = start();
    EXPECT_FALSE(handler->isManipulatorShown());
    EXPECT_FALSE(overlayShown(*handler));
    const std::size_t messagesBefore = views.statusMessages.size();

    handler->form().values.mode = 2;
    handler->onModeChanged();
    EXPECT_TRUE(handler->isManipulatorShown());
    EXPECT_TRUE(overlayShown(*handler));
    const Qx3DPoint origin = handler->axisManipulator().origin;
    EXPECT_NEAR(origin.x, 0.5, 1e-6);
    EXPECT_NEAR(origin.y, 0.5, 1e-6);
    // Shown once, however often the mode is confirmed.
    handler->onModeChanged();
    EXPECT_EQ(views.count("addOverlayDrawer"), 1);

    // Typed base points move it along.
    handler->form().values.baseX = 3.0f;
    handler->applyMapping();
    EXPECT_EQ(handler->axisManipulator().origin.x, 3.0);

    handler->form().values.mode = 1;
    handler->onModeChanged();
    EXPECT_FALSE(handler->isManipulatorShown());
    EXPECT_FALSE(overlayShown(*handler));
    EXPECT_EQ(views.statusMessages.size() - messagesBefore, 3u)
        << "the help text follows every mode change";
    handler->cancel();
}

TEST_F(TextureMappingManipulatorTest, ModeTwoRememberedFromTheLastOkShowsItAtOnce) {
    {
        QxTextureMappingForm form(0);
        form.values.mode = 2;
        form.rememberForNextTime();
    }
    auto handler = start();
    EXPECT_TRUE(overlayShown(*handler));
    // Whatever ends the operation takes the overlay away.
    handler.reset();
    EXPECT_TRUE(views.overlayDrawers.empty());
}

TEST_F(TextureMappingManipulatorTest, HoveredAxisIsHighlightedAndRestrictsTheDrag) {
    TextureManipulatorPlanView plan;
    struct Case {
        double hoverRight; // pixels from the base point's pixel
        double hoverUp;
        int highlighted;
        bool movesX;
        bool movesY;
    };
    // The axes are 80 pixels long in a 1000-pixel view.
    const Case cases[] = {
        {70, 0, QxAxisManipulator::axisX, true, false},
        {0, 70, QxAxisManipulator::axisY, false, true},
        {300, 300, QxAxisManipulator::noPart, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highlighted);
        auto handler = start();
        handler->form().values.mode = 2;
        handler->onModeChanged();
        const Qx3DPoint before = base(*handler);
        views.clearCalls();

        QxMousePoint hover = plan.pixelNear(before, c.hoverRight, c.hoverUp);
        handler->onMouseMove(hover, plan.view);
        EXPECT_EQ(handler->axisManipulator().highlightedPart, c.highlighted);
        EXPECT_EQ(views.count("drawOverlaysNow"), c.highlighted == QxAxisManipulator::noPart ? 0 : 1);
        // The same part again draws nothing more.
        handler->onMouseMove(hover, plan.view);
        EXPECT_LE(views.count("drawOverlaysNow"), 1);

        // A diagonal drag from there.
        handler->onLButtonDown(hover, plan.view);
        EXPECT_EQ(handler->getCursor(), textureMappingDragCursorId);
        QxMousePoint to{hover.x + 40, hover.y - 40};
        handler->onMouseMove(to, plan.view);
        const Qx3DPoint after = base(*handler);
        EXPECT_EQ(std::fabs(after.x - before.x) > 1e-6, c.movesX);
        EXPECT_EQ(std::fabs(after.y - before.y) > 1e-6, c.movesY);
        EXPECT_EQ(after.z, before.z);
        // The view's own restriction is back after the call.
        EXPECT_EQ(plan.view.moveRestriction, 16);
        // The manipulator follows the base point.
        EXPECT_NEAR(handler->axisManipulator().origin.x, after.x, 1e-6);
        EXPECT_NEAR(handler->axisManipulator().origin.y, after.y, 1e-6);
        handler->onLButtonUp(to, plan.view);
        EXPECT_EQ(handler->getCursor(), textureMappingCursorId);
        handler->cancel();
    }
}

TEST_F(TextureMappingManipulatorTest, NoHighlightOutsideModeTwo) {
    TextureManipulatorPlanView plan;
    auto handler = start();
    QxMousePoint onX = plan.pixelNear(base(*handler), 70, 0);
    handler->onMouseMove(onX, plan.view);
    EXPECT_EQ(handler->axisManipulator().highlightedPart, QxAxisManipulator::noPart);
    EXPECT_EQ(views.count("drawOverlaysNow"), 0);
    handler->cancel();
}

TEST_F(TextureMappingManipulatorTest, OkSelectsTheAppliedTextureInTheListPane) {
    std::vector<int> selected;
    setTextureListPaneSelector([&selected](int position) { selected.push_back(position); });
    auto cancelled = start();
    cancelled->cancel();
    EXPECT_TRUE(selected.empty()) << "Cancel selects nothing";

    auto handler = start();
    handler->commit();
    EXPECT_EQ(selected, std::vector<int>{1});

    // Without a texture there is nothing to select.
    auto bare = std::make_unique<QxTextureMappingHandler>(views, *document, false, nullptr);
    bare->begin({{mesh, true, {}}});
    bare->commit();
    EXPECT_EQ(selected, std::vector<int>{1});
}
