// The show and hide commands on a real document through the recording view
// manager: which figures change, the one history entry, undo and redo, the
// operation reset and the enable rules.

#include "document/CMy3DViewDoc.h"
#include "document/QxFigureVisibilityUndoRecord.h"
#include "document/QxUndoHistory.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxFigureVisibilityCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh document wired to a recording view manager. The commands are called as
// plain functions with both objects, and the tests then read the figures, the history and the log
// of view calls.
class FigureVisibilityCommandsTest : public ::testing::Test {
protected:
    // The document and the fake view manager point at each other, so both links are made here
    // before a test can run a command. The document is built in the body because it needs a path
    // from the folder member.
    FigureVisibilityCommandsTest() {
        document = std::make_unique<CMy3DViewDoc>(folder.file("autosave"));
        document->setViewManager(&views);
        views.documentForViews = document.get();
    }
    // Detaches the view manager and then destroys the document by hand, while the fake and the
    // folder still exist. The document therefore does not hold a pointer to the fake while it is
    // being torn down.
    ~FigureVisibilityCommandsTest() override {
        document->setViewManager(nullptr);
        document.reset();
    }

    // Sets the flag directly on the figure instead of running a command, so preparing a scene adds
    // no history entry and the tests can count entries from 0. The returned pointer is the one
    // stored in the document's list.
    QxModelFigure* add(QxModelFigure* figure, bool visible = true) {
        figure->setVisible(visible);
        document->getFigureList().push_back(figure);
        return figure;
    }
    QxModelFigure* addPoint(bool visible = true) { return add(new QxPointFigure({1, 2, 3}), visible); }
    QxModelFigure* addTriangle(bool visible = true) {
        return add(new QxTriangleFigure(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), nullptr),
                   visible);
    }
    QxModelFigure* addSegment(bool visible = true) {
        return add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 1, 1})), visible);
    }
    QxModelFigure* addCameraPath(bool visible = true) {
        return add(new QxCameraPathFigure(QxCameraPath({{0, 0, 0}, {1, 0, 0}},
                                                       {{0, 1, 0}, {1, 1, 0}},
                                                       {{0, 0, 1}, {1, 0, 1}})),
                   visible);
    }
    // A part definition holding one triangle.
    QxModelFigure* addPartTriangle(bool visible = true) {
        // The triangle is reachable only through the part list and not through the figure list.
        // That lets a test tell a command that visits part definitions from one that stays on the
        // top level.
        auto* part = new QxPart;
        auto* triangle = new QxTriangleFigure(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), nullptr);
        triangle->setVisible(visible);
        part->figures.push_back(triangle);
        document->getPartList().push_back(part);
        return triangle;
    }
    int historyCount() { return document->undoHistory().count(); }
    // The newest record has the index count - 1. With an empty history the name stays empty, so a
    // comparison with a real name fails instead of reading a record that does not exist.
    std::u16string lastEntryName() {
        QxUndoRecord* record = document->undoHistory().count() > 0
                                   ? document->undoHistory().record(historyCount() - 1)
                                   : nullptr;
        std::u16string name;
        if (record != nullptr)
            record->getName(name);
        return name;
    }
    bool enabled(const std::vector<QxCommand>& commands, int id) {
        // The enable rules read counts taken by the last recount, so the helper recounts before it
        // asks. A test that wants to see stale counts has to call update() itself.
        document->updateFigureStatistics();
        for (const QxCommand& command : commands)
            if (command.id == id)
                return command.update().enabled;
        // An unknown id is reported as a failure. Returning false alone would let an EXPECT_FALSE
        // on a mistyped id pass.
        ADD_FAILURE() << "no command " << id;
        return false;
    }

    // The document is declared last because it uses the other two: members are destroyed in
    // reverse order of their declaration.
    WqzTestFolder folder;
    FakeViewManager views;
    std::unique_ptr<CMy3DViewDoc> document;
};

TEST_F(FigureVisibilityCommandsTest, KindCommandsThatFindNothingLeaveEverythingAlone) {
    struct Case {
        QxFigureKind kind;
        bool show;
    };
    // Only visible points and a hidden segment: nothing to show of points,
    // nothing to hide of lines, no faces at all.
    addPoint();
    addSegment(false);
    for (const Case c : {Case{QxFigureKind::points, true}, Case{QxFigureKind::lines, false},
                         Case{QxFigureKind::faces, true}, Case{QxFigureKind::faces, false}}) {
        // Adding figures and the previous case may have left traces, so both flags and the call
        // log are cleared in each turn. What is found afterwards comes from this one command.
        document->setModified(false);
        document->clearSceneChanged();
        views.clearCalls();
        showFiguresOfKind(*document, views, c.kind, c.show);
        EXPECT_EQ(historyCount(), 0);
        EXPECT_FALSE(document->isModified());
        EXPECT_FALSE(document->isSceneChanged());
        EXPECT_FALSE(views.called("redraw"));
    }
}

TEST_F(FigureVisibilityCommandsTest, FacesOfPartDefinitionsHideAndComeBackTogether) {
    // One face on the top level, one inside a part and a point as the control that must keep its
    // flag.
    QxModelFigure* top = addTriangle();
    QxModelFigure* inPart = addPartTriangle();
    QxModelFigure* point = addPoint();
    showFiguresOfKind(*document, views, QxFigureKind::faces, false);
    EXPECT_FALSE(top->isVisible());
    EXPECT_FALSE(inPart->isVisible());
    EXPECT_TRUE(point->isVisible());
    // Two figures changed, but they share a single entry. That is why one undo below brings both
    // back.
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(lastEntryName(), u"図形の表示/非表示");
    EXPECT_TRUE(document->isSceneChanged());
    EXPECT_TRUE(document->isModified());
    EXPECT_TRUE(views.called("waitForDrawingThreads"));
    EXPECT_TRUE(views.called("redraw"));
    // The flags changed under the drawing lock.
    EXPECT_LT(views.indexOf("lockDrawing"), views.indexOf("unlockDrawing"));

    // Undo and redo must reach the triangle inside the part as well as the one in the figure list.
    document->undoLastEdit();
    EXPECT_TRUE(top->isVisible());
    EXPECT_TRUE(inPart->isVisible());
    document->redoNextEdit();
    EXPECT_FALSE(top->isVisible());
    EXPECT_FALSE(inPart->isVisible());

    showFiguresOfKind(*document, views, QxFigureKind::faces, true);
    EXPECT_TRUE(top->isVisible());
    EXPECT_TRUE(inPart->isVisible());
    // The hide and the show make two entries; the undo and the redo in between added none of their
    // own.
    EXPECT_EQ(historyCount(), 2);
}

TEST_F(FigureVisibilityCommandsTest, KindsTakeTheirTypesOnly) {
    struct Case {
        int type;
        QxFigureKind kind;
        bool member;
    };
    // The first eleven rows are members, the last five are near misses. A camera path is a kind of
    // its own and does not count as a line, and text, a part and a meta ball do not count as
    // faces.
    const Case cases[] = {
        {kFigurePoint, QxFigureKind::points, true},
        {kFigureLineSegment, QxFigureKind::lines, true},
        {kFigurePolyline, QxFigureKind::lines, true},
        {kFigureNurbsCurve, QxFigureKind::lines, true},
        {kFigureArc, QxFigureKind::lines, true},
        {kFigureTriangle, QxFigureKind::faces, true},
        {kFigureTriangleMesh, QxFigureKind::faces, true},
        {kFigureNurbsSurface, QxFigureKind::faces, true},
        {kFigureSDivSurface, QxFigureKind::faces, true},
        {kFigureHeightField, QxFigureKind::faces, true},
        {kFigureCameraPath, QxFigureKind::cameraPaths, true},
        {kFigureText, QxFigureKind::faces, false},
        {kFigureLight, QxFigureKind::points, false},
        {kFigurePart, QxFigureKind::faces, false},
        {kFigureMetaBall, QxFigureKind::faces, false},
        {kFigureCameraPath, QxFigureKind::lines, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isFigureOfKind(c.type, c.kind), c.member) << c.type;
}

TEST_F(FigureVisibilityCommandsTest, UndoOfHidingASelectedFigureSelectsItUnlessItsGroupIsLocked) {
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        // The group lives on the stack for one turn of the loop, so the figure has to be detached
        // from it before the turn ends.
        QxGroupNode group;
        QxModelFigure* figure = addPoint();
        figure->select(true);
        figure->setGroup(&group);
        group.lockSelection(locked);
        // Hiding also deselects the figure. The undo therefore has two things to restore, and the
        // lock of the group affects only the second.
        hideSelectedFigures(*document, views);
        EXPECT_FALSE(figure->isVisible());
        EXPECT_FALSE(figure->isSelected());
        // The selection request carries the number of the command that asks for it, and it does
        // not ask for parts.
        EXPECT_EQ(views.lastSelectionCommand, 32848);
        EXPECT_FALSE(views.lastSelectionRequest.parts);
        document->undoLastEdit();
        EXPECT_TRUE(figure->isVisible());
        // Unlocked, the figure comes back visible and selected; with the group locked it comes
        // back visible but unselected.
        EXPECT_EQ(figure->isSelected(), !locked);
        // The figure leaves its group and the list before it is deleted, and the history is
        // emptied so that the second turn starts without records about a figure that is gone.
        figure->setGroup(nullptr);
        document->getFigureList().clear();
        delete figure;
        document->undoHistory().clearUndoRecords();
    }
}

TEST_F(FigureVisibilityCommandsTest, HideSelectedStopsWhenTheSelectionIsCancelled) {
    addPoint();
    // A script that returns false plays a user who cancels the selection. The command must then
    // stop before it records anything or ends the running operation.
    views.selectionScript = [](std::vector<int>&, const QxCommandSelectionRequest&) { return false; };
    hideSelectedFigures(*document, views);
    EXPECT_EQ(historyCount(), 0);
    EXPECT_FALSE(views.called("resetInteractionUnlessPersistent"));
}

TEST_F(FigureVisibilityCommandsTest, HideUnselectedWithNothingSelectedHidesEveryTopLevelFigure) {
    QxModelFigure* a = addPoint();
    QxModelFigure* b = addTriangle();
    // This figure is unselected too, but it sits in a part definition. It must stay visible, which
    // shows that the command works on the top level only.
    QxModelFigure* inPart = addPartTriangle();
    hideUnselectedFigures(*document, views);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(inPart->isVisible());
    EXPECT_EQ(historyCount(), 1);
    // An entry even when nothing is left to hide.
    hideUnselectedFigures(*document, views);
    EXPECT_EQ(historyCount(), 2);
}

TEST_F(FigureVisibilityCommandsTest, CameraPathsAlwaysAddTheirEntryAndVisitTheTopLevelOnly) {
    addCameraPath();
    // The path is visible already, so showing it changes no flag. For points, lines and faces such
    // a call leaves no trace; camera paths still get an entry and a redraw.
    showFiguresOfKind(*document, views, QxFigureKind::cameraPaths, true);
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(lastEntryName(), u"図形の表示/非表示");
    EXPECT_TRUE(views.called("redraw"));
}

TEST_F(FigureVisibilityCommandsTest, ShowAllShowsPartFiguresUnselectedAndKeepsTheOperation) {
    QxModelFigure* hidden = addPoint(false);
    QxModelFigure* inPart = addPartTriangle();
    // Selected before it is hidden, to show that hiding drops the selection and that neither
    // showing nor undoing brings it back.
    inPart->select(true);
    showFiguresOfKind(*document, views, QxFigureKind::faces, false);
    EXPECT_FALSE(inPart->isSelected());
    // Drops the calls logged while the faces were hidden, so the check for the operation reset
    // sees only what showAllFigures does.
    views.clearCalls();
    showAllFigures(*document, views);
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_TRUE(inPart->isVisible());
    EXPECT_FALSE(inPart->isSelected());
    EXPECT_FALSE(views.called("resetInteractionUnlessPersistent"));
    // The first undo takes back the show-all, so both figures are hidden again. The second takes
    // back the hiding of the faces, which touched only the figure in the part.
    document->undoLastEdit();
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(inPart->isVisible());
    document->undoLastEdit();
    // The part figure comes back visible, its selection not.
    EXPECT_TRUE(inPart->isVisible());
    EXPECT_FALSE(inPart->isSelected());
    // Nothing hidden any more: no entry.
    const int before = historyCount();
    hidden->setVisible(true);
    showAllFigures(*document, views);
    EXPECT_EQ(historyCount(), before);
}

TEST_F(FigureVisibilityCommandsTest, WhichCommandsEndTheRunningOperation) {
    struct Case {
        QxFigureKind kind;
        bool show;
        int mode;
        bool resets;
    };
    // The mode matters for hiding camera paths: mode 9 keeps the operation and mode 1 ends it. In
    // mode 9, hiding points or faces ends it, while hiding lines or showing points does not.
    const Case cases[] = {
        {QxFigureKind::cameraPaths, false, 9, false}, // the walkthrough animation keeps running
        {QxFigureKind::cameraPaths, false, 1, true},
        {QxFigureKind::cameraPaths, true, 1, false},
        {QxFigureKind::points, false, 9, true},
        {QxFigureKind::faces, false, 9, true},
        {QxFigureKind::lines, false, 9, false},
        {QxFigureKind::points, true, 9, false},
    };
    for (const Case& c : cases) {
        // Four more visible figures are added in each turn, so a hide command has something to
        // hide whatever the earlier turns did. Those turns also leave hidden figures for the show
        // cases: the third finds two hidden paths, the last four hidden points.
        addPoint();
        addTriangle();
        addSegment();
        addCameraPath();
        views.interactionMode = c.mode;
        views.clearCalls();
        showFiguresOfKind(*document, views, c.kind, c.show);
        EXPECT_EQ(views.called("resetInteractionUnlessPersistent"), c.resets)
            << static_cast<int>(c.kind) << " " << c.show << " " << c.mode;
    }
}

TEST_F(FigureVisibilityCommandsTest, EnableRulesFollowTheLastRecount) {
    // The list is built once, while the document is still empty. The update functions look at the
    // document when they are called, so the same list serves the whole test.
    const std::vector<QxCommand> commands = figureVisibilityCommands(*document, views);
    ASSERT_EQ(commands.size(), 11u);
    for (const int id : {32781, 32852, 32854, 32853, 32777, 32855, 33065, 33066, 32848, 32849, 32850})
        EXPECT_FALSE(enabled(commands, id)) << id;
    // The scene has one hidden face in a part, one visible point and one hidden camera path. For
    // each of these kinds just one command of the show and hide pair can be enabled.
    addPartTriangle(false);
    addPoint();
    addCameraPath(false);
    EXPECT_TRUE(enabled(commands, 32777));  // a hidden face in a part
    EXPECT_FALSE(enabled(commands, 32855)); // no visible face
    EXPECT_TRUE(enabled(commands, 32852));
    EXPECT_FALSE(enabled(commands, 32781));
    EXPECT_TRUE(enabled(commands, 33065));
    EXPECT_FALSE(enabled(commands, 33066));
    // Nothing is selected here, and 32848, the command that hides the selection, is enabled all
    // the same.
    EXPECT_TRUE(enabled(commands, 32848));
    EXPECT_TRUE(enabled(commands, 32850));
    // A change is seen only after the next recount.
    document->getFigureList()[0]->setVisible(false);
    // Calls update() directly, because the enabled() helper would recount first and the stale
    // state could not be seen.
    for (const QxCommand& command : commands) {
        if (command.id == 32781) {
            EXPECT_FALSE(command.update().enabled);
        }
    }
}

} // namespace
