/*
 * Reads little-endian values from a file while tracking the position itself. Every non-empty read
 * and every seek passes through reportProgress, which is also where a stop request turns into an
 * exception, so callers need no polling of their own. Chunks are walked with nextSubChunk, which
 * checks each length against the parent, and requireBytes guards the data inside. Failures after
 * open() leave by exception, and the destructor closes the file.
 */
#include "exchange/threeds/Qx3dsInputFile.h"

#include "document/QxFileProgressSink.h"
#include "document/QxFileReaderTable.h"
#include "exchange/common/QxCodePageText.h"
#include "exchange/common/QxReadProgress.h"
#include "geometry/QxException.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

inline constexpr std::uint64_t k3dsProgressStep = 10000;
// The name buffer of the format: 1,029 bytes and the NUL.
inline constexpr std::size_t k3dsNameLimit = 1029;

} // namespace

Qx3dsInputFile::Qx3dsInputFile(QxFileReadContext& context) : context_(context) {}

Qx3dsInputFile::~Qx3dsInputFile() {
    if (file_ != nullptr)
        std::fclose(file_);
}

bool Qx3dsInputFile::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr)
        return false;
    struct stat info {};
    // Directories and devices are refused, so the size is that of a regular file. Clearing the
    // pointer keeps the destructor from closing it twice.
    if (::fstat(fileno(file_), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
    position_ = 0;
    nextProgress_ = 0;
    return true;
}

void Qx3dsInputFile::failDamaged() { throw QxException<int>(k3dsDamagedMessage, k3dsDamagedCode); }

void Qx3dsInputFile::read(void* out, std::size_t count) {
    if (count == 0)
        return;
    if (std::fread(out, 1, count, file_) != count)
        failDamaged();
    position_ += count;
    reportProgress();
}

std::uint8_t Qx3dsInputFile::readByte() {
    std::uint8_t b = 0;
    read(&b, 1);
    return b;
}

std::uint16_t Qx3dsInputFile::readWord() {
    std::uint8_t b[2];
    read(b, 2);
    // The bytes 00 41 give 0x4100.
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t Qx3dsInputFile::readDword() {
    std::uint8_t b[4];
    read(b, 4);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

float Qx3dsInputFile::readFloat() {
    const std::uint32_t bits = readDword();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void Qx3dsInputFile::seek(std::uint64_t offset) {
    // An offset equal to the size is allowed: it is where the last chunk ends.
    if (offset > size_ || fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
        failDamaged();
    position_ = offset;
    reportProgress();
}

// Leaves the position just after the 6-byte header, so the caller must seek to `out.end` to reach
// the next sibling. One to five spare bytes at the parent's end finish the walk without an error.
bool Qx3dsInputFile::nextSubChunk(const Qx3dsChunkSpan& parent, Qx3dsChunkSpan& out) {
    const std::uint64_t left = bytesLeft(parent);
    if (left < 6)
        return false;
    out.start = position_;
    out.id = readWord();
    const std::uint32_t length = readDword();
    // `left` was taken before the header was read, as the length counts the header too. With 20
    // bytes left, 20 is accepted and 21 is damage.
    if (length < 6 || length > left)
        failDamaged();
    out.end = out.start + length;
    return true;
}

void Qx3dsInputFile::requireBytes(const Qx3dsChunkSpan& chunk, std::uint64_t count) const {
    if (bytesLeft(chunk) < count)
        failDamaged();
}

std::u16string Qx3dsInputFile::readString(const Qx3dsChunkSpan& chunk) {
    std::string bytes;
    for (;;) {
        requireBytes(chunk, 1);
        const std::uint8_t b = readByte();
        if (b == 0)
            break;
        // Bytes past the limit are still consumed up to the NUL, so the next read starts behind
        // the name.
        if (bytes.size() < k3dsNameLimit)
            bytes.push_back(static_cast<char>(b));
    }
    return multiByteToWide(bytes);
}

void Qx3dsInputFile::reportProgress() {
    if (context_.stopped())
        throw QxException<int>(u"", k3dsCancelCode);
    if (position_ < nextProgress_ * k3dsProgressStep)
        return;
    // At position 25300 this becomes 3, so the next report waits for 30000. It does not fall after
    // a seek backwards.
    nextProgress_ = position_ / k3dsProgressStep + 1;
    if (context_.progress == nullptr || size_ == 0)
        return;
    context_.progress->setText(readProgressText(position_, size_));
    context_.progress->setProgress(static_cast<int>(std::min<std::uint64_t>(position_ * 100 / size_, 100)));
}
