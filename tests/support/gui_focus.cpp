#include "tests/support/gui_focus.h"

#include <QByteArray>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The lock file of the current display, shared by every test program.
std::string lockPath() {
    std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "none";
    for (char& c : display) {
        if (c == '/' || c == ':' || c == '.') {
            c = '_';
        }
    }
    return (std::filesystem::temp_directory_path() / ("km-gui-focus" + display + ".lock"))
        .string();
}

class FocusLock : public ::testing::EmptyTestEventListener {
public:
    static FocusLock& instance() {
        static FocusLock* lock = [] {
            auto* made = new FocusLock;
            // The listener list owns it from here on.
            ::testing::UnitTest::GetInstance()->listeners().Append(made);
            return made;
        }();
        return *lock;
    }

    void acquire() {
        if (fd_ >= 0) {
            return;
        }
        fd_ = ::open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
};

} // namespace

bool activateWindowForTest(QWidget* window) {
    FocusLock::instance().acquire();
    window->show();
    window->raise();
    // A busy machine (sanitizers, software GL) can miss the first focus
    // change of a large window: ask again before giving up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window)) {
            return true;
        }
    }
    return false;
}
