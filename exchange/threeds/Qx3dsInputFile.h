#pragma once
// The byte source of the 3DS reader: a buffered file with its position, the
// progress the loader shows (every 10,000 bytes) and the stop request polled
// at every read. Reads are bounded by the chunk they belong to: a length or
// count that runs past its chunk, or a file shorter than its chunks, is the
// damaged-file error.
//
// Errors are QxException<int>: code 2 with the damaged-file message, code 1
// with an empty message when the stop request is seen.

#include <cstdint>
#include <cstdio>
#include <string>

struct QxFileReadContext;

// One chunk of the file: its id and the byte range from its header's first
// byte to its end.
struct Qx3dsChunkSpan {
    std::uint16_t id = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

inline constexpr char16_t k3dsDamagedMessage[] = u"ファイルが壊れているか、3DSファイルではありません。";
inline constexpr char16_t k3dsNotA3dsMessage[] = u"正しい3dsファイルではありません。";
inline constexpr int k3dsCancelCode = 1;
inline constexpr int k3dsDamagedCode = 2;

class Qx3dsInputFile {
public:
    explicit Qx3dsInputFile(QxFileReadContext& context);
    Qx3dsInputFile(const Qx3dsInputFile&) = delete;
    Qx3dsInputFile& operator=(const Qx3dsInputFile&) = delete;
    ~Qx3dsInputFile();

    // False when the file cannot be opened.
    bool open(const std::string& path);
    std::uint64_t size() const noexcept { return size_; }
    std::uint64_t position() const noexcept { return position_; }

    void read(void* out, std::size_t count);
    std::uint8_t readByte();
    std::uint16_t readWord();
    std::uint32_t readDword();
    float readFloat();
    void seek(std::uint64_t offset);

    // The sub-chunk starting at the position when the parent has room for a
    // header there; false (nothing read) otherwise. A sub-chunk shorter than
    // its header or longer than what is left of its parent is damage.
    bool nextSubChunk(const Qx3dsChunkSpan& parent, Qx3dsChunkSpan& out);
    std::uint64_t bytesLeft(const Qx3dsChunkSpan& chunk) const noexcept {
        return position_ < chunk.end ? chunk.end - position_ : 0;
    }
    // Damage unless `count` bytes are left in the chunk.
    void requireBytes(const Qx3dsChunkSpan& chunk, std::uint64_t count) const;
    // A NUL-terminated name inside the chunk (damage when the chunk ends
    // first), decoded from code page 932. A name longer than 1,029 bytes
    // keeps its first 1,029.
    std::u16string readString(const Qx3dsChunkSpan& chunk);

    [[noreturn]] static void failDamaged();

private:
    void reportProgress();

    QxFileReadContext& context_;
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    std::uint64_t nextProgress_ = 0;
};
