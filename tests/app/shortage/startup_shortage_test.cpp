// Memory or threads running out in the program's start-up before the files
// named on the command line are opened: what was made is taken down, the
// shortage is said, start-up reports failure, a crashed run's backups stay
// for the next start, and the next start works.
//
// Each allocation fault runs in a process of its own: Qt's own code is not
// safe against its allocations failing (a half-made QSettings, QDockWidget or
// QToolBar crashes as the exception leaves it), so a fault refused under one
// of Qt's frames may end that process by a signal. Every other run passes
// whole.

#include "app/CMy3DViewApp.h"
#include "app/QxProgramMain.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxAutosaveBackups.h"
#include "document/QxOutOfMemory.h"
#include "document/QxResourceShortage.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/child_process.h"
#include "tests/support/fault_exemption.h"
#include "tests/support/fault_injection.h"
#include "view/QxDialogMessage.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::u16string>& shownBoxes() {
    static std::vector<std::u16string> boxes;
    return boxes;
}

// The shortage box, recorded: the real screen side would still show it.
void recordShortageBox(const std::u16string& message) {
    fault_injection::Exempt room;
    shownBoxes().push_back(message);
}

// Standard error into a file of the temporary folder until taken.
// GoogleTest's own capture keeps its file in /tmp, where a child that a
// refusal under Qt's frames ends by a signal would leave it.
class StandardErrorCapture {
public:
    StandardErrorCapture() {
        std::string name = (std::filesystem::temp_directory_path() / "km-stderr-XXXXXX").string();
        file_ = ::mkstemp(name.data());
        if (file_ < 0)
            return;
        ::unlink(name.c_str());
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_, STDERR_FILENO);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    ~StandardErrorCapture() { restore(); }

    // What was written since the capture began; standard error is back.
    std::string take() {
        restore();
        std::string text;
        if (file_ < 0)
            return text;
        char buffer[4096];
        ::lseek(file_, 0, SEEK_SET);
        for (ssize_t n = 0; (n = ::read(file_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(file_);
        file_ = -1;
        return text;
    }

private:
    void restore() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    int file_ = -1;
    int saved_ = -1;
};

constexpr char throughQtMark[] = "[refused inside Qt]\n";

// Marks a refusal made by Qt's own code or under one of its frames; written
// at once, since the process may not survive it.
void noteRefusalSite() {
    void* frames[128];
    const int depth = backtrace(frames, 128);
    for (int i = 0; i < depth; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) != 0 && info.dli_fname != nullptr &&
            std::strstr(info.dli_fname, "libQt6") != nullptr) {
            [[maybe_unused]] const ssize_t n =
                ::write(STDOUT_FILENO, throughQtMark, sizeof throughQtMark - 1);
            return;
        }
    }
}

class StartupShortageTest : public ProgramStartupTest {
protected:
    void SetUp() override {
        app.startupShortageBox = &recordShortageBox;
        shownBoxes().clear();
    }

    // A first start and exit, so that what a process makes once is made.
    void startOnce() {
        ASSERT_TRUE(app.InitInstance({}));
        app.ExitInstance();
    }

    // Backups of an untitled run that crashed: its lock file left behind.
    void leaveCrashedRun() {
        ASSERT_TRUE(app.InitInstance({}));
        const std::string folder = app.document->autosaveBackups().folder();
        const std::string base = QxAutosaveBackups::baseNameOf(app.document->pathName());
        app.ExitInstance();
        crashedBackup = folder + "/" + base + "~1.kme";
        crashedLock = folder + "/" + base + ".lock";
        std::ofstream(crashedBackup) << "crashed run";
        std::ofstream(crashedLock) << "";
    }

    // The crashed run's backups are there and the next start offers them.
    void expectCrashedRunKeptAndStartWorks(const std::string& what) {
        EXPECT_TRUE(std::filesystem::exists(crashedBackup)) << what;
        EXPECT_TRUE(std::filesystem::exists(crashedLock)) << what;
        shownBoxes().clear();
        ASSERT_TRUE(app.InitInstance({})) << what;
        started = true;
        EXPECT_TRUE(shownBoxes().empty()) << what;
        ASSERT_NE(app.mainFrame, nullptr) << what;
        EXPECT_TRUE(app.document->autosaveBackups().hasCrashedBackups()) << what;
    }

    std::string crashedBackup;
    std::string crashedLock;
};

// One allocation fault of the sweep, named by $KM_STARTUP_FAULT
// ("<point>" or "<point>p" for persistent).
class StartupShortageChildProcess : public StartupShortageTest {};

TEST_F(StartupShortageChildProcess, OneAllocationFault) {
    const char* spec = std::getenv("KM_STARTUP_FAULT");
    if (spec == nullptr)
        GTEST_SKIP() << "run by MemoryRunningOutBeforeTheFilesEndsStartUpWithTheMessage";
    const fault_injection::SweepFault fault{std::strtoull(spec, nullptr, 10),
                                            std::strchr(spec, 'p') != nullptr};
    startOnce();
    leaveCrashedRun();
    void* warm[4];
    backtrace(warm, 4); // loads the unwinder before anything is refused
    allocation_probe::counters().onFaultRefusal = &noteRefusalSite;
    StandardErrorCapture capture;
    bool ok = true;
    std::uint64_t refused = 0;
    {
        fault_injection::AllocationFault refusing(fault.plan(true));
        ok = app.InitInstance({});
        refused = refusing.refused();
    }
    allocation_probe::counters().onFaultRefusal = nullptr;
    const std::string said = capture.take();
    ASSERT_GT(refused, 0u) << "start-up made fewer allocations";
    if (ok) {
        // A step whose part is tidying (a backup name's lock) leaves it undone.
        EXPECT_FALSE(fault.persistent);
        EXPECT_TRUE(shownBoxes().empty());
        app.ExitInstance();
    } else {
        EXPECT_EQ(app.mainFrame, nullptr);
        EXPECT_EQ(app.document, nullptr);
        if (fault.persistent) {
            // No memory for a box: the message goes to standard error.
            EXPECT_TRUE(shownBoxes().empty());
            EXPECT_NE(said.find("メモリが不足しています。"), std::string::npos) << said;
        } else {
            ASSERT_EQ(shownBoxes().size(), 1u);
            EXPECT_EQ(shownBoxes().front(), std::u16string(outOfMemoryMessage));
        }
        app.ExitInstance();
    }
    expectCrashedRunKeptAndStartWorks(spec);
}

TEST_F(StartupShortageTest, MemoryRunningOutBeforeTheFilesEndsStartUpWithTheMessage) {
    startOnce();
    const std::uint64_t total =
        fault_injection::allocationsOnThisThreadOf([&] { EXPECT_TRUE(app.InitInstance({})); });
    app.ExitInstance();
    ASSERT_GT(total, 1000u);
    std::vector<fault_injection::SweepFault> faults;
    for (const std::uint64_t point : fault_injection::sweepPoints(total, 24))
        faults.push_back({point, false});
    for (const std::uint64_t point : fault_injection::sweepPoints(total, 8))
        faults.push_back({point, true});
    int own = 0;
    int throughQt = 0;
    int throughQtWhole = 0;
    for (const fault_injection::SweepFault& fault : faults) {
        const std::string spec = std::to_string(fault.point) + (fault.persistent ? "p" : "");
        // The child's temporary folders (its private home among them) go
        // below one of this process's: a child ended by a signal leaves
        // them behind.
        std::string childTemp =
            (std::filesystem::temp_directory_path() / "km-startup-child-XXXXXX").string();
        ASSERT_NE(::mkdtemp(childTemp.data()), nullptr);
        const ChildProcessRun run =
            runChildProcess("/proc/self/exe",
                            {"--gtest_filter=StartupShortageChildProcess.OneAllocationFault"}, [&] {
                                ::setenv("KM_STARTUP_FAULT", spec.c_str(), 1);
                                ::setenv("TMPDIR", childTemp.c_str(), 1);
                            });
        std::error_code ignored;
        std::filesystem::remove_all(childTemp, ignored);
        const bool passed = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
        if (run.output.find(throughQtMark) == std::string::npos) {
            // Every refusal was made and thrown in the program's own code.
            ++own;
            EXPECT_TRUE(passed) << fault.describe(total) << "\n" << run.output;
        } else {
            // Qt may end the process (a signal) but never the checks.
            ++throughQt;
            throughQtWhole += passed ? 1 : 0;
            EXPECT_TRUE(passed || WIFSIGNALED(run.status)) << fault.describe(total) << "\n"
                                                           << run.output;
        }
    }
    std::printf("%d of %zu faults in the program's own code, all whole; %d through Qt, %d whole\n",
                own, faults.size(), throughQt, throughQtWhole);
    // The sweep reaches the program's own steps.
    EXPECT_GE(own, 4);
}

TEST_F(StartupShortageTest, AFirstAllocationRefusedEndsTheProgramWithAFailure) {
    startOnce();
    leaveCrashedRun();
    int rc = 0;
    {
        fault_injection::AllocationFault refusing({1, 0, 1, true});
        rc = runProgramEventLoop(app, {});
        EXPECT_EQ(refusing.refused(), 1u);
    }
    EXPECT_NE(rc, 0);
    ASSERT_EQ(shownBoxes().size(), 1u);
    EXPECT_EQ(shownBoxes().front(), std::u16string(outOfMemoryMessage));
    EXPECT_EQ(app.mainFrame, nullptr);
    expectCrashedRunKeptAndStartWorks("first allocation");
}

// The threads start-up starts before the files are opened are the views'
// drawing contexts: a view whose context cannot start says so and the program
// goes on without it.
TEST_F(StartupShortageTest, NoThreadLeftForTheViewsIsSaidAndStartUpGoesOn) {
    startOnce();
    leaveCrashedRun();
    std::vector<QString> dialogs;
    const QxDialogMessageHandler previous =
        setDialogMessageHandler([&](QWidget*, const QString& text) { dialogs.push_back(text); });
    bool ok = false;
    {
        fault_injection::ThreadStartFault refusing(1);
        EXPECT_NO_THROW(ok = app.InitInstance({}));
        EXPECT_GT(refusing.refused(), 0u);
    }
    setDialogMessageHandler(previous);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(dialogs.empty());
    EXPECT_TRUE(shownBoxes().empty());
    app.ExitInstance();
    expectCrashedRunKeptAndStartWorks("no thread");
}

// The shortage that ends start-up is said in the box when one can be had,
// else on standard error.
TEST_F(StartupShortageTest, TheShortageIsSaidInTheBoxOrOnStandardError) {
    for (const char16_t* message : {outOfMemoryMessage, threadShortageMessage}) {
        shownBoxes().clear();
        app.reportStartupShortage(message);
        ASSERT_EQ(shownBoxes().size(), 1u);
        EXPECT_EQ(shownBoxes().front(), std::u16string(message));
    }
    const std::vector<std::string> texts{"メモリが不足しています。", "スレッドが不足しています。"};
    const char16_t* const messages[] = {outOfMemoryMessage, threadShortageMessage};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        shownBoxes().clear();
        testing::internal::CaptureStderr();
        {
            fault_injection::AllocationFault refusing({1, 0, 0, true});
            app.reportStartupShortage(messages[i]);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(shownBoxes().empty());
        EXPECT_NE(said.find(texts[i]), std::string::npos) << said;
    }
}

} // namespace
