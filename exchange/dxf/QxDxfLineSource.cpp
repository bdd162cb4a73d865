/*
 * Cuts a file into lines through a 64 KiB buffer and remembers the last two lines so that they can
 * be read again. Fresh lines come byte by byte from nextByte, while handed-back ones are copied
 * from memory without touching the file. Both paths move the byte counter by the same amounts, so
 * it stays in step with pushBack.
 */
#include "exchange/dxf/QxDxfLineSource.h"

#include <cstring>

namespace {
constexpr std::size_t dxfLineBufferSize = 1 << 16;
} // namespace

QxDxfLineSource::QxDxfLineSource() : buffer_(std::make_unique<char[]>(dxfLineBufferSize)) {}

QxDxfLineSource::~QxDxfLineSource() {
    if (file_ != nullptr)
        std::fclose(file_);
}

bool QxDxfLineSource::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    return file_ != nullptr;
}

int QxDxfLineSource::nextByte() {
    if (position_ == filled_) {
        if (file_ == nullptr)
            return -1;
        // Keep the last byte so that one byte can always be moved back over.
        std::size_t keep = 0;
        if (filled_ > 0) {
            buffer_[0] = buffer_[filled_ - 1];
            keep = 1;
        }
        const std::size_t got =
            std::fread(buffer_.get() + keep, 1, dxfLineBufferSize - keep, file_);
        if (got == 0) {
            filled_ = position_ = keep;
            return -1;
        }
        filled_ = keep + got;
        position_ = keep;
    }
    return static_cast<unsigned char>(buffer_[position_++]);
}

std::size_t QxDxfLineSource::readTextLine(std::string& line) {
    if (pushedBack_ > 0) {
        // recent_[pushedBack_ - 1] is the older of the handed-back lines.
        --pushedBack_;
        line = recent_[pushedBack_];
        byteCount_ += recentBytes_[pushedBack_];
        return recentBytes_[pushedBack_];
    }
    line.clear();
    std::size_t consumed = 0;
    bool zeroSeen = false;
    for (;;) {
        const int c = nextByte();
        if (c < 0)
            break;
        // Terminators and dropped zero bytes count too, so an empty line still returns at least 1
        // and 0 is left to mean the end of the file.
        ++consumed;
        if (c == '\n')
            break;
        if (c == '\r') {
            // A lone CR ends the line as well, so the byte after it belongs to the next line and
            // is moved back. At the end of the file no byte came, and there is nothing to move
            // back.
            const int next = nextByte();
            if (next == '\n')
                ++consumed;
            else if (next >= 0)
                unreadByte();
            break;
        }
        if (c == 0)
            zeroSeen = true;
        if (!zeroSeen)
            line.push_back(static_cast<char>(c));
        if (consumed == maxLineBytes)
            break;
    }
    byteCount_ += consumed;
    // A read that hits the end of the file records nothing, so pushBack still returns the last
    // real line.
    if (consumed > 0) {
        recent_[1].swap(recent_[0]);
        recentBytes_[1] = recentBytes_[0];
        recent_[0] = line;
        recentBytes_[0] = consumed;
    }
    return consumed;
}

void QxDxfLineSource::pushBack() {
    // A byte count of 0 marks a slot that never held a line; such a request, or a third one in a
    // row, is ignored.
    if (pushedBack_ == 2 || recentBytes_[pushedBack_] == 0)
        return;
    byteCount_ -= recentBytes_[pushedBack_];
    ++pushedBack_;
}
