// Snapping selected vertices together: which vertex moves onto which, the
// report, the one entry and its undo, the remembered distance, cancel.

#include "commands/document/QxAlignVertexPositionsCommand.h"
#include "commands/document/QxAlignVerticesForm.h"
#include "commands/document/QxVertexSnapping.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxPointList.h"
#include "tests/commands/document/command_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

class VertexAlignmentCommandTest : public CommandFixture {
protected:
    // The form's remembered distance outlives any one form, so it is reset before and after each
    // test. Otherwise a distance accepted in one test, such as 0.02, would be the starting value
    // in the next.
    VertexAlignmentCommandTest() { QxAlignVerticesForm::resetRemembered(); }
    ~VertexAlignmentCommandTest() override { QxAlignVerticesForm::resetRemembered(); }

    // The point is selected before it joins the document, so each vertex added here is a candidate
    // for the command. Adding it leaves no history entry, which the later counts of 0 and 1 rely
    // on. The order of calls matters too, because the earlier vertex is the one that stays.
    QxPointFigure* addPoint(double x, double y = 0.0) {
        auto* point = new QxPointFigure(Qx3DPoint(x, y, 0));
        point->select(true);
        document->addFigure(point);
        return point;
    }
    // OK with the distance (the form's own one when none is given).
    ScriptedFormDialog<QxAlignVerticesForm> answer(std::optional<float> distance) {
        // The optional is captured by value because the script runs later, inside the command,
        // after this helper has returned. The caller keeps the returned object in a local across
        // the command.
        return ScriptedFormDialog<QxAlignVerticesForm>([distance](QxAlignVerticesForm& form) {
            if (distance)
                form.distance = *distance;
            return form.accept();
        });
    }
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
};

// The points are 0.005 apart, inside the form's initial 0.01, so the second moves onto the first
// and the first keeps its place.
TEST_F(VertexAlignmentCommandTest, LaterVertexMovesOntoTheEarlierAndUndoPutsItBack) {
    QxPointFigure* first = addPoint(0.0);
    QxPointFigure* second = addPoint(0.005);
    auto dialog = answer(std::nullopt);
    onAlignVertexPositions(*document);
    EXPECT_EQ(dialog.runs, 1);
    document_test::expectPoint(first->getPoint(), 0, 0, 0, 0);
    document_test::expectPoint(second->getPoint(), 0, 0, 0, 0);
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"動いた頂点の数：1"});
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 頂点の位置を合わせる");
    // Any lock the command takes on the views has to be released by the time it returns, so the
    // depth is back at zero.
    EXPECT_EQ(views.lockDepth, 0);
    ASSERT_TRUE(document->undoLastEdit());
    document_test::expectPoint(second->getPoint(), 0.005, 0, 0, 0);
    ASSERT_TRUE(document->redoNextEdit());
    document_test::expectPoint(second->getPoint(), 0, 0, 0, 0);
}

// The second point is 0.008 from the first and moves to 0. The third is 0.008 from where the
// second stood, but a moved vertex attracts nothing, and the first is 0.016 away, beyond 0.01, so
// the third stays. Chains of close vertices therefore do not collapse into one.
TEST_F(VertexAlignmentCommandTest, OnlyVerticesThatStayAttractOthers) {
    addPoint(0.0);
    QxPointFigure* second = addPoint(0.008);
    QxPointFigure* third = addPoint(0.016);
    auto dialog = answer(std::nullopt);
    onAlignVertexPositions(*document);
    document_test::expectPoint(second->getPoint(), 0, 0, 0, 0);
    document_test::expectPoint(third->getPoint(), 0.016, 0, 0, 0);
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"動いた頂点の数：1"});
}

TEST_F(VertexAlignmentCommandTest, NothingWithinTheDistanceMovesNothingAndPushesNoEntry) {
    struct Case {
        const char* name;
        float distance;
        std::vector<double> xs;
    };
    // The second case differs from the others: its points do match at distance zero, but a vertex
    // already on its target does not count as moved. A negative distance is accepted and matches
    // nothing.
    const Case cases[] = {
        {"distance 0", 0.0f, {0.0, 0.005}},
        {"already coinciding", 0.01f, {0.5, 0.5}},
        {"farther apart", 0.01f, {0.0, 0.02}},
        {"negative distance", -1.0f, {0.0, 0.005}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from an empty document and an empty message list, since both would
        // otherwise carry over and spoil the exact comparisons below.
        document->clearDocument();
        prompts.messages.clear();
        std::vector<QxPointFigure*> points;
        for (double x : c.xs)
            points.push_back(addPoint(x));
        auto dialog = answer(c.distance);
        onAlignVertexPositions(*document);
        // The comparison is exact, without a tolerance, because a vertex that does not move must
        // keep its coordinate bit for bit.
        for (std::size_t k = 0; k < points.size(); ++k)
            EXPECT_EQ(points[k]->getPoint().x, c.xs[k]);
        EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"動いた頂点はありません。"});
        EXPECT_EQ(historySize(), 0u);
        // The document counts as modified here even though the history is empty, so an empty
        // history does not imply an unmodified document.
        EXPECT_TRUE(document->isModified());
        EXPECT_EQ(views.lockDepth, 0);
    }
}

TEST_F(VertexAlignmentCommandTest, CancelChangesNothingAndTheDistanceIsRemembered) {
    addPoint(0.0);
    QxPointFigure* second = addPoint(0.015);
    {
        // Returning false without accepting stands for cancel. The block ends this script's life
        // before the next one is set up. The 0.015 gap lies beyond the initial 0.01 but within the
        // 0.02 given later, so the second run moves the vertex.
        ScriptedFormDialog<QxAlignVerticesForm> cancel([](QxAlignVerticesForm& form) {
            EXPECT_FLOAT_EQ(form.distance, 0.01f);
            return false;
        });
        onAlignVertexPositions(*document);
        EXPECT_EQ(cancel.runs, 1);
    }
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(historySize(), 0u);
    {
        auto dialog = answer(0.02f);
        onAlignVertexPositions(*document);
    }
    document_test::expectPoint(second->getPoint(), 0, 0, 0, 0);
    // A newly built form starts from the distance accepted last, not from 0.01.
    EXPECT_FLOAT_EQ(QxAlignVerticesForm().distance, 0.02f);
}

TEST_F(VertexAlignmentCommandTest, VerticesOfBonesTakeNoPart) {
    // This group is a local and is not in the document's group list, while the fixture's document
    // outlives it. The figures must therefore be cleared before the test ends.
    QxGroupNode bone(u"関節1", 1);
    bone.isBone = true;
    QxPointFigure* boned = addPoint(0.0);
    bone.addMember(boned, false);
    auto dialog = answer(std::nullopt);
    onAlignVertexPositions(*document);
    // With no vertex left to edit, the command refuses before it shows the form, so the script has
    // not run yet and still serves the second call below.
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_EQ(prompts.messages,
              std::vector<std::u16string>{u"ボーンに属している図形の頂点は編集できません。"});

    // Beside a free vertex: the bone's vertex neither moves nor attracts.
    QxPointFigure* free = addPoint(0.005);
    prompts.messages.clear();
    onAlignVertexPositions(*document);
    // The two points are 0.005 apart and both selected, so without the bone rule the free one
    // would have moved to 0.
    EXPECT_EQ(free->getPoint().x, 0.005);
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"動いた頂点はありません。"});
    document->clearDocument(); // before the bone goes
}

TEST_F(VertexAlignmentCommandTest, VerticesOfOneFigureSnapTogether) {
    QxPointListShape list;
    // The last vertex is 0.005 from the first, since 0.003 and 0.004 are the legs of a right
    // triangle, and so it lies within 0.01.
    ASSERT_TRUE(list.setPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.003, 0.004, 0}}));
    auto* polyline = new QxPolylineFigure(list, nullptr);
    polyline->select(true);
    document->addFigure(polyline);
    auto dialog = answer(std::nullopt);
    onAlignVertexPositions(*document);
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"動いた頂点の数：1"});
    Qx3DPoint last;
    // Index 3 is still valid after the run: the vertex is moved onto the first one, not merged
    // with it or removed.
    ASSERT_TRUE(polyline->getPointList()->getVertex(last, 3));
    document_test::expectPoint(last, 0, 0, 0, 0);
}

TEST(VertexSnapping, EachPointTakesTheFirstStayingPointWithinTheDistance) {
    const std::vector<Qx3DPoint> points{{0, 0, 0}, {0.008, 0, 0}, {0.016, 0, 0},
                                        {5, 5, 5}, {5, 5, 5.009}, {5, 5, 5.0101}};
    // A result of -1 means the point stays; otherwise it is the index of the point it moves to.
    // The last point is 0.0101 from point 3, just too far, and although point 4 is only 0.0011
    // away, that one has moved and cannot attract it.
    EXPECT_EQ(snapNearbyPoints(points, 0.01f), (std::vector<int>{-1, 0, -1, -1, 3, -1}));
    EXPECT_EQ(snapNearbyPoints(points, 0.0f), (std::vector<int>(6, -1)));
    // The limit is inclusive, so equal points match even at distance 0, whereas the distinct
    // points above all stay.
    EXPECT_EQ(snapNearbyPoints({{1, 2, 3}, {1, 2, 3}}, 0.0f), (std::vector<int>{-1, 0}));
    EXPECT_TRUE(snapNearbyPoints({}, 0.01f).empty());
}

TEST(AlignVerticesForm, TypedTextMustBeANumber) {
    QxAlignVerticesForm::resetRemembered();
    struct Case {
        const char16_t* text;
        bool accepted;
        float distance;
    };
    // Surrounding blanks, a sign and an exponent are accepted. Trailing characters, a full-width
    // digit, empty text and "nan" are refused, and a refusal leaves the form's distance at 0.01.
    const Case cases[] = {
        {u"0.02", true, 0.02f},   {u" 1e-3 ", true, 0.001f}, {u"-5", true, -5.0f},
        {u"+2", true, 2.0f},      {u"abc", false, 0.01f},    {u"", false, 0.01f},
        {u"0.5x", false, 0.01f},  {u"１", false, 0.01f},     {u"nan", false, 0.01f},
    };
    for (const Case& c : cases) {
        QxAlignVerticesForm form;
        EXPECT_EQ(form.acceptText(c.text), c.accepted);
        EXPECT_FLOAT_EQ(form.distance, c.distance);
        // The refused cases expect 0.01, so nothing an accepted case may have left remembered can
        // be allowed to reach the next form.
        QxAlignVerticesForm::resetRemembered();
    }
}
