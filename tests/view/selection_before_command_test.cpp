// The selection a command waits for (mode 87) driven headless: its start
// in figure or part mode, the accepted kinds, its OK buttons and prompts,
// select all, the mode switch, and Cancel or an unanswered end, which bring
// the selection back to where the operation began.

#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "geometry/QxPointList.h"
#include "tests/figures/polyline_test_support.h"
#include "tests/view/selection_operation_host.h"
#include "view/QxFigureSelectionHandler.h"
#include "view/QxSelectionBeforeCommandHandler.h"
#include "view/QxSelectionForms.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class SelectionBeforeCommandTest : public SelectionOperationFixture {
protected:
    void SetUp() override {
        // The remembered options are shared between operations, so each test starts from the
        // defaults whatever ran before it.
        rememberedSelectionOptions() = QxRememberedSelectionOptions{};
        rememberedSelectionOptions().sameGroup = false;
    }
    void TearDown() override {
        // The operation has to end before the options are reset, because ending it writes the
        // dialog's values back to them and would otherwise undo the reset.
        views.installDefaultInteraction();
        rememberedSelectionOptions() = QxRememberedSelectionOptions{};
    }
    QxSelectionBeforeCommandHandler& start(const QxCommandSelectionRequest& request) {
        // The request is captured by value, so the factory doesn't depend on the caller's object.
        // The handler it makes is passed on as a unique_ptr; the reference returned below is
        // therefore good only until another interaction replaces this one.
        views.startInteraction(QxSelectionBeforeCommandHandler::mode, [this, request] {
            return std::make_unique<QxSelectionBeforeCommandHandler>(services, request);
        });
        auto* handler =
            dynamic_cast<QxSelectionBeforeCommandHandler*>(views.currentInteractionHandler());
        // EXPECT rather than ASSERT, since gtest's fatal assertions can only be used in functions
        // that return void.
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
    QxPolylineFigure* addPolyline(int segments) {
        auto* polyline = newStraightPolyline(segments);
        // A figure's place in this list is the index the tests put in pickAnswer, so the order in
        // which figures are added matters.
        document->getFigureList().push_back(polyline);
        return polyline;
    }
    // Gives an empty name for an index outside the history, so callers may ask for the entry next
    // to the current position without checking that it exists.
    std::u16string historyNameAt(int i) const {
        std::u16string name;
        if (i >= 0 && i < document->undoHistory().count())
            document->undoHistory().record(i)->getName(name);
        return name;
    }
    // Figure mode and part mode have separate lists of accepted types: here whole points in the
    // one and polylines in the other.
    static QxCommandSelectionRequest pointsOnly() {
        QxCommandSelectionRequest request;
        request.anyType = false;
        request.figureTypes = {kFigurePoint};
        request.partTypes = {kFigurePolyline};
        request.caption = u"選択した図形を隠す";
        return request;
    }
};

// Cancel after several selections gives back the exact selection and part
// selection of the start, including what the initial deselection cleared,
// and leaves the history where it was.
TEST_F(SelectionBeforeCommandTest, CancelRestoresTheEarlierSelectionAndHistory) {
    QxPointFigure* a = addPoint();
    QxPointFigure* b = addPoint();
    QxPolylineFigure* polyline = addPolyline(3);
    a->select(true);
    polyline->setSegmentSelected(2, true);
    // Taken before the start, because the operation's own opening deselection already adds to the
    // history.
    const int position = document->undoHistory().position();
    QxCommandSelectionRequest request;
    request.parts = true;
    auto& op = start(request);
    EXPECT_TRUE(op.isFigureMode());
    EXPECT_FALSE(a->isSelected());
    // Figure mode leaves the part selection alone at the start.
    EXPECT_TRUE(polyline->isSegmentSelected(2));
    // Undo is off while the operation runs and has to be on again after it ends, which is checked
    // below.
    EXPECT_FALSE(document->undoHistory().isEnabled());
    // The list holds a, b and the polyline at 0, 1 and 2, so this click hits b.
    view.pickAnswer = {1};
    clickAt(op, 5, 5);
    EXPECT_TRUE(b->isSelected());
    op.switchToPartMode();
    // The part click lands on segment 0 and replaces the earlier selection of segment 2, so Cancel
    // has changes from both modes to take back.
    services->partAnswer = [] { return std::vector<std::int32_t>{0}; };
    clickAt(op, 5, 5);
    EXPECT_TRUE(polyline->isSegmentSelected(0));
    EXPECT_FALSE(polyline->isSegmentSelected(2));

    op.figureForm().pressCancel();
    EXPECT_TRUE(op.isFinished());
    // The code for a cancelled operation, sent to the waiting command exactly once.
    EXPECT_EQ(op.resultCode(), 1);
    EXPECT_EQ(services->waitResults, std::vector<int>{1});
    views.installDefaultInteraction();
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(polyline->isSegmentSelected(2));
    EXPECT_FALSE(polyline->isSegmentSelected(0));
    EXPECT_EQ(document->undoHistory().position(), position);
    EXPECT_TRUE(document->undoHistory().isEnabled());
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
    // Nothing more was answered.
    EXPECT_EQ(services->waitResults, std::vector<int>{1});
}

// A full limited history drops its oldest entry for every entry the
// operation makes; Cancel still undoes exactly the operation's entries.
TEST_F(SelectionBeforeCommandTest, CancelRestoresTheSelectionWhenALimitedHistoryIsFull) {
    QxPointFigure* a = addPoint();
    QxPointFigure* b = addPoint();
    QxPolylineFigure* polyline = addPolyline(3);
    QxUndoHistory& history = document->undoHistory();
    history.setUnlimited(false);
    history.setMaximumLength(4);
    // Fills the history to its limit of 4, so that every entry the operation adds pushes out one
    // of these.
    for (int i = 0; i < 4; ++i) {
        auto* earlier = new QxCompoundUndoRecord;
        earlier->name = u"earlier";
        document->addUndoRecord(earlier);
    }
    ASSERT_EQ(history.count(), 4);
    a->select(true);
    polyline->setSegmentSelected(2, true);
    QxCommandSelectionRequest request;
    request.parts = true;
    auto& op = start(request);
    EXPECT_FALSE(a->isSelected());
    view.pickAnswer = {1};
    clickAt(op, 5, 5);
    EXPECT_TRUE(b->isSelected());
    op.switchToPartMode();
    services->partAnswer = [] { return std::vector<std::int32_t>{0}; };
    clickAt(op, 5, 5);
    EXPECT_TRUE(polyline->isSegmentSelected(0));
    // Still 4 after several new entries, which shows that old ones were dropped. Each drop moves
    // the remaining entries down by one, so a position number saved before the start can't be
    // compared here and the entries are told apart by name.
    EXPECT_EQ(history.count(), 4);

    op.figureForm().pressCancel();
    views.installDefaultInteraction();
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(polyline->isSegmentSelected(2));
    EXPECT_FALSE(polyline->isSegmentSelected(0));
    // The earlier entries that are left are applied; the operation's are undone.
    for (int i = 0; i <= history.position(); ++i)
        EXPECT_EQ(historyNameAt(i), u"earlier") << i;
    // The first entry past the position is the operation's opening deselection. With only earlier
    // entries up to the position, this shows that Cancel stopped neither too soon nor too late.
    EXPECT_EQ(historyNameAt(history.position() + 1), u"図形の選択解除");
}

TEST_F(SelectionBeforeCommandTest, OnlyPartSelectionKeepsTheFigureSelection) {
    QxPointFigure* a = addPoint();
    QxPolylineFigure* polyline = addPolyline(2);
    a->select(true);
    polyline->setSegmentSelected(0, true);
    QxCommandSelectionRequest request;
    // With figures off the operation starts in part mode, and its opening step clears the part
    // selection while the figure selection stays: the reverse of a start in figure mode.
    request.figures = false;
    request.parts = true;
    auto& op = start(request);
    EXPECT_FALSE(op.isFigureMode());
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(polyline->arePartsSelected());
    EXPECT_EQ(lastHistoryName(), u"図形の部分選択を解除");
    EXPECT_TRUE(op.partForm().shown);
    EXPECT_FALSE(op.figureForm().shown);
    // Only one mode was asked for, so there is nothing to switch to.
    EXPECT_FALSE(op.partForm().switchEnabled);
}

// A figure of a type the command does not take is not selected by click or
// rectangle; the OK buttons follow the accepted selection both ways.
TEST_F(SelectionBeforeCommandTest, OnlyAcceptedTypesAreSelectedAndEnableOk) {
    addPolyline(1);
    QxPointFigure* point = addPoint();
    auto& op = start(pointsOnly());
    EXPECT_FALSE(op.figureForm().okEnabled);
    const int before = historyCount();
    view.pickAnswer = {0};
    clickAt(op, 5, 5);
    EXPECT_EQ(selection(), (std::vector<bool>{false, false}));
    // A click on a figure of a refused type doesn't leave an entry in the history either.
    EXPECT_EQ(historyCount(), before);
    // The rectangle catches both figures, the polyline at 0 and the point at 1, but only the point
    // passes the type filter.
    view.pickAnswer = {0, 1};
    press(op, 0, 0);
    releaseAt(op, 50, 50);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(op.figureForm().okEnabled);
    // Both dialogs follow the accepted selection, although it was made in figure mode.
    EXPECT_TRUE(op.partForm().okEnabled);
    // The right button deselects it again.
    view.pickAnswer = {1};
    clickAt(op, 5, 5, true);
    EXPECT_FALSE(point->isSelected());
    EXPECT_FALSE(op.figureForm().okEnabled);
}

// Ctrl with the left button adds here (it deselects in the figure
// selection operation).
TEST_F(SelectionBeforeCommandTest, CtrlWithTheLeftButtonAdds) {
    QxPointFigure* a = addPoint();
    QxPointFigure* b = addPoint();
    auto& op = start(QxCommandSelectionRequest{});
    view.pickAnswer = {0};
    clickAt(op, 5, 5);
    view.ctrlDown = true;
    view.pickAnswer = {1};
    clickAt(op, 5, 5);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
}

TEST_F(SelectionBeforeCommandTest, SelectAllConfirmsAtOnce) {
    QxPointFigure* a = addPoint();
    QxPointFigure* hidden = addPoint();
    hidden->setVisible(false);
    auto& op = start(QxCommandSelectionRequest{});
    op.figureForm().pressSelectAll();
    // Select all passes over hidden figures and needs no OK: the answer 0 has gone out before the
    // operation is replaced.
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(hidden->isSelected());
    EXPECT_TRUE(op.isFinished());
    EXPECT_EQ(op.resultCode(), 0);
    EXPECT_EQ(services->waitResults, std::vector<int>{0});
    EXPECT_EQ(lastHistoryName(), u"図形の選択");
    views.installDefaultInteraction();
    // Confirmed: the selection stays.
    EXPECT_TRUE(a->isSelected());
}

TEST_F(SelectionBeforeCommandTest, SwitchingModesWithAButtonHeldCancelsTheGesture) {
    addPoint();
    QxCommandSelectionRequest request;
    request.parts = true;
    auto& op = start(request);
    press(op, 10, 10);
    moveTo(op, 40, 40);
    EXPECT_TRUE(view.captured);
    // The switch gives up the mouse capture and removes the rubber band, so the gesture begun
    // above is over.
    op.switchToPartMode();
    EXPECT_FALSE(view.captured);
    EXPECT_TRUE(view.bands.empty());
    EXPECT_FALSE(op.isFigureMode());
    EXPECT_EQ(op.getCursor(), 399);
    op.switchToFigureMode();
    // A hit is ready for the release, so the figure would be selected if the old gesture had
    // survived the two switches.
    view.pickAnswer = {0};
    releaseAt(op, 40, 40);
    EXPECT_FALSE(document->getFigureList()[0]->isSelected());
}

TEST_F(SelectionBeforeCommandTest, PromptsNameTheAcceptedKinds) {
    struct Case {
        std::vector<int> figureTypes;
        std::vector<int> partTypes;
        bool anyType;
        std::u16string custom;
        std::u16string figurePrompt;
        std::u16string partPrompt;
    };
    // Without a custom text the prompt is a heading followed by one kind to a line, or a general
    // sentence when any type will do. A custom text replaces both prompts, even when types are
    // given.
    const Case cases[] = {
        {{3, 4}, {3, 4}, false, u"",
         u"次の図形を選択して下さい。\r\n三角形メッシュ\r\nポリライン",
         u"次の図形を部分選択して下さい。\r\n三角形メッシュ\r\nポリライン"},
        {{}, {}, true, u"", u"図形を選択して下さい。", u"図形を部分選択して下さい。"},
        {{3}, {3}, false, u"隠す図形を選んで下さい。", u"隠す図形を選んで下さい。",
         u"隠す図形を選んで下さい。"},
        // Kinds without parts are left out of the part prompt.
        {{0}, {0, 4}, false, u"", u"次の図形を選択して下さい。\r\n点",
         u"次の図形を部分選択して下さい。\r\nポリライン"},
    };
    for (const Case& c : cases) {
        QxCommandSelectionRequest request;
        request.figureTypes = c.figureTypes;
        request.partTypes = c.partTypes;
        request.anyType = c.anyType;
        request.prompt = c.custom;
        request.parts = true;
        auto& op = start(request);
        EXPECT_EQ(op.figureForm().prompt, c.figurePrompt);
        EXPECT_EQ(op.partForm().prompt, c.partPrompt);
        // Ends this operation before the next case starts its own.
        views.installDefaultInteraction();
    }
}

// Replaced without an answer: result 2 and the history rolled back.
TEST_F(SelectionBeforeCommandTest, EndWithoutAnswerRollsBackWithResultTwo) {
    QxPointFigure* a = addPoint();
    a->select(true);
    const int position = document->undoHistory().position();
    auto& op = start(QxCommandSelectionRequest{});
    view.pickAnswer = {0};
    clickAt(op, 5, 5, true);
    EXPECT_FALSE(a->isSelected());
    views.installDefaultInteraction();
    // Code 2 tells the command that the operation was replaced, as distinct from 1 for Cancel. The
    // selection is rolled back in both cases.
    EXPECT_EQ(services->waitResults, std::vector<int>{2});
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(document->undoHistory().position(), position);
}

TEST_F(SelectionBeforeCommandTest, OkKeepsTheNewSelection) {
    QxPointFigure* a = addPoint();
    QxPointFigure* b = addPoint();
    a->select(true);
    auto& op = start(QxCommandSelectionRequest{});
    view.pickAnswer = {1};
    clickAt(op, 5, 5);
    // Pressing OK means something only when the button is enabled, so the test stops here if it
    // isn't.
    ASSERT_TRUE(op.figureForm().okEnabled);
    op.figureForm().pressOk();
    EXPECT_EQ(services->waitResults, std::vector<int>{0});
    views.installDefaultInteraction();
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    // Undo comes back after OK just as it does after Cancel, but here the new selection stays.
    EXPECT_TRUE(document->undoHistory().isEnabled());
}

TEST_F(SelectionBeforeCommandTest, TheFigureDialogSharesItsValuesWithTheFigureSelection) {
    // Set before the start, since the dialog takes its values from the remembered options when the
    // operation begins.
    rememberedSelectionOptions().areaMode = 1;
    rememberedSelectionOptions().sameGroup = true;
    addPoint();
    auto& op = start(QxCommandSelectionRequest{});
    EXPECT_EQ(op.areaMode(), 1);
    EXPECT_TRUE(op.figureForm().sameGroup);
    std::u16string help;
    op.getHelpText(help);
    // The help text follows the area mode: mode 1 is the polygon.
    EXPECT_EQ(help, QxFigureSelectionHandler::polygonHelpText);
    op.figureForm().chooseAreaMode(0);
    op.figureForm().sameGroup = false;
    // Ending the operation stores the dialog's values, even though nobody pressed OK.
    views.installDefaultInteraction();
    EXPECT_EQ(rememberedSelectionOptions().areaMode, 0);
    EXPECT_FALSE(rememberedSelectionOptions().sameGroup);
    // The part dialog's boxes are its own and start unticked.
    EXPECT_FALSE(rememberedSelectionOptions().waitPartOnlySelected);
}

} // namespace
