// Group-code pairs of the DXF writer.

#include "exchange/dxf/QxDxfWriteStream.h"

#include "exchange/common/QxExchangeNumbers.h"
#include "exchange/common/QxExportFrame.h"

#include <charconv>

// Builds each group-code pair in one buffer and hands it over in a single write: beginPair clears
// the buffer and sets down the code line, the caller appends the value, and endPair closes that
// line and writes both. Text values go in unchanged, so they must not contain a line break.
void QxDxfWriteStream::beginPair(int code) {
    line_.clear();
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, code);
    line_.append(digits, result.ptr);
    line_ += "\r\n";
}

void QxDxfWriteStream::endPair() {
    line_ += "\r\n";
    out_.write(line_);
}

void QxDxfWriteStream::text(int code, std::string_view value) {
    beginPair(code);
    line_ += value;
    endPair();
}

void QxDxfWriteStream::integer(int code, int value) {
    beginPair(code);
    // Eleven characters hold the longest 32-bit value, -2147483648; to_chars adds no terminator,
    // hence the append by end pointer.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    line_.append(digits, result.ptr);
    endPair();
}

void QxDxfWriteStream::real(int code, double value) {
    beginPair(code);
    appendExchangeNumberG(line_, value, 9, true);
    endPair();
}

void QxDxfWriteStream::point(int base, const Qx3DPoint& p) {
    real(base, p.x);
    real(base + 10, p.y);
    real(base + 20, p.z);
}

void QxDxfWriteStream::entity(std::string_view name, std::string_view layer) {
    text(0, name);
    text(8, layer);
}
