// Progress reports of the exchange readers.

#include "exchange/common/QxReadProgress.h"

#include "document/QxFileProgressSink.h"
#include "document/QxFileReaderTable.h"

std::u16string readProgressText(std::uint64_t done, std::uint64_t size) {
    const std::string text = std::to_string(done) + " / " + std::to_string(size);
    std::u16string wide(text.begin(), text.end());
    wide += u"バイト";
    return wide;
}

// A step of 0 becomes 1; otherwise the threshold would never rise and update() would report every
// amount above 0.
QxReadProgress::QxReadProgress(QxFileProgressSink* sink, std::uint64_t size, std::uint64_t step)
    : sink_(sink), size_(size), step_(step == 0 ? 1 : step) {}

QxReadProgress::QxReadProgress(const QxFileReadContext& context, std::uint64_t step)
    : QxReadProgress(context.progress, context.byteSize, step) {}

void QxReadProgress::report(std::uint64_t done) {
    // Rises by one step however far `done` is ahead: after a first report at 3500000 with step
    // 1000000 it is 1000000, so the next update reports again.
    threshold_ += step_;
    if (sink_ == nullptr)
        return;
    sink_->setText(readProgressText(done, size_));
    // Stays 100 for an empty file, which also avoids dividing by zero; 1500000 of 4000000 gives
    // 37, the fraction cut off.
    std::uint64_t percent = 100;
    if (size_ > 0 && done < size_)
        percent = static_cast<std::uint64_t>(static_cast<double>(done) /
                                             static_cast<double>(size_) * 100.0);
    sink_->setProgress(static_cast<int>(percent));
}
