#pragma once
// A reader/writer gate that prefers writers: once a writer waits, no new
// reader enters; the writer works alone after the readers inside have left.
// (std::shared_mutex on glibc prefers readers, which lets a stream of readers
// starve the writers.) Readers share the gate with each other.

#include <condition_variable>
#include <mutex>

class QxReaderWriterGate {
public:
    QxReaderWriterGate() = default;
    QxReaderWriterGate(const QxReaderWriterGate&) = delete;
    QxReaderWriterGate& operator=(const QxReaderWriterGate&) = delete;

    void lockShared();
    void unlockShared();
    void lock();
    void unlock();

    // Threads waiting at the gate right now (for tests of the order).
    void getWaiting(int& readers, int& writers);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int readers_ = 0;
    int waitingReaders_ = 0;
    int waitingWriters_ = 0;
    bool writing_ = false;
};

// Scoped reader and writer entries.
class QxGateReader {
public:
    explicit QxGateReader(QxReaderWriterGate& gate) : gate_(gate) { gate_.lockShared(); }
    ~QxGateReader() { gate_.unlockShared(); }
    QxGateReader(const QxGateReader&) = delete;
    QxGateReader& operator=(const QxGateReader&) = delete;

private:
    QxReaderWriterGate& gate_;
};

class QxGateWriter {
public:
    explicit QxGateWriter(QxReaderWriterGate& gate) : gate_(gate) { gate_.lock(); }
    ~QxGateWriter() { gate_.unlock(); }
    QxGateWriter(const QxGateWriter&) = delete;
    QxGateWriter& operator=(const QxGateWriter&) = delete;

private:
    QxReaderWriterGate& gate_;
};
