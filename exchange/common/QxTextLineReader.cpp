// The buffered line reader of the text exchange formats.

#include "exchange/common/QxTextLineReader.h"

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t kLineReaderBufferSize = 1 << 16;
}

QxTextLineReader::QxTextLineReader(QxTextLineOptions options)
    : options_(options), buffer_(new char[kLineReaderBufferSize]) {}

QxTextLineReader::~QxTextLineReader() {
    close();
}

bool QxTextLineReader::open(const std::string& path) {
    close();
    // Opened without blocking, so that a FIFO or device named by a hostile
    // reference cannot stall the read, and refused unless it is a regular
    // file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        return false;
    }
    file_ = file;
    fileSize_ = static_cast<std::uint64_t>(info.st_size);
    bytesRead_ = 0;
    position_ = filled_ = 0;
    failed_ = false;
    atEnd_ = false;
    return true;
}

void QxTextLineReader::close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool QxTextLineReader::fill() {
    if (file_ == nullptr || atEnd_)
        return false;
    filled_ = std::fread(buffer_.get(), 1, kLineReaderBufferSize, file_);
    position_ = 0;
    if (filled_ == 0) {
        atEnd_ = true;
        if (std::ferror(file_))
            failed_ = true;
        return false;
    }
    return true;
}

int QxTextLineReader::peekByte() {
    if (position_ >= filled_ && !fill())
        return -1;
    return static_cast<unsigned char>(buffer_[position_]);
}

int QxTextLineReader::nextByte() {
    const int c = peekByte();
    if (c >= 0) {
        ++position_;
        ++bytesRead_;
    }
    return c;
}

bool QxTextLineReader::readLine(std::string& line) {
    line.clear();
    if (file_ == nullptr)
        return false;
    const std::size_t cap = options_.maxLineLength;
    bool any = false;
    const bool split = options_.longLines == QxTextLineOptions::LongLines::split;
    for (;;) {
        // A full line that keeps its line end leaves the LF for the next
        // line, as fgets does.
        if (cap != 0 && split && options_.keepLineEnd && line.size() >= cap)
            return true;
        // Runs of ordinary bytes are copied straight from the buffer.
        if (position_ >= filled_ && !fill())
            break;
        std::size_t run = position_;
        while (run < filled_ && buffer_[run] != '\n' && buffer_[run] != '\r')
            ++run;
        if (run > position_) {
            any = true;
            std::size_t take = run - position_;
            if (cap != 0 && line.size() + take > cap) {
                const std::size_t room = cap - line.size();
                line.append(buffer_.get() + position_, room);
                position_ += room;
                bytesRead_ += room;
                if (split)
                    return true;
                // Cut: the rest of the line is skipped up to its end.
                take = run - position_;
                position_ += take;
                bytesRead_ += take;
                continue;
            }
            line.append(buffer_.get() + position_, take);
            position_ += take;
            bytesRead_ += take;
            continue;
        }
        // A line end or a CR.
        any = true;
        const int c = nextByte();
        bool lineEnds = c == '\n';
        if (c == '\r') {
            if (peekByte() == '\n') {
                nextByte();
                lineEnds = true;
            } else if (options_.lineEnds == QxTextLineOptions::LineEnds::anyLineEnd) {
                lineEnds = true;
            }
        }
        if (!lineEnds) {
            // A CR alone in text mode is an ordinary character.
            if (cap == 0 || line.size() < cap) {
                line.push_back('\r');
                if (cap != 0 && line.size() == cap && split)
                    return true;
            }
            continue;
        }
        // (A cut line that is full drops its LF with the rest.)
        if (options_.keepLineEnd && (cap == 0 || line.size() < cap))
            line.push_back('\n');
        return true;
    }
    return any;
}

std::size_t QxTextLineReader::readBytes(char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        if (position_ >= filled_ && !fill())
            break;
        const std::size_t take = std::min(size - done, filled_ - position_);
        std::memcpy(out + done, buffer_.get() + position_, take);
        position_ += take;
        bytesRead_ += take;
        done += take;
    }
    return done;
}
