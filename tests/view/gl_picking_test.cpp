/*
 * Checks which names the engine's pick calls return for a pixel, and in what order. The fixture
 * sets up a 200 by 200 view and finds the pixel of the world origin, where the tests stack quads.
 * Tests build drawers with makeDrawer, add them to the engine's lists and pick at that pixel or
 * beside it. A drawer's mode number comes back as its name, so the returned list shows both hits
 * and order. The selection buffer is reused between picks, and the last tests cover its growth and
 * reset.
 */
#include "tests/view/gl_engine_test_drawers.h"
#include "tests/view/gl_quad_drawer.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace {

constexpr int glPickingViewSize = 200;

// A quad of half size h around the view centre at depth x.
QxTestQuad centreQuad(double x, double h = 0.2) {
    // The first value is the depth along the view, where larger means nearer. The others are the
    // two ranges across it: h = 0.2 spans -0.2 to 0.2 both ways.
    return QxTestQuad{x, -h, h, -h, h};
}

class GLPicking : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(setUpViewEngine(engine, glPickingViewSize, glPickingViewSize))
            << "no OpenGL context";
        worldPixel(engine, 0.0, 0.0, 0.0, cx, cy);
    }

    // The fixture owns the drawer and hands out a plain pointer. It stays valid when the vector
    // grows, because only the unique_ptrs move and not the drawers.
    QxQuadDrawer* makeDrawer(int mode, std::vector<QxTestQuad> quads) {
        drawers.push_back(std::make_unique<QxQuadDrawer>(mode, std::move(quads)));
        return drawers.back().get();
    }

    TestEngine engine;
    std::vector<std::unique_ptr<QxQuadDrawer>> drawers;
    int cx = 0;
    int cy = 0;
};

TEST_F(GLPicking, EmptyListsEmptySpaceAndZeroSizedPicks) {
    // The 99 put in beforehand shows that a pick appends its names and leaves the list alone when
    // it hits nothing.
    std::vector<std::int32_t> names{99};
    EXPECT_FALSE(engine.pickFigures(names, 3, 3, false, cx, cy)); // no figure drawers
    EXPECT_FALSE(engine.pickFigureParts(names, 3, 3, false, cx, cy));
    EXPECT_FALSE(engine.pickControlPoints(names, 3, 3, cx, cy));

    addFigures(engine, {makeDrawer(3, {centreQuad(0.0)})});
    // A size of 0 counts as 1: GL would otherwise pick in the whole view.
    for (const int size : {0, 1}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(engine.pickFigures(names, size, size, false, 2, 2));
        EXPECT_FALSE(engine.pickFigures(names, size, size, true, glPickingViewSize - 3, cy));
        EXPECT_EQ(names, std::vector<std::int32_t>{99});
        EXPECT_TRUE(engine.pickFigures(names, size, size, false, cx, cy));
        EXPECT_EQ(names, (std::vector<std::int32_t>{99, 3}));
        names = {99};
    }
}

TEST_F(GLPicking, FiguresAreNamedOncePartsAtEveryHit) {
    // Drawer 7 has two quads under the pixel but is named once. The two temporary drawers share
    // the number 5 and yield it twice, because parts are named per hit. Drawers 8 and 6 lie off
    // centre, and 10 is the nearest at 0.5 yet appears in no result.
    addFigures(engine, {makeDrawer(7, {centreQuad(0.0), centreQuad(0.1)}),
                        makeDrawer(8, {QxTestQuad{0.0, 0.6, 0.9, 0.6, 0.9}})});
    engine.addTemporaryDrawer(makeDrawer(5, {centreQuad(0.2)}));
    engine.addTemporaryDrawer(makeDrawer(5, {centreQuad(0.3)}));
    engine.addTemporaryDrawer(makeDrawer(6, {QxTestQuad{0.0, -0.9, -0.6, -0.9, -0.6}}));
    engine.addHandleDrawer(makeDrawer(9, {centreQuad(0.4)}));
    engine.addAuxiliaryDrawer(makeDrawer(10, {centreQuad(0.5)}));

    // Each list is picked on its own: no temporary, handle or auxiliary names here.
    std::vector<std::int32_t> names;
    ASSERT_TRUE(engine.pickFigures(names, 4, 4, false, cx, cy));
    EXPECT_EQ(names, std::vector<std::int32_t>{7});
    names.clear();
    ASSERT_TRUE(engine.pickFigures(names, 4, 4, true, cx, cy));
    EXPECT_EQ(names, std::vector<std::int32_t>{7});

    names.clear();
    ASSERT_TRUE(engine.pickFigureParts(names, 4, 4, false, cx, cy));
    EXPECT_EQ(names, (std::vector<std::int32_t>{5, 5}));

    names.clear();
    ASSERT_TRUE(engine.pickControlPoints(names, 4, 4, cx, cy));
    EXPECT_EQ(names, std::vector<std::int32_t>{9});
}

struct DepthCase {
    const char* what;
    bool nearFirst; // the nearer drawer is added first
};

void PrintTo(const DepthCase& c, std::ostream* os) {
    *os << c.what;
}

class GLPickingByDepth : public GLPicking, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(GLPickingByDepth, NearerComesFirst) {
    const bool nearFirst = GetParam().nearFirst;
    QxQuadDrawer* nearDrawer = makeDrawer(1, {centreQuad(0.5)});
    QxQuadDrawer* farDrawer = makeDrawer(2, {centreQuad(-0.5)});
    const std::vector<QxDrawer*> order = nearFirst ? std::vector<QxDrawer*>{nearDrawer, farDrawer}
                                                   : std::vector<QxDrawer*>{farDrawer, nearDrawer};
    // With the near drawer first, the order of adding and the order by depth are both 1, 2. Only
    // the far-first case, 2, 1 against 1, 2, tells them apart.
    const std::vector<std::int32_t> inOrder =
        nearFirst ? std::vector<std::int32_t>{1, 2} : std::vector<std::int32_t>{2, 1};
    const std::vector<std::int32_t> byDepth{1, 2};
    addFigures(engine, order);
    for (QxDrawer* d : order) {
        engine.addTemporaryDrawer(d);
        engine.addHandleDrawer(d);
    }

    std::vector<std::int32_t> names;
    ASSERT_TRUE(engine.pickFigures(names, 1, 1, false, cx, cy));
    EXPECT_EQ(names, inOrder);
    names.clear();
    ASSERT_TRUE(engine.pickFigures(names, 1, 1, true, cx, cy));
    EXPECT_EQ(names, byDepth);
    names.clear();
    ASSERT_TRUE(engine.pickFigureParts(names, 1, 1, false, cx, cy));
    EXPECT_EQ(names, inOrder);
    names.clear();
    ASSERT_TRUE(engine.pickFigureParts(names, 1, 1, true, cx, cy));
    EXPECT_EQ(names, byDepth);
    names.clear();
    // Handles are always ordered by depth.
    ASSERT_TRUE(engine.pickControlPoints(names, 1, 1, cx, cy));
    EXPECT_EQ(names, byDepth);
}

INSTANTIATE_TEST_SUITE_P(Order, GLPickingByDepth,
                         ::testing::Values(DepthCase{"near added first", true},
                                           DepthCase{"far added first", false}),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in a generated test name, so the text
                             // in what cannot serve here.
                             return info.param.nearFirst ? "NearAddedFirst" : "FarAddedFirst";
                         });

TEST_F(GLPicking, SelectionBufferGrowsToTenThousandAndOneParts) {
    constexpr int count = 10001;
    // If the buffer already had room for 10001 hits, the pick below would not have to grow it.
    ASSERT_LT(engine.getSelectBufferCapacity(), count);
    std::vector<QxDrawer*> list;
    for (int i = 0; i < count; ++i) {
        // Depths run from -0.5 to -0.5 + 10000 * 0.0001 = 0.5, so the last drawer is the nearest.
        list.push_back(makeDrawer(i, {centreQuad(-0.5 + i * 1e-4, 0.1)}));
    }
    addFigures(engine, list);
    ASSERT_EQ(engine.getFigureParts().size(), static_cast<std::size_t>(count));

    std::vector<std::int32_t> names;
    ASSERT_TRUE(engine.pickFigures(names, 1, 1, false, cx, cy));
    EXPECT_GE(engine.getSelectBufferCapacity(), count);
    std::vector<std::int32_t> expected(count);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(names, expected);

    // By depth the last (nearest) comes first.
    names.clear();
    ASSERT_TRUE(engine.pickFigures(names, 1, 1, true, cx, cy));
    ASSERT_EQ(names.size(), expected.size());
    EXPECT_EQ(names.front(), count - 1);
    EXPECT_EQ(names.back(), 0);
}

TEST_F(GLPicking, ReserveSelectBufferZeroKeepsIt) {
    engine.reserveSelectBuffer(20000);
    EXPECT_EQ(engine.getSelectBufferCapacity(), 20000);
    engine.reserveSelectBuffer(0);
    EXPECT_EQ(engine.getSelectBufferCapacity(), 20000);
}

// The buffer is reset only where the previous pick wrote: a pick after one
// that met many figures, in any list, names only what it meets itself.
TEST_F(GLPicking, APickAfterALargerOneNamesOnlyItsOwnHits) {
    constexpr int stacked = 50;
    std::vector<QxDrawer*> list;
    for (int i = 0; i < stacked; ++i) {
        list.push_back(makeDrawer(i, {centreQuad(-0.5 + i * 0.01, 0.1)}));
    }
    list.push_back(makeDrawer(stacked, {QxTestQuad{0.0, 0.6, 0.9, 0.6, 0.9}}));
    addFigures(engine, list);
    engine.addTemporaryDrawer(makeDrawer(70, {QxTestQuad{0.0, 0.6, 0.9, 0.6, 0.9}}));
    engine.addTemporaryDrawer(makeDrawer(71, {QxTestQuad{0.0, -0.9, -0.6, -0.9, -0.6}}));
    int ox = 0;
    int oy = 0;
    // Drawer 50 and temporary drawer 70 cover the same square from 0.6 to 0.9; its middle, 0.75,
    // gives the second place to pick.
    worldPixel(engine, 0.0, 0.75, 0.75, ox, oy);
    std::vector<std::int32_t> all(stacked);
    std::iota(all.begin(), all.end(), 0);

    struct Step {
        bool parts; // pickFigureParts, else pickFigures
        bool atCentre;
        std::vector<std::int32_t> expected;
    };
    // The steps meet 50, 1, 50, 1, 0 and 50 hits across both lists. Entries left over from a pick
    // of 50 would show up as extra names in the smaller pick after it.
    const Step steps[] = {{false, true, all},  {false, false, {stacked}}, {false, true, all},
                          {true, false, {70}}, {true, true, {}},          {false, true, all}};
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE(k);
        const Step& step = steps[k];
        const int x = step.atCentre ? cx : ox;
        const int y = step.atCentre ? cy : oy;
        std::vector<std::int32_t> names;
        const bool found = step.parts ? engine.pickFigureParts(names, 3, 3, false, x, y)
                                      : engine.pickFigures(names, 3, 3, false, x, y);
        EXPECT_EQ(found, !step.expected.empty());
        EXPECT_EQ(names, step.expected);
    }
}

} // namespace
