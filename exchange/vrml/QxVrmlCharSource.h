#pragma once
// The characters of a VRML file, one at a time with one push-back. A CR LF
// pair arrives as one LF; a CR alone is delivered as it is. Reads a file
// through its own buffer, or a text held in memory (tests).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QxVrmlCharSource {
public:
    static constexpr int endOfFile = -1;

    QxVrmlCharSource() = default;
    QxVrmlCharSource(const QxVrmlCharSource&) = delete;
    QxVrmlCharSource& operator=(const QxVrmlCharSource&) = delete;

    // Opens the file (UTF-8 path as given); false when it cannot be opened.
    bool open(const std::string& path);
    // Reads the text instead of a file.
    void openText(std::string text);
    bool isOpen() const { return file_ != nullptr || memory_; }

    // The next character (0 … 255) or endOfFile.
    int get() {
        if (pushedBack_ != none) {
            const int c = pushedBack_;
            pushedBack_ = none;
            return c;
        }
        int c = raw();
        if (c == '\r' && peekRaw() == '\n')
            c = raw();
        return c;
    }
    // Gives back the character last read (one at most; endOfFile is ignored).
    void unget(int c) {
        if (c != endOfFile)
            pushedBack_ = c;
    }

private:
    static constexpr int none = -2;
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    int raw() {
        if (pos_ == end_ && !refill())
            return endOfFile;
        return static_cast<unsigned char>(buffer_[pos_++]);
    }
    int peekRaw() {
        if (pos_ == end_ && !refill())
            return endOfFile;
        return static_cast<unsigned char>(buffer_[pos_]);
    }
    bool refill();

    std::unique_ptr<std::FILE, FileCloser> file_;
    bool memory_ = false;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    int pushedBack_ = none;
};
