// The buffered character source of the VRML reader.

#include "exchange/vrml/QxVrmlCharSource.h"

namespace {
constexpr std::size_t vrmlCharBufferSize = 1 << 16;
}

void QxVrmlCharSource::openText(std::string text) {
    file_.reset();
    memory_ = true;
    buffer_.assign(text.begin(), text.end());
    pos_ = 0;
    end_ = buffer_.size();
    pushedBack_ = none;
}

bool QxVrmlCharSource::open(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "rb"));
    memory_ = false;
    buffer_.assign(vrmlCharBufferSize, '\0');
    // With both zero, the first read finds the buffer empty and goes to refill().
    pos_ = end_ = 0;
    pushedBack_ = none;
    return file_ != nullptr;
}

// A memory text is one block, so its end is final. At the end of a file pos_ and end_ are both 0,
// and reads keep returning endOfFile.
bool QxVrmlCharSource::refill() {
    if (memory_ || file_ == nullptr)
        return false;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    pos_ = 0;
    return end_ > 0;
}
