// The shared enable rules of the document commands in a shown main window:
// they follow the per-type counts the editing views take when they paint the
// changed scene, and the menu items of the commands they guard follow them.
// A command run while a persistent mouse operation is current leaves it
// running; any other operation is ended first.

#include "app/RegisterDocumentFrameCommands.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxCommandFrame.h"
#include "document/QxHistoryBoxModel.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "interfaces/QxInteractionHandler.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/main_frame_fixture.h"

#include <QAction>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds small scenes in a shown main window and compares the enable rules, and one menu item that
// depends on them, with what each scene should allow. The rules read counts that are refreshed by
// painting, so a scene change has to pass through repaintScene before a rule is checked. The last
// test registers a command of its own and runs it while an interaction is current, to see which
// modes survive it. This empty handler stands in for that interaction, so that only the mode
// number decides the outcome.
struct EnableRulesTestOperation : QxInteractionHandler {};

class DocumentEnableRulesTest : public MainFrameFixture {
public:
    // Lets the views paint the changed scene, which recounts the figures,
    // then lets the frame read the rules.
    void repaintScene() {
        // The order matters: the flag makes the redraw recount, the wait ends once painting has
        // cleared the flag, and only then does the frame read the rules. Updating the command
        // states earlier would leave the menu items on the previous counts.
        document->setSceneChanged();
        frame->viewManager().redraw(false);
        ASSERT_TRUE(endToEnd::processEventsUntil([this] { return !document->isSceneChanged(); }));
        frame->updateCommandStates();
    }

    // Returns the same pointer it was given, so a test can go on to select or hide the figure
    // after it has joined the document.
    QxModelFigure* add(QxModelFigure* figure, bool visible) {
        figure->setVisible(visible);
        document->addFigure(figure);
        return figure;
    }
    // A joint figure needs its group node: the node goes into the group list first, then figure
    // and node are linked in both directions before the figure is added.
    QxModelFigure* addJointFigure() {
        auto* node = new QxGroupNode(u"関節", 2);
        document->getGroupList().push_back(node);
        auto* figure = new QxJointFigure(*node);
        node->jointFigure = figure;
        document->addFigure(figure);
        return figure;
    }
    // A missing item yields false but also records a failure, so a check that expects a disabled
    // item cannot pass merely because the item does not exist.
    bool itemEnabled(int id) const {
        QAction* item = frame->action(id);
        EXPECT_NE(item, nullptr) << id;
        return item != nullptr && item->isEnabled();
    }
};

// One triangle: the three index lists give the first, second and third corner of each face, here
// vertices 0, 1 and 2.
QxModelFigure* enableRulesMesh() {
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0}, {1}, {2});
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setShape(shape);
    return mesh;
}

TEST_F(DocumentEnableRulesTest, RulesFollowTheCountsOfTheLastPaint) {
    createFrame();
    // The six flags are the expected answers of the six rules, in the order in which the loop
    // checks them.
    struct Case {
        const char* scene;
        std::function<void(DocumentEnableRulesTest&)> fill;
        bool figuresShown;
        bool meshesShown;
        bool materialFiguresShown;
        bool points;
        bool lines;
        bool faces;
    };
    // The scenes separate rules that would otherwise agree. A light, a camera path and a joint
    // count as shown figures but not as material figures, and offer nothing to export. A shown
    // point beside two hidden meshes enables points but neither meshes nor faces, and a shown mesh
    // enables faces but neither points nor lines.
    const std::vector<Case> cases = {
        {"empty", [](DocumentEnableRulesTest&) {}, false, false, false, false, false, false},
        {"all figures hidden",
         [](DocumentEnableRulesTest& t) {
             t.add(new QxPointFigure({0, 0, 0}), false);
             t.add(enableRulesMesh(), false);
             t.add(new QxTriangleFigure(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), nullptr),
                   false);
         },
         false, false, false, false, false, false},
        {"hidden meshes beside a shown point",
         [](DocumentEnableRulesTest& t) {
             t.add(enableRulesMesh(), false);
             t.add(enableRulesMesh(), false);
             t.add(new QxPointFigure({0, 0, 0}), true);
         },
         true, false, true, true, false, false},
        {"lights, camera paths and joints only",
         [](DocumentEnableRulesTest& t) {
             t.add(new QxLightFigure(), true);
             t.add(new QxCameraPathFigure(), true);
             t.addJointFigure();
         },
         true, false, false, false, false, false},
        {"a shown mesh",
         [](DocumentEnableRulesTest& t) { t.add(enableRulesMesh(), true); },
         true, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Each scene starts from an emptied document, so figures of the previous case cannot add
        // to the counts.
        document->clearDocument();
        document->resetMaterials();
        c.fill(*this);
        repaintScene();
        EXPECT_EQ(onUpdateFiguresShown(*document), c.figuresShown);
        EXPECT_EQ(onUpdateMeshesShown(*document), c.meshesShown);
        EXPECT_EQ(onUpdateMaterialFiguresShown(*document), c.materialFiguresShown);
        EXPECT_EQ(onUpdateExportPoints(*document), c.points);
        EXPECT_EQ(onUpdateExportLines(*document), c.lines);
        EXPECT_EQ(onUpdateExportFaces(*document), c.faces);
        // The clipboard copy has its handler: its item follows the rule.
        EXPECT_EQ(itemEnabled(57634), c.figuresShown);
    }
}

TEST_F(DocumentEnableRulesTest, CountsChangeOnlyWhenTheViewsPaint) {
    createFrame();
    QxModelFigure* point = add(new QxPointFigure({0, 0, 0}), true);
    repaintScene();
    ASSERT_TRUE(onUpdateFiguresShown(*document));
    // Hiding the figure alone does not touch the counts: the rule still answers true from the last
    // paint and turns false only after the next one.
    point->setVisible(false);
    EXPECT_TRUE(onUpdateFiguresShown(*document)) << "not recounted yet";
    repaintScene();
    EXPECT_FALSE(onUpdateFiguresShown(*document));
    EXPECT_FALSE(itemEnabled(57634));
}

TEST_F(DocumentEnableRulesTest, ACommandLeavesAPersistentOperationRunning) {
    createFrame();
    Qx3DViewManager& views = frame->viewManager();
    constexpr int frameTestCommand = 39901;
    frame->commands().add({frameTestCommand, u"テスト", u"", u"", "",
                           [this] {
                               // Without targets the command returns before it opens an edit, so
                               // the document and its history stay as they were.
                               std::vector<int> targets;
                               if (!takeCommandTargets(*document, QxCommandSelectionRequest{},
                                                       frameTestCommand, targets))
                                   return;
                               QxCommandEdit edit(*document);
                               // The new point is derived from the source while that source is
                               // still in the list; the sources are removed afterwards, and the
                               // commit records both changes under one name.
                               edit.addDerivedFigure(new QxPointFigure({1, 1, 1}),
                                                     document->getFigureList()[0]);
                               edit.removeSources(targets);
                               edit.commit(u"テストの置き換え");
                           },
                           documentCommandUpdate(*document, &onUpdateFiguresShown)});
    struct Case {
        int mode;
        int modeAfter;
    };
    // 40 (3D cursor move/rotate/scale) is one commands leave running; 18 is
    // not, and nothing comes back in its place.
    for (const Case c : {Case{40, 40}, Case{18, 0}}) {
        SCOPED_TRACE(c.mode);
        document->clearDocument();
        document->resetMaterials();
        // The point is selected because the command takes its targets from the selection.
        add(new QxPointFigure({0, 0, 0}), true)->select(true);
        repaintScene();
        ASSERT_TRUE(views.startInteraction(
            c.mode, [] { return std::make_unique<EnableRulesTestOperation>(); }));
        // Confirms that the mode really was current, so that a 0 after the command means it was
        // ended and not that it never started.
        ASSERT_EQ(views.currentInteractionMode(), c.mode);
        ASSERT_TRUE(frame->OnCommand(frameTestCommand));
        EXPECT_EQ(views.currentInteractionMode(), c.modeAfter);
        // One figure plus one derived minus one removed leaves one, which shows that the command
        // ran in both modes.
        ASSERT_EQ(document->getFigureList().size(), 1u);
        const QxHistoryBoxModel& history = document->undoHistory().historyBox();
        // The check for a nonempty history must come first, because the count is unsigned and
        // subtracting 1 from 0 would wrap around.
        ASSERT_GT(history.recordEntryCount(), 0u);
        EXPECT_NE(history.recordEntry(history.recordEntryCount() - 1).find(u"テストの置き換え"),
                  std::u16string::npos);
        // Mode 40 is still running at this point, so it is ended here and the next pass starts
        // from the default interaction.
        views.resetToDefaultInteraction();
    }
}

} // namespace
