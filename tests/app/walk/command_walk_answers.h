#pragma once
// The walk's stand-ins for the user while one command runs: every modal
// dialog or message box the command opens is noted and cancelled, a popup
// menu closed, a wait for a selection ended as cancelled, messages of the
// dialogs noted instead of shown, a started process, a close of the main
// window and an opened web page noted and refused. A watchdog ends the test
// program, naming the command, when a command does not return.

#include "view/QxDialogMessage.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace commandWalk {

// The command under way, for the reports of a crash or a hang.
inline std::string& currentCommandText() {
    static std::string text;
    return text;
}

// Cancels what asks the user; `events` says what appeared.
class UserStandIn : public QObject {
    Q_OBJECT
public:
    explicit UserStandIn(Qx3DViewManager& manager);
    ~UserStandIn() override;
    UserStandIn(const UserStandIn&) = delete;
    UserStandIn& operator=(const UserStandIn&) = delete;

    // Refuses and notes closes of `window` (the program's end).
    void guardClose(QWidget& window);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Answers once (the timer calls it, also inside nested event loops).
    void answer();

    std::vector<std::string> events;

private slots:
    void openUrl(const QUrl& url);

private:
    Qx3DViewManager& manager_;
    QTimer timer_;
    QPointer<QWidget> guarded_;
    QxDialogMessageHandler previousMessages_;
    QxNewProcessStarter previousStarter_;
};

// Ends the program with a report naming the command when one does not
// return within the limit.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void arm(const std::string& command) {
        std::lock_guard<std::mutex> lock(mutex_);
        command_ = command;
        deadline_ = std::chrono::steady_clock::now() + limit_;
        armed_ = true;
        changed_.notify_all();
    }
    void disarm() {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
        changed_.notify_all();
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            if (!armed_) {
                changed_.wait(lock);
                continue;
            }
            if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
                std::chrono::steady_clock::now() >= deadline_) {
                std::fprintf(stderr,
                             "FAILURE: the command walk's command %s did not return within %lld "
                             "s (a modal loop nobody closes, or a hang)\n",
                             command_.c_str(), static_cast<long long>(limit_.count()));
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string command_;
    std::chrono::steady_clock::time_point deadline_;
    bool armed_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace commandWalk
