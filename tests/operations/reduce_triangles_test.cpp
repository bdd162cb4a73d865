// The triangle-count reduction: the window's arithmetic (scroll positions,
// typed counts, the step that always moves one collapse, the locale-free
// percentages), the live collapses on a real mesh under the drawing lock,
// the drag, and the endings: OK and an animation change keep the result as
// one step whose undo brings the texture coordinates back, Cancel restores
// everything and leaves no step.

#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "operations/QxReduceTrianglesHandler.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/operations/motion_test_support.h"

#include <clocale>
#include <cmath>

namespace {

struct ReduceFormStep {
    enum Kind { Scroll, Apply, Spin } kind;
    int value;
    int collapses;
    int count;
    int position;
    const char16_t* percent;
};

// One form runs through the whole table, so each row starts from the state the row before it left,
// and rows cannot be reordered freely.
void runReduceFormSteps(int total, int collapses, std::initializer_list<ReduceFormStep> steps) {
    QxReduceTrianglesForm form;
    form.start(total, collapses);
    // -1 is no valid number of collapses, so the first row also shows that the callback ran.
    // Afterwards applied keeps the last number passed, so a row whose step makes no call expects
    // the previous one.
    int applied = -1;
    form.applyCollapses = [&applied](int n) { applied = n; };
    int line = 0;
    for (const ReduceFormStep& step : steps) {
        SCOPED_TRACE(line++);
        switch (step.kind) {
        case ReduceFormStep::Scroll: form.scroll(step.value); break;
        case ReduceFormStep::Apply: form.applyCount(step.value); break;
        case ReduceFormStep::Spin: form.spin(step.value); break;
        }
        EXPECT_EQ(applied, step.collapses);
        EXPECT_EQ(form.triangleCount, step.count);
        EXPECT_EQ(form.scrollPosition, step.position);
        EXPECT_EQ(form.percentText, step.percent);
    }
}

// Each collapse removes two triangles, so 50 on the scroll bar gives 400 * 50 / 100 = 200
// collapses and 1000 - 2 * 200 = 600. Typing 601 gives trunc(399 / 2) = 199 collapses, position
// trunc(49.75) = 49 and (601 - 200) / 800 = 50.1%. Typed counts are held within 200 to 1000, and
// scroll positions stop at 100. Typing and spinning show one decimal, scrolling shows none.
TEST(ReduceTrianglesFormTest, ScrollAndTypedCountsChooseTheCollapses) {
    using S = ReduceFormStep;
    // 1000 candidates, 400 collapses: the count runs from 1000 down to 200.
    runReduceFormSteps(1000, 400,
                       {{S::Scroll, 50, 200, 600, 50, u"50%"},
                        // An odd count keeps one triangle more in the mesh.
                        {S::Apply, 601, 199, 601, 49, u"50.1%"},
                        {S::Apply, 5, 400, 200, 100, u" 0.0%"},
                        {S::Apply, 5000, 0, 1000, 0, u"100.0%"},
                        {S::Spin, 1, 1, 998, 0, u"99.8%"},
                        {S::Scroll, 150, 400, 200, 100, u"0%"}});
}

// The lowest count is 100 - 2 * 3 = 94. A forced collapse also moves the bar to match: 1 of 3
// gives position 33 and 67%. A step that changes the count by itself keeps its position, so 70
// gives trunc(2.1) = 2 collapses and 100 - 70 = 30%.
TEST(ReduceTrianglesFormTest, AStepThatWouldNotChangeTheCountStillMovesOneCollapse) {
    using S = ReduceFormStep;
    runReduceFormSteps(100, 3,
                       {// Right by one: trunc(3 / 100) is still 0 collapses.
                        {S::Scroll, 1, 1, 98, 33, u"67%"},
                        {S::Scroll, 70, 2, 96, 70, u"30%"},
                        // Left by one from 70 gives the same count: one fewer.
                        {S::Scroll, 69, 1, 98, 33, u"67%"},
                        {S::Scroll, 100, 3, 94, 100, u"0%"},
                        // At the minimum a right step has nothing to move.
                        {S::Scroll, 100, 3, 94, 100, u"0%"}});
}

TEST(ReduceTrianglesFormTest, NoPossibleCollapseKeepsTheWholeCount) {
    using S = ReduceFormStep;
    // With no collapse possible the reducible range is zero, so the percentage cannot be a
    // quotient of it and stays at 100%. The bar still keeps position 60, and the typed 4 changes
    // nothing.
    runReduceFormSteps(10, 0, {{S::Scroll, 60, 0, 10, 60, u"100%"},
                               {S::Apply, 4, 0, 10, 60, u"100%"}});
}

TEST(ReduceTrianglesFormTest, PercentagesIgnoreTheLocale) {
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns a pointer into storage that a later call may overwrite, so the name is
    // copied before the locale changes.
    const std::string previous = saved != nullptr ? saved : "C";
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // The double form pads to at least four characters before the percent sign, hence the space in
    // " 5.0%", and the int form prints no decimals. A conversion that followed the German locale
    // would give "50,1%".
    EXPECT_EQ(reducePercentText(50.125), u"50.1%");
    EXPECT_EQ(reducePercentText(5.0), u" 5.0%");
    EXPECT_EQ(reducePercentText(42), u"42%");
    // The locale is process-wide, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, previous.c_str());
    if (!german)
        GTEST_LOG_(INFO) << "no German locale here; checked in the C locale only";
}

// An open height field of n x n quads (2 n² triangles) with kind-0 texture
// coordinates naming each triangle.
QxTriangleMeshFigure* reduceTestField(int n) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            points.emplace_back(i, j, 0.3 * std::sin(0.9 * i) * std::cos(1.3 * j));
    std::vector<Tri> tris;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // a is the grid point (i, j), a + n + 1 is (i + 1, j) and a + 1 is (i, j + 1), since
            // the points were added row by row. The two triangles share the diagonal from a to a +
            // n + 2 and run the same way round.
            const int a = i * (n + 1) + j;
            tris.push_back({a, a + n + 1, a + n + 2});
            tris.push_back({a, a + n + 2, a + 1});
        }
    QxTriangleMeshShape* mesh = makeMesh(points, tris);
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(mesh);
    auto list = std::make_unique<QxTriangleTexCoordsList>();
    for (int t = 0; t < figure->getTriangleCount(); ++t) {
        auto c = std::make_unique<QxTriangleTexCoords>();
        // The triangle's own index is stored so that texturesIntact can detect a lost or reordered
        // entry.
        c->u[0] = static_cast<float>(t);
        list->push_back(std::move(c));
    }
    figure->setTextureCoordsOfKind(0, std::move(list));
    return figure;
}

class ReduceTrianglesFixture : public MotionFixture {
protected:
    ReduceTrianglesFixture() {
        figure = reduceTestField(8);
        document->addFigure(figure);
        original = vertices(0);
    }
    // EXPECT is used because ASSERT needs a function that returns void.
    QxReduceTrianglesHandler& start() {
        EXPECT_TRUE(startReduceTriangles(views, {0}));
        auto* handler = dynamic_cast<QxReduceTrianglesHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        view.routeCaptureTo(*handler);
        return *handler;
    }
    void expectOriginalShape() const {
        const std::vector<Qx3DPoint> now = vertices(0);
        ASSERT_EQ(now.size(), original.size());
        for (std::size_t k = 0; k < now.size(); ++k)
            motion_test::expectNear(now[k], original[k], 1e-12);
    }
    bool texturesIntact() const {
        const QxTriangleTexCoordsList* list = figure->getTextureCoordsOfKind(0);
        if (list == nullptr || static_cast<int>(list->size()) != 128)
            return false;
        for (int t = 0; t < 128; ++t)
            if (figure->getTriangleTextureCoords(0, t) == nullptr ||
                figure->getTriangleTextureCoords(0, t)->u[0] != static_cast<float>(t))
                return false;
        return true;
    }

    QxTriangleMeshFigure* figure = nullptr;
    std::vector<Qx3DPoint> original;
};

TEST_F(ReduceTrianglesFixture, StartSetsTexturesAndShadingAsideAndCountsTheCandidates) {
    QxReduceTrianglesHandler& handler = start();
    EXPECT_EQ(views.interactionMode, 45);
    EXPECT_EQ(handler.form().totalTriangles, 128);
    EXPECT_EQ(handler.form().triangleCount, 128);
    EXPECT_GT(handler.form().maxCollapses, 0);
    EXPECT_EQ(handler.form().percentText, u"100%");
    EXPECT_FALSE(figure->hasTextureCoords());
    EXPECT_FALSE(figure->smoothShading);
    // Autosave is held off while the figure in the document lacks its texture coordinates and
    // smooth shading.
    EXPECT_FALSE(handler.isAutoSaveAllowed());
    std::u16string help;
    handler.getHelpText(help);
    EXPECT_EQ(help, u"スクロールバーで削減後の三角形数を指定します。");
}

TEST_F(ReduceTrianglesFixture, CollapsesChangeTheMeshUnderTheLockAfterTheThreadsStop) {
    QxReduceTrianglesHandler& handler = start();
    // Drops the calls recorded during the start, so the order checked below is that of the scroll
    // alone.
    views.clearCalls();
    handler.form().scroll(50);
    EXPECT_GT(handler.collapsesInForce(), 0);
    bool moved = false;
    const std::vector<Qx3DPoint> now = vertices(0);
    for (std::size_t k = 0; k < now.size(); ++k)
        moved = moved || (now[k] - original[k]).length() > 1e-9;
    EXPECT_TRUE(moved);
    const int wait = views.indexOf("waitForDrawingThreads");
    // A negative index would pass the comparison below, so the wait must be found first.
    ASSERT_GE(wait, 0);
    EXPECT_LT(wait, views.indexOf("lockDrawing"));
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(ReduceTrianglesFixture, CancelRestoresMeshTexturesAndShadingWithoutAStep) {
    const int steps = historyCount();
    QxReduceTrianglesHandler& handler = start();
    handler.form().scroll(80);
    handler.form().pressCancel();
    EXPECT_EQ(views.interactionMode, 0);
    expectOriginalShape();
    EXPECT_EQ(figure->getTriangleCount(), 128);
    EXPECT_TRUE(texturesIntact());
    EXPECT_TRUE(figure->smoothShading);
    EXPECT_EQ(historyCount(), steps);
}

TEST_F(ReduceTrianglesFixture, OkKeepsTheReductionAsOneUndoableStep) {
    const int steps = historyCount();
    QxReduceTrianglesHandler& handler = start();
    handler.form().scroll(100);
    const int shown = handler.form().triangleCount;
    handler.form().pressOk();
    EXPECT_EQ(views.interactionMode, 0);
    EXPECT_LT(figure->getTriangleCount(), 128);
    // The mesh may keep one triangle more than the form shows, as with odd typed counts.
    EXPECT_LE(figure->getTriangleCount(), shown + 1);
    EXPECT_FALSE(figure->hasTextureCoords());
    ASSERT_EQ(historyCount(), steps + 1);
    EXPECT_EQ(lastStepName(), u"三角形数の削減");
    EXPECT_TRUE(document->isModified());

    // One undo brings back mesh, texture coordinates and shading together, so the step has to
    // cover all three.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(figure->getTriangleCount(), 128);
    expectOriginalShape();
    EXPECT_TRUE(texturesIntact());
    EXPECT_TRUE(figure->smoothShading);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_LT(figure->getTriangleCount(), 128);
}

TEST_F(ReduceTrianglesFixture, AnAnimationChangeEndsTheOperationKeepingTheResult) {
    const int steps = historyCount();
    QxReduceTrianglesHandler& handler = start();
    handler.form().scroll(100);
    // Ends the operation as OK does, with one step, rather than as Cancel does.
    handler.onAnimationFrameChanging();
    EXPECT_EQ(views.interactionMode, 0);
    EXPECT_EQ(historyCount(), steps + 1);
    EXPECT_LT(figure->getTriangleCount(), 128);
}

// Up by half the view takes half of the reducible range's collapses.
TEST_F(ReduceTrianglesFixture, DraggingUpOrRightReducesTheCount) {
    QxReduceTrianglesHandler& handler = start();
    const QxReduceTrianglesForm& form = handler.form();
    // Half the reducible triangles, which at two triangles a collapse is the number of collapses.
    const int range = (form.totalTriangles - form.minimumTriangles) / 2;
    QxMousePoint press{500, 500};
    handler.onLButtonDown(press, view);
    EXPECT_TRUE(handler.dragging());
    EXPECT_EQ(handler.getCursor(), 155);
    QxMousePoint up{500, 250};
    handler.onMouseMove(up, view);
    // The drag is measured from the press point, and up and right add up: 250 up is a share of
    // 0.25, and 250 more to the right makes it 0.5. With a range of 50 the count would be 128 -
    // trunc(12.5) = 116, then 128 - 25 = 103.
    EXPECT_EQ(form.triangleCount, 128 - static_cast<int>(0.25f * static_cast<float>(range)));
    QxMousePoint right{750, 250};
    handler.onMouseMove(right, view);
    EXPECT_EQ(form.triangleCount, 128 - static_cast<int>(0.5f * static_cast<float>(range)));
    handler.onLButtonUp(right, view);
    EXPECT_FALSE(handler.dragging());
    EXPECT_EQ(handler.getCursor(), 154);
    EXPECT_FALSE(view.captured);
}

TEST_F(ReduceTrianglesFixture, APartlySelectedMeshCountsItsSelectedTriangles) {
    // The selection is made before the start, where the candidates are counted: 40 of the field's
    // 128 triangles.
    for (int t = 0; t < 40; ++t)
        figure->selectTriangle(t, true);
    QxReduceTrianglesHandler& handler = start();
    EXPECT_EQ(handler.form().totalTriangles, 40);
    handler.form().pressCancel();
}

} // namespace
