#pragma once
// The progress of an exchange reader: the amount read, " / ", the file's
// byte size and "バイト" in the progress window's text, and the share read
// as a percentage, reported each time the amount passes the next step.

#include <cstdint>
#include <string>

class QxFileProgressSink;
struct QxFileReadContext;

// "<done> / <size>バイト".
std::u16string readProgressText(std::uint64_t done, std::uint64_t size);

class QxReadProgress {
public:
    // `size` is what the percentage is taken of (the file's byte size).
    QxReadProgress(QxFileProgressSink* sink, std::uint64_t size, std::uint64_t step = 1000000);
    explicit QxReadProgress(const QxFileReadContext& context, std::uint64_t step = 1000000);

    // Reports when `done` exceeds the threshold, which then rises by one
    // step (the first report comes with the first amount above 0).
    void update(std::uint64_t done) {
        if (done > threshold_)
            report(done);
    }
    // Reports now and raises the threshold by one step.
    void report(std::uint64_t done);

private:
    QxFileProgressSink* sink_;
    std::uint64_t size_;
    std::uint64_t step_;
    std::uint64_t threshold_ = 0;
};
