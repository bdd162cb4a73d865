/*
 * Counts the living marks in one number shared by the whole process and calls the handler when it
 * falls back to zero.
 */
#include "app/dialogs/QxCommandBusy.h"

#include <utility>

namespace {

int& commandBusyDepth() {
    static int depth = 0;
    return depth;
}

std::function<void()>& commandBusyEndedHandler() {
    static std::function<void()> handler;
    return handler;
}

} // namespace

QxCommandBusy::QxCommandBusy() {
    ++commandBusyDepth();
}

QxCommandBusy::~QxCommandBusy() {
    // With two nested marks the depth goes 2, 1, 0; the handler runs at 0, when active() is
    // already false.
    if (--commandBusyDepth() == 0) {
        // A copy: the handler may replace itself.
        if (std::function<void()> handler = commandBusyEndedHandler())
            handler();
    }
}

bool QxCommandBusy::active() {
    return commandBusyDepth() > 0;
}

void QxCommandBusy::setEndedHandler(std::function<void()> handler) {
    commandBusyEndedHandler() = std::move(handler);
}
