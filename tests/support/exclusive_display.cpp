#include "tests/support/exclusive_display.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QPoint>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr std::string_view suffix = "ExclusiveDisplayTest";

const char* environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

class SharedDisplayGuard : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override {
        guarded_ = !isExclusiveDisplaySuite(test.test_suite_name());
        if (!guarded_) {
            return;
        }
        ownedClipboard_ = QGuiApplication::clipboard()->ownsClipboard();
        pointer_ = QCursor::pos();
    }

    // Called before the result is printed, so a failure here counts for the test.
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (!guarded_) {
            return;
        }
        const char* advice = ", which every test program on the display shares: name its suite "
                             "...ExclusiveDisplayTest (tests/support/exclusive_display.h)";
        if (!ownedClipboard_ && QGuiApplication::clipboard()->ownsClipboard()) {
            ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " took the clipboard"
                          << advice;
        }
        if (QCursor::pos() != pointer_) {
            ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " moved the pointer"
                          << advice;
        }
    }

private:
    bool guarded_ = false;
    bool ownedClipboard_ = false;
    QPoint pointer_;
};

} // namespace

bool isExclusiveDisplaySuite(std::string_view suite) {
    for (std::size_t at = suite.find(suffix); at != std::string_view::npos;
         at = suite.find(suffix, at + 1)) {
        const std::size_t end = at + suffix.size();
        if (end == suite.size() || suite[end] == '/') {
            return true;
        }
    }
    return false;
}

bool runningInExclusiveDisplaySuite() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test != nullptr && isExclusiveDisplaySuite(test->test_suite_name());
}

std::string ExclusiveDisplay::startWhenMarked() {
    if (environmentValue("KM_EXCLUSIVE_DISPLAY_TEST") == nullptr) {
        return {};
    }
    // Xvfb picks a free display number and writes it to the pipe once it
    // accepts connections.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        return "cannot start the test's own X server: no pipe";
    }
    const std::string fd = std::to_string(ready[1]);
    const pid_t parent = ::getpid();
    server_ = ::fork();
    if (server_ == 0) {
        // The server ends with this process, even when a test crashes it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) {
            ::_exit(127);
        }
        ::fcntl(ready[1], F_SETFD, 0);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    if (server_ < 0) {
        ::close(ready[0]);
        return "cannot start the test's own X server: fork failed";
    }
    std::string number;
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(ready[0], &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(ready[0]);
    if (number.empty()) {
        return "this test needs an X server of its own, and Xvfb did not start "
               "(scripts/install-deps.sh installs it)";
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    // The server was started without access control files.
    ::unsetenv("XAUTHORITY");
    // Processes the test starts share this server.
    ::unsetenv("KM_EXCLUSIVE_DISPLAY_TEST");
    return {};
}

ExclusiveDisplay::~ExclusiveDisplay() {
    if (server_ <= 0) {
        return;
    }
    // Xvfb can miss a SIGTERM that lands just before it goes back to waiting
    // for clients, and with none left it would wait for ever: it gets two
    // seconds to end, then SIGKILL.
    ::kill(server_, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 200; ++waited) {
        const pid_t ended = ::waitpid(server_, &status, WNOHANG);
        if (ended == server_ || (ended < 0 && errno != EINTR)) {
            return;
        }
        ::usleep(10'000);
    }
    ::kill(server_, SIGKILL);
    while (::waitpid(server_, &status, 0) < 0 && errno == EINTR) {
    }
}

void guardTheSharedDisplay() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return; // only an X server is shared with other programs
    }
    // The listener list owns it.
    ::testing::UnitTest::GetInstance()->listeners().Append(new SharedDisplayGuard);
}
