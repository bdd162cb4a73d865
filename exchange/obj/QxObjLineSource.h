#pragma once
// The lines of an OBJ or MTL file as the readers take them: read in text mode
// (CR LF folded to LF), widened (UTF-8 when valid, else CP932), handed out
// whole however long they are (a line is bounded only by the file), and split
// into tokens at blanks, tabs and line feeds.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QxObjLineSource {
public:
    QxObjLineSource();
    ~QxObjLineSource();
    QxObjLineSource(const QxObjLineSource&) = delete;
    QxObjLineSource& operator=(const QxObjLineSource&) = delete;

    // False when the path names no regular file that can be opened.
    bool open(const std::string& path);
    // The next line (its line feed kept); false at the end of the file.
    bool next(std::u16string& piece);

    // Passes over whole lines up to byte `offset` of the file (a line start)
    // before the first line is taken.
    void skipTo(std::uint64_t offset);

    enum class PieceKind { end, narrow, wide };
    // The next line as next() gives it, but a line of plain ASCII (bytes 1
    // to 127) arrives in `narrow`, valid up to the next call, without being
    // widened; any other line arrives in `wide`.
    PieceKind nextPiece(std::string_view& narrow, std::u16string& wide);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Bytes 1 to 127 only: the same characters whether read as UTF-8 or as
// CP932 (such a line is handed out narrow).
bool isObjPlainAscii(std::string_view bytes);

// The tokens of a piece, as views into it: runs of characters other than
// blank, tab and line feed before the piece's first NUL. `tokens` is
// refilled.
void splitObjTokens(std::u16string_view piece, std::vector<std::u16string_view>& tokens);
// The same for a narrow piece.
void splitObjTokens(std::string_view piece, std::vector<std::string_view>& tokens);

// Numbers as the C runtime reads them: the longest numeric prefix, 0 for no
// number or one beyond the type's range; a float in single precision.
float objFloat(std::u16string_view token);
float objFloat(std::string_view token);
std::int32_t objInteger(std::u16string_view token);
std::int32_t objInteger(std::string_view token);

// The regular file a name in a line refers to, relative to `folder` (UTF-8,
// ending in "/"), "\\" read as "/" and matched without case where needed;
// empty when there is none.
std::string objReferencedFile(const std::string& folder, std::u16string_view name);
