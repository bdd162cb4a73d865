// The operation commands' common flow on a real document with the
// recording view manager: toggling, the selection step, the bone rules and
// their messages, the members whose flow differs, and the update rule.

#include "commands/document/QxCommandDialogs.h"
#include "document/QxCommandSelectionRequest.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"
#include "operations/QxCutByLineHandler.h"
#include "operations/QxDeformCommands.h"
#include "operations/QxExtendLineHandler.h"
#include "operations/QxFFDParamForm.h"
#include "operations/QxGiveThicknessHandler.h"
#include "operations/QxLoftHandler.h"
#include "operations/QxMoveControlPointsHandler.h"
#include "operations/QxMoveFiguresHandler.h"
#include "operations/QxOperationCommands.h"
#include "operations/QxReduceTrianglesHandler.h"
#include "subdivision/QxSDivCreaseHandler.h"
#include "subdivision/QxSDivCuspHandler.h"
#include "tests/commands/document/scripted_command_dialogs.h"
#include "tests/operations/motion_test_support.h"
#include "tests/subdivision/sdiv_tool_test_support.h"

#include <algorithm>

namespace {

constexpr double operationCommandsPi = 3.14159265358979;

class OperationCommandsTest : public MotionFixture {
protected:
    // True means that an operation was started. False covers the other outcomes met here: the
    // running operation was ended, the figures were refused, or the dialog was cancelled.
    bool run(int id) { return runOperationCommand(*document, views, id); }
    QxModelFigure* figureAt(int index) const {
        return document->getFigureList()[static_cast<std::size_t>(index)];
    }
    // New figures go to the end of the list, so straight after an addFigure this is the index of
    // the new one.
    int lastIndex() const { return static_cast<int>(document->getFigureList().size()) - 1; }
    // A bone joint owning a selected point; the point's index.
    int addBoneBoundPoint() {
        auto* node = new QxGroupNode(u"ボーン", 2);
        node->isBone = true;
        document->getGroupList().push_back(node);
        const int index = addPoint({0, 0, 0});
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns an int.
        EXPECT_TRUE(node->addMember(figureAt(index), false));
        return index;
    }
    // A mesh from triangles (merged corners), wholly selected.
    int addMesh(const std::vector<Qx3DTriangle>& triangles) {
        auto figure = std::make_unique<QxTriangleMeshFigure>();
        auto* mesh = new QxTriangleMesh;
        for (const Qx3DTriangle& t : triangles)
            mesh->addTriangle(t, 1e-7);
        // The topology is built once all triangles are in. The edge operations depend on it to
        // tell a rim edge from one shared by two triangles.
        mesh->buildTopology();
        figure->setShape(mesh);
        figure->select(true);
        document->addFigure(figure.release());
        return lastIndex();
    }
    int addTetrahedron() {
        // The four faces run through each of the six edges twice, once in each direction (a to b
        // in one face, b to a in another). The mesh is therefore closed and has no rim.
        const Qx3DPoint a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0}, d{0, 0, 1};
        return addMesh({Qx3DTriangle(a, c, b), Qx3DTriangle(a, b, d), Qx3DTriangle(b, c, d),
                        Qx3DTriangle(c, a, d)});
    }
    int addPolyline(const std::vector<Qx3DPoint>& points, bool selected) {
        QxPointList list;
        list.setPoints(points);
        auto* figure = new QxPolylineFigure(list, nullptr);
        document->addFigure(figure);
        figure->select(selected);
        return lastIndex();
    }
    int addOpenCurve() {
        std::vector<Qx4DPoint> points;
        for (int k = 0; k < 4; ++k)
            points.emplace_back(k, k % 2, 0, 1);
        // Four points of degree 2 need 4 + 2 + 1 = 7 knots. The threefold knots at both ends make
        // the curve begin and end on its outer points, so it has two free ends.
        auto* figure = new QxNurbsCurveFigure(
            new QxNurbsCurve({0, 0, 0, 1, 2, 2, 2}, 2, points, false), nullptr);
        document->addFigure(figure);
        figure->select(true);
        return lastIndex();
    }
    // The move operation on a point, as the operation a command must leave.
    void runMoveFirst() {
        addPoint({5, 5, 5});
        ASSERT_TRUE(run(33733));
        ASSERT_EQ(views.interactionMode, QxMoveFiguresHandler::mode);
    }
    // Replaces the selection step by a fixed answer that counts as confirmed, whatever was
    // requested. The script keeps its own copy of the indices, so it stays valid after the call
    // and answers every later command until it is replaced.
    void selectOnly(std::vector<int> indices) {
        views.selectionScript = [indices](std::vector<int>& out, const QxCommandSelectionRequest&) {
            out = indices;
            return true;
        };
    }
    std::vector<std::u16string>& messages() { return prompts.messages; }
};

TEST_F(OperationCommandsTest, TheSameCommandEndsItsOperationAndThickeningRestarts) {
    addPoint({0, 0, 0});
    ASSERT_TRUE(run(33733));
    EXPECT_EQ(views.interactionMode, 11);
    EXPECT_NE(dynamic_cast<QxMoveFiguresHandler*>(views.handler), nullptr);
    // False here means ended, not failed: the mode returns to 0 and no handler remains.
    EXPECT_FALSE(run(33733));
    EXPECT_EQ(views.interactionMode, 0);
    EXPECT_EQ(views.handler, nullptr);

    const int mesh = addPartlySelectedMesh();
    figureAt(mesh)->select(true);
    selectOnly({mesh});
    ASSERT_TRUE(run(32949));
    EXPECT_EQ(views.interactionMode, 46);
    ASSERT_NE(dynamic_cast<QxGiveThicknessHandler*>(views.handler), nullptr);
    const std::size_t started = views.startedModes.size();
    // The flag is cleared between the two starts, so that finding it set afterwards can be put
    // down to the restart.
    document->clearSceneChanged();
    // The second id of the row runs the same command, and starts afresh.
    ASSERT_TRUE(run(33210));
    EXPECT_EQ(views.interactionMode, 46);
    EXPECT_NE(dynamic_cast<QxGiveThicknessHandler*>(views.handler), nullptr);
    // The mode is 46 before and after, so only the count of started modes shows that the operation
    // was begun again and not just left running.
    EXPECT_EQ(views.startedModes.size(), started + 1);
    EXPECT_TRUE(document->isSceneChanged());
}

TEST_F(OperationCommandsTest, ASoleVisibleFigureIsSelectedAndCutStartsOnIt) {
    // The point is added unselected and is the only figure. The selection step can therefore
    // choose it without asking, and does so as a history entry of its own.
    const int point = addPoint({0, 0, 0}, false);
    ASSERT_TRUE(run(33056));
    EXPECT_TRUE(figureAt(point)->isSelected());
    EXPECT_EQ(lastStepName(), u"図形の選択");
    EXPECT_EQ(views.interactionMode, QxCutByLineHandler::mode);
    EXPECT_NE(dynamic_cast<QxCutByLineHandler*>(views.handler), nullptr);
    EXPECT_EQ(views.lastSelectionCommand, 33056);
    // The recorded request shows what the command asked for: whole figures of any type, and no
    // parts.
    EXPECT_TRUE(views.lastSelectionRequest.anyType);
    EXPECT_TRUE(views.lastSelectionRequest.figures);
    EXPECT_FALSE(views.lastSelectionRequest.parts);
}

// Bone-bound figures only: each command shows its rule's message and the
// running operation stays.
TEST_F(OperationCommandsTest, BoneFiguresAloneGiveTheRulesMessage) {
    // An operation is already running, so a refused command has something it could wrongly end.
    // Its handler is kept to compare the pointer, since a restart would leave the same mode.
    runMoveFirst();
    QxInteractionHandler* running = views.handler;
    const int bound = addBoneBoundPoint();
    struct Case {
        int id;
        const char16_t* message;
    };
    // There are two rules with a message each: the first two commands would move the figure as a
    // whole, the last two would edit its vertices.
    const Case cases[] = {
        {33735, u"ボーンに属している図形は動かせません。"},
        {32837, u"ボーンに属している図形は動かせません。"},
        {33056, u"ボーンに属している図形の頂点は編集できません。"},
        {32844, u"ボーンに属している図形の頂点は編集できません。"},
    };
    for (const Case& c : cases) {
        selectOnly({bound});
        // The messages are emptied for each row, so the count of one belongs to this command
        // alone.
        messages().clear();
        EXPECT_FALSE(run(c.id)) << c.id;
        ASSERT_EQ(messages().size(), 1u) << c.id;
        EXPECT_EQ(messages().front(), c.message) << c.id;
        EXPECT_EQ(views.interactionMode, QxMoveFiguresHandler::mode) << c.id;
        EXPECT_EQ(views.handler, running) << c.id;
    }
}

TEST_F(OperationCommandsTest, MovingABoneFigureWithAnOrdinaryOneMovesTheOrdinaryOne) {
    const int bound = addBoneBoundPoint();
    const int ordinary = addPoint({1, 0, 0});
    // The bone figure comes first in the selection, so its removal has to leave the index of the
    // other one intact and not just shorten the list.
    selectOnly({bound, ordinary});
    ASSERT_TRUE(run(33733));
    auto* move = dynamic_cast<QxMoveFiguresHandler*>(views.handler);
    ASSERT_NE(move, nullptr);
    ASSERT_EQ(move->form().figures().size(), 1u);
    EXPECT_EQ(move->form().figures().figureIndex(0), ordinary);
}

TEST_F(OperationCommandsTest, ControlPointEditingKeepsPartlySelectedEditableKinds) {
    const int mesh = addPartlySelectedMesh();
    const int point = addPoint({0, 0, 0});
    selectOnly({mesh, point});
    ASSERT_TRUE(run(32844));
    EXPECT_EQ(views.interactionMode, 26);
    auto* edit = dynamic_cast<QxMoveControlPointsHandler*>(views.handler);
    ASSERT_NE(edit, nullptr);
    // The mesh with only some parts selected is kept beside the wholly selected point, in the
    // order in which the selection step gave them.
    EXPECT_EQ(edit->figureIndices(), (std::vector<int>{mesh, point}));
}

TEST_F(OperationCommandsTest, LoftStartsWithAnEmptyListWithoutCurves) {
    addPoint({0, 0, 0});
    ASSERT_TRUE(run(33126));
    EXPECT_EQ(views.interactionMode, QxLoftHandler::mode);
    EXPECT_NE(dynamic_cast<QxLoftHandler*>(views.handler), nullptr);
    // Loft starts without asking for a selection at all, so having no curve in the document is no
    // reason to refuse it.
    EXPECT_EQ(views.count("requireSelectionBeforeCommand"), 0);
}

TEST_F(OperationCommandsTest, EdgeOperationsWithoutEdgesLeaveThePreviousOperation) {
    runMoveFirst();
    QxInteractionHandler* running = views.handler;
    struct Case {
        int id;
        bool closedMesh;
        const char16_t* message;
    };
    // Each row uses a mesh that lacks just the edges its command needs. The closed tetrahedron has
    // no rim, and the three edges of a single triangle are all rim, so none lies inside.
    const Case cases[] = {
        {33712, true,
         u"縁が見つかりませんでした。\nこの操作は、閉じていない三角形メッシュ・細分割曲面を選択してから行って下さい。"},
        {33724, false,
         u"内部の辺が見つかりませんでした。\nこの操作は、内部の辺がある三角形メッシュ・細分割曲面を選択してから行って下さい。"},
    };
    for (const Case& c : cases) {
        const int mesh = c.closedMesh ? addTetrahedron()
                                      : addMesh({Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0})});
        selectOnly({mesh});
        messages().clear();
        EXPECT_FALSE(run(c.id)) << c.id;
        ASSERT_EQ(messages().size(), 1u) << c.id;
        EXPECT_EQ(messages().front(), c.message) << c.id;
        // The search for edges has to come before the running operation is ended. In the other
        // order a refusal would leave the user with no operation.
        EXPECT_EQ(views.interactionMode, QxMoveFiguresHandler::mode) << c.id;
        EXPECT_EQ(views.handler, running) << c.id;
    }
}

TEST_F(OperationCommandsTest, PartialPushWaitsForAPartialSelectionOnly) {
    const int mesh = addPartlySelectedMesh();
    figureAt(mesh)->select(true);
    // Whole meshes do not count; the only part selection is cleared.
    static_cast<QxTriangleMeshFigure*>(figureAt(mesh))->selectTriangle(1, false);
    EXPECT_FALSE(run(32950));
    // The request is recorded even though the command fails. It asks for parts only, and only on
    // triangle meshes and subdivision surfaces.
    EXPECT_FALSE(views.lastSelectionRequest.figures);
    EXPECT_TRUE(views.lastSelectionRequest.parts);
    EXPECT_FALSE(views.lastSelectionRequest.anyType);
    EXPECT_EQ(views.lastSelectionRequest.partTypes, (std::vector<int>{kFigureTriangleMesh, kFigureSDivSurface}));
    EXPECT_EQ(views.interactionMode, 0);
    EXPECT_FALSE(figureAt(mesh)->arePartsSelected());
}

TEST_F(OperationCommandsTest, AnimatedControlPointsNeedAFigureOfANonBoneJoint) {
    addPoint({0, 0, 0});
    // The point is selected but belongs to no joint, so the command refuses it with a message and
    // starts nothing.
    EXPECT_FALSE(run(33236));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages().front(),
              u"この操作は、関節（ボーン以外）に属している図形を選択、または部分選択してから行ってください。");
    EXPECT_EQ(views.interactionMode, 0);

    auto* node = new QxGroupNode(u"関節", 1);
    document->getGroupList().push_back(node);
    const int member = addPoint({1, 0, 0});
    ASSERT_TRUE(node->addMember(figureAt(member), false));
    // The same command now succeeds, because the new point is a member of a joint that is not a
    // bone. The first point is still in the document but is left out of the edited figures.
    ASSERT_TRUE(run(33236));
    // The handler type is the one used for ordinary control point editing, but that runs as mode
    // 26; the mode is what tells the two operations apart.
    EXPECT_EQ(views.interactionMode, 76);
    auto* edit = dynamic_cast<QxMoveControlPointsHandler*>(views.handler);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->figureIndices(), (std::vector<int>{member}));
}

TEST_F(OperationCommandsTest, ReductionPreparesOnlyTheFirstMeshBehindTheProgressWindow) {
    ScriptedCommandDialogs dialogs;
    // Installed after the dialogs object and so removed before it, which keeps the installed
    // dialogs valid for as long as they can be reached.
    ScopedCommandDialogs installed(dialogs);
    const int first = addMesh({Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}),
                               Qx3DTriangle({1, 0, 0}, {1, 1, 0}, {0, 1, 0})});
    const int second = addTetrahedron();
    selectOnly({first, second});
    ASSERT_TRUE(run(32925));
    EXPECT_EQ(views.interactionMode, QxReduceTrianglesHandler::mode);
    auto* reduction = dynamic_cast<QxReduceTrianglesHandler*>(views.handler);
    ASSERT_NE(reduction, nullptr);
    // The first mesh has two triangles and the second four, so a count of 2 shows that the second
    // was left out; both together would give 6.
    EXPECT_EQ(reduction->form().triangleCount, 2);
    ASSERT_EQ(dialogs.progressWindows.size(), 1u);
    EXPECT_EQ(dialogs.progressWindows.front()->tasks,
              (std::vector<std::u16string>{u"三角形の削減準備中..."}));
    EXPECT_TRUE(dialogs.progressWindows.front()->closed);
    // Each lock taken during the preparation has been given back, while the maximum below proves
    // that at least one was held in between.
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_GE(views.maxLockDepth, 1);
}

TEST_F(OperationCommandsTest, LineExtensionTakesOpenLinesAndExplainsClosedOnes) {
    // The last point repeats the first, which makes the polyline closed. It gets no markers, so
    // the two counted below are the ends of the open curve.
    const int closed = addPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, true);
    const int curve = addOpenCurve();
    selectOnly({closed, curve});
    ASSERT_TRUE(run(33213));
    auto* extend = dynamic_cast<QxExtendLineHandler*>(views.handler);
    ASSERT_NE(extend, nullptr);
    EXPECT_EQ(extend->markerCount(), 2u) << "the curve's two ends only";
    // The successful start is cleared away, so that mode 0 in the rows below means that the
    // command started nothing.
    views.installDefaultInteraction();
    views.interactionMode = 0;

    struct Case {
        int figure;
        const char16_t* message;
    };
    // An arc swept through a full turn has no free end, so it is refused as a closed line although
    // arcs as such are accepted.
    auto* circle = new QxArcFigure(
        QxArc(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1), Qx3DPoint(1, 0, 0), 2 * operationCommandsPi),
        nullptr);
    document->addFigure(circle);
    circle->select(true);
    const int circleIndex = lastIndex();
    const int partly = addPolyline({{5, 0, 0}, {6, 0, 0}, {6, 1, 0}}, false);
    static_cast<QxPolylineFigure*>(figureAt(partly))->setSegmentSelected(0, true);
    const Case cases[] = {
        {circleIndex,
         u"選択されている線は閉じています。\nこの操作は、線分や、閉じていないポリライン・曲線・円弧図形を選択してから行って下さい。"},
        {partly, u"ボーンに属している図形の頂点は編集できません。"},
    };
    for (const Case& c : cases) {
        // Selections left from the setup and from the row before are removed first, so the circle
        // is selected only in its own row.
        for (QxModelFigure* figure : document->getFigureList())
            figure->select(false);
        if (c.figure == circleIndex)
            circle->select(true);
        selectOnly({c.figure});
        messages().clear();
        EXPECT_FALSE(run(33213));
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages().front(), c.message);
        EXPECT_EQ(views.interactionMode, 0);
    }
}

TEST_F(OperationCommandsTest, CancellingTheLatticeDialogChangesNothing) {
    addPoint({0, 0, 0});
    addPoint({1, 1, 1});
    // The scripted dialog returns false, which stands for Cancel. Its run counter shows that the
    // command really got as far as the dialog and was not refused earlier.
    ScriptedFormDialog<QxFFDParamForm> dialog([](QxFFDParamForm&) { return false; });
    const int entries = historyCount();
    EXPECT_FALSE(run(32903));
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(views.interactionMode, 0);
    EXPECT_EQ(views.handler, nullptr);
    // The points added before may have made entries of their own, so the count is compared with
    // the one taken just before the command.
    EXPECT_EQ(historyCount(), entries);
}

// Faces of a subdivision surface part-selected: the crease tool starts with
// the history off until its first edit; its command again ends it. The cusp
// tool asks for the whole surface, the sole candidate here.
TEST_F(OperationCommandsTest, CreaseAndCuspToolsStartOnSubdivisionSurfaces) {
    auto* surface = sdivtest::makeSurface(sdivtest::stripPositions(), sdivtest::stripFaces());
    document->addFigure(surface);
    ASSERT_TRUE(surface->selectFace(0, true));
    ASSERT_TRUE(run(33592));
    EXPECT_EQ(views.interactionMode, QxSDivCreaseHandler::mode);
    EXPECT_NE(dynamic_cast<QxSDivCreaseHandler*>(views.handler), nullptr);
    EXPECT_TRUE(views.lastSelectionRequest.parts);
    // The history is off while the undo floor is already up: two separate states, both checked
    // here. Ending the tool takes the floor down again.
    EXPECT_FALSE(document->undoHistory().isEnabled());
    EXPECT_TRUE(document->undoHistory().isUndoFloorActive());
    EXPECT_FALSE(run(33592));
    EXPECT_EQ(views.interactionMode, 0);
    EXPECT_EQ(views.handler, nullptr);
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());

    ASSERT_TRUE(run(33181));
    EXPECT_FALSE(views.lastSelectionRequest.parts);
    EXPECT_EQ(views.lastSelectionRequest.figureTypes, (std::vector<int>{kFigureSDivSurface}));
    // Before this command only one face was selected. The selection step has turned that into the
    // whole surface, which the cusp tool works on.
    EXPECT_TRUE(surface->isSelected());
    EXPECT_EQ(views.interactionMode, QxSDivCuspHandler::mode);
    EXPECT_NE(dynamic_cast<QxSDivCuspHandler*>(views.handler), nullptr);
}

TEST_F(OperationCommandsTest, UpdateRuleFollowsTheLastCountAndTheMode) {
    // The rule reads the counts stored by the last update and does not go through the figures
    // itself, so they are set for the empty document first.
    document->updateFigureStatistics();
    const auto state = [this](int id, int mode) {
        const QxOperationCommand* row = findOperationCommand(id);
        EXPECT_NE(row, nullptr) << id;
        // EXPECT does not stop the test, so an unknown id gets a default state here instead of a
        // null row being dereferenced.
        return row == nullptr ? QxOperationCommandState{} : operationCommandState(*document, mode, *row);
    };
    // With no figure in the document, rows that work on figures have to be off, while placement
    // rows marked as always enabled stay on.
    for (const QxOperationCommand& row : operationCommands()) {
        if (row.kind == QxOperationRowKind::member) {
            EXPECT_FALSE(state(row.id, 0).enabled) << row.id;
        }
        if (row.kind == QxOperationRowKind::placement && row.enable == QxOperationEnable::always) {
            EXPECT_TRUE(state(row.id, 0).enabled) << row.id;
        }
    }
    addMesh({Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0})});
    EXPECT_FALSE(state(32925, 0).enabled) << "no recount yet";
    document->updateFigureStatistics();
    // One open triangle mesh is enough for these commands. Those in the next list stay off with
    // it, for lack of a fitting figure or because they are not available.
    for (const int id : {32925, 32949, 33210, 33152, 33217, 33712, 33724, 33733, 32844, 32900})
        EXPECT_TRUE(state(id, 0).enabled) << id;
    for (const int id : {33126, 33173, 33592, 33181, 32991, 33051, 33213, 33007, 33155})
        EXPECT_FALSE(state(id, 0).enabled) << id;
    // A row is checked when the current mode is its own: 45 checks the reduction but not the
    // thickening, whose mode is 46.
    EXPECT_TRUE(state(32925, 45).checked);
    EXPECT_FALSE(state(32949, 45).checked);
    EXPECT_TRUE(state(33210, 46).checked);
    EXPECT_FALSE(state(33213, 65).checked) << "line extension is never checked";
}

TEST_F(OperationCommandsTest, EveryModeHasOneRowAndTheTableKnowsBothIds) {
    std::vector<int> modes;
    for (const QxOperationCommand& row : operationCommands())
        if (row.mode >= 0)
            modes.push_back(row.mode);
    // The deformations are their own family; their modes and ids are in no
    // operation row.
    for (const QxDeformCommand& row : deformCommands()) {
        modes.push_back(row.mode);
        EXPECT_EQ(findOperationCommand(row.id), nullptr) << row.id;
    }
    // adjacent_find compares neighbours only, so the modes have to be sorted for equal ones to
    // meet. Reaching the end means that no mode occurs twice.
    std::sort(modes.begin(), modes.end());
    EXPECT_EQ(std::adjacent_find(modes.begin(), modes.end()), modes.end());
    // Comparing the pointers shows that both ids lead to the very same row, not to two rows with
    // equal contents.
    EXPECT_EQ(findOperationCommand(33715), findOperationCommand(33712));
    EXPECT_EQ(findOperationCommand(33172)->mode, 47);
    EXPECT_EQ(findOperationCommand(1), nullptr);
    // Rows whose operation is not in the program (or, for 32900, not
    // installed by the application) stay unavailable.
    for (const int id : {32900, 33007, 33155})
        EXPECT_FALSE(isOperationCommandAvailable(*findOperationCommand(id))) << id;
}

TEST_F(OperationCommandsTest, PaintingNeedsATextureBeforeItsSelectionStep) {
    const QxOperationCommand* row = findOperationCommand(33007);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(operationCommandState(*document, 0, *row).enabled);
    int starts = 0;
    // The installed start only counts its calls and reports that nothing was started. This makes
    // the row available and shows whether the command got past the texture check.
    installSpecialOperationStart(60, [&starts](CMy3DViewDoc&, QxViewManagerServices&) {
        ++starts;
        return false;
    });
    addTetrahedron();
    EXPECT_FALSE(run(33007));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], u"この操作は、図形にテクスチャを貼ってから実行してください。");
    // The refusal comes before the user is asked to select anything, and the start function is not
    // reached either.
    EXPECT_EQ(views.count("requireSelectionBeforeCommand"), 0);
    EXPECT_EQ(starts, 0);

    QxTexture texture(QxImageBuffer(2, 2), nullptr);
    // The list receives the address of a local object, so it has to be emptied again before the
    // texture goes out of scope.
    document->getTextureList().push_back(&texture);
    EXPECT_TRUE(operationCommandState(*document, 0, *row).enabled);
    // The result is false again, but for another reason: the start was called and itself returned
    // false, which the counter tells apart from the refusal above.
    EXPECT_FALSE(run(33007));
    EXPECT_EQ(starts, 1);
    document->getTextureList().clear();
    // The empty function removes the start again. It is not kept in the fixture, and left in place
    // it would make this row available to other tests that expect it not to be.
    installSpecialOperationStart(60, {});
}

} // namespace
