// Writing side of the native container: the buffered chunk stream with
// back-patched lengths and the compressed container around it.

#include "document/QxBlockDeflater.h"
#include "document/QxBlockInflater.h"
#include "document/QxFileWriteError.h"
#include "document/QxWqzFileIO.h"
#include "geometry/QxParallelFor.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <sys/stat.h>

namespace {

// The errno of the failed call travels with it, for the message's cause.
[[noreturn]] void throwCannotOpen(int cause = errno) { throw QxFileWriteError(cause); }
[[noreturn]] void throwZlib() { throw QxException<int>(u"zlib Error", 0); }

// Stores the low byte first whatever the machine's own byte order: 0x00010203 becomes 03 02 01 00.
void putUInt32(unsigned char* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

} // namespace

QxWqzFileIO::QxWqzFileIO(bool productMagic) : productMagic_(productMagic), compressor_(qxDeflateBlock) {}


// Starts a new stream and must run before any write: buffer_ gets its wqzBlockSize bytes here, and
// finishWriting and abandonWriting both take them away again.
void QxWqzFileIO::beginWriting() {
    streamFile_ = openUnlinkedTemporaryFile();
    if (!streamFile_.isValid())
        throwCannotOpen();
    openChunks_.clear();
    deflatedRanges_.clear();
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
        // A full buffer is flushed only when another byte arrives, so a chunk that ends exactly at
        // the boundary can still have its length patched in memory.
        if (bufferPosition_ == wqzBlockSize)
            flushBuffer();
        const std::size_t take = std::min<std::size_t>(left, wqzBlockSize - bufferPosition_);
        std::memcpy(buffer_.data() + bufferPosition_, bytes, take);
        bufferPosition_ += static_cast<std::uint32_t>(take);
        bytes += take;
        left -= take;
    }
    // Between calls, streamPosition_ - bufferPosition_ is the stream offset of the buffer's first
    // byte. endChunk relies on this to find a length field.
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
    // Recorded before the bytes go out, so the entry holds the offset of the field's first byte.
    if (fieldRecorder_)
        fieldRecorder_->push_back({streamPosition_, QxWrittenField::Kind::integer, v});
    unsigned char bytes[4];
    putUInt32(bytes, v);
    writeBytes(bytes, 4);
}

void QxWqzFileIO::writeInt32(std::int32_t v) { writeUInt32(static_cast<std::uint32_t>(v)); }

// Uses putUInt32 and not writeUInt32, so the float's bits don't reach fieldRecorder_ as an
// integer.
void QxWqzFileIO::writeFloat(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    unsigned char bytes[4];
    putUInt32(bytes, bits);
    writeBytes(bytes, 4);
}

void QxWqzFileIO::writeDouble(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    unsigned char bytes[8];
    putUInt32(bytes, static_cast<std::uint32_t>(bits));
    putUInt32(bytes + 4, static_cast<std::uint32_t>(bits >> 32));
    writeBytes(bytes, 8);
}

// Remembers where the length field lies, just after the two-byte tag, and fills it with zeros
// until endChunk knows the value. Open chunks form a stack, so they may nest but must close
// innermost first.
void QxWqzFileIO::beginChunk(std::uint16_t tag) {
    writeInt16(tag);
    openChunks_.push_back(streamPosition_);
    const unsigned char placeholder[4] = {};
    writeBytes(placeholder, 4);
}

// Needs an open chunk, since back() on an empty vector is undefined. The length counts the payload
// alone: with the tag at 100, the field is at 102 and the payload starts at 106, so after one
// payload byte the position is 107 and the length is 107 - 102 - 4 = 1.
void QxWqzFileIO::endChunk() {
    const std::uint64_t p = openChunks_.back();
    openChunks_.pop_back();
    const std::uint64_t length = streamPosition_ - p - 4;
    if (length > 0xffffffffu)
        throw QxException<int>(u"chunk too large", 0);
    // Recorded on closing, so an inner chunk's entry comes before its parent's and the entries are
    // not in offset order.
    if (fieldRecorder_)
        fieldRecorder_->push_back(
            {p, QxWrittenField::Kind::chunkLength, static_cast<std::uint32_t>(length)});
    unsigned char field[4];
    putUInt32(field, static_cast<std::uint32_t>(length));
    // The buffer holds the stream from bufferStart on; a field before that
    // was flushed already, possibly only its first bytes.
    const std::uint64_t bufferStart = streamPosition_ - bufferPosition_;
    if (p >= bufferStart) {
        std::memcpy(buffer_.data() + (p - bufferStart), field, 4);
        return;
    }
    // A field may straddle the flush: with p = 998 and bufferStart = 1000, two bytes are patched
    // in the file and the other two at the start of the buffer.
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

// The flush comes first because writeContainer reads the stream back from the temporary file, not
// from the buffer. That file is released only after the commit succeeds.
void QxWqzFileIO::finishWriting(const std::string& destination) {
    flushBuffer();
    buffer_.clear();
    buffer_.shrink_to_fit();
    const std::uint64_t streamSize = streamPosition_;
    QxAtomicFileWriter output;
    if (!output.open(destination))
        throwCannotOpen(output.error());
    writeContainer(output, streamSize);
    if (!output.commit())
        throwCannotOpen(output.error());
    streamFile_.reset();
}

void QxWqzFileIO::abandonWriting() {
    streamFile_.reset();
    buffer_.clear();
    openChunks_.clear();
    deflatedRanges_.clear();
}

// True only if the slice lies wholly within one range: for 100 to 400, the slice 150 to 250 passes
// and 50 to 150 does not. `range` is a cursor that only moves forward, so calls must come with
// rising `begin`; the ranges themselves are already in stream order, as they are appended while
// writing.
bool QxWqzFileIO::insideDeflatedRange(std::uint64_t begin, std::uint64_t end, std::size_t& range) const {
    while (range < deflatedRanges_.size() && deflatedRanges_[range].second <= begin)
        ++range;
    return range < deflatedRanges_.size() && deflatedRanges_[range].first <= begin &&
           end <= deflatedRanges_[range].second;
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

    // Slices are independent: a run of them is compressed at once, two
    // slices a thread (stored ones take no time, and a thread another program
    // holds up leaves its second one to the others), then written in order.
    const std::uint64_t sliceCount = (streamSize + wqzBlockSize - 1) / wqzBlockSize;
    const int team = QxParallelTeam::size();
    // A team of 4 gives runs of 8 slices, a team of 20 is capped at 32, and a team of 1 takes one
    // at a time. An empty stream gives a run of 0, but then the loop below never starts.
    const int run = static_cast<int>(std::min<std::uint64_t>(
        sliceCount, static_cast<std::uint64_t>(team > 1 ? std::min(2 * team, 32) : 1)));
    std::vector<std::vector<unsigned char>> slices(static_cast<std::size_t>(run));
    std::vector<std::vector<unsigned char>> packed(static_cast<std::size_t>(run));
    std::vector<unsigned long> packedLengths(static_cast<std::size_t>(run));
    std::vector<int> results(static_cast<std::size_t>(run));
    // A slice of deflated pixels would hardly shrink: it is stored.
    std::vector<char> store(static_cast<std::size_t>(run));
    std::size_t range = 0;
    for (std::uint64_t first = 0; first < sliceCount; first += static_cast<std::uint64_t>(run)) {
        const int count = static_cast<int>(std::min<std::uint64_t>(run, sliceCount - first));
        for (int i = 0; i < count; ++i) {
            const std::uint64_t offset = (first + static_cast<std::uint64_t>(i)) * wqzBlockSize;
            const auto n = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(wqzBlockSize, streamSize - offset));
            // Decided here, in the serial loop, because the cursor is shared by all slices and
            // must meet them in order.
            store[i] = insideDeflatedRange(offset, offset + n, range);
            slices[i].resize(n);
            // Sized for the worst case of a full slice; the length really used is kept in
            // packedLengths.
            packed[i].resize(compressBound(wqzBlockSize));
            if (!readAllAt(streamFile_.get(), slices[i].data(), n, static_cast<long long>(offset)))
                throwCannotOpen();
        }
        // Each task touches only the elements at its own index, so no locking is needed here.
        // compressor_ may be called from several threads at once and has to allow that. Failures
        // are left in results and thrown by the loop below.
        QxParallelFor::each(count, count > 1, [&](int i) {
            // Goes in as the room available and comes back as the packed size.
            packedLengths[i] = packed[i].size();
            results[i] = store[i] ? qxStoreBlock(packed[i].data(), &packedLengths[i], slices[i].data(),
                                                 slices[i].size())
                                  : compressor_(packed[i].data(), &packedLengths[i], slices[i].data(),
                                                slices[i].size());
        });
        for (int i = 0; i < count; ++i) {
            if (results[i] != Z_OK || packedLengths[i] > packed[i].size())
                throwZlib();
            putUInt32(word, static_cast<std::uint32_t>(packedLengths[i]));
            if (!writeAll(destination.fd(), word, 4) ||
                !writeAll(destination.fd(), packed[i].data(), packedLengths[i]))
                throwCannotOpen();
        }
    }
}
