// The line-segment figure: boxes, control points (the setters stop at an
// index outside 0..1), the falloff move, reversal, copies (extra data kept
// across a figure backup), the cut by a drawn line through a fake document,
// the information text and the attribute edit with its undo record.

#include "figure_test_support.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxDeleteFiguresUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/basic/QxLineSegmentAttributes.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Compares each coordinate on its own with EXPECT_NEAR, so one call can report up to three
// failures and the test carries on. A failure is reported at the lines in here, not at the
// caller's line; where calls look alike, the printed values tell them apart.
void segmentFigureExpectNear(const Qx3DPoint& actual, const Qx3DPoint& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Gives null when the figure at i is of another type. The index is not checked, so callers assert
// the size of the list first.
QxLineSegmentFigure* segmentAt(std::vector<QxModelFigure*>& list, std::size_t i) {
    return dynamic_cast<QxLineSegmentFigure*>(list[i]);
}

// The document side of the cut: takes the figures out into one deletion
// record inside a compound, as the document's command frame does; or refuses.
class SegmentCutDocument : public CoreTestDocument {
public:
    // Expects distinct indices that lie inside the list. The figures are not deleted here: their
    // pointers leave the list and the deletion record holds on to them, so an undo can put the
    // same objects back. The caller takes over the returned compound.
    QxCompoundUndoRecord* replaceFiguresWithUndo(const std::vector<int>& indices) override {
        ++replaceCalls;
        // Counted before the refusal, so a test can tell a cut that was refused from one that
        // never reached the document.
        if (refuse)
            return nullptr;
        // Recorded in ascending order while the list is still whole, so each stored index is the
        // figure's place in the original list.
        auto* deletion = new QxDeleteFiguresUndoRecord(this);
        std::vector<int> sorted = indices;
        std::sort(sorted.begin(), sorted.end());
        for (int i : sorted)
            deletion->addFigure(figures[static_cast<std::size_t>(i)], i);
        // Erasing from the back keeps the smaller indices valid. For {2, 0} the sorted list is {0,
        // 2}: place 2 goes first and place 0 is still right, while the other way round the second
        // figure would have slid to place 1.
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
            QxModelFigure* f = figures[static_cast<std::size_t>(*it)];
            // The group must let go of the figure as well, or it would still list a member that
            // the document no longer holds.
            if (QxGroupNode* g = f->getGroup())
                g->removeMember(f);
            figures.erase(figures.begin() + *it);
        }
        auto* compound = new QxCompoundUndoRecord;
        compound->addRecord(deletion);
        return compound;
    }
    int replaceCalls = 0;
    bool refuse = false;
};

// View lines as (start, end) pairs, each vertical in z through (x, y).
std::vector<Qx3DPoint> viewLines(const std::vector<std::pair<double, double>>& xy) {
    // Each pair puts two neighbouring points into the flat list, so n view lines give 2n points:
    // {{3, 1}} becomes (3, 1, 10), (3, 1, -10).
    std::vector<Qx3DPoint> lines;
    for (const auto& [x, y] : xy) {
        lines.emplace_back(x, y, 10);
        lines.emplace_back(x, y, -10);
    }
    return lines;
}

TEST(SegmentFigure, BoxGrowsByTheRadius) {
    QxLineSegmentFigure f(Qx3DSegment({0, 0, 0}, {2, 1, -1}));
    // The six values come as the maxima of x, y, z followed by the minima of x, y, z; b[0] is the
    // largest x and b[5] the smallest z.
    double b[6];
    f.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_DOUBLE_EQ(b[0], 2);
    EXPECT_DOUBLE_EQ(b[5], -1);
    f.setRadius(0.5f);
    f.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    // The radius widens all six sides by 0.5: the largest x goes from 2 to 2.5, the smallest z
    // from -1 to -1.5.
    const double expected[6] = {2.5, 1.5, 0.5, -0.5, -0.5, -1.5};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(b[k], expected[k]) << k;
    Qx3DTMatrix m;
    makeTranslationMatrix(m, 0, 0, 10);
    // The transformed box has to include the radius too: z from -1.5 to 0.5, moved up by 10, gives
    // 8.5 to 10.5.
    f.getDrawer()->getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], m);
    EXPECT_DOUBLE_EQ(b[2], 10.5);
    EXPECT_DOUBLE_EQ(b[5], 8.5);
}

TEST(SegmentFigure, ControlPointSettersStopAtAnIndexOutsideZeroToOne) {
    struct Case {
        std::vector<int> indices;
        Qx3DPoint start, end;
    };
    const std::vector<Qx3DPoint> offsets = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The k-th offset belongs to the k-th index, and an index that comes twice adds up. In the
    // first case point 0 gets (1, 0, 0) and (0, 0, 1) and ends at (1, 0, 1), while point 1 gets
    // (0, 1, 0).
    const Case cases[] = {
        {{0, 1, 0}, {1, 0, 1}, {10, 1, 0}},
        {{1, 2, 0}, {0, 0, 0}, {11, 0, 0}},  // above 1 ends the list
        {{0, -1, 1}, {1, 0, 0}, {10, 0, 0}}, // so does a negative index
        {{-3, 0}, {0, 0, 0}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        QxLineSegmentFigure f(Qx3DSegment({0, 0, 0}, {10, 0, 0}));
        f.offsetControlPoints(offsets, c.indices, false);
        segmentFigureExpectNear(f.getSegment().getStart(), c.start);
        segmentFigureExpectNear(f.getSegment().getEnd(), c.end);
        // Undoing must stop at the same index as the move did. In the second case the move reaches
        // only point 1; if the way back went on to the trailing 0, the start would end up at (0,
        // 0, -1).
        f.unmoveControlPoints(offsets, c.indices);
        segmentFigureExpectNear(f.getSegment().getStart(), {0, 0, 0});
        segmentFigureExpectNear(f.getSegment().getEnd(), {10, 0, 0});
    }
    QxLineSegmentFigure f(Qx3DSegment({0, 0, 0}, {10, 0, 0}));
    EXPECT_EQ(f.getControlPointCount(), 2);
    std::vector<Qx3DPoint> positions;
    f.getControlPointPositions(positions);
    ASSERT_EQ(positions.size(), 2u);
    segmentFigureExpectNear(positions[1], {10, 0, 0});
}

// Moves every point by half the offset, whatever its distance.
class SegmentFigureHalfInfluence : public QxInfluenceFunction {
public:
    Qx3DPoint displacement(const Qx3DPoint&, const Qx3DPoint& offset,
                           const Qx3DPoint&) const override {
        return offset * 0.5;
    }
};

// The caller asks for one point, but the influence function may move both, so the lists it passed
// in no longer describe what happened. The move therefore replaces them with the displacement each
// point really got.
TEST(SegmentFigure, FalloffMoveRewritesTheListsSoTheMoveCanBeUndone) {
    QxLineSegmentFigure f(Qx3DSegment({0, 0, 0}, {10, 0, 0}));
    std::vector<Qx3DPoint> offsets = {{0, 2, 0}};
    std::vector<int> indices = {1};
    // Index 1 is pulled by (0, 2, 0) and the influence halves that for both points, so both rise
    // by 1.
    f.moveControlPoints(offsets, indices, SegmentFigureHalfInfluence());
    segmentFigureExpectNear(f.getSegment().getStart(), {0, 1, 0});
    segmentFigureExpectNear(f.getSegment().getEnd(), {10, 1, 0});
    // With the lists as first passed in, the undo below would take 2 from the end alone, leaving
    // it at y = -1 and the start at y = 1.
    ASSERT_EQ(indices, (std::vector<int>{0, 1}));
    f.unmoveControlPoints(offsets, indices);
    segmentFigureExpectNear(f.getSegment().getStart(), {0, 0, 0});
    segmentFigureExpectNear(f.getSegment().getEnd(), {10, 0, 0});
    // The same rewritten lists also serve as a plain move that repeats the falloff result, with no
    // influence function needed.
    f.offsetControlPoints(offsets, indices, false);
    segmentFigureExpectNear(f.getSegment().getEnd(), {10, 1, 0});
}

TEST(SegmentFigure, TransformsReverseAndCopies) {
    // Group and material are declared before the figure and so are destroyed after it; the figure
    // and its copy both point to them.
    QxGroupNode group;
    QxMaterial material(u"m");
    QxLineSegmentFigure f(Qx3DSegment({1, 0, 0}, {2, 0, 0}), &material);
    f.move({0, 1, 0});
    segmentFigureExpectNear(f.getSegment().getStart(), {1, 1, 0});
    f.moveInverse({0, 1, 0});
    // Half a turn about the z axis through the origin takes (2, 0, 0) to (-2, 0, 0). Sine of pi is
    // not exactly zero in floating point, hence the comparison with a tolerance.
    f.rotate(0, 0, std::numbers::pi, {0, 0, 0});
    segmentFigureExpectNear(f.getSegment().getEnd(), {-2, 0, 0});
    f.rotateInverse(0, 0, std::numbers::pi, {0, 0, 0});
    segmentFigureExpectNear(f.getSegment().getEnd(), {2, 0, 0});
    Qx3DTMatrix m;
    makeScaleMatrix(m, 2, 2, 2);
    // The transform is applied at once, and the returned record, owned by the caller, can take it
    // back.
    std::unique_ptr<QxUndoRecord> record(f.transformWithUndo(m));
    segmentFigureExpectNear(f.getSegment().getEnd(), {4, 0, 0});
    record->undo();
    segmentFigureExpectNear(f.getSegment().getEnd(), {2, 0, 0});

    f.reverse();
    segmentFigureExpectNear(f.getSegment().getStart(), {2, 0, 0});
    segmentFigureExpectNear(f.getSegment().getEnd(), {1, 0, 0});
    std::vector<Qx3DPoint> vertices;
    // The vertices follow the reversed direction, so the first one is the former end.
    f.getVertices(vertices);
    ASSERT_EQ(vertices.size(), 2u);
    segmentFigureExpectNear(vertices[0], {2, 0, 0});

    f.setGroup(&group);
    f.setRadius(0.25f);
    f.select(true);
    f.setVisible(true);
    std::unique_ptr<QxModelFigure> copy(f.clone());
    // A cast to a reference throws if the clone has another type, which fails the test without a
    // separate null check.
    auto& segment = dynamic_cast<QxLineSegmentFigure&>(*copy);
    EXPECT_EQ(segment.getRadius(), 0.25f);
    EXPECT_EQ(segment.getGroup(), &group);
    EXPECT_EQ(segment.getMaterial(), &material);
    EXPECT_TRUE(segment.isSelected());
    segmentFigureExpectNear(segment.getSegment().getStart(), {2, 0, 0});
}

TEST(SegmentFigure, FigureBackupUndoKeepsTheExtraData) {
    QxLineSegmentFigure f(Qx3DSegment({0, 0, 0}, {1, 0, 0}));
    const char bytes[] = "abc";
    // The size counts the terminating zero, so 4 bytes are stored for three letters.
    ASSERT_TRUE(f.setExtraData(u"note", bytes, sizeof bytes));
    // Must be made before the changes, since it keeps the state that undo brings back: radius 0,
    // start at the origin.
    QxFigureBackupRecord record(&f);
    f.setRadius(2.0f);
    f.reverse();
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(f.getExtraDataSize(u"note"), static_cast<int>(sizeof bytes));
    EXPECT_EQ(f.getRadius(), 0.0f);
    segmentFigureExpectNear(f.getSegment().getStart(), {0, 0, 0});
    // Redo brings back the reversed geometry, and the extra data has to be there on this side of
    // the exchange as well.
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(f.getExtraDataSize(u"note"), static_cast<int>(sizeof bytes));
    segmentFigureExpectNear(f.getSegment().getStart(), {1, 0, 0});
}

// A document holding [other, segment, other]; the segment runs from x = 0 to 10.
struct CutFixture {
    // The segment lies between two figures of another type, at index 1, so a cut that mixed up
    // indices would touch a neighbour. It also belongs to the group, which lets the tests follow
    // its membership through cut and undo.
    CutFixture() {
        doc.figures.push_back(new CoreTestFigure({Qx3DPoint(0, 0, 0)}));
        segment = new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {10, 0, 0}), &material);
        segment->setRadius(0.5f);
        doc.figures.push_back(segment);
        doc.figures.push_back(new CoreTestFigure({Qx3DPoint(0, 0, 0)}));
        group.addMember(segment, false);
    }
    SegmentCutDocument doc;
    QxMaterial material{u"m"};
    QxGroupNode group;
    // Keeps pointing to the original after a cut has taken it out of the list, so a test can check
    // that undo returns the very same object.
    QxLineSegmentFigure* segment;
};

TEST(SegmentFigure, ZigZagCrossingTwiceGivesThreeSelectedPiecesStartToEnd) {
    CutFixture fx;
    // Strokes crossing y = 0 at x = 3 (down) and x = 7 (up).
    const auto lines = viewLines({{2, 1}, {4, -1}, {6, -1}, {8, 1}});
    std::vector<int> added;
    // Declared after the fixture so that it is destroyed first, while the document its deletion
    // record was given still exists.
    std::unique_ptr<QxCompoundUndoRecord> record(
        fx.segment->cutByLine(added, 1, lines, false, nullptr, &fx.doc));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(fx.doc.replaceCalls, 1);
    // Three figures less the cut one plus three pieces. The neighbours close up to 0 and 1, and
    // the pieces are appended at 2, 3 and 4.
    ASSERT_EQ(fx.doc.figures.size(), 5u);
    EXPECT_EQ(added, (std::vector<int>{2, 3, 4}));
    // Piece k runs from bounds[k] to bounds[k + 1], in the direction of the original. The stretch
    // of the stroke from (4, -1) to (6, -1) stays below the segment and adds no cut.
    const double bounds[4] = {0, 3, 7, 10};
    for (int k = 0; k < 3; ++k) {
        QxLineSegmentFigure* piece = segmentAt(fx.doc.figures, static_cast<std::size_t>(2 + k));
        ASSERT_NE(piece, nullptr);
        segmentFigureExpectNear(piece->getSegment().getStart(), {bounds[k], 0, 0});
        segmentFigureExpectNear(piece->getSegment().getEnd(), {bounds[k + 1], 0, 0});
        EXPECT_EQ(piece->getMaterial(), &fx.material);
        EXPECT_EQ(piece->getRadius(), 0.5f);
        // The pieces come out selected although the original was not.
        EXPECT_TRUE(piece->isSelected());
        // Membership is checked from both sides: the piece names its group, and the group lists
        // the piece.
        EXPECT_EQ(piece->getGroup(), &fx.group);
        EXPECT_TRUE(fx.group.isMember(piece));
    }

    // Undo brings the segment back at its index and takes the pieces out.
    ASSERT_TRUE(record->undo());
    ASSERT_EQ(fx.doc.figures.size(), 3u);
    EXPECT_EQ(fx.doc.figures[1], fx.segment);
    EXPECT_TRUE(fx.group.isMember(fx.segment));
    ASSERT_TRUE(record->redo());
    ASSERT_EQ(fx.doc.figures.size(), 5u);
    EXPECT_EQ(std::count(fx.doc.figures.begin(), fx.doc.figures.end(), fx.segment), 0);
    // Place 3 holds the middle piece again, from 3 to 7, so redo keeps the order of the pieces.
    segmentFigureExpectNear(segmentAt(fx.doc.figures, 3)->getSegment().getEnd(), {7, 0, 0});
    ASSERT_TRUE(record->undo()); // the held pieces go with the record
}

TEST(SegmentFigure, CrossingsAtTheEndsOrMissingLeaveTheSegmentAlone) {
    const std::vector<std::vector<std::pair<double, double>>> strokes = {
        {{0.00004, 1}, {0.00004, -1}}, // within 5e-05 of the start
        {{9.99996, 1}, {9.99996, -1}}, // within 5e-05 of the end
        {{3, 1}, {4, 2}},              // misses
        {{3, 1}},                      // a single line cuts nothing
    };
    for (const auto& stroke : strokes) {
        CutFixture fx;
        std::vector<int> added;
        EXPECT_EQ(fx.segment->cutByLine(added, 1, viewLines(stroke), false, nullptr, &fx.doc),
                  nullptr);
        EXPECT_EQ(fx.doc.figures.size(), 3u);
        EXPECT_TRUE(added.empty());
        // The document is not even asked: whether there is anything to cut is settled before any
        // figure is taken out.
        EXPECT_EQ(fx.doc.replaceCalls, 0);
    }
}

TEST(SegmentFigure, CutRefusedByTheDocumentLeavesNoPiecesBehind) {
    CutFixture fx;
    fx.doc.refuse = true;
    // Filled beforehand to show that a refused cut leaves the caller's list as it was, neither
    // emptied nor extended.
    std::vector<int> added = {99};
    // This stroke really crosses at x = 5, so the cut gets as far as asking the document and only
    // then has to give up.
    EXPECT_EQ(
        fx.segment->cutByLine(added, 1, viewLines({{5, 1}, {5, -1}}), false, nullptr, &fx.doc),
        nullptr);
    EXPECT_EQ(fx.doc.replaceCalls, 1);
    ASSERT_EQ(fx.doc.figures.size(), 3u);
    EXPECT_EQ(fx.doc.figures[1], fx.segment);
    EXPECT_EQ(added, (std::vector<int>{99}));
}

TEST(SegmentFigure, InformationTextForOneAndSeveralSegments) {
    QxLineSegmentFigure a(Qx3DSegment({0, 0, 0}, {1, 0, 0}));
    QxLineSegmentFigure b(Qx3DSegment({0, 0, 0}, {0, 2, 0}));
    QxLineSegmentFigure c(Qx3DSegment({0, 0, 1}, {0, 0, 4}));
    // One segment gives its length alone, without a line end. Several give the count, the total,
    // the longest and the shortest, each line ended by CR LF; lengths 1, 2 and 3 make 6, 3 and 1.
    EXPECT_EQ(makeLineSegmentInformation({&b}), u"長さ:2");
    EXPECT_EQ(makeLineSegmentInformation({&a, &b, &c}),
              u"3本の線分\r\n総延長：6\r\n最長：3\r\n最短：1\r\n");
}

// Plays the user: the script edits the values in place, and its result says whether the edit is
// accepted (true) or cancelled (false).
class ScriptedSegmentDialog : public QxLineSegmentAttributeDialog {
public:
    explicit ScriptedSegmentDialog(std::function<bool(QxLineSegmentAttributeValues&)> s)
        : script(std::move(s)) {}
    bool run(QxLineSegmentAttributeValues& values) override {
        // Copied before the script runs, because the script overwrites the same object.
        shown = values;
        return script(values);
    }
    std::function<bool(QxLineSegmentAttributeValues&)> script;
    QxLineSegmentAttributeValues shown;
};

// User coordinates whose origin lies at world z = 5: world z = 5 reads as 0, and an entered 1
// means world z = 6. The two methods must stay inverse to each other.
class OffsetUcs : public QxUserCoordinates {
public:
    Qx3DPoint worldToUcs(const Qx3DPoint& p) const override { return p - Qx3DPoint(0, 0, 5); }
    Qx3DPoint ucsToWorld(const Qx3DPoint& p) const override { return p + Qx3DPoint(0, 0, 5); }
};

TEST(SegmentFigure, AttributeEditAppliesChangedFieldsAndUndoes) {
    CoreTestDocument doc;
    QxMaterial before(u"before");
    QxMaterial after(u"after");
    QxLineSegmentFigure a(Qx3DSegment({0, 0, 5}, {1, 0, 5}), &before);
    QxLineSegmentFigure b(Qx3DSegment({2, 2, 7}, {3, 3, 8}), &before);
    a.setRadius(0.5f);
    ScriptedSegmentDialog dialog([&](QxLineSegmentAttributeValues& v) {
        v.start[2] = 1.0; // z of the start, in user coordinates
        // Only fields whose unchanged flag is cleared are applied. The others keep each figure's
        // own value, which is how b retains x = 2 and y = 2 while its start moves to z = 6.
        v.startUnchanged[2] = false;
        v.material = &after;
        v.materialUnchanged = false;
        return true;
    });
    QxCompoundUndoRecord compound;
    ASSERT_TRUE(editLineSegmentAttributes(compound, {&a, &b}, &doc, dialog, OffsetUcs()));
    // The dialog opens with the first figure's values in user coordinates: z = 5 of a reads as 0,
    // where b would give 2, and radius 0.5 was set on a alone.
    EXPECT_EQ(dialog.shown.start[2], 0.0);
    EXPECT_EQ(dialog.shown.end[0], 1.0);
    EXPECT_EQ(dialog.shown.radius, 0.5f);
    EXPECT_EQ(dialog.shown.information.substr(0, 6), u"2本の線分\r");

    segmentFigureExpectNear(a.getSegment().getStart(), {0, 0, 6});
    segmentFigureExpectNear(b.getSegment().getStart(), {2, 2, 6});
    segmentFigureExpectNear(b.getSegment().getEnd(), {3, 3, 8});
    EXPECT_EQ(a.getRadius(), 0.5f);
    EXPECT_EQ(b.getMaterial(), &after);
    ASSERT_EQ(compound.getRecordCount(), 2u);
    std::u16string name;
    compound.getRecord(1)->getName(name);
    EXPECT_EQ(name, u"線分の属性の変更");
    // Any lock the edit puts on the view manager has to be released again by the time it returns.
    EXPECT_EQ(doc.viewManager.lockDepth, 0);
    // Selected after the edit on purpose. Undo brings back the unselected state from before the
    // edit, and redo must return this later one, so the state for redo is the one found at undo
    // time.
    a.select(true);

    ASSERT_TRUE(compound.undo());
    segmentFigureExpectNear(a.getSegment().getStart(), {0, 0, 5});
    segmentFigureExpectNear(b.getSegment().getStart(), {2, 2, 7});
    EXPECT_EQ(a.getMaterial(), &before);
    EXPECT_FALSE(a.isSelected());
    ASSERT_TRUE(compound.redo());
    segmentFigureExpectNear(a.getSegment().getStart(), {0, 0, 6});
    EXPECT_EQ(b.getMaterial(), &after);
    EXPECT_TRUE(a.isSelected());

    // Cancel: nothing changes, no record.
    ScriptedSegmentDialog cancel([](QxLineSegmentAttributeValues& v) {
        // The values are changed and the flag cleared before cancelling, so the result alone must
        // keep the 9 from reaching the figure.
        v.radius = 9.0f;
        v.radiusUnchanged = false;
        return false;
    });
    QxCompoundUndoRecord none;
    EXPECT_FALSE(editLineSegmentAttributes(none, {&a}, &doc, cancel));
    EXPECT_EQ(a.getRadius(), 0.5f);
    EXPECT_EQ(none.getRecordCount(), 0u);
}

} // namespace
