#pragma once
// What the start-up shortage tests share: standard error taken into a file,
// the mark of a refusal made under one of Qt's frames, and the sweep of
// allocation faults each run in a child process of its own.
//
// Qt's own code is not safe against its allocations failing (a half-made
// QSettings, QDockWidget or QToolBar crashes as the exception leaves it), so a
// fault refused under one of Qt's frames may end its child by a signal. Every
// other child passes whole.

#include "tests/support/allocation_probe.h"
#include "tests/support/child_process.h"
#include "tests/support/fault_exemption.h"
#include "tests/support/fault_injection.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// The shortage boxes start-up showed (CMy3DViewApp::startupShortageBox),
// recorded: the real screen side would still show them.
inline std::vector<std::u16string>& shownBoxes() {
    static std::vector<std::u16string> boxes;
    return boxes;
}
inline void recordShortageBox(const std::u16string& message) {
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

inline constexpr char throughQtMark[] = "[refused inside Qt]\n";
// The mark of a refusal made while Qt read an image file, which no step may
// do (a sweep that looks for them writes it): Qt's reading may be left
// waiting for ever on its plug-in loader's lock.
inline constexpr char imageReadMark[] = "[refused while Qt read an image]\n";

// Marks a refusal made by Qt's own code or under one of its frames; written
// at once, since the process may not survive it. Qt's state may be left
// half-made: the child may then crash, or wait or spin for ever (seen: a
// QObject's destructor looping at exit), so the first such refusal arms an
// alarm that ends it by a signal, as one that Qt ends, a minute on.
inline void noteRefusalSite() {
    static bool alarmArmed = false;
    void* frames[128];
    const int depth = backtrace(frames, 128);
    for (int i = 0; i < depth; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) != 0 && info.dli_fname != nullptr &&
            std::strstr(info.dli_fname, "libQt6") != nullptr) {
            if (!alarmArmed) {
                alarmArmed = true;
                ::alarm(60);
            }
            [[maybe_unused]] const ssize_t n =
                ::write(STDOUT_FILENO, throughQtMark, sizeof throughQtMark - 1);
            return;
        }
    }
}

// Marks refusals made under Qt's frames while alive (the unwinder loaded
// before anything is refused).
class RefusalSiteNotes {
public:
    RefusalSiteNotes() {
        void* warm[4];
        backtrace(warm, 4);
        allocation_probe::counters().onFaultRefusal = &noteRefusalSite;
    }
    ~RefusalSiteNotes() { allocation_probe::counters().onFaultRefusal = nullptr; }
    RefusalSiteNotes(const RefusalSiteNotes&) = delete;
    RefusalSiteNotes& operator=(const RefusalSiteNotes&) = delete;
};

// The fault a child runs, from `variable` ("<point>" or "<point>p" for
// persistent); false when the variable is not set.
inline bool faultOfChild(const char* variable, fault_injection::SweepFault& fault) {
    const char* spec = std::getenv(variable);
    if (spec == nullptr)
        return false;
    fault = {std::strtoull(spec, nullptr, 10), std::strchr(spec, 'p') != nullptr};
    return true;
}

// Runs the test `childTest` of this program in a child with `variable` set
// to `value`. The child's temporary folders (its private home among them) go
// below one of this process's: a child ended by a signal leaves them behind.
// False (a failure added) when that folder cannot be made.
inline bool runChildTest(const char* childTest, const char* variable, const std::string& value,
                         ChildProcessRun& run) {
    std::string childTemp =
        (std::filesystem::temp_directory_path() / "km-startup-child-XXXXXX").string();
    if (::mkdtemp(childTemp.data()) == nullptr) {
        ADD_FAILURE() << "no temporary folder";
        return false;
    }
    run = runChildProcess("/proc/self/exe", {std::string("--gtest_filter=") + childTest}, [&] {
        ::setenv(variable, value.c_str(), 1);
        ::setenv("TMPDIR", childTemp.c_str(), 1);
    });
    std::error_code ignored;
    std::filesystem::remove_all(childTemp, ignored);
    return true;
}

// The numbers a counting child (`childTest` with `variable` set to `value`)
// printed after `mark`, to the end of that line; the child must pass.
inline std::vector<unsigned long long> countsPrintedByChild(const char* childTest,
                                                            const char* variable,
                                                            const std::string& value,
                                                            const char* mark) {
    std::vector<unsigned long long> counts;
    ChildProcessRun run;
    if (!runChildTest(childTest, variable, value, run))
        return counts;
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    const std::size_t at = run.output.find(mark);
    if (at == std::string::npos) {
        ADD_FAILURE() << run.output;
        return counts;
    }
    const char* text = run.output.c_str() + at + std::strlen(mark);
    char* end = nullptr;
    for (unsigned long long n = std::strtoull(text, &end, 10); end != text;
         n = std::strtoull(text, &end, 10)) {
        counts.push_back(n);
        text = end;
        if (*text == '\n')
            break;
    }
    return counts;
}

// Runs the test `childTest` of this program once for each fault (named to it
// by `variable`): a child whose refusals were all made in the program's own
// code passes; one refused under Qt's frames passes or ends by a signal; none
// is refused while Qt reads an image. The number of the first.
inline int runFaultChildren(const std::vector<fault_injection::SweepFault>& faults,
                            std::uint64_t total, const char* childTest, const char* variable) {
    int own = 0;
    int throughQt = 0;
    int throughQtWhole = 0;
    for (const fault_injection::SweepFault& fault : faults) {
        const std::string spec = std::to_string(fault.point) + (fault.persistent ? "p" : "");
        ChildProcessRun run;
        if (!runChildTest(childTest, variable, spec, run))
            return own;
        const bool passed = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
        EXPECT_EQ(run.output.find(imageReadMark), std::string::npos)
            << fault.describe(total) << ": refused while Qt read an image\n"
            << run.output;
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
    return own;
}
