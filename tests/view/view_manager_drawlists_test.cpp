// The draw-list rebuild: which drawers and parts the views draw in which
// order, the first fit of an empty scene, the pending fits and the fit command.
#include "tests/view/view_manager_test_host.h"

#include "document/QxUserCoordinateSystem.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaSurfaceDrawer.h"
#include "metaball/QxMetaballDocument.h"
#include "tests/figures/figure_test_support.h"
#include "view/Qx3DCursorDrawer.h"
#include "view/QxCoordinateAxesDrawer.h"
#include "view/QxGLViewEngine.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using PartList = std::vector<std::pair<std::int32_t, std::int32_t>>;

// A figure of `parts` parts, some of which carry a texture.
class PartsFigure : public CoreTestFigure {
public:
    PartsFigure(std::vector<Qx3DPoint> pts, int parts, QxMaterial* m)
        : CoreTestFigure(std::move(pts), kFigurePolyline, m), partCount(parts) {}
    // The drawer is made on the first request and kept; later requests only switch its mode. A
    // figure therefore keeps one drawer pointer across rebuilds, which lets the tests compare
    // drawer lists by address. The last option is stored so that a test can see what the rebuild
    // passed in.
    QxDrawer* getDrawerForMode(int mode, int option) override {
        lastOption = option;
        if (!drawer)
            drawer = std::make_unique<CoreRecordingDrawer>(mode, this, partCount);
        drawer->setMode(mode);
        return drawer.get();
    }
    // A part without an entry has no texture and yields null, which puts it in the untextured
    // range of the part list. The map only points at the textures; the figure does not delete
    // them.
    QxTexture* getTexture(int part) const override {
        const auto it = textures.find(part);
        return it == textures.end() ? nullptr : it->second;
    }
    int partCount;
    int lastOption = -1;
    std::map<int, QxTexture*> textures;
};

class ViewManagerDrawLists : public ViewManagerFixture {
protected:
    // The figure is handed to the document, and the returned pointer is only for looking at it or
    // changing it later. Visibility is set before the figure is added. The default points span the
    // unit box, which matters only to tests that check a fit.
    PartsFigure* addFigure(int parts, QxMaterial* material, bool visible = true,
                           std::vector<Qx3DPoint> pts = {{0, 0, 0}, {1, 1, 1}}) {
        auto* figure = new PartsFigure(std::move(pts), parts, material);
        figure->setVisible(visible);
        document->addFigure(figure);
        return figure;
    }
    // Textures enter the document's list in call order, and the expected texture runs follow that
    // order, not the order in which parts use them.
    QxTexture* addTexture() {
        auto* texture = new QxTexture(QxImageBuffer(4, 4), nullptr);
        document->getTextureList().push_back(texture);
        return texture;
    }
    // The view box (maximum first) of every view with an engine.
    void expectEveryViewBox(const double expected[6]) {
        for (const auto& view : manager->views()) {
            // A failed ASSERT leaves only this helper, not the test that called it, so the
            // remaining views go unchecked while the test carries on.
            ASSERT_NE(view->engine, nullptr);
            double b[6];
            view->engine->getViewBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
            for (int k = 0; k < 6; ++k) {
                EXPECT_NEAR(b[k], expected[k], 1e-6) << "coordinate " << k;
            }
        }
    }
};

TEST_F(ViewManagerDrawLists, DrawAllAtOnceOrdersUntexturedThenMetaballThenTextureRuns) {
    createManager();
    // Red is requested before green, so it comes first in the material order. That is why f2 is
    // expected ahead of f0 although f0 was added earlier.
    QxMaterial* red = document->getMaterialByColor(0x0000FF, true, false);
    QxMaterial* green = document->getMaterialByColor(0x00FF00, true, false);
    QxTexture* ta = addTexture();
    QxTexture* tb = addTexture();
    PartsFigure* f0 = addFigure(2, green);
    PartsFigure* hidden = addFigure(3, red, false);
    PartsFigure* f2 = addFigure(4, red);
    // Part 0 stays untextured and the other three are spread over both textures, with tb used
    // first. The figure's parts must be split: part 0 stays in the untextured range, then part 2
    // follows for ta, and parts 1 and 3 for tb.
    f2->textures = {{1, tb}, {2, ta}, {3, tb}};
    PartsFigure* f3 = addFigure(1, nullptr);
    auto* ball = new QxMetaBallFigure();
    ball->setShape(new QxMetaBallElement({Qx3DPoint(0, 0, 0), 4.0}, {255, 255, 255}, nullptr));
    ball->setMaterial(red);
    document->addFigure(ball);
    ball->addToMetaSurface(document.get());
    ASSERT_TRUE(document->hasMetaElements());

    // With this on, the parts keep a fixed order, so the lists can be compared element by element.
    manager->setDrawAllAtOnce(true);
    manager->rebuildDrawLists();

    QxDrawer* surface = document->metaballs().getMetaSurfaceDrawer();
    ASSERT_NE(surface, nullptr);
    // Materials in the document's order (none first); list order within one.
    const std::vector<QxDrawer*> drawers = {f3->peekDrawer(), f2->peekDrawer(), ball->peekDrawer(),
                                            f0->peekDrawer(), surface};
    EXPECT_EQ(hidden->peekDrawer(), nullptr) << "a hidden figure contributes nothing";
    // Each pair is a drawer's index in the list above and a part of that drawer. {1, 0} is f2's
    // only untextured part; its other three are appended at the very end.
    PartList parts = {{0, 0}, {1, 0}};
    for (int p = 0; p < ball->peekDrawer()->getPartCount(); ++p)
        parts.emplace_back(2, p);
    parts.emplace_back(3, 0);
    parts.emplace_back(3, 1);
    for (int p = 0; p < surface->getPartCount(); ++p)
        parts.emplace_back(4, p);
    parts.emplace_back(1, 2); // texture a
    parts.emplace_back(1, 1); // texture b
    parts.emplace_back(1, 3);

    // The second round compares the lists after another rebuild of an unchanged scene. They must
    // be equal again, so a rebuild has to replace the lists and not append to them.
    for (int round = 0; round < 2; ++round) {
        for (const auto& view : manager->views()) {
            EXPECT_EQ(view->engine->getFigureDrawers(), drawers) << "round " << round;
            EXPECT_EQ(view->engine->getFigureParts(), parts) << "round " << round;
        }
        manager->rebuildDrawLists();
    }
    // The field starts at -1, so a 1 here can only come from a drawer request made with that
    // option.
    EXPECT_EQ(f0->lastOption, 1) << "the views' texture display reaches the drawers";
    EXPECT_FALSE(document->isSceneChanged());
}

TEST_F(ViewManagerDrawLists, ProgressiveDrawingShufflesWithinEachRangeOnly) {
    createManager();
    QxTexture* ta = addTexture();
    PartsFigure* a = addFigure(30, nullptr);
    PartsFigure* b = addFigure(30, nullptr);
    // Every even part of b gets the texture: 0, 2, up to 28, which is 15 parts. All 30 parts of a
    // and the 15 odd ones of b remain, giving the 45 untextured parts.
    for (int p = 0; p < 30; p += 2)
        b->textures[p] = ta;
    manager->setDrawAllAtOnce(false);
    manager->rebuildDrawLists();
    const PartList& parts = manager->views()[1]->engine->getFigureParts();
    ASSERT_EQ(parts.size(), 60u);
    // 45 untextured parts first, then the 15 of the texture's run.
    std::set<std::pair<int, int>> untextured(parts.begin(), parts.begin() + 45);
    std::set<std::pair<int, int>> run(parts.begin() + 45, parts.end());
    // Sets drop duplicates, so the full sizes 45 and 15 show that shuffling neither repeated nor
    // lost a part within a range.
    EXPECT_EQ(untextured.size(), 45u);
    EXPECT_EQ(run.size(), 15u);
    for (const auto& [d, p] : run) {
        // Both figures have no material, so they keep list order: a is drawer 0 and b is drawer 1.
        // Only b's even parts may appear in the run.
        EXPECT_EQ(d, 1);
        EXPECT_EQ(p % 2, 0);
    }
    PartList sorted(parts.begin(), parts.begin() + 45);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NE(PartList(parts.begin(), parts.begin() + 45), sorted) << "shuffled";
    (void)a;
}

TEST_F(ViewManagerDrawLists, FirstRebuildOfEmptySceneFitsDrawingAreaAtCurrentUcsOrigin) {
    createManager();
    Qx3DTMatrix toWorld;
    for (int k = 0; k < 4; ++k)
        toWorld(k, k) = 1.0;
    // Column 3 holds the translation, so the system's origin lies at x = 100 in world coordinates.
    toWorld(0, 3) = 100.0;
    ASSERT_TRUE(document->addUserCoordinateSystem(
        std::make_unique<QxUserCoordinateSystem>(u"shifted", toWorld)));
    const int index = static_cast<int>(document->getUserCoordinateSystems().size()) - 1;
    ASSERT_TRUE(document->selectUserCoordinateSystem(index, false));
    // Every view unfitted again, as a new document leaves them.
    manager->resetViewRanges(false);
    manager->rebuildDrawLists();
    // The empty drawing area reaches 20 to each side of the origin (100, 0, 0): x from 80 to 120,
    // y and z from -20 to 20.
    const double expected[6] = {120, 20, 20, 80, -20, -20};
    expectEveryViewBox(expected);
}

TEST_F(ViewManagerDrawLists, FitAroundPointWithNothingSelectedUsesTheDrawingAreaSize) {
    createManager();
    for (const auto& view : manager->views())
        view->engine->setZoomAndPan(3.0, 4.0, 5.0);
    // Zoom and pan are reset by the call itself, as the checks before any explicit rebuild show;
    // the box is applied by a rebuild.
    manager->fitAroundPoint(Qx3DPoint(1, 2, 3));
    for (const auto& view : manager->views()) {
        EXPECT_DOUBLE_EQ(view->engine->getCamera()->expandRatio, 1.0);
        EXPECT_DOUBLE_EQ(view->engine->getCamera()->panX, 0.0);
    }
    // The redraw's paint may have run the rebuild already.
    if (manager->fitPending)
        manager->rebuildDrawLists();
    EXPECT_FALSE(manager->fitPending);
    // The point (1, 2, 3) plus and minus 20 on each axis.
    const double expected[6] = {21, 22, 23, -19, -18, -17};
    expectEveryViewBox(expected);
}

TEST_F(ViewManagerDrawLists, FitAroundPointTakesTheSelectionsExtent) {
    createManager();
    PartsFigure* f = addFigure(1, nullptr, true, {{0, 0, 0}, {4, 6, 0}});
    f->select(true);
    manager->fitAroundPoint(Qx3DPoint(10, 10, 10));
    // The selection measures 4 by 6 by 0, so half of that is laid around the given point: 10 ± 2,
    // 10 ± 3 and 10 ± 0. The selection's own centre (2, 3, 0) plays no part. The stored box is
    // read directly, without a rebuild.
    const double expected[6] = {12, 13, 10, 8, 7, 10};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(manager->fitBox[k], expected[k]);
}

TEST_F(ViewManagerDrawLists, FitResetsZoomAndPanAndFitsEveryViewToVisibleFigures) {
    createManager();
    addFigure(1, nullptr, true, {{0, 0, 0}, {10, 10, 10}});
    // If the hidden figure counted, the fitted box would reach to 600.
    addFigure(1, nullptr, false, {{500, 500, 500}, {600, 600, 600}});
    manager->rebuildDrawLists();
    for (const auto& view : manager->views()) {
        view->engine->setZoomAndPan(2.5, 7.0, -3.0);
        view->engine->setViewAngles(30, -60, 90);
    }
    const double pending[6] = {1, 1, 1, -1, -1, -1};
    // A box left pending here would otherwise be applied by the next rebuild and replace the
    // extent of the figures.
    manager->fitToBox(pending);
    manager->fit();
    EXPECT_FALSE(manager->fitPending) << "the fit drops a pending fit box";
    EXPECT_EQ(manager->drawingLockCount(), 0);
    for (const auto& view : manager->views()) {
        const QxCamera& camera = *view->engine->getCamera();
        EXPECT_DOUBLE_EQ(camera.expandRatio, 1.0);
        EXPECT_DOUBLE_EQ(camera.panX, 0.0);
        EXPECT_DOUBLE_EQ(camera.panY, 0.0);
    }
    // The rebuild is run only if the fit, or a paint it caused, has left the scene marked as
    // changed.
    if (document->isSceneChanged())
        manager->rebuildDrawLists();
    const double expected[6] = {10, 10, 10, 0, 0, 0};
    expectEveryViewBox(expected);
}

TEST_F(ViewManagerDrawLists, FitToBoxIsAppliedAtTheNextRebuild) {
    createManager();
    addFigure(1, nullptr, true, {{0, 0, 0}, {10, 10, 10}});
    manager->rebuildDrawLists();
    // Centre (40, 50, 60) with half side 10, well away from the figure, so the views can reach
    // this box only through the pending fit.
    const double box[6] = {50, 60, 70, 30, 40, 50};
    manager->fitToBox(box);
    EXPECT_TRUE(document->isSceneChanged());
    manager->rebuildDrawLists();
    // A cube of side 20: the view box is the cube inscribed in the fitted sphere.
    const double expected[6] = {50, 60, 70, 30, 40, 50};
    expectEveryViewBox(expected);
}

TEST_F(ViewManagerDrawLists, AidDrawersFollowTheirFlags) {
    createManager();
    manager->rebuildDrawLists();
    const auto has = [](const std::vector<QxDrawer*>& list, const QxDrawer* d) {
        return std::find(list.begin(), list.end(), d) != list.end();
    };
    for (const auto& view : manager->views()) {
        const auto& aids = view->engine->getAuxiliaryDrawers();
        EXPECT_TRUE(has(aids, manager->cursorDrawer.get()));
    }
    // The axes flag is a plain assignment, so the scene change checked below has to come from the
    // cursor setter. Both flags take effect at the next rebuild.
    manager->showAxes = false;
    manager->setDraw3DCursor(false);
    EXPECT_TRUE(document->isSceneChanged());
    manager->rebuildDrawLists();
    for (const auto& view : manager->views()) {
        const auto& aids = view->engine->getAuxiliaryDrawers();
        EXPECT_FALSE(has(aids, manager->cursorDrawer.get()));
        EXPECT_FALSE(has(aids, manager->axesDrawer.get()));
    }
}

} // namespace
