// The camera-path commands on selected paths: resampling along curves and
// turning the directions or the upper vectors round.

#include "commands/document/QxCameraPathCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxCurveInterpolationForm.h"
#include "figures/groups/QxGroupNode.h"
#include "tests/commands/document/command_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the camera-path commands on a document and checks the resulting vectors, names, groups and
// undo entries. Tests describe a path as stations, and the fixture adds it to the document already
// selected, since the commands work on the selection. A scripted dialog living in the test fills
// in the interpolation form while the command runs. Interpolation swaps the source figure for a
// new one, whereas reversing and flipping keep the figure and change its vectors, so some tests
// compare pointers and others compare against a copy of the path.
struct CameraPathCommandStation {
    Qx3DPoint vertex;
    // A vector from the vertex, as is `upper`; neither is a position.
    Qx3DPoint direction;
    Qx3DPoint upper;
};

// Turns relative vectors into the absolute end points that QxCameraPath is built from: vertex (10,
// 0, 0) with upper (0, 0, 2) gives the end point (10, 0, 2).
QxCameraPath cameraPathCommandShape(const std::vector<CameraPathCommandStation>& stations) {
    std::vector<Qx3DPoint> vertices;
    std::vector<Qx3DPoint> directions;
    std::vector<Qx3DPoint> uppers;
    for (const CameraPathCommandStation& s : stations) {
        vertices.push_back(s.vertex);
        directions.push_back(s.vertex + s.direction);
        uppers.push_back(s.vertex + s.upper);
    }
    return QxCameraPath(vertices, directions, uppers);
}

} // namespace

class CameraPathCommandsTest : public CommandFixture {
protected:
    // The form remembers values between runs, so they are reset on both sides of a test; one test
    // accepts the form untouched and would otherwise depend on its predecessors.
    CameraPathCommandsTest() { QxCurveInterpolationForm::resetRemembered(); }
    ~CameraPathCommandsTest() override { QxCurveInterpolationForm::resetRemembered(); }

    QxCameraPathFigure* addSelectedPath(const std::vector<CameraPathCommandStation>& stations,
                                        const std::u16string& name) {
        auto* figure = new QxCameraPathFigure(cameraPathCommandShape(stations));
        figure->setName(name);
        document->addFigure(figure);
        figure->select(true);
        return figure;
    }
    QxCameraPathFigure& pathAt(std::size_t i) {
        auto* figure = dynamic_cast<QxCameraPathFigure*>(document->getFigureList().at(i));
        EXPECT_NE(figure, nullptr);
        return *figure;
    }
};

TEST(CameraPathDivisionCount, CountsAreBoundedToTenThousandPieces) {
    const QxCameraPath path = cameraPathCommandShape({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                                      {{4, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                                      {{10.5, 0, 0}, {1, 0, 0}, {0, 0, 1}}});
    const QxCameraPath longPath = cameraPathCommandShape(
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{1000, 0, 0}, {1, 0, 0}, {0, 0, 1}}});
    struct Case {
        const QxCameraPath* path;
        int mode;
        unsigned count;
        double parameter;
        unsigned expected;
    };
    // The short path is 4 + 6.5 = 10.5 long. Mode 0 takes the count, mode 1 divides the length by
    // the parameter: 10.5 / 1.0 gives 11 pieces and 10.5 / 0.5 gives 21. Both bounds are reached:
    // 10.5 / 100 and a count of 0 give 1, while 1000 / 5e-05 = 20 million gives 10000.
    const Case cases[] = {
        {&path, 0, 20, 1.0, 20},        {&path, 1, 20, 1.0, 11},
        {&path, 1, 20, 0.5, 21},        {&path, 1, 20, 100.0, 1},
        {&longPath, 1, 20, 5e-05, 10000}, {&path, 0, 100000000, 1.0, 10000},
        {&path, 0, 0, 1.0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cameraPathDivisionCount(*c.path, c.mode, c.count, c.parameter), c.expected)
            << c.mode << " " << c.count << " " << c.parameter;
}

// Twenty pieces need 21 stations. The result is a new figure in the source's place, so name, group
// and selection have to be carried over to it.
TEST_F(CameraPathCommandsTest, TwoVertexPathByCountGivesAStraightBlendedPathKeepingNameAndGroup) {
    QxCameraPathFigure* source = addSelectedPath({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                                  {{10, 0, 0}, {0, 1, 0}, {0, 0, 2}}},
                                                 u"経路A");
    auto* group = new QxGroupNode(u"g", 0);
    document->getGroupList().push_back(group);
    group->addMember(source, false);
    ScriptedFormDialog<QxCurveInterpolationForm> dialog([](QxCurveInterpolationForm& form) {
        form.mode = 0;
        form.count = 20;
        return true;
    });

    onInterpolateCameraPathsByCurve(*document);

    ASSERT_EQ(document->getFigureList().size(), 1u);
    QxCameraPathFigure& made = pathAt(0);
    EXPECT_NE(&made, source);
    EXPECT_EQ(made.getName(), u"経路A");
    EXPECT_EQ(made.getGroup(), group);
    EXPECT_TRUE(made.isSelected());
    const QxCameraPath* path = made.getPath();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->getVertexCount(), 21);
    // Lies below the first x of 0, so the strict comparison can hold from the first station on; a
    // repeated or backward station fails it.
    double lastX = -1;
    for (int i = 0; i < 21; ++i) {
        Qx3DPoint v;
        path->getVertex(i, v);
        EXPECT_NEAR(v.y, 0, 1e-9);
        EXPECT_NEAR(v.z, 0, 1e-9);
        EXPECT_GT(v.x, lastX);
        lastX = v.x;
    }
    Qx3DPoint v;
    path->getVertex(0, v);
    document_test::expectPoint(v, 0, 0, 0, 1e-9);
    path->getVertex(20, v);
    document_test::expectPoint(v, 10, 0, 0, 1e-9);
    // Halfway along, the vectors are the averages of the two ends'.
    Qx3DPoint d;
    Qx3DPoint u;
    path->getVertex(10, v);
    path->getDirection(10, d);
    path->getUpper(10, u);
    document_test::expectPoint(v, 5, 0, 0, 1e-9);
    document_test::expectPoint(d, 0.5, 0.5, 0, 1e-9);
    document_test::expectPoint(u, 0, 0, 1.5, 1e-9);
    EXPECT_EQ(historyEntry(0), u"1 カメラ経路を曲線で補間");

    // Undo brings back the same object rather than a copy, still with its two vertices and its
    // group.
    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(document->getFigureList()[0], source);
    EXPECT_EQ(source->getPath()->getVertexCount(), 2);
    EXPECT_EQ(source->getGroup(), group);
}

// The length is measured along the legs: 10.5 / 1.0 makes 11 pieces and so 12 vertices, whereas
// the straight distance between the two ends is only about 7.4.
TEST_F(CameraPathCommandsTest, ByParameterDividesTheVertexPolygonLength) {
    // Legs of 5 and 5.5: a polygon 10.5 long.
    addSelectedPath({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                     {{4, 3, 0}, {1, 0, 0}, {0, 0, 1}},
                     {{4, 3, 5.5}, {1, 0, 0}, {0, 0, 1}}},
                    u"p");
    ScriptedFormDialog<QxCurveInterpolationForm> dialog([](QxCurveInterpolationForm& form) {
        form.mode = 1;
        form.parameter = 1.0f;
        return true;
    });
    onInterpolateCameraPathsByCurve(*document);
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(pathAt(0).getPath()->getVertexCount(), 12);
}

// One vertex gives no curve, so the source is taken out without a replacement. An entry is still
// recorded, which is what lets undo restore the figure.
TEST_F(CameraPathCommandsTest, APathWhoseCurvesCannotBeMadeIsRemovedAndUndoBringsItBack) {
    QxCameraPathFigure* single = addSelectedPath({{{1, 1, 1}, {1, 0, 0}, {0, 0, 1}}}, u"一点");
    ScriptedFormDialog<QxCurveInterpolationForm> dialog([](QxCurveInterpolationForm&) { return true; });
    onInterpolateCameraPathsByCurve(*document);
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_EQ(historyEntry(0), u"1 カメラ経路を曲線で補間");
    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(document->getFigureList()[0], single);
}

TEST_F(CameraPathCommandsTest, CancelledDialogChangesNothing) {
    QxCameraPathFigure* source = addSelectedPath(
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{10, 0, 0}, {0, 1, 0}, {0, 0, 2}}}, u"p");
    ScriptedFormDialog<QxCurveInterpolationForm> dialog([](QxCurveInterpolationForm&) { return false; });
    onInterpolateCameraPathsByCurve(*document);
    // Shows that the form did open, so the unchanged document is due to the cancelled answer and
    // not to a command that ended early.
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{source});
    EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), 0u);
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(CameraPathCommandsTest, ReversingTwiceRestoresAndFlippingTurnsOnlyTheUpperVectors) {
    QxCameraPathFigure* figure = addSelectedPath({{{0, 0, 0}, {1, 2, 0}, {0, 0, 1}},
                                                  {{3, 0, 0}, {0, 1, 1}, {1, 0, 0}}},
                                                 u"p");
    // A copy taken before the first command; a pointer to the figure's path would not keep the
    // original vectors to compare with.
    const QxCameraPath before = *figure->getPath();
    // Compares both stations with the copy, each vector multiplied by its sign. The vertices get
    // no sign, because neither command may move them.
    const auto expectVectors = [&](double directionSign, double upperSign) {
        const QxCameraPath* path = figure->getPath();
        for (int i = 0; i < 2; ++i) {
            Qx3DPoint v, d, u, v0, d0, u0;
            path->getVertex(i, v);
            path->getDirection(i, d);
            path->getUpper(i, u);
            before.getVertex(i, v0);
            before.getDirection(i, d0);
            before.getUpper(i, u0);
            document_test::expectPoint(v, v0.x, v0.y, v0.z);
            document_test::expectPoint(d, directionSign * d0.x, directionSign * d0.y,
                                       directionSign * d0.z);
            document_test::expectPoint(u, upperSign * u0.x, upperSign * u0.y, upperSign * u0.z);
        }
    };

    onReverseCameraPathDirection(*document);
    expectVectors(-1, 1);
    EXPECT_EQ(historyEntry(0), u"1 カメラ経路の方向反転");
    onReverseCameraPathDirection(*document);
    expectVectors(1, 1);
    // Each reversal is an entry of its own, so two undos pass through the reversed state on the
    // way back.
    ASSERT_TRUE(document->undoLastEdit());
    expectVectors(-1, 1);
    ASSERT_TRUE(document->undoLastEdit());
    expectVectors(1, 1);
    ASSERT_TRUE(document->redoNextEdit());
    expectVectors(-1, 1);
    // Returns to the original vectors, so the flip below is expected to leave the direction at
    // sign 1.
    ASSERT_TRUE(document->undoLastEdit());

    onFlipCameraPathUpDown(*document);
    expectVectors(1, -1);
    EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{figure});
    EXPECT_TRUE(figure->isSelected());
    EXPECT_EQ(views.lockDepth, 0);
}

// The figure is hidden as well as deselected for the negative answer, and the statistics are
// recomputed after each change before the rule is asked.
TEST_F(CameraPathCommandsTest, RuleFollowsVisibleCameraPaths) {
    QxCameraPathFigure* figure =
        addSelectedPath({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}}, u"p");
    document->updateFigureStatistics();
    EXPECT_TRUE(onUpdateCameraPathsShown(*document));
    figure->select(false);
    figure->setVisible(false);
    document->updateFigureStatistics();
    EXPECT_FALSE(onUpdateCameraPathsShown(*document));
}
