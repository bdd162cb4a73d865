// The history tool bar when memory runs out while a command is recorded: an
// allocation of a command's run through the frame's guard is refused once or
// with every later one, each fault in a child process of its own (see
// startup_fault_support.h). The bar shows the frame's history list whole, the
// old one or the new one, button for button; the shortage is said at most
// once; the command records whole once memory is back.
//
// The points refused are a sample of the run and those around each child the
// bar gains while the buttons are rebuilt (a button begins with its QAction,
// made by the frame's own code).

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/app/shortage/recorded_shortage_prompts.h"
#include "tests/app/shortage/startup_fault_support.h"
#include "tests/support/fault_exemption.h"
#include "tests/support/fault_injection.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QEvent>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Unused command ids for the test's own commands, each with a short name.
constexpr int historyTestCommands[] = {57011, 57012, 57013};

constexpr char historyFault[] = "KM_HISTORY_BAR_FAULT";
constexpr char historyCount[] = "KM_HISTORY_BAR_COUNT";
constexpr char historyCountMark[] = "[history bar allocations]";
constexpr char historyChildTest[] = "HistoryBarShortageChildProcess.OneAllocationFault";

// Notes the allocations counted when the bar gains a child.
class ChildMarks : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            const std::uint64_t counted = allocation_probe::counters().faultCount.load();
            fault_injection::Exempt room;
            marks.push_back(counted);
        }
        return QObject::eventFilter(watched, event);
    }
    std::vector<std::uint64_t> marks;
};

class HistoryBarShortageTest : public ProgramWithRecordedPromptsTest {
protected:
    void SetUp() override {
        ProgramWithRecordedPromptsTest::SetUp();
        if (HasFatalFailure())
            return;
        QxCommandRegistry& registry = app.mainFrame->commands();
        const char16_t* names[] = {u"試験一", u"試験二", u"試験三"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(registry.find(historyTestCommands[i]), nullptr);
            registry.add({historyTestCommands[i], std::u16string(names[i]) + u"(&T)",
                          std::u16string(names[i]) + u"を実行します。", names[i], "", [] {},
                          [] {
                              return QxCommandState{true, false};
                          }});
        }
        // The history before the faulted step: the first, the third, the
        // second command; after it the second, the first, the third.
        for (const int id :
             {historyTestCommands[1], historyTestCommands[2], historyTestCommands[0]})
            app.mainFrame->OnCommand(id);
        before = app.mainFrame->historyCommands();
        after = {historyTestCommands[1], historyTestCommands[0], historyTestCommands[2]};
    }
    void step() { app.mainFrame->OnCommand(historyTestCommands[1]); }

    // The commands of the history bar's buttons, left to right.
    std::vector<int> barCommands() const {
        std::vector<int> ids;
        for (const QAction* button : app.mainFrame->toolBar(5)->actions())
            ids.push_back(button->data().toInt());
        return ids;
    }

    std::vector<int> before;
    std::vector<int> after;
};

class HistoryBarShortageChildProcess : public HistoryBarShortageTest {};

TEST_F(HistoryBarShortageChildProcess, OneAllocationFault) {
    ASSERT_EQ(barCommands(), before);
    if (std::getenv(historyCount) != nullptr) {
        ChildMarks marks;
        app.mainFrame->toolBar(5)->installEventFilter(&marks);
        const std::uint64_t total = fault_injection::allocationsOnThisThreadOf([&] { step(); });
        app.mainFrame->toolBar(5)->removeEventFilter(&marks);
        ASSERT_EQ(app.mainFrame->historyCommands(), after);
        ASSERT_EQ(barCommands(), after);
        std::printf("%s %llu", historyCountMark, static_cast<unsigned long long>(total));
        for (const std::uint64_t mark : marks.marks)
            std::printf(" %llu", static_cast<unsigned long long>(mark));
        std::printf("\n");
        return;
    }
    fault_injection::SweepFault fault;
    if (!faultOfChild(historyFault, fault))
        GTEST_SKIP() << "run by TheBarShowsTheOldHistoryOrTheNewOneWhole";
    const std::string what =
        "allocation " + std::to_string(fault.point) + (fault.persistent ? ", persistent" : "");
    {
        const RefusalSiteNotes notes;
        fault_injection::AllocationFault refusing(fault.plan(true));
        step();
    }
    const std::vector<int> history = app.mainFrame->historyCommands();
    EXPECT_TRUE(history == before || history == after) << what;
    EXPECT_EQ(barCommands(), history) << what;
    EXPECT_LE(prompts.errors.size(), 1u) << what;
    // With memory back the command records whole.
    prompts.errors.clear();
    step();
    EXPECT_TRUE(prompts.errors.empty()) << what;
    EXPECT_EQ(app.mainFrame->historyCommands(), after) << what;
    EXPECT_EQ(barCommands(), after) << what;
}

// The counting child's numbers: the step's allocations, then the marks.
std::vector<unsigned long long> historyCounts() {
    return countsPrintedByChild(historyChildTest, historyCount, "1", historyCountMark);
}

TEST_F(HistoryBarShortageTest, TheBarShowsTheOldHistoryOrTheNewOneWhole) {
    const std::vector<unsigned long long> counts = historyCounts();
    ASSERT_GE(counts.size(), 4u) << "the step's count and a mark for each new button";
    const std::uint64_t total = counts[0];
    std::printf("the step: %llu allocations, %zu children added to the bar\n", counts[0],
                counts.size() - 1);
    std::vector<fault_injection::SweepFault> faults;
    for (const std::uint64_t point : fault_injection::sweepPoints(total, 8))
        faults.push_back({point, false});
    std::vector<std::uint64_t> points;
    for (std::size_t i = 1; i < counts.size(); ++i)
        for (std::uint64_t point = counts[i] > 2 ? counts[i] - 2 : 1; point <= counts[i] + 3;
             ++point)
            if (point <= total && std::find(points.begin(), points.end(), point) == points.end())
                points.push_back(point);
    for (const std::uint64_t point : points) {
        faults.push_back({point, false});
        faults.push_back({point, true});
    }
    const int own = runFaultChildren(faults, total, historyChildTest, historyFault);
    // The sweep reaches the frame's own code.
    EXPECT_GE(own, 2);
}

} // namespace
