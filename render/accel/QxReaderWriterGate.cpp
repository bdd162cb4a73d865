/*
 * Counts of readers and writers, guarded by one mutex, decide who may pass, and both kinds sleep
 * on the same condition variable.
 */
#include "render/accel/QxReaderWriterGate.h"

void QxReaderWriterGate::lockShared() {
    std::unique_lock<std::mutex> hold(mutex_);
    ++waitingReaders_;
    changed_.wait(hold, [this] { return !writing_ && waitingWriters_ == 0; });
    --waitingReaders_;
    ++readers_;
}

void QxReaderWriterGate::unlockShared() {
    std::lock_guard<std::mutex> hold(mutex_);
    if (--readers_ == 0) {
        changed_.notify_all();
    }
}

void QxReaderWriterGate::lock() {
    std::unique_lock<std::mutex> hold(mutex_);
    ++waitingWriters_;
    changed_.wait(hold, [this] { return !writing_ && readers_ == 0; });
    --waitingWriters_;
    writing_ = true;
}

void QxReaderWriterGate::unlock() {
    std::lock_guard<std::mutex> hold(mutex_);
    writing_ = false;
    // Wakes every sleeper because both kinds share changed_: a single wake-up could land on a
    // reader that must sleep on while a writer waits.
    changed_.notify_all();
}

void QxReaderWriterGate::getWaiting(int& readers, int& writers) {
    std::lock_guard<std::mutex> hold(mutex_);
    readers = waitingReaders_;
    writers = waitingWriters_;
}
