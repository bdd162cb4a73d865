// The selection commands of the view manager: select all, A, invert and
// clearing part selections, with their history entries and update rules.

#include "document/QxUndoHistory.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxPointList.h"
#include "interfaces/QxInteractionHandler.h"
#include "tests/figures/polyline_test_support.h"
#include "tests/view/view_manager_test_host.h"
#include "view/QxCommandRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the selection commands by number through a registry, the way a menu or key would. Their
// enabled states depend on figure counts that are only brought up to date by a recount, so run and
// stateAfterRecount both do one first. Results are read from the figures themselves and from the
// entries in the history list.
class SelectionCommands : public ViewManagerFixture {
protected:
    void SetUp() override {
        // The manager has to exist before its commands can be registered.
        createManager(400, 300);
        manager->registerSelectionCommands(registry);
    }
    QxModelFigure* addPoint(bool visible = true) {
        auto* figure = new QxPointFigure(Qx3DPoint(0, 0, 0));
        figure->setVisible(visible);
        document->getFigureList().push_back(figure);
        return figure;
    }
    QxPolylineFigure* addPolyline(int segments, bool visible = true) {
        auto* polyline = newStraightPolyline(segments);
        polyline->setVisible(visible);
        document->getFigureList().push_back(polyline);
        return polyline;
    }
    // The record entries of the history list (without its final line).
    std::vector<std::u16string> history() {
        const auto& box = document->undoHistory().historyBox();
        std::vector<std::u16string> out;
        for (std::size_t i = 0; i < box.recordEntryCount(); ++i)
            out.push_back(box.recordEntry(i));
        return out;
    }
    // Commands run only while their update rule, read after the recount of
    // the next paint, enables them.
    bool run(int id) {
        document->updateFigureStatistics();
        return registry.execute(id);
    }
    // The counts the update rules read come from the recount of the next paint.
    QxCommandState stateAfterRecount(int id) {
        document->updateFigureStatistics();
        return registry.state(id);
    }
    QxCommandRegistry registry;
};

TEST_F(SelectionCommands, SelectAllTakesVisibleFiguresAndIsThenDisabled) {
    QxModelFigure* a = addPoint();
    QxModelFigure* hidden = addPoint(false);
    QxModelFigure* b = addPoint();
    EXPECT_TRUE(stateAfterRecount(32794).enabled);
    EXPECT_TRUE(run(32794));
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(hidden->isSelected());
    // Calling back() on an empty vector is undefined, so an empty history has to stop the test
    // here.
    ASSERT_FALSE(history().empty());
    EXPECT_NE(history().back().find(u"すべての図形を選択"), std::u16string::npos);
    // The hidden figure is still unselected, yet select all is now off: only visible figures count
    // for its rule. Deselect all, 32790, becomes available instead.
    EXPECT_FALSE(stateAfterRecount(32794).enabled);
    EXPECT_TRUE(stateAfterRecount(32790).enabled);
    EXPECT_EQ(registry.find(32794)->key, "Ctrl+A");
}

TEST_F(SelectionCommands, KeyASelectsAllThenDeselectsAll) {
    QxModelFigure* a = addPoint();
    QxModelFigure* b = addPoint();
    // One command does both: with nothing selected it selects all, and with everything selected it
    // clears. Each run adds one entry, hence two below.
    run(33737);
    EXPECT_TRUE(a->isSelected() && b->isSelected());
    run(33737);
    EXPECT_FALSE(a->isSelected() || b->isSelected());
    const auto entries = history();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[1].find(u"すべての選択を解除"), std::u16string::npos);
}

TEST_F(SelectionCommands, InvertIsOneEntryWhoseUndoRestoresTheSelection) {
    QxModelFigure* a = addPoint();
    QxModelFigure* b = addPoint();
    QxModelFigure* c = addPoint();
    QxModelFigure* hidden = addPoint(false);
    // Selecting a figure directly makes no history entry, so the single entry counted below
    // belongs to the inversion alone.
    b->select(true);
    run(32860);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(c->isSelected());
    EXPECT_FALSE(hidden->isSelected());
    ASSERT_EQ(history().size(), 1u);
    EXPECT_NE(history().back().find(u"選択の反転"), std::u16string::npos);
    // A single undo has to turn all three visible figures back, which would fail if each had an
    // entry of its own.
    document->undoLastEdit();
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(c->isSelected());
}

TEST_F(SelectionCommands, ClearingPartSelectionsLeavesHiddenFiguresAlone) {
    QxPolylineFigure* shown = addPolyline(3);
    QxPolylineFigure* hidden = addPolyline(3);
    shown->setSegmentSelected(1, true);
    hidden->setSegmentSelected(2, true);
    // Hidden only after its segment was selected, so it carries a part selection that the command
    // has to leave alone.
    hidden->setVisible(false);
    EXPECT_TRUE(stateAfterRecount(33018).enabled);
    run(33018);
    EXPECT_FALSE(shown->isSegmentSelected(1));
    EXPECT_TRUE(hidden->isSegmentSelected(2));
    ASSERT_EQ(history().size(), 1u);
    EXPECT_NE(history().back().find(u"部分選択をすべて解除"), std::u16string::npos);
    // Segment 2 of the hidden polyline is still selected, but the rule ignores hidden figures and
    // the command goes off.
    EXPECT_FALSE(stateAfterRecount(33018).enabled);
}

// A selection operation (mode 4) is one of the modes commands leave running.
TEST_F(SelectionCommands, DeselectAllKeepsAPersistentOperationRunning) {
    // Deselect all needs something selected; otherwise it would be disabled, and the operation
    // would keep running simply because no command ran.
    addPoint()->select(true);
    manager->installInteractionHandler(std::make_unique<QxInteractionHandler>(), 4);
    run(32790);
    EXPECT_EQ(manager->currentInteractionMode(), 4);
    document->updateFigureStatistics();
    // Command 32789 shows as checked while mode 4 is running.
    EXPECT_TRUE(registry.find(32789)->update().checked);
}

TEST_F(SelectionCommands, EmptyDocumentDisablesTheCommands) {
    // With no figures there is nothing to select, invert or clear, so all seven are off. The
    // number is streamed so that a failure names its command.
    for (int id : {32789, 32790, 32794, 33737, 32860, 33017, 33018})
        EXPECT_FALSE(stateAfterRecount(id).enabled) << id;
}

} // namespace
