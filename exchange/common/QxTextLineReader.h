#pragma once
// Buffered reading of a text file line by line, with the line ends of the
// Windows C runtime's text mode (CR LF read as LF) or of any system (CR, LF
// and CR LF each end a line), and a cap on the length of a line so that a
// hostile file cannot make one line grow without bound. The byte counts are
// 64-bit for the progress of files larger than 4 GiB.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct QxTextLineOptions {
    enum class LineEnds {
        // CR LF is read as LF; a CR alone is an ordinary character.
        textMode,
        // CR, LF and CR LF each end a line (given back as LF when kept).
        anyLineEnd,
    };
    enum class LongLines {
        // The rest of a line over the cap comes as the next line (fgets).
        split,
        // The rest of a line over the cap is dropped.
        cut,
    };
    LineEnds lineEnds = LineEnds::textMode;
    // The line's LF stays at its end (as fgets gives it).
    bool keepLineEnd = false;
    // The most characters a line gives (its kept LF included); 0: no cap.
    std::size_t maxLineLength = 0;
    LongLines longLines = LongLines::split;
};

class QxTextLineReader {
public:
    explicit QxTextLineReader(QxTextLineOptions options = {});
    ~QxTextLineReader();
    QxTextLineReader(const QxTextLineReader&) = delete;
    QxTextLineReader& operator=(const QxTextLineReader&) = delete;

    // Opens a regular file for reading; false when it is no regular file or
    // cannot be opened.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    void close();

    // The next line into `line` (replacing its content); false at the end of
    // the file or after a read error (see failed()). A last line without a
    // line end still counts as a line.
    bool readLine(std::string& line);

    // Up to `size` bytes as stored in the file (no line-end handling), after
    // what readLine took; fewer only at the end of the file or on an error.
    std::size_t readBytes(char* out, std::size_t size);

    // Bytes taken from the file so far (line ends as stored in the file).
    std::uint64_t bytesRead() const { return bytesRead_; }
    // The file's size when it was opened.
    std::uint64_t fileSize() const { return fileSize_; }
    bool failed() const { return failed_; }

private:
    // The next byte, or -1 at the end of the file (or on an error).
    int nextByte();
    // The next byte without taking it, or -1.
    int peekByte();
    bool fill();

    QxTextLineOptions options_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    std::uint64_t bytesRead_ = 0;
    std::uint64_t fileSize_ = 0;
    bool failed_ = false;
    bool atEnd_ = false;
};
