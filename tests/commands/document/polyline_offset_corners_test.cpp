// The planar offset of polylines and the rounding and chamfering of their
// corners, run headless with scripted dialogs.

#include "commands/document/QxChamferForm.h"
#include "commands/document/QxPolylineCornerCommands.h"
#include "commands/document/QxPolylineOffsetCommand.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxRoundCornersForm.h"
#include "figures/curves/QxOffsetDistanceForm.h"
#include "tests/commands/document/command_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Makes one segment per neighbouring pair, so n points give n - 1 segments, and a ring has to
// repeat its first point at the end. Writing the test as i + 1 < size keeps an empty list from
// wrapping below zero; it yields a polyline without segments. The caller takes over the raw
// pointer and hands it to a document or a unique_ptr.
QxPolylineFigure* offsetTestPolyline(const std::vector<Qx3DPoint>& points) {
    auto shape = std::make_unique<QxPointListShape>();
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        shape->addSegment(Qx3DSegment(points[i], points[i + 1]), nullptr);
    auto* figure = new QxPolylineFigure();
    figure->setShape(shape.release());
    return figure;
}

// The box of a polyline's vertices: min x, y, z, max x, y, z.
std::vector<double> offsetTestBox(const QxPolylineFigure& figure) {
    std::vector<Qx3DPoint> vertices;
    figure.getVertices(vertices);
    // Starts inside out so that the first vertex replaces all six bounds; a figure without
    // vertices would leave these extremes in place.
    std::vector<double> box{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    for (const Qx3DPoint& p : vertices) {
        box[0] = std::min(box[0], p.x);
        box[1] = std::min(box[1], p.y);
        box[2] = std::min(box[2], p.z);
        box[3] = std::max(box[3], p.x);
        box[4] = std::max(box[4], p.y);
        box[5] = std::max(box[5], p.z);
    }
    return box;
}

} // namespace

class PolylineOffsetTest : public CommandFixture {
protected:
    // The form remembers values beyond its own lifetime, so they are reset here to keep a distance
    // set in one test from reaching the next.
    ~PolylineOffsetTest() override { QxOffsetDistanceForm::resetRemembered(); }

    QxPolylineFigure* add(QxPolylineFigure* figure) {
        document->addFigure(figure);
        figure->select(true);
        return figure;
    }
    // The cast is unchecked: at() guards the index, but the caller has to know that a polyline
    // stands there.
    QxPolylineFigure* polyline(std::size_t i) const {
        return static_cast<QxPolylineFigure*>(document->getFigureList().at(i));
    }
    std::size_t figureCount() const { return document->getFigureList().size(); }
};

TEST_F(PolylineOffsetTest, SquaresGrowOrShrinkByTheirTurningSense) {
    // The side is the expected edge length after offsetting a square of side 2 by 0.5.
    // Counter-clockwise, each edge moves outwards: 2 + 2 * 0.5 = 3. Clockwise, the same offset
    // moves each edge inwards: 2 - 2 * 0.5 = 1.
    struct Case {
        bool counterClockwise;
        double side;
    };
    for (const Case& c : {Case{true, 3.0}, Case{false, 1.0}}) {
        std::vector<Qx3DPoint> square{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
        if (!c.counterClockwise)
            std::reverse(square.begin(), square.end());
        // The source of the first round is still in the document and selected. Without this the
        // second run would offset it again and add two copies instead of one.
        for (QxModelFigure* old : document->getFigureList())
            old->select(false);
        QxPolylineFigure* source = add(offsetTestPolyline(square));
        ScriptedFormDialog<QxOffsetDistanceForm> dialog([](QxOffsetDistanceForm& form) {
            EXPECT_EQ(form.caption, u"ポリラインの二次元オフセット");
            form.distance = 0.5f;
            return form.accept();
        });

        // Figures pile up over the rounds, so the old count doubles as the index of the new copy:
        // 1 in the first round, 3 in the second.
        const std::size_t before = figureCount();
        onOffsetPolylines2D(*document);

        ASSERT_EQ(figureCount(), before + 1);
        const QxPolylineFigure& copy = *polyline(before);
        EXPECT_FALSE(copy.isSelected());
        EXPECT_TRUE(source->isSelected());
        // The closing point is shared by the last and first segments, which is why four segments
        // report four vertices and not five.
        ASSERT_EQ(copy.getSegmentCount(), 4);
        EXPECT_TRUE(copy.getPointList()->isClosed());
        EXPECT_EQ(copy.getVertexCount(), 4);
        const std::vector<double> box = offsetTestBox(copy);
        EXPECT_NEAR(box[3] - box[0], c.side, 1e-9);
        EXPECT_NEAR(box[4] - box[1], c.side, 1e-9);
        // Minimum and maximum adding up to 2 put the centre at x = 1, as in the source: -0.5 + 2.5
        // when grown, 0.5 + 1.5 when shrunk. A copy that was merely shifted would have the right
        // size but fail here.
        EXPECT_NEAR(box[0] + box[3], 2.0, 1e-9);
        EXPECT_NEAR(box[5], 0.0, 1e-12);
    }
    EXPECT_EQ(historyEntry(0), u"1 ポリラインの二次元オフセット");
}

// A single segment has no turn to fix a plane, so the normal comes from the frame: X x Z = (0, -1,
// 0). The offset goes along direction x normal, here X x -Y = -Z, and a distance of 2 ends at z =
// -2.
TEST_F(PolylineOffsetTest, ASegmentAlongXMovesDownZ) {
    add(offsetTestPolyline({{0, 0, 0}, {4, 0, 0}}));
    ScriptedFormDialog<QxOffsetDistanceForm> dialog([](QxOffsetDistanceForm& form) {
        form.distance = 2.0f;
        return form.accept();
    });
    onOffsetPolylines2D(*document);
    ASSERT_EQ(figureCount(), 2u);
    const QxAttributedSegment s = polyline(1)->getPointList()->getSegment(0);
    document_test::expectPoint(s.segment.getStart(), 0, 0, -2);
    document_test::expectPoint(s.segment.getEnd(), 4, 0, -2);
}

TEST_F(PolylineOffsetTest, CollinearSegmentsMeetAtThePlainOffsetPoint) {
    // At (1, 0, 0) the neighbouring offset lines coincide and have no single crossing, so that
    // vertex has to be moved straight along the offset direction. At (2, 0, 0) the lines y = -0.25
    // and x = 2.25 do cross.
    add(offsetTestPolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}));
    ScriptedFormDialog<QxOffsetDistanceForm> dialog([](QxOffsetDistanceForm& form) {
        form.distance = 0.25f;
        return form.accept();
    });
    onOffsetPolylines2D(*document);
    ASSERT_EQ(figureCount(), 2u);
    const QxPointList& list = *polyline(1)->getPointList();
    ASSERT_EQ(list.getSegmentCount(), 3);
    // n = +Z: to the right of +X is -Y; the mitre corner at (2.25, -0.25).
    document_test::expectPoint(list.getSegment(0).segment.getEnd(), 1, -0.25, 0);
    document_test::expectPoint(list.getSegment(1).segment.getStart(), 1, -0.25, 0);
    document_test::expectPoint(list.getSegment(1).segment.getEnd(), 2.25, -0.25, 0);
    document_test::expectPoint(list.getSegment(2).segment.getEnd(), 2.25, 1, 0);
}

TEST_F(PolylineOffsetTest, BentPolylinesAreReportedAndSkipped) {
    // The first two edges span the plane z = 0 and the third climbs out of it, so the polyline has
    // a turn but no common plane.
    const std::vector<Qx3DPoint> bent{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    add(offsetTestPolyline(bent));
    ScriptedFormDialog<QxOffsetDistanceForm> dialog([](QxOffsetDistanceForm& form) {
        form.distance = 1.0f;
        return form.accept();
    });

    onOffsetPolylines2D(*document);

    // With nothing left to offset, the command stops at the message and does not open the dialog.
    EXPECT_EQ(dialog.runs, 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"平面上にないポリラインはオフセットできません。");
    EXPECT_EQ(figureCount(), 1u);

    // The bent polyline is still selected, so this run meets one of each kind: it warns with the
    // other message, then goes on with the flat one. The height z = 5 shows that the plane need
    // not pass through the origin.
    add(offsetTestPolyline({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}}));
    onOffsetPolylines2D(*document);
    EXPECT_EQ(dialog.runs, 1);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1],
              u"平面上にないポリラインがありました。これらはオフセットされません。");
    ASSERT_EQ(figureCount(), 3u);
    EXPECT_EQ(polyline(2)->getSegmentCount(), 2);
}

// The script returns false, which stands for cancelling. The final run count of 1 belongs to the
// second call alone, so the first call ended before the dialog.
TEST_F(PolylineOffsetTest, PolylineWithoutSegmentsIsNotPlanarAndCancelChangesNothing) {
    add(offsetTestPolyline({}));
    ScriptedFormDialog<QxOffsetDistanceForm> dialog([](QxOffsetDistanceForm&) { return false; });
    onOffsetPolylines2D(*document);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"平面上にないポリラインはオフセットできません。");

    // Deselects the empty polyline so that the second call sees just the flat one and reaches the
    // dialog.
    document->getFigureList().front()->select(false);
    add(offsetTestPolyline({{0, 0, 0}, {1, 0, 0}}));
    onOffsetPolylines2D(*document);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(figureCount(), 2u);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), 0u);
}

TEST(PolylineOffsetNormal, FollowsTheFirstTurnAndTheFrameForStraightOnes) {
    const Qx3DPoint x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    struct Case {
        std::vector<Qx3DPoint> points;
        Qx3DPoint normal;
    };
    // With two different directions the normal is their cross product, as in Y x Z = (1, 0, 0).
    // Where all segments are parallel it is d x Z, and along Z itself Z x Y = (-1, 0, 0).
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}}, {0, -1, 0}},
        {{{0, 0, 0}, {0, 0, 1}}, {-1, 0, 0}},          // along Z: d x Z is zero, d x Y
        {{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, {0, -1, 0}}, // all parallel
        {{{0, 0, 0}, {0, 1, 0}, {0, 1, 1}}, {1, 0, 0}},
        {{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, {1, 0, 0}}, // there and back: no direction, X
    };
    for (const Case& c : cases) {
        // This figure does not enter a document, so the test has to delete it itself.
        std::unique_ptr<QxPolylineFigure> figure(offsetTestPolyline(c.points));
        Qx3DPoint normal;
        ASSERT_TRUE(findPolylineOffsetNormal(*figure->getPointList(), x, y, z, normal));
        document_test::expectPoint(normal, c.normal.x, c.normal.y, c.normal.z);
    }
}

class PolylineCornersTest : public CommandFixture {
protected:
    ~PolylineCornersTest() override {
        QxRoundCornersForm::resetRemembered();
        QxChamferForm::resetRemembered();
    }

    // Two legs of length 10 meet at a right angle in (10, 0, 0). Passing false leaves the figure
    // unselected, so a test can select single segments.
    QxPolylineFigure* addCorner(bool selectWhole) {
        auto* figure = offsetTestPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
        document->addFigure(figure);
        figure->select(selectWhole);
        return figure;
    }
    std::size_t entryCount() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
};

TEST_F(PolylineCornersTest, RoundingMakesAnArcAboutTheInnerCentre) {
    QxPolylineFigure* figure = addCorner(true);
    ScriptedFormDialog<QxRoundCornersForm> dialog([](QxRoundCornersForm& form) {
        form.radius = 2.0f;
        form.divisions = 4;
        std::u16string message;
        return form.accept(message);
    });

    onRoundPolylineCorners(*document);

    const QxPointList& list = *figure->getPointList();
    // One shortened leg, four chords and the other shortened leg make 6. At a right angle the arc
    // touches each leg one radius from the corner, at (8, 0, 0) and (10, 2, 0), which puts its
    // centre at (8, 2, 0).
    ASSERT_EQ(list.getSegmentCount(), 6);
    document_test::expectPoint(list.getSegment(0).segment.getEnd(), 8, 0, 0, 1e-9);
    // Only the chord ends lie on the circle; the middle of a chord is nearer to the centre than
    // the radius.
    for (int i = 1; i <= 4; ++i) {
        const Qx3DSegment s = list.getSegment(i).segment;
        EXPECT_NEAR((s.getStart() - Qx3DPoint(8, 2, 0)).length(), 2.0, 1e-9);
        EXPECT_NEAR((s.getEnd() - Qx3DPoint(8, 2, 0)).length(), 2.0, 1e-9);
    }
    document_test::expectPoint(list.getSegment(5).segment.getStart(), 10, 2, 0, 1e-9);
    EXPECT_EQ(historyEntry(0), u"1 丸み付け");

    document->undoLastEdit();
    // The same figure pointer is read before and after the undo: the command changes the polyline
    // in place rather than replacing it.
    EXPECT_EQ(figure->getSegmentCount(), 2);
    EXPECT_TRUE(figure->isSelected());
}

TEST_F(PolylineCornersTest, ChamferCutsTheCornerAndUndoRestoresTheSelection) {
    QxPolylineFigure* figure = addCorner(false);
    ASSERT_TRUE(figure->setSegmentSelected(0, true));
    ASSERT_TRUE(figure->setSegmentSelected(1, true));
    // Cutting the corner changes the number of segments, so the flags no longer fit one to one;
    // the undo has to bring back this vector along with the shape.
    const std::vector<bool> before = figure->getSegmentSelection();
    ScriptedFormDialog<QxChamferForm> dialog([](QxChamferForm& form) {
        form.length = 2.0f;
        return form.accept();
    });

    onChamferPolylineCorners(*document);

    const QxPointList& list = *figure->getPointList();
    ASSERT_EQ(list.getSegmentCount(), 3);
    // The length is measured along each leg: 10 - 2 = 8 on the first and 0 + 2 = 2 on the second.
    // The cut itself is longer, about 2.83.
    document_test::expectPoint(list.getSegment(0).segment.getEnd(), 8, 0, 0, 1e-9);
    document_test::expectPoint(list.getSegment(1).segment.getStart(), 8, 0, 0, 1e-9);
    document_test::expectPoint(list.getSegment(1).segment.getEnd(), 10, 2, 0, 1e-9);
    document_test::expectPoint(list.getSegment(2).segment.getStart(), 10, 2, 0, 1e-9);
    EXPECT_EQ(historyEntry(0), u"1 面取り");
    // A newly built form starts with the length accepted last.
    EXPECT_EQ(QxChamferForm().length, 2.0f);

    document->undoLastEdit();
    ASSERT_EQ(figure->getSegmentCount(), 2);
    EXPECT_EQ(figure->getSegmentSelection(), before);
    document_test::expectPoint(figure->getPointList()->getSegment(0).segment.getEnd(), 10, 0, 0);
}

TEST_F(PolylineCornersTest, OnlyTheSecondSegmentSelectedChangesNoCorner) {
    QxPolylineFigure* figure = addCorner(false);
    ASSERT_TRUE(figure->setSegmentSelected(1, true));
    ScriptedFormDialog<QxChamferForm> dialog([](QxChamferForm& form) { return form.accept(); });
    onChamferPolylineCorners(*document);
    ASSERT_EQ(figure->getSegmentCount(), 2);
    document_test::expectPoint(figure->getPointList()->getSegment(0).segment.getEnd(), 10, 0, 0);
    // Accepting the dialog records an entry even though the polyline keeps its corner, in contrast
    // to cancelling, which records none.
    EXPECT_EQ(entryCount(), 1u);
}

TEST_F(PolylineCornersTest, CancelLeavesNoEntry) {
    addCorner(true);
    ScriptedFormDialog<QxRoundCornersForm> dialog([](QxRoundCornersForm&) { return false; });
    onRoundPolylineCorners(*document);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(entryCount(), 0u);
}

TEST(PolylineCornerForms, RoundingDivisionsAreCappedAndChecked) {
    struct Case {
        float radius;
        unsigned divisions;
        bool accepted;
        unsigned kept;
        const char16_t* message;
    };
    // Too many divisions are lowered to 10000 and accepted without a message, while a zero is
    // refused and left in the form as entered. The accepted case with 4 divisions has to stay
    // last, because the check after the loop expects that value to be remembered.
    const Case cases[] = {
        {2.0f, 100000000u, true, 10000u, u""},
        {2.0f, 0u, false, 0u, u"コーナーの分割数は、0より大きな値を指定してください。"},
        {0.0f, 3u, false, 3u, u"コーナーの半径は、0より大きな値を指定してください。"},
        {1.0f, 4u, true, 4u, u""},
    };
    for (const Case& c : cases) {
        QxRoundCornersForm form;
        form.radius = c.radius;
        form.divisions = c.divisions;
        std::u16string message;
        EXPECT_EQ(form.accept(message), c.accepted) << c.divisions;
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(form.divisions, c.kept);
    }
    EXPECT_EQ(QxRoundCornersForm().divisions, 4u);
    // This test has no fixture whose destructor would reset the form, so it does so itself.
    QxRoundCornersForm::resetRemembered();
}
