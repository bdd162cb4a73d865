/*
 * Exercises a polyline figure from selection to undo, then the dialog-driven editing of its
 * attributes. The figure tests cover segment bits, control points, cached boxes, moves and their
 * reversal, reversing, copying and transforming. The attribute tests replace the dialog with a
 * scripted one: the editor fills in values, the script changes them, and the outcome is read from
 * the figures and the compound undo record. A spy figure shows whether the drawing lock is held
 * while a material is written.
 */
#include "figure_test_support.h"
#include "polyline_test_support.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxPolylineAttributeUndoRecord.h"
#include "figures/basic/QxPolylineAttributes.h"
#include "figures/basic/QxPolylineDrawer.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The caller owns the control points handed out by the figure. Clearing the vector drops the
// dangling pointers and lets the next call reuse it.
void deleteAll(std::vector<QxControlPoint*>& points) {
    for (QxControlPoint* p : points)
        delete p;
    points.clear();
}

// A scripted dialog: checks what it was shown, then answers like a user.
class ScriptedPolylineDialog : public QxPolylineAttributeDialog {
public:
    bool run(QxPolylineAttributeValues& values) override {
        // Copied before the script runs, so tests see what the editor offered and not the scripted
        // answer.
        shown = values;
        ++runs;
        if (!ok)
            return false;
        // Calling an empty std::function would throw, so without a script the dialog confirms the
        // values as shown.
        if (script)
            script(values);
        return true;
    }
    bool ok = true;
    std::function<void(QxPolylineAttributeValues&)> script;
    QxPolylineAttributeValues shown;
    int runs = 0;
};

// Records the drawing-lock depth whenever an attribute is written.
class LockSpyPolyline : public QxPolylineFigure {
public:
    // The manager is held by reference and must outlive the figure.
    LockSpyPolyline(const QxPointList& list, CoreTestViewManager& manager)
        : QxPolylineFigure(list, nullptr), views(manager) {}
    QxMaterial* setMaterial(QxMaterial* m) override {
        // Only the latest write is kept, so the depth has to be checked before anything else sets
        // the material. The initial -1 means no write has happened.
        depthAtChange = views.lockDepth;
        return QxPolylineFigure::setMaterial(m);
    }
    CoreTestViewManager& views;
    int depthAtChange = -1;
};

class ShiftInfluence : public QxInfluenceFunction {
public:
    // Points within 1.5 of the dragged point follow it halfway.
    Qx3DPoint displacement(const Qx3DPoint& position, const Qx3DPoint& offset,
                           const Qx3DPoint& origin) const override {
        // The limit is inclusive, and the dragged point itself also gets just half the offset.
        return (position - origin).length() <= 1.5 ? offset * 0.5 : Qx3DPoint(0, 0, 0);
    }
};

} // namespace

TEST(PolylineFigure, SelectionBitsCoverTheSegmentsBeforePartsCount) {
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    ASSERT_EQ(f->getSegmentCount(), 3);
    // Writing the bits directly leaves two of them for three segments, a state in which the figure
    // counts as having no selected parts although bit 1 is set.
    f->segmentSelectionBits() = {false, true};
    EXPECT_FALSE(f->arePartsSelected()) << "2 bits for 3 segments";
    EXPECT_FALSE(f->isSegmentSelected(2));

    EXPECT_FALSE(f->setSegmentSelected(3, true)) << "index equal to the count";
    EXPECT_FALSE(f->setSegmentSelected(-1, true));
    EXPECT_EQ(f->getSegmentSelection().size(), 2u);

    // Marking a segment extends the bits and keeps the earlier ones, giving {false, true, true}.
    // Now that all three segments are covered, bit 1 counts.
    EXPECT_TRUE(f->setSegmentSelected(2, true));
    EXPECT_EQ(f->getSegmentSelection().size(), 3u);
    EXPECT_TRUE(f->arePartsSelected());
    EXPECT_TRUE(f->isSegmentSelected(1));
    EXPECT_FALSE(f->isSegmentSelected(0));

    // The group is destroyed before the figure, because it is declared later. The figure has to be
    // detached at the end or it would keep a pointer to a dead group.
    QxGroupNode group;
    f->setGroup(&group);
    group.lockSelection(true);
    EXPECT_FALSE(f->setSegmentSelected(0, true)) << "selection lock";
    EXPECT_FALSE(f->isSegmentSelected(0));
    f->setGroup(nullptr);
}

// A border vertex joins a selected segment to an unselected one. With only segment 0 marked, both
// its ends are borders and average to (0.5, 0, 0). With all four marked there is none, and the
// call returns false.
TEST(PolylineFigure, SelectedPartsCentreAveragesTheBorderVertices) {
    auto square = makeUnitSquare();
    Qx3DPoint centre;
    EXPECT_FALSE(square->getSelectedPartsCentre(centre)) << "nothing selected";
    ASSERT_TRUE(square->setSegmentSelected(0, true));
    ASSERT_TRUE(square->getSelectedPartsCentre(centre));
    EXPECT_TRUE(centre == Qx3DPoint(0.5, 0, 0));

    for (int i = 1; i < 4; ++i)
        square->setSegmentSelected(i, true);
    EXPECT_FALSE(square->getSelectedPartsCentre(centre)) << "no border vertex";

    square->select(true);
    EXPECT_FALSE(square->getSelectedPartsCentre(centre)) << "selected as a whole";
}

// A vertex counts as selected when it touches a marked segment. Marking segment 0 therefore
// selects vertices 0 and 1, but not vertex 2.
TEST(PolylineFigure, ControlPointsFollowTheSegmentSelection) {
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    f->setSegmentSelected(0, true);
    f->setSegmentSelected(1, false);

    std::vector<QxControlPoint*> points;
    ASSERT_TRUE(f->getSelectedControlPoints(points, false));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->getIndex(), 0);
    EXPECT_EQ(points[1]->getIndex(), 1);
    deleteAll(points);

    // Unlike the call above, this returns a point for each vertex and shows the selection through
    // a flag.
    f->getControlPoints(points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[0]->isSelected());
    EXPECT_TRUE(points[1]->isSelected());
    EXPECT_FALSE(points[2]->isSelected());
    // A control point reads the live vertex.
    Qx3DPoint p;
    f->offsetControlPoints({{0, 5, 0}}, {2}, false);
    EXPECT_TRUE(points[2]->getPosition(p) == Qx3DPoint(2, 5, 0));
    deleteAll(points);

    // Short bit set: nothing flagged.
    f->segmentSelectionBits() = {true};
    f->getControlPoints(points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FALSE(points[0]->isSelected());
    deleteAll(points);
    EXPECT_FALSE(f->getSelectedControlPoints(points, false));

    // Selecting the figure as a whole yields all its points, whatever the state of the short bits.
    f->select(true);
    ASSERT_TRUE(f->getSelectedControlPoints(points, false));
    EXPECT_EQ(points.size(), 3u);
    deleteAll(points);
}

TEST(PolylineFigure, BoxesArePushedOutByTheRadius) {
    auto f = makePolyline({{0, 0, 0}, {1, 2, 0}, {3, 1, -1}});
    f->setRadius(0.5f);
    double b[6];
    // The three maxima come first, then the three minima. Each maximum grows by 0.5 and each
    // minimum shrinks by 0.5, so x runs from -0.5 to 3.5 and z from -1.5 to 0.5.
    f->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    const double expected[6] = {3.5, 2.5, 0.5, -0.5, -0.5, -1.5};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(b[k], expected[k]) << k;

    const Qx3DTMatrix shift = translationMatrix(Qx3DPoint(10, 0, 0));
    // The shift of 10 moves both x limits and leaves the radius margin alone: 3.5 becomes 13.5 and
    // -0.5 becomes 9.5.
    f->getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], shift);
    EXPECT_DOUBLE_EQ(b[0], 13.5);
    EXPECT_DOUBLE_EQ(b[3], 9.5);

    // The selected-segment box carries no radius.
    f->setSegmentSelected(0, true);
    f->setSegmentSelected(1, false);
    double mx[3], mn[3];
    // Only segment 0 counts, from (0, 0, 0) to (1, 2, 0), so the third vertex does not widen the
    // box.
    ASSERT_TRUE(f->getSelectedBoundingBox(mx, mn));
    EXPECT_DOUBLE_EQ(mx[0], 1.0);
    EXPECT_DOUBLE_EQ(mx[1], 2.0);
    EXPECT_DOUBLE_EQ(mn[0], 0.0);
}

// With three vertices the valid indices are 0 to 2. An index of 3 is passed over, while 4 or -1
// ends the walk, so vertex 2 moves only in the first case.
TEST(PolylineFigure, ControlPointOffsetsStopAtAnIndexAboveTheCount) {
    struct Case {
        std::vector<int> indices;
        std::vector<Qx3DPoint> expected;
    };
    const Qx3DPoint one(0, 0, 1);
    const std::vector<Case> cases = {
        // Equal to the count: skipped, the list goes on.
        {{0, 3, 2}, {{0, 0, 1}, {1, 0, 0}, {2, 0, 1}}},
        // Above the count: the list stops there.
        {{0, 4, 2}, {{0, 0, 1}, {1, 0, 0}, {2, 0, 0}}},
        // Negative: stops as well.
        {{1, -1, 2}, {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}}},
    };
    for (const Case& c : cases) {
        auto f = makePolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
        f->offsetControlPoints({one, one, one}, c.indices, false);
        std::vector<Qx3DPoint> vertices;
        f->getVertices(vertices);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(vertices[i] == c.expected[i]) << i;
        // Taking the same lists back must follow the same skip and stop rules, or a vertex that
        // was never moved would be shifted the other way.
        f->unmoveControlPoints({one, one, one}, c.indices);
        vertices.clear();
        f->getVertices(vertices);
        EXPECT_TRUE(vertices[2] == Qx3DPoint(2, 0, 0));
        double b[6];
        f->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        // b[2] is the largest z. It returns to 0 only if the box is recomputed after the move is
        // taken back.
        EXPECT_DOUBLE_EQ(b[2], 0.0) << "box refreshed";
    }
}

TEST(PolylineFigure, WeightedMoveReportsWhatMovedAndUnmovesExactly) {
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}});
    std::vector<Qx3DPoint> offsets = {{0, 2, 0}};
    std::vector<int> indices = {1};
    // Both vectors are input and output: one dragged vertex goes in, the vertices that really
    // moved and their final offsets come out. Distances from vertex 1 are 1, 0, 1 and 4, so
    // vertices 0 to 2 move by half of 2 and the last stays.
    f->moveControlPoints(offsets, indices, ShiftInfluence());
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(offsets.size(), 3u);
    EXPECT_TRUE(offsets[0] == Qx3DPoint(0, 1, 0));
    std::vector<Qx3DPoint> vertices;
    f->getVertices(vertices);
    EXPECT_TRUE(vertices[3] == Qx3DPoint(5, 0, 0));
    EXPECT_TRUE(vertices[1] == Qx3DPoint(1, 1, 0));
    // Passing the reported lists back undoes the move without evaluating the influence again.
    f->unmoveControlPoints(offsets, indices);
    vertices.clear();
    f->getVertices(vertices);
    EXPECT_TRUE(vertices[1] == Qx3DPoint(1, 0, 0));
}

TEST(PolylineFigure, InChangeDefersTheBoxUntilEndChange) {
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}});
    // Between beginChange and endChange the box keeps its old value, so x still reads 1 after the
    // move. The closing call recomputes it to 1 + 5 = 6; code that needs a current box has to end
    // the change first.
    f->beginChange();
    f->move(Qx3DPoint(5, 0, 0));
    double b[6];
    f->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_DOUBLE_EQ(b[0], 1.0);
    f->endChange();
    f->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_DOUBLE_EQ(b[0], 6.0);
}

// Reversing swaps the start and end vertex of each segment but keeps the segments at their
// indices, which is why segment 0 can be compared with its own earlier pair.
TEST(PolylineFigure, ReverseTwiceRestoresEveryChain) {
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    const PolylineLayout before = layoutOf(*f->getPointList());
    f->reverse();
    const PolylineLayout reversed = layoutOf(*f->getPointList());
    EXPECT_EQ(reversed.segments[0],
              (std::pair<int, int>(before.segments[0].second, before.segments[0].first)));
    // A segment added after the reverse joins the reversed chain head to tail.
    const std::uint8_t mark = 0;
    // The reversed chain ends at (0, 0, 0), where the new segment starts. That vertex is shared,
    // so the count rises from 3 to 4 and not to 5.
    ASSERT_TRUE(f->getPointList()->addSegment(Qx3DSegment({0, 0, 0}, {-1, 0, 0}), &mark));
    EXPECT_EQ(f->getVertexCount(), 4);
    // The added segment sits at index 2. It has to go before the second reverse for the layout to
    // match the original.
    f->getPointList()->removeSegmentAt(2);
    f->reverse();
    expectSameLayout(layoutOf(*f->getPointList()), before);
    expectConsistentLinks(*f->getPointList());
}

TEST(PolylineFigure, CloneAndAssignCopyTheOwnFields) {
    QxMaterial red;
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, &red);
    f->setRadius(0.25f);
    f->setDrawVertices(false);
    f->setSegmentSelected(1, true);
    // The caller owns the clone. The material is shared and not duplicated, so it must outlive
    // both figures; declaring it first ensures that.
    std::unique_ptr<QxModelFigure> copy(f->clone());
    auto* c = dynamic_cast<QxPolylineFigure*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getMaterial(), &red);
    EXPECT_FLOAT_EQ(c->getRadius(), 0.25f);
    EXPECT_FALSE(c->getDrawVertices());
    EXPECT_TRUE(c->isSegmentSelected(1));
    expectSameLayout(layoutOf(*c->getPointList()), layoutOf(*f->getPointList()));

    QxPolylineFigure target;
    // Assigning to an empty figure also has to bring its drawer up to date: two segments give two
    // parts.
    target.assign(*f);
    EXPECT_FLOAT_EQ(target.getRadius(), 0.25f);
    EXPECT_TRUE(target.isSegmentSelected(1));
    EXPECT_EQ(target.getType(), kFigurePolyline);
    EXPECT_NE(target.getDrawer(), nullptr);
    EXPECT_EQ(target.getDrawer()->getPartCount(), 2);
}

TEST(PolylineFigure, TransformWithUndoRestoresTheShape) {
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    const PolylineLayout before = layoutOf(*f->getPointList());
    // The transform is applied at once, and the returned record belongs to the caller. Undo brings
    // back the full layout, and redo applies the shift of 3 in z again.
    std::unique_ptr<QxUndoRecord> record(f->transformWithUndo(translationMatrix({0, 0, 3})));
    std::vector<Qx3DPoint> vertices;
    f->getVertices(vertices);
    EXPECT_TRUE(vertices[2] == Qx3DPoint(1, 1, 3));
    record->undo();
    expectSameLayout(layoutOf(*f->getPointList()), before);
    record->redo();
    vertices.clear();
    f->getVertices(vertices);
    EXPECT_TRUE(vertices[0] == Qx3DPoint(0, 0, 3));
}

TEST(PolylineFigure, WorldBoxCacheLivesAroundARender) {
    auto f = makePolyline({{0, 0, 0}, {1, 2, 3}});
    QxGroupNode group;
    f->setGroup(&group);
    // Fills the cached world box that is read below. The new group adds no transform, so the
    // values equal the figure's own coordinates.
    f->updateWorldRenderBox();
    float mx[3], mn[3];
    f->getWorldBoundingBox(mx, mn);
    EXPECT_FLOAT_EQ(mx[2], 3.0f);
    EXPECT_FLOAT_EQ(mn[0], 0.0f);
    // Dropping the cache leaves a null pointer, so the box must be updated again before the next
    // use.
    f->releaseCache();
    EXPECT_EQ(f->getWorldBoxCache(), nullptr);
    f->setGroup(nullptr);
}

TEST(PolylineAttributes, InformationTextOfOneAndSeveralPolylines) {
    // The sides have length sqrt(0.25 + 0.75) = 1, so the total is 3. The repeated closing point
    // is not counted as a vertex.
    auto triangle = makePolyline({{0, 0, 0}, {1, 0, 0}, {0.5, std::sqrt(0.75), 0}, {0, 0, 0}});
    EXPECT_EQ(makePolylineInformationText({triangle.get()}),
              u"頂点数:3\r\n線分数：3\r\n長さ：3\r\n閉じています。");

    auto open = makePolyline({{0, 0, 0}, {0.1, 0, 0}});
    EXPECT_EQ(makePolylineInformationText({open.get()}),
              u"頂点数:2\r\n線分数：1\r\n長さ：0.1\r\n開いています。");
    // Several polylines are summed: 3 + 2 vertices, 3 + 1 segments and a length of 3 + 0.1. The
    // line saying open or closed is left out. The texts are compared exactly, including the mix of
    // half-width and full-width colons in the single form.
    EXPECT_EQ(makePolylineInformationText({triangle.get(), open.get()}),
              u"2本のポリライン\r\n総頂点数：5\r\n総線分数：4\r\n総延長：3.1");

    // A length without a finite decimal form is cut to six digits.
    auto third = makePolyline({{0, 0, 0}, {1.0 / 3.0, 0, 0}});
    EXPECT_EQ(makePolylineInformationText({third.get()}),
              u"頂点数:2\r\n線分数：1\r\n長さ：0.333333\r\n開いています。");
}

TEST(PolylineAttributes, OkAppliesUnderTheLockAndUndoRestoresEverything) {
    CoreTestDocument document;
    QxMaterial first;
    QxMaterial second;
    first.setDiffuse(0x123456);
    QxPointListShape list;
    list.setPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    auto a = std::make_unique<LockSpyPolyline>(list, document.viewManager);
    a->setMaterial(&first);
    a->setRadius(0.1f);
    a->setSegmentSelected(1, true);
    a->select(true);
    // Both figures share the first material but differ in radius and vertex drawing. The dialog
    // should therefore show the common colour and report the other two as undetermined, with 2
    // standing for mixed vertex drawing.
    auto b = makePolyline({{0, 0, 0}, {0, 1, 0}}, &first);
    b->setRadius(0.2f);
    b->setDrawVertices(false);

    ScriptedPolylineDialog dialog;
    // Clearing an unchanged flag is what makes the new value apply to both figures. The flag for
    // vertex drawing stays set, so each figure keeps its own setting.
    dialog.script = [&](QxPolylineAttributeValues& v) {
        v.material = &second;
        v.materialUnchanged = false;
        v.radius = 0.75f;
        v.radiusUnchanged = false;
        // Vertex drawing left undetermined.
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(editPolylineAttributes({a.get(), b.get()}, record, &document, dialog));
    EXPECT_EQ(dialog.shown.color, 0x123456u);
    EXPECT_FALSE(dialog.shown.materialUnchanged);
    EXPECT_TRUE(dialog.shown.radiusUnchanged) << "0.1 and 0.2 differ";
    EXPECT_TRUE(dialog.shown.drawVerticesUnchanged);
    EXPECT_EQ(dialog.shown.drawVertices, 2);
    EXPECT_EQ(dialog.shown.information.substr(0, 8), u"2本のポリライン");

    // The earlier direct setMaterial call recorded a depth from outside the lock; the edit
    // overwrites it with 1. The depth must be back at 0 once the edit returns.
    EXPECT_EQ(a->depthAtChange, 1) << "material written under the drawing lock";
    EXPECT_EQ(document.viewManager.lockDepth, 0);
    // One record for each polyline, in a single compound, so one undo restores both.
    ASSERT_EQ(record.getRecordCount(), 2u);
    std::u16string name;
    record.getRecord(0)->getName(name);
    EXPECT_EQ(name, u"ポリラインの属性の変更");
    EXPECT_EQ(a->getMaterial(), &second);
    EXPECT_FLOAT_EQ(b->getRadius(), 0.75f);
    EXPECT_TRUE(a->getDrawVertices());
    EXPECT_FALSE(b->getDrawVertices());

    // Undo restores material, radius, vertex drawing and both selections.
    a->setSegmentSelected(0, true);
    a->select(false);
    a->setDrawVertices(false);
    record.undo();
    EXPECT_EQ(a->getMaterial(), &first);
    EXPECT_FLOAT_EQ(a->getRadius(), 0.1f);
    EXPECT_FLOAT_EQ(b->getRadius(), 0.2f);
    EXPECT_TRUE(a->getDrawVertices());
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(a->getSegmentSelection(), (std::vector<bool>{false, true}));
    record.redo();
    EXPECT_EQ(a->getMaterial(), &second);
    EXPECT_FLOAT_EQ(a->getRadius(), 0.75f);
    EXPECT_FALSE(a->getDrawVertices());
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(a->getSegmentSelection(), (std::vector<bool>{true, true}));
}

// A cancelled dialog is shown once, then the call returns false, with no record added and no lock
// left held.
TEST(PolylineAttributes, CancelChangesNothingAndAddsNoRecord) {
    CoreTestDocument document;
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}});
    ScriptedPolylineDialog dialog;
    dialog.ok = false;
    QxCompoundUndoRecord record;
    EXPECT_FALSE(editPolylineAttributes({f.get()}, record, &document, dialog));
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(record.getRecordCount(), 0u);
    EXPECT_EQ(document.viewManager.lockDepth, 0);

    dialog.ok = true;
    // A single polyline has no mixed values, so its flags are already clear and setting the value
    // alone is enough.
    dialog.script = [](QxPolylineAttributeValues& v) { v.drawVertices = 0; };
    ASSERT_TRUE(editPolylineAttributes({f.get()}, record, &document, dialog));
    EXPECT_FALSE(f->getDrawVertices());
}
