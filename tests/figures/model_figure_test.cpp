/*
 * Checks what figures and their drawers do through their base classes: selection, materials, extra
 * data, boxes, copying, deformation and control points. The figure tests change a CoreTestFigure
 * directly, and the deformation tests pass deform() a transform that answers per point index, then
 * follow the returned undo record back and forth through the points. The drawer tests replace real
 * output with drawers that record their calls or report a fixed box. Boxes travel as six doubles,
 * the three maxima first. Groups refer to stack figures by address, so a test takes its figure out
 * of the group before leaving.
 */
#include "figure_test_support.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "figures/core/QxPointwiseTransform.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(ModelFigure, NewFigureStartsVisibleUnselectedWithoutDrawerOrExtraData) {
    CoreTestFigure f(corePoints(3));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isSelected());
    // peekDrawer looks without creating; getDrawer here would make a drawer and hide the starting
    // state.
    EXPECT_EQ(f.peekDrawer(), nullptr);
    EXPECT_EQ(f.getExtraData(), nullptr);
    ASSERT_NE(f.getShape(), nullptr);
    EXPECT_EQ(f.getGroup(), nullptr);
    EXPECT_EQ(f.getMaterial(), nullptr);
    EXPECT_EQ(f.getControlPointCount(), 3);
    EXPECT_EQ(QxModelFigure::getTypeName(f.getType()), u"ポリライン");
}

TEST(ModelFigure, TypeNamesAndMaterialCapabilityFollowTheTypeTable) {
    // The position in this array is the type code, so the order matters: entry 4 is the name the
    // polyline above reports.
    const char16_t* names[] = {u"点",
                               u"線分",
                               u"三角形",
                               u"三角形メッシュ",
                               u"ポリライン",
                               u"光源",
                               u"メタボール",
                               u"楕球メタボール",
                               u"線分メタボール",
                               u"カメラ経路",
                               u"直方体メタボール",
                               u"トーラスメタボール",
                               u"曲線",
                               u"曲面",
                               u"円柱メタボール",
                               u"細分割曲面",
                               u"高さマップ",
                               u"関節図形",
                               u"四角錐メタボール",
                               u"円錐メタボール",
                               u"パーツ図形",
                               u"円弧",
                               u"文字列",
                               u"曲線メタボール"};
    for (int code = 0; code < 24; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(QxModelFigure::getTypeName(code), names[code]);
        CoreTestFigure f(corePoints(1), code);
        // Codes 5, 9 and 17 are the light source, camera path and jointed figure in the list
        // above; these three refuse a material.
        EXPECT_EQ(f.canHaveMaterial(), code != 5 && code != 9 && code != 17);
    }
    // 24 is the first code past the table and -1 lies before it. Both must give an empty name and
    // never index the table.
    for (int code : {24, -1, 1000})
        EXPECT_EQ(QxModelFigure::getTypeName(code), u"") << code;
}

struct SelectCase {
    const char* name;
    bool visible;
    bool selectedBefore;
    bool locked;
    bool request;
    bool expected;
};

TEST(ModelFigure, SelectionHonoursVisibilityAndGroupLock) {
    // The last row is the surprising one: hiding a figure freezes its selection, so a hidden
    // selected figure stays selected even when asked to deselect. The group lock likewise blocks
    // changes in both directions.
    const SelectCase cases[] = {
        {"plain select", true, false, false, true, true},
        {"select in locked group", true, false, true, true, false},
        {"deselect in locked group", true, true, true, false, false},
        {"invisible select", false, false, false, true, false},
        {"invisible deselect", false, true, false, false, true},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        QxGroupNode node(u"g", 0);
        CoreTestFigure f(corePoints(2));
        node.addMember(&f, false);
        // The starting selection has to be set before the lock and the hiding, because either of
        // them would make this call do nothing.
        f.select(c.selectedBefore);
        node.lockSelection(c.locked);
        f.setVisible(c.visible);
        f.select(c.request);
        EXPECT_EQ(f.isSelected(), c.expected);
        // f is destroyed before node, so without this the group would still hold the address of a
        // dead figure.
        node.removeMember(&f);
    }
}

TEST(ModelFigure, ReplaceMaterialSwapsOnlyTheMatchingMaterial) {
    // Made-up addresses are enough because the calls below need only compare and store the
    // pointers. Code that followed one of them would crash.
    auto* a = reinterpret_cast<QxMaterial*>(0x10);
    auto* b = reinterpret_cast<QxMaterial*>(0x20);
    auto* c = reinterpret_cast<QxMaterial*>(0x30);
    CoreTestFigure withC(corePoints(1), kFigurePolyline, c);
    // The return value is the material held before the call, whether or not a swap took place: c
    // here, where nothing matches, and a below, where b takes its place.
    EXPECT_EQ(withC.replaceMaterial(a, b), c);
    EXPECT_EQ(withC.getMaterial(), c);
    CoreTestFigure withA(corePoints(1), kFigurePolyline, a);
    EXPECT_EQ(withA.replaceMaterial(a, b), a);
    EXPECT_EQ(withA.getMaterial(), b);
    EXPECT_TRUE(withA.usesMaterial(b));
    EXPECT_FALSE(withA.usesMaterial(a));
}

TEST(ModelFigure, OneDrawerPerFigureTakesTheLatestMode) {
    CoreTestFigure f(corePoints(2));
    QxDrawer* first = f.getDrawer();
    EXPECT_EQ(f.getDrawer(), first);
    EXPECT_EQ(first->getMode(), 0);
    // Asking for another mode must not create a second drawer. The existing one is switched from
    // mode 0 to 3, so a pointer obtained earlier sees the change too.
    EXPECT_EQ(f.getDrawerForMode(3, 0), first);
    EXPECT_EQ(first->getMode(), 3);
    // The figure drawer forwards selection and box to its figure.
    f.select(true);
    EXPECT_TRUE(first->isSelected());
    double d[6], g[6];
    first->getBoundingBox(d[0], d[1], d[2], d[3], d[4], d[5]);
    f.getBoundingBox(g[0], g[1], g[2], g[3], g[4], g[5]);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(d[k], g[k]);
}

TEST(ModelFigure, SelectedOnlyQueriesLeaveOutputsAloneWhenUnselected) {
    CoreTestFigure f(corePoints(3));
    // The 7s are markers: if a query wrote to its outputs before finding the figure unselected,
    // they would be overwritten.
    double mx[3] = {7, 7, 7}, mn[3] = {7, 7, 7};
    Qx3DTMatrix id;
    setIdentityMatrix(id);
    std::vector<QxControlPoint*> pts;
    EXPECT_FALSE(f.getSelectedBoundingBox(mx, mn));
    EXPECT_FALSE(f.getSelectedTransformedBoundingBox(mx, mn, id));
    EXPECT_FALSE(f.getSelectedControlPoints(pts, false));
    EXPECT_EQ(mx[0], 7.0);
    EXPECT_TRUE(pts.empty());
    f.select(true);
    EXPECT_TRUE(f.getSelectedBoundingBox(mx, mn));
    EXPECT_EQ(mx[0], 2.0);
    EXPECT_EQ(mn[2], -2.0);
    EXPECT_TRUE(f.getSelectedControlPoints(pts, false));
    EXPECT_EQ(pts.size(), 3u);
    // The query allocates these control point objects and hands them to the caller, who has to
    // delete them.
    for (QxControlPoint* p : pts)
        delete p;
}

TEST(ModelFigure, WorldBoxWithoutGroupIsTheBoxRoundedToFloat) {
    // 0.1, 0.2, 0.3 and 1/3 have no exact float form, so the exact comparison below fails if the
    // box is rounded in any other way than a plain cast from double.
    CoreTestFigure f({{0.1, 0.2, 0.3}, {1.0 / 3.0, -2.5, 7.0}});
    float mx[3], mn[3];
    f.getWorldBoundingBox(mx, mn);
    double b[6];
    f.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(mx[k], static_cast<float>(b[k]));
        // The minima follow the maxima, so the minimum of axis k sits at k + 3: the smallest y,
        // -2.5, is b[4].
        EXPECT_EQ(mn[k], static_cast<float>(b[k + 3]));
    }
}

TEST(ModelFigure, AssignBaseDeepCopiesExtraDataAndDropsTheDrawer) {
    CoreTestFigure source(corePoints(2));
    const char bytes[] = {1, 2, 3};
    source.setExtraData(u"a", bytes, 3);
    CoreTestFigure target(corePoints(5));
    // Creates a drawer first; otherwise the null check after assign would hold without assign
    // dropping anything.
    target.getDrawer();
    target.assign(source);
    EXPECT_EQ(target.peekDrawer(), nullptr);
    EXPECT_EQ(target.points().points.size(), 2u);
    ASSERT_NE(target.getExtraData(), nullptr);
    ASSERT_NE(target.getExtraData(), source.getExtraData());
    const char other[] = {9};
    // Overwrites the same key in the target with one byte. A shared store would then report size 1
    // for the source instead of 3.
    target.setExtraData(u"a", other, 1);
    EXPECT_EQ(source.getExtraDataSize(u"a"), 3);
    EXPECT_EQ(source.getExtraData()->getData(u"a")[0], 1);
    // A source without a store removes the target's.
    CoreTestFigure bare(corePoints(1));
    target.assign(bare);
    EXPECT_EQ(target.getExtraData(), nullptr);
}

TEST(ModelFigure, CloneCopiesSelectionAndAttributesButNotExtraData) {
    CoreTestFigure f(corePoints(2));
    f.attribute = 4.5;
    f.select(true);
    const char bytes[] = {1};
    f.setExtraData(u"x", bytes, 1);
    // clone returns a raw pointer that the caller owns. The cast below relies on the copy having
    // the same concrete type as f.
    std::unique_ptr<QxModelFigure> copy(f.clone());
    auto& c = static_cast<CoreTestFigure&>(*copy);
    EXPECT_TRUE(c.isSelected());
    EXPECT_EQ(c.attribute, 4.5);
    EXPECT_EQ(c.points().points.size(), 2u);
    EXPECT_NE(&c.points(), &f.points());
    EXPECT_EQ(c.getExtraData(), nullptr);
    // The serial identifies one object, so a copy gets its own and does not inherit it.
    EXPECT_NE(c.getSerial(), f.getSerial());
}

// Moves the points whose index is listed by their own translation.
class IndexTranslation : public QxPointwiseTransform {
public:
    explicit IndexTranslation(std::map<int, Qx3DPoint> moves) : moves_(std::move(moves)) {}
    // An index that is not listed gets the identity, so deform sees that point as unmoved and
    // leaves it out of the record.
    void getMatrix(Qx3DTMatrix& m, int index) const override {
        auto it = moves_.find(index);
        if (it == moves_.end())
            setIdentityMatrix(m);
        else
            makeTranslationMatrix(m, it->second.x, it->second.y, it->second.z);
    }

private:
    std::map<int, Qx3DPoint> moves_;
};

// An empty expectedIndices means more than an empty list: deform must then return no record at
// all.
struct DeformCase {
    const char* name;
    std::map<int, Qx3DPoint> moves;
    std::vector<int> expectedIndices;
};

TEST(ModelFigureDeform, KeepsOnlyRealMovesAndRecordsThem) {
    // The threshold applies to each component and not to the length. The offset (9e-8, -9e-8,
    // 5e-8) is about 1.37e-7 long, yet it is dropped because no component reaches 1e-7. A single
    // component of 1e-7 is enough to keep a point.
    const DeformCase cases[] = {
        {"identity", {}, {}},
        {"only point 2", {{2, {1.0, 0.0, -2.0}}}, {2}},
        {"below 1e-7", {{0, {9e-8, -9e-8, 5e-8}}, {3, {0, 0, 9.9e-8}}}, {}},
        {"just at 1e-7", {{0, {0, 1e-7, 0}}}, {0}},
        {"two points", {{0, {0, 0, 1}}, {4, {3, 0, 0}}}, {0, 4}},
    };
    for (const DeformCase& c : cases) {
        SCOPED_TRACE(c.name);
        CoreTestFigure f(corePoints(5));
        // A copy and not a reference, since deform changes the figure's own points in place.
        const auto before = f.points().points;
        std::unique_ptr<QxUndoRecord> record(f.deform(IndexTranslation(c.moves)));
        if (c.expectedIndices.empty()) {
            EXPECT_EQ(record, nullptr);
            // Compared exactly: a move too small to record must not be applied either, or the
            // points would drift with no way to undo it.
            for (std::size_t i = 0; i < before.size(); ++i)
                EXPECT_TRUE(f.points().points[i] == before[i]);
            continue;
        }
        ASSERT_NE(record, nullptr);
        auto* move = dynamic_cast<QxMoveControlPointsUndoRecord*>(record.get());
        ASSERT_NE(move, nullptr);
        ASSERT_EQ(move->figures.size(), 1u);
        EXPECT_EQ(move->figures[0], &f);
        EXPECT_EQ(move->indices[0], c.expectedIndices);
        EXPECT_FALSE(f.lastCarryLinked);
        // k counts the recorded moves and i is the point each one belongs to. In the last case k =
        // 1 stands for point 4, so offsets are read by k and positions by i.
        for (std::size_t k = 0; k < c.expectedIndices.size(); ++k) {
            const int i = c.expectedIndices[k];
            const Qx3DPoint& d = c.moves.at(i);
            EXPECT_NEAR(move->offsets[0][k].x, d.x, 1e-12);
            EXPECT_NEAR(f.points().points[static_cast<std::size_t>(i)].z, before[i].z + d.z, 1e-12);
        }
        std::u16string name;
        record->getName(name);
        EXPECT_EQ(name, u"制御点の移動");
        EXPECT_TRUE(record->undo());
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(f.points().points[i].x, before[i].x, 1e-12);
        EXPECT_TRUE(record->redo());
        // Redone with the flag the move used.
        EXPECT_FALSE(f.lastCarryLinked);
    }
}

// Scales about the origin by a factor that depends on the index, so a wrong
// index or a position read after another point moved gives a wrong result.
class IndexScale : public QxPointwiseTransform {
public:
    void getMatrix(Qx3DTMatrix& m, int index) const override {
        setIdentityMatrix(m);
        // The factor runs from 1.001 at index 0 to 21 at index 19999, so a matrix taken from a
        // neighbouring index shows up in the result.
        const double s = 1.0 + 0.001 * (index + 1);
        m(0, 0) = m(1, 1) = m(2, 2) = s;
        m(3, 0) = 99.0; // the fourth row is ignored
    }
};

TEST(ModelFigureDeform, ParallelLoopUsesEachPointsOwnMatrixAndPosition) {
    const int n = 20000;
    CoreTestFigure f(corePoints(n, 1.0));
    const auto before = f.points().points;
    std::unique_ptr<QxUndoRecord> record(f.deform(IndexScale()));
    ASSERT_NE(record, nullptr);
    auto* move = static_cast<QxMoveControlPointsUndoRecord*>(record.get());
    // Every point has to be recorded, so even point 0, which is scaled by only 1.001, must lie far
    // enough from the origin to move by 1e-7.
    ASSERT_EQ(move->indices[0].size(), static_cast<std::size_t>(n));
    // A step of 997 takes 21 samples, from index 0 to 19940, spread over the whole range and not
    // lined up with round block sizes.
    for (int i = 0; i < n; i += 997) {
        const double s = 1.0 + 0.001 * (i + 1);
        EXPECT_NEAR(f.points().points[i].x, before[i].x * s, 1e-9) << i;
        EXPECT_NEAR(f.points().points[i].y, before[i].y * s, 1e-9) << i;
        EXPECT_EQ(move->indices[0][i], i);
    }
}

TEST(Drawer, DrawVisitsEveryPartWithTheSameFlags) {
    CoreNullEngine engine;
    CoreRecordingDrawer d(0, nullptr, 3);
    d.draw(true, false, true, engine);
    using C = CoreRecordingDrawer::Call;
    EXPECT_EQ(
        d.calls,
        (std::vector<C>{{0, true, false, true}, {1, true, false, true}, {2, true, false, true}}));
}

TEST(Drawer, PickingDrawIsOnePassInWireframeAndTwoOtherwise) {
    CoreNullEngine engine;
    using C = CoreRecordingDrawer::Call;
    CoreRecordingDrawer solid(0, nullptr, 2);
    // The two passes for part 1 differ only in the last flag, off first and then on. Wireframe
    // needs just the pass with it off.
    solid.drawTwoPass(1, false, engine);
    EXPECT_EQ(solid.calls, (std::vector<C>{{1, false, false, false}, {1, false, false, true}}));
    CoreRecordingDrawer wire(0, nullptr, 2);
    wire.drawTwoPass(1, true, engine);
    EXPECT_EQ(wire.calls, (std::vector<C>{{1, true, false, false}}));
    CoreTestFigure f(corePoints(2));
    CoreRecordingDrawer highlight(0, &f, 3);
    // Highlighting turns the first two flags on although false is passed in, and it makes a single
    // call, not one for each of the three parts.
    highlight.drawHighlight(2, false, engine);
    EXPECT_EQ(highlight.calls, (std::vector<C>{{0, true, true, false}}));
}

// A drawer with a fixed box that keeps the base box under a matrix.
class BoxDrawer : public QxDrawer {
public:
    void drawPart(int&, int, bool, bool, bool, QxGLEngine&) override {}
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        // Centre (2, 0, 4.5) and half extents (1, 2, 0.5). They differ on each axis, so axes mixed
        // up by a matrix change the result.
        maxX = 3;
        maxY = 2;
        maxZ = 5;
        minX = 1;
        minY = -2;
        minZ = 4;
    }
};

TEST(Drawer, BaseBoxUnderAMatrixIsTheCentreAndExtentBox) {
    BoxDrawer d;
    double b[6];
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    d.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], m);
    EXPECT_EQ(std::vector<double>(b, b + 6), (std::vector<double>{3, 2, 5, 1, -2, 4}));

    // These digits of pi are off by about 3e-15, which moves the box by far less than the 1e-12
    // allowed below.
    const double halfPi = 3.14159265358979 / 2;
    makeRotationMatrix(m, halfPi, 0, 0);
    d.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], m);
    // x unchanged; the y extent (2) and z extent (0.5) exchange; the centre
    // (2, 0, 4.5) goes to (2, -4.5, 0).
    const double expected[6] = {3, -4.5 + 0.5, 2, 1, -4.5 - 0.5, -2};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(b[k], expected[k], 1e-12) << k;

    // A translation moves the box without widening it.
    makeTranslationMatrix(m, 1, 2, 3);
    d.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], m);
    // m held the rotation before, so this also needs makeTranslationMatrix to set the whole
    // matrix. The y range -2 to 2 shifted by 2 becomes 0 to 4.
    EXPECT_EQ(std::vector<double>(b, b + 6), (std::vector<double>{4, 4, 8, 2, 0, 7}));
}

TEST(ControlPoint, ReadsTheLivePointAndFindsTheMemberEntry) {
    CoreTestFigure f(corePoints(3));
    QxGroupNode node(u"g", 0);
    node.addMemberEntry(&f, std::make_unique<QxMemberEntry>());
    // The control point is given the address of an element in the figure's vector. Assigning to
    // that element is seen through cp, but growing the vector could move the elements and leave
    // the address stale.
    QxControlPoint cp(1, &f.points().points[1], &f, 4);
    EXPECT_FALSE(cp.isSelected());
    EXPECT_EQ(cp.getMode(), 4);
    EXPECT_EQ(cp.getIndex(), 1);
    QxMemberEntry* entry = nullptr;
    node.findMemberEntry(entry, &f);
    EXPECT_EQ(cp.getMemberEntry(), entry);
    f.points().points[1] = Qx3DPoint(5, 6, 7);
    Qx3DPoint p;
    EXPECT_TRUE(cp.getPosition(p) == Qx3DPoint(5, 6, 7));
    double b[6];
    cp.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    // The box of a single point has no size, so the maximum x and the minimum z are simply the
    // point's own coordinates.
    EXPECT_EQ(b[0], 5.0);
    EXPECT_EQ(b[5], 7.0);
    node.removeMember(&f);
    QxControlPoint loose(0, &f.points().points[0], &f, 0);
    EXPECT_EQ(loose.getMemberEntry(), nullptr);
}

} // namespace
