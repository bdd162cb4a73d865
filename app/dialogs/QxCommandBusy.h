#pragma once
// Marks a stretch in which a command computes with a progress window up:
// nothing queued may reach the half-done edit meanwhile. The progress window
// itself processes no event; should something else run a nested event loop,
// the main window still holds back posted commands and the auto-save tick
// while any mark lives, and is told when the last one ends.

#include <functional>

class QxCommandBusy {
public:
    QxCommandBusy();
    ~QxCommandBusy();
    QxCommandBusy(const QxCommandBusy&) = delete;
    QxCommandBusy& operator=(const QxCommandBusy&) = delete;

    // True while some mark lives.
    static bool active();
    // Called once each time the last mark ends (null: nobody is told).
    static void setEndedHandler(std::function<void()> handler);
};
