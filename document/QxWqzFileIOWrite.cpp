// Writing side of the native container: the buffered chunk stream with
// back-patched lengths and the compressed container around it.

#include "document/QxWqzFileIO.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sys/stat.h>

namespace {

[[noreturn]] void throwCannotOpen() { throw QxException<int>(u"can't open file", 2); }
[[noreturn]] void throwZlib() { throw QxException<int>(u"zlib Error", 0); }

void putUInt32(unsigned char* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

int zlibCompress(unsigned char* destination, unsigned long* destinationLength,
                 const unsigned char* source, unsigned long sourceLength) {
    uLongf length = *destinationLength;
    const int result = compress(destination, &length, source, sourceLength);
    *destinationLength = length;
    return result;
}

} // namespace

QxWqzFileIO::QxWqzFileIO(bool productMagic) : productMagic_(productMagic), compressor_(zlibCompress) {}

QxWqzFileIO::~QxWqzFileIO() = default;

void QxWqzFileIO::beginWriting() {
    streamFile_ = openUnlinkedTemporaryFile();
    if (!streamFile_.isValid())
        throwCannotOpen();
    openChunks_.clear();
    streamPosition_ = 0;
    bufferPosition_ = 0;
    buffer_.assign(wqzBlockSize, 0);
}

void QxWqzFileIO::flushBuffer() {
    if (bufferPosition_ == 0)
        return;
    if (!writeAll(streamFile_.get(), buffer_.data(), bufferPosition_))
        throwCannotOpen();
    bufferPosition_ = 0;
}

void QxWqzFileIO::writeBytes(const void* data, std::size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t left = n;
    while (left > 0) {
        if (bufferPosition_ == wqzBlockSize)
            flushBuffer();
        const std::size_t take = std::min<std::size_t>(left, wqzBlockSize - bufferPosition_);
        std::memcpy(buffer_.data() + bufferPosition_, bytes, take);
        bufferPosition_ += static_cast<std::uint32_t>(take);
        bytes += take;
        left -= take;
    }
    streamPosition_ += n;
}

void QxWqzFileIO::writeBool(bool b) {
    const unsigned char byte = b ? 1 : 0;
    writeBytes(&byte, 1);
}

void QxWqzFileIO::writeInt16(std::uint16_t v) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    writeBytes(bytes, 2);
}

void QxWqzFileIO::writeUInt32(std::uint32_t v) {
    unsigned char bytes[4];
    putUInt32(bytes, v);
    writeBytes(bytes, 4);
}

void QxWqzFileIO::writeInt32(std::int32_t v) { writeUInt32(static_cast<std::uint32_t>(v)); }

void QxWqzFileIO::writeFloat(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    writeUInt32(bits);
}

void QxWqzFileIO::writeDouble(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    writeUInt32(static_cast<std::uint32_t>(bits));
    writeUInt32(static_cast<std::uint32_t>(bits >> 32));
}

void QxWqzFileIO::beginChunk(std::uint16_t tag) {
    writeInt16(tag);
    openChunks_.push_back(streamPosition_);
    writeUInt32(0);
}

void QxWqzFileIO::endChunk() {
    const std::uint64_t p = openChunks_.back();
    openChunks_.pop_back();
    const std::uint64_t length = streamPosition_ - p - 4;
    if (length > 0xffffffffu)
        throw QxException<int>(u"chunk too large", 0);
    unsigned char field[4];
    putUInt32(field, static_cast<std::uint32_t>(length));
    // The buffer holds the stream from bufferStart on; a field before that
    // was flushed already, possibly only its first bytes.
    const std::uint64_t bufferStart = streamPosition_ - bufferPosition_;
    if (p >= bufferStart) {
        std::memcpy(buffer_.data() + (p - bufferStart), field, 4);
        return;
    }
    const std::size_t inFile = static_cast<std::size_t>(std::min<std::uint64_t>(bufferStart - p, 4));
    if (!writeAllAt(streamFile_.get(), field, inFile, static_cast<long long>(p)))
        throwCannotOpen();
    if (inFile < 4)
        std::memcpy(buffer_.data(), field + inFile, 4 - inFile);
}

void QxWqzFileIO::writeMaterialIndexChunk(std::int32_t index) {
    beginChunk(wqzChunkMaterialIndex);
    writeInt32(index);
    endChunk();
}

void QxWqzFileIO::writeGroupIdChunk(std::int32_t id) {
    beginChunk(wqzChunkGroupId);
    writeInt32(id);
    endChunk();
}

void QxWqzFileIO::writeHiddenChunk() {
    beginChunk(wqzChunkHidden);
    writeBool(false);
    endChunk();
}

void QxWqzFileIO::finishWriting(const std::string& destination) {
    flushBuffer();
    buffer_.clear();
    buffer_.shrink_to_fit();
    const std::uint64_t streamSize = streamPosition_;
    QxAtomicFileWriter output;
    if (!output.open(destination))
        throwCannotOpen();
    writeContainer(output, streamSize);
    if (!output.commit())
        throwCannotOpen();
    streamFile_.reset();
}

void QxWqzFileIO::abandonWriting() {
    streamFile_.reset();
    buffer_.clear();
    openChunks_.clear();
}

void QxWqzFileIO::writeContainer(QxAtomicFileWriter& destination, std::uint64_t streamSize) {
    std::vector<unsigned char> header;
    const char* magic = productMagic_ ? "kme" : "wqz";
    header.insert(header.end(), magic, magic + 3);
    header.push_back(1);
    unsigned char word[4];
    if (productMagic_) {
        // Any value will do; readers ignore it.
        std::random_device device;
        putUInt32(word, static_cast<std::uint32_t>(device() & 0x7fff));
        header.insert(header.end(), word, word + 4);
    }
    putUInt32(word, wqzBlockSize);
    header.insert(header.end(), word, word + 4);
    if (!writeAll(destination.fd(), header.data(), header.size()))
        throwCannotOpen();

    std::vector<unsigned char> slice(wqzBlockSize);
    std::vector<unsigned char> packed(compressBound(wqzBlockSize));
    for (std::uint64_t offset = 0; offset < streamSize; offset += wqzBlockSize) {
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(wqzBlockSize, streamSize - offset));
        if (!readAllAt(streamFile_.get(), slice.data(), n, static_cast<long long>(offset)))
            throwCannotOpen();
        unsigned long packedLength = packed.size();
        if (compressor_(packed.data(), &packedLength, slice.data(), n) != Z_OK ||
            packedLength > packed.size())
            throwZlib();
        putUInt32(word, static_cast<std::uint32_t>(packedLength));
        if (!writeAll(destination.fd(), word, 4) ||
            !writeAll(destination.fd(), packed.data(), packedLength))
            throwCannotOpen();
    }
}
