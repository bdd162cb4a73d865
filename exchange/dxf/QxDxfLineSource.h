#pragma once
// The line source of the DXF reader: the file's bytes cut into lines at CR,
// LF or CR LF, at most 4095 bytes a line (the rest of a longer physical line
// comes as the next line), with the last line handed back once more on
// request (the last two lines, for the pair that ends a sequence of
// attributes). Bytes after a zero byte in a line are dropped from its text. The
// byte counter always equals the position of the next unread line.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class QxDxfLineSource {
public:
    static constexpr std::size_t maxLineBytes = 4095;

    QxDxfLineSource();
    ~QxDxfLineSource();
    QxDxfLineSource(const QxDxfLineSource&) = delete;
    QxDxfLineSource& operator=(const QxDxfLineSource&) = delete;

    // Opens a file for reading in binary mode; false when it cannot be
    // opened.
    bool open(const std::string& path);

    // Reads the next line into `line` (its bytes up to a zero byte, without
    // the terminator) and gives the bytes it consumed, terminator included;
    // 0 at the end of the file when nothing was read.
    std::size_t readTextLine(std::string& line);
    // The line last read (not already handed back) is read again by the next
    // readTextLine; up to two lines can be handed back.
    void pushBack();

    std::uint64_t byteCount() const { return byteCount_; }

private:
    int nextByte();
    // Moves the read position back by one byte (only after nextByte gave one).
    void unreadByte() { --position_; }

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    std::uint64_t byteCount_ = 0;
    // The last two lines read, newest first, with their byte counts.
    std::string recent_[2];
    std::size_t recentBytes_[2] = {0, 0};
    // How many of them are handed back (read again newest last).
    int pushedBack_ = 0;
};
