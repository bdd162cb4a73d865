// The ASCII STL line reader.

#include "exchange/stl/QxStlReadBuffer.h"

#include "exchange/stl/QxStlFacetCheck.h"

#include <algorithm>
#include <cstring>
#include <string_view>

// A capacity of 0 becomes 1, because a read of zero bytes would look like the end of the file to
// peekByte.
QxStlReadBuffer::QxStlReadBuffer(std::FILE* file, std::size_t capacity)
    : file_(file), buffer_(capacity == 0 ? 1 : capacity) {}

// The unread bytes are those from next_ up to valid_. A refill happens only when none are left and
// overwrites the buffer, so pointers into it do not outlive the call.
bool QxStlReadBuffer::peekByte(char& out) {
    if (next_ == valid_) {
        next_ = 0;
        valid_ = file_ == nullptr ? 0 : std::fread(buffer_.data(), 1, buffer_.size(), file_);
        // The remembered LF is an offset into the old contents and means nothing after a refill.
        lineFeedKnown_ = false;
        if (valid_ == 0)
            return false;
    }
    out = buffer_[next_];
    return true;
}

bool QxStlReadBuffer::nextByte(char& out) {
    if (!peekByte(out))
        return false;
    ++next_;
    ++consumed_;
    return true;
}

const char* QxStlReadBuffer::findLineEnd() {
    // The next LF is remembered: a file of CR ends would otherwise search the
    // rest of the buffer for one at every line.
    if (!lineFeedKnown_ || lineFeed_ < next_) {
        const void* lf = std::memchr(buffer_.data() + next_, '\n', valid_ - next_);
        lineFeed_ = lf == nullptr ? valid_ : static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.data());
        lineFeedKnown_ = true;
    }
    // The search for a CR stops at the LF, so the earlier of the two is found. In "ab\rcd\n" the
    // LF is at 5 and the CR at 2 is returned; the next line starts at 3 and uses the 5 again
    // without a new search.
    const void* cr = std::memchr(buffer_.data() + next_, '\r', lineFeed_ - next_);
    if (cr != nullptr)
        return static_cast<const char*>(cr);
    return lineFeed_ < valid_ ? buffer_.data() + lineFeed_ : nullptr;
}

bool QxStlReadBuffer::readLine(char (&line)[kStlLineCapacity]) {
    std::size_t length = 0;
    char c = 0;
    while (peekByte(c)) {
        // The buffered bytes up to the line end (or all of them) in one copy;
        // what does not fit the line is dropped.
        const char* start = buffer_.data() + next_;
        const char* end = findLineEnd();
        const std::size_t run = end != nullptr ? static_cast<std::size_t>(end - start) : valid_ - next_;
        // One byte is kept for the closing NUL. A line of 5000 bytes fills 4095, after which
        // copied is 0, yet next_ still moves over the whole run.
        const std::size_t copied = std::min(run, kStlLineCapacity - 1 - length);
        std::memcpy(line + length, start, copied);
        length += copied;
        next_ += run;
        consumed_ += run;
        // The line goes on past the buffered bytes; next_ now equals valid_, so the next peekByte
        // refills and length carries on.
        if (end == nullptr)
            continue;
        nextByte(c);
        char following = 0;
        // The byte after a CR is only peeked at, so after a lone CR it stays as the start of the
        // next line. The peek may refill the buffer, which is harmless as the line is already
        // copied out.
        if (c == '\r' && peekByte(following) && following == '\n')
            nextByte(following);
        line[length] = '\0';
        return true;
    }
    line[0] = '\0';
    return false;
}

bool isStlSolidLine(const char* begin, const char* end) {
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    const char* field = begin;
    while (begin != end && *begin != '\0' && *begin != ' ' && *begin != '\t')
        ++begin;
    const std::string_view word(field, static_cast<std::size_t>(begin - field));
    const auto is = [&](std::string_view keyword) {
        // The whole field must match, so "solidify" is not a solid line.
        return word.size() == keyword.size() &&
               std::equal(word.begin(), word.end(), keyword.begin(), [](char a, char b) {
                   return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
               });
    };
    return is("solid") || is("endsolid");
}

bool QxStlReadBuffer::readNonBlankLine(char (&line)[kStlLineCapacity]) {
    while (readLine(line)) {
        for (const char* p = line; *p != '\0'; ++p)
            if (*p != ' ' && *p != '\t')
                return true;
    }
    return false;
}

bool QxStlReadBuffer::readFacetLine(char (&line)[kStlLineCapacity]) {
    while (readNonBlankLine(line))
        if (!isStlSolidLine(line, line + std::strlen(line)))
            return true;
    return false;
}

bool QxStlReadBuffer::readVertexLine(double& x, double& y, double& z) {
    x = y = z = 0.0;
    char line[kStlLineCapacity];
    if (!readFacetLine(line))
        return false;
    double* const targets[3] = {&x, &y, &z};
    int field = 0;
    const char* p = line;
    // For "vertex 1 2 3" field 0 is passed over unchecked and fields 1 to 3 fill x, y and z;
    // anything further is ignored. "vertex 1 2" ends with field at 3, so the result is false and z
    // stays 0.
    while (*p != '\0' && field < 4) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0')
            break;
        const char* end = p;
        while (*end != '\0' && *end != ' ' && *end != '\t')
            ++end;
        if (field > 0)
            *targets[field - 1] = stlCoordinate(std::string_view(p, static_cast<std::size_t>(end - p)));
        ++field;
        p = end;
    }
    return field == 4;
}
