// Reading side of the native container: header, block refill, buffered
// reads with progress and cancellation, and chunk walking within bounds.

#include "document/QxBlockInflater.h"
#include "document/QxFileProgressSink.h"
#include "document/QxWqzFileIO.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

std::uint32_t getUInt32(const unsigned char* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

// The most stream bytes a block of `packed` bytes can hold. Never 0, so that
// reading still reaches (and refuses) a block that cannot be inflated.
std::uint64_t blockContentBound(std::uint64_t packed, std::uint32_t capacity) {
    const std::uint64_t most = std::min<std::uint64_t>(capacity, wqzZlibMaximumExpansion * packed);
    return std::max<std::uint64_t>(1, most);
}

std::u16string asciiDecimal(std::uint64_t v) {
    const std::string digits = std::to_string(v);
    return std::u16string(digits.begin(), digits.end());
}

// Blocks read ahead at most: each holds a block's packed and inflated bytes
// (about 1.2 MB).
constexpr std::size_t mostBlocksAhead = 8;

} // namespace

// A run of blocks after the first, read and inflated at once on the team:
// the block headers are read in file order, then each block's packed bytes
// are read and inflated on its own. What went wrong with a block is kept
// and raised only when the reader reaches it, exactly as reading the blocks
// one by one would raise it, so a file reads the same either way.
struct QxWqzFileIO::ReadAhead {
    enum class State : std::uint8_t { inflated, tooLong, cut, undecodable };
    struct Slot {
        std::vector<unsigned char> packed;
        std::vector<unsigned char> bytes;
        std::unique_ptr<QxBlockInflater> inflater;
        std::uint64_t offset = 0;
        std::uint32_t packedLength = 0;
        std::uint32_t fill = 0;
        State state = State::inflated;
    };
    std::vector<Slot> slots;
    // Slots of the current run, and the next one to hand out.
    std::size_t count = 0;
    std::size_t next = 0;
};

QxWqzFileIO::~QxWqzFileIO() = default;

void QxWqzFileIO::throwDamaged() { throw QxException<int>(wqzDamagedMessage, 1); }

void QxWqzFileIO::openForReading(const std::string& path) {
    closeReading();
    // Opened without blocking: a FIFO put in the file's place since the
    // caller looked at it would otherwise block here until a writer comes.
    // Only a regular file is read, in blocking mode again.
    file_ = QxUniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!file_.isValid() || ::fstat(file_.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(file_.get(), F_SETFL, ::fcntl(file_.get(), F_GETFL) & ~O_NONBLOCK) != 0) {
        file_.reset();
        throw QxException<int>(wqzCannotOpenMessage, 2);
    }
    fileSize_ = static_cast<std::uint64_t>(info.st_size);
    unsigned char header[12] = {};
    const std::size_t headerSize = productMagic_ ? 12 : 8;
    if (!readAllAt(file_.get(), header, 3, 0) ||
        std::memcmp(header, productMagic_ ? "kme" : "wqz", 3) != 0)
        throwDamaged();
    if (!readAllAt(file_.get(), header + 3, 1, 3))
        throwDamaged();
    if (header[3] != 1)
        throw QxException<int>(wqzVersionMessage, 1);
    if (!readAllAt(file_.get(), header + 4, headerSize - 4, 4))
        throwDamaged();
    capacity_ = getUInt32(header + headerSize - 4);
    // Every writer cuts slices of wqzBlockSize; anything larger is not ours.
    if (capacity_ == 0 || capacity_ > wqzBlockSize)
        throwDamaged();
    fileOffset_ = headerSize;

    // Pre-scan for the progress denominator.
    blockCount_ = 0;
    blocksRead_ = 0;
    unreadContentBound_ = 0;
    for (std::uint64_t offset = fileOffset_; offset + 4 <= fileSize_;) {
        unsigned char word[4];
        if (!readAllAt(file_.get(), word, 4, static_cast<long long>(offset)))
            break;
        ++blockCount_;
        const std::uint64_t packed = getUInt32(word);
        unreadContentBound_ +=
            blockContentBound(std::min(packed, fileSize_ - offset - 4), capacity_);
        offset += 4 + packed;
    }
    expectedSize_ = blockCount_ * capacity_;
    buffer_.assign(capacity_, 0);
    compressed_.assign(compressBound(capacity_), 0);
    inflater();
    bufferPosition_ = 0;
    bufferFill_ = 0;
    streamPosition_ = 0;
    progressStep_ = 0;
    chunkEnds_.clear();
    readAhead_.reset();
}

QxBlockInflater& QxWqzFileIO::inflater() {
    if (!inflater_)
        inflater_ = std::make_unique<QxBlockInflater>();
    return *inflater_;
}

void QxWqzFileIO::openDocumentForReading(const std::string& path) {
    openForReading(path);
    // A document always has chunks, so its writer puts down at least one
    // block: a file cut right after its header is damaged, not empty.
    if (blockCount_ == 0) {
        closeReading();
        throwDamaged();
    }
}

void QxWqzFileIO::closeReading() {
    file_.reset();
    readAhead_.reset();
    buffer_.clear();
    buffer_.shrink_to_fit();
    compressed_.clear();
    compressed_.shrink_to_fit();
    chunkEnds_.clear();
}

bool QxWqzFileIO::takeBlockReadAhead() {
    ReadAhead& ahead = *readAhead_;
    if (ahead.next == ahead.count) {
        // A new run from the next block's header on, as far as the headers
        // read: a missing header ends the run (and, reached, the file), one
        // that is too long ends it with that block.
        const std::size_t wanted =
            std::min<std::size_t>(mostBlocksAhead, 2 * static_cast<std::size_t>(QxParallelTeam::size()));
        if (ahead.slots.size() < wanted)
            ahead.slots.resize(wanted);
        ahead.count = 0;
        ahead.next = 0;
        std::uint64_t offset = fileOffset_;
        while (ahead.count < wanted) {
            unsigned char word[4];
            if (!readAllAt(file_.get(), word, 4, static_cast<long long>(offset)))
                break;
            ReadAhead::Slot& slot = ahead.slots[ahead.count++];
            slot.offset = offset;
            slot.packedLength = getUInt32(word);
            slot.state = ReadAhead::State::inflated;
            if (slot.packedLength > compressed_.size()) {
                slot.state = ReadAhead::State::tooLong;
                break;
            }
            offset += 4 + static_cast<std::uint64_t>(slot.packedLength);
        }
        if (ahead.count == 0)
            return false;
        const int fd = file_.get();
        const std::size_t packedCapacity = compressed_.size();
        const std::uint32_t capacity = capacity_;
        QxParallelFor::each(ahead.count, ahead.count > 1, [&](std::size_t i) {
            ReadAhead::Slot& slot = ahead.slots[i];
            if (slot.state != ReadAhead::State::inflated)
                return;
            if (slot.packed.size() < packedCapacity)
                slot.packed.resize(packedCapacity);
            if (slot.bytes.size() < capacity)
                slot.bytes.resize(capacity);
            if (!slot.inflater)
                slot.inflater = std::make_unique<QxBlockInflater>();
            if (!readAllAt(fd, slot.packed.data(), slot.packedLength,
                           static_cast<long long>(slot.offset + 4))) {
                slot.state = ReadAhead::State::cut;
                return;
            }
            std::size_t length = 0;
            if (!slot.inflater->inflateUpTo(slot.bytes.data(), capacity, slot.packed.data(),
                                            slot.packedLength, length))
                slot.state = ReadAhead::State::undecodable;
            slot.fill = static_cast<std::uint32_t>(length);
        });
    }
    ReadAhead::Slot& slot = ahead.slots[ahead.next++];
    if (slot.state == ReadAhead::State::tooLong || slot.state == ReadAhead::State::cut)
        throwDamaged(); // a block cut short: the file was truncated
    fileOffset_ = slot.offset + 4 + static_cast<std::uint64_t>(slot.packedLength);
    ++blocksRead_;
    unreadContentBound_ -=
        std::min(unreadContentBound_, blockContentBound(slot.packedLength, capacity_));
    if (slot.state == ReadAhead::State::undecodable)
        throw QxException<int>(u"", 1);
    buffer_.swap(slot.bytes);
    bufferFill_ = slot.fill;
    bufferPosition_ = 0;
    return true;
}

bool QxWqzFileIO::readNextBlock() {
    if (!file_.isValid())
        return false;
    // After the first block (a preview reads no further), the rest are read
    // ahead in runs on the team.
    if (readAhead_ || (blocksRead_ > 0 && blockCount_ - blocksRead_ > 1 && QxParallelTeam::size() > 1)) {
        if (!readAhead_)
            readAhead_ = std::make_unique<ReadAhead>();
        return takeBlockReadAhead();
    }
    unsigned char word[4];
    if (!readAllAt(file_.get(), word, 4, static_cast<long long>(fileOffset_)))
        return false;
    const std::uint32_t packedLength = getUInt32(word);
    if (packedLength > compressed_.size())
        throwDamaged();
    if (!readAllAt(file_.get(), compressed_.data(), packedLength,
                   static_cast<long long>(fileOffset_ + 4)))
        throwDamaged(); // a block cut short: the file was truncated
    fileOffset_ += 4 + static_cast<std::uint64_t>(packedLength);
    ++blocksRead_;
    unreadContentBound_ -=
        std::min(unreadContentBound_, blockContentBound(packedLength, capacity_));
    std::size_t length = 0;
    if (!inflater_->inflateUpTo(buffer_.data(), capacity_, compressed_.data(), packedLength, length))
        throw QxException<int>(u"", 1);
    bufferFill_ = static_cast<std::uint32_t>(length);
    bufferPosition_ = 0;
    return true;
}

void QxWqzFileIO::throwStopped() { throw QxException<int>(u"", 5); }

bool QxWqzFileIO::readBytesAcrossBlocks(void* destination, std::size_t n) {
    if (!chunkEnds_.empty() && streamPosition_ + n > chunkEnds_.back())
        throwDamaged();
    auto* out = static_cast<unsigned char*>(destination);
    std::size_t left = n;
    while (left > 0) {
        if (bufferPosition_ == bufferFill_) {
            if (!readNextBlock())
                return false;
            // An empty block would make no progress.
            if (bufferFill_ == 0)
                throwDamaged();
        }
        const std::size_t take = std::min<std::size_t>(left, bufferFill_ - bufferPosition_);
        if (out) {
            std::memcpy(out, buffer_.data() + bufferPosition_, take);
            out += take;
        }
        bufferPosition_ += static_cast<std::uint32_t>(take);
        left -= take;
    }
    streamPosition_ += n;
    pollStop();
    reportProgress();
    return true;
}

void QxWqzFileIO::showProgress() {
    const std::uint64_t shown = std::min(streamPosition_, expectedSize_);
    progress_->setText(asciiDecimal(shown) + u" / " + asciiDecimal(expectedSize_) + u"バイト");
    progressStep_ = streamPosition_ / 50000 + 1;
    progress_->setProgress(expectedSize_ ? static_cast<int>(shown * 100 / expectedSize_) : 0);
}

void QxWqzFileIO::skipBytes(std::uint64_t n) {
    while (n > 0) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(n, wqzBlockSize));
        if (!readBytes(nullptr, step))
            return;
        n -= step;
    }
}

std::uint64_t QxWqzFileIO::bytesLeftInChunk() const {
    if (!chunkEnds_.empty())
        return chunkEnds_.back() - streamPosition_;
    // No block holds more than the block size, nor more than zlib can expand
    // its packed bytes to, so a top-level chunk that claims more than the
    // unread blocks can hold is damage, refused before anything is reserved:
    // every count checked against a chunk is bounded by the file's real size.
    return (bufferFill_ - bufferPosition_) + unreadContentBound_;
}

void QxWqzFileIO::requireInChunk(std::uint64_t bytes) const {
    if (bytes > bytesLeftInChunk())
        throwDamaged();
}

bool QxWqzFileIO::readChunkHeader(QxChunkHeader& header) {
    const std::uint64_t left = bytesLeftInChunk();
    if (left == 0)
        return false;
    if (left < 6)
        throwDamaged();
    if (!readInt16(header.tag))
        return false;
    if (!readUInt32(header.length))
        throwDamaged();
    requireInChunk(header.length);
    return true;
}

void QxWqzFileIO::enterChunk(const QxChunkHeader& header) {
    requireInChunk(header.length);
    chunkEnds_.push_back(streamPosition_ + header.length);
}

void QxWqzFileIO::leaveChunk() {
    const std::uint64_t end = chunkEnds_.back();
    if (end > streamPosition_) {
        const std::uint64_t rest = end - streamPosition_;
        const std::uint64_t before = streamPosition_;
        skipBytes(rest);
        if (streamPosition_ != before + rest)
            throwDamaged();
    }
    chunkEnds_.pop_back();
}
