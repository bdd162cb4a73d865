#pragma once
// Reader and writer of the native document container: a stream of nested,
// tagged chunks, cut into slices of `wqzBlockSize` bytes that are compressed
// one by one with zlib behind a small header. One object serves one save, one
// load or one preview.
//
// Writing streams the chunks through one buffer into an unnamed temporary
// file (lengths are back-patched in the buffer or, for chunks larger than it,
// in that file); the container is then written beside the destination and
// renamed over it, so a failure never harms an existing file.
//
// Reading trusts nothing: every chunk must fit in the chunk around it, every
// count and length is checked against the bytes left before anything is
// reserved, and damage raises QxException<int> with the standard message.
// Errors are QxException<int> (message, code): 0 zlib, 1 damaged, 2 cannot
// open, 5 cancelled.

#include "document/QxTemporaryFiles.h"
#include "geometry/QxException.h"
#include "geometry/QxUninitialisedVector.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CMy3DViewDoc;
class QxBlockInflater;
class QxExtraDataStore;
class QxFileProgressSink;
class QxGroupNode;
class QxMaterial;
class QxModelFigure;
class QxPart;
class QxTexture;
class QxViewManagerServices;
struct QxNativeReadBatch;
class QxGrayImage;
class QxImageBuffer;

// Size of every uncompressed slice the writer makes, and the largest a
// reader accepts.
inline constexpr std::uint32_t wqzBlockSize = 0x8ffff;

// zlib never expands data by more than this factor, so a size claimed beyond
// it cannot come from real packed bytes.
inline constexpr std::uint64_t wqzZlibMaximumExpansion = 1032;

// Type codes of typed values.
enum : std::uint16_t {
    wqzTypeColor = 0x0010,
    wqzTypePoint = 0x0020,
    wqzTypeVector = 0x0030,
    wqzTypeFloat4 = 0x0040,
    wqzTypeFloat2 = 0x0050,
    wqzTypeByteBlock = 0x0070,
    wqzTypeText = 0x0510,
};

// Chunk tags this layer writes itself.
enum : std::uint16_t {
    wqzChunkExtraData = 0x0520,
    wqzChunkExtraDataEntry = 0x0521,
    wqzChunkExtraDataName = 0x0522,
    wqzChunkExtraDataBytes = 0x0523,
    wqzChunkTitle = 0x0900,
    wqzChunkThumbnail = 0x0910,
    wqzChunkMemo = 0x0920,
    wqzChunkSettings = 0x1000,
    wqzChunkMaterialIndex = 0x5010,
    wqzChunkGroupId = 0x5020,
    wqzChunkHidden = 0x5028,
};

// The standard messages of the reader.
inline constexpr char16_t wqzDamagedMessage[] =
    u"ファイルが壊れているか、正しいフォーマットではありません。";
inline constexpr char16_t wqzCannotOpenMessage[] = u"ファイルを開くことができませんでした。";
inline constexpr char16_t wqzVersionMessage[] = u"このバージョンのファイルは読み込めません。";

// compress-like block compressor (`qxDeflateBlock` by default, pixel streams
// in pieces); returns a zlib status code. Replaceable so that a failing
// compressor can be tried: one set here packs pixel streams too, whole.
// Slices are compressed on several threads at once: it must keep no state.
using QxBlockCompressor = std::function<int(unsigned char* destination,
                                            unsigned long* destinationLength,
                                            const unsigned char* source,
                                            unsigned long sourceLength)>;

struct QxChunkHeader {
    std::uint16_t tag = 0;
    std::uint32_t length = 0;
};

// A 32-bit integer or chunk length the writer put into the stream, for tests
// that damage a written document field by field.
struct QxWrittenField {
    enum class Kind : std::uint8_t { integer, chunkLength };
    std::uint64_t offset = 0; // in the uncompressed stream
    Kind kind = Kind::integer;
    std::uint32_t value = 0;
};

class QxWqzFileIO {
public:
    // productMagic: "kme" with a 4-byte random value in the header; otherwise
    // the older "wqz" without it.
    explicit QxWqzFileIO(bool productMagic);
    QxWqzFileIO(const QxWqzFileIO&) = delete;
    QxWqzFileIO& operator=(const QxWqzFileIO&) = delete;
    ~QxWqzFileIO();

    // ---- Writing ----

    // Opens the chunk stream; raises ("can't open file", 2) when the
    // temporary file cannot be made.
    void beginWriting();
    void writeBytes(const void* data, std::size_t n);
    void writeBool(bool b);
    void writeInt16(std::uint16_t v);
    void writeInt32(std::int32_t v);
    void writeUInt32(std::uint32_t v);
    void writeFloat(float v);
    void writeDouble(double v);
    void beginChunk(std::uint16_t tag);
    void endChunk();
    void writeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void writePoint3(double x, double y, double z);
    void writeVector3(double x, double y, double z);
    void writeFloat4(float a, float b, float c, float d);
    void writeFloat2(float a, float b);
    void writeByteBlock(const void* data, std::uint32_t n);
    void writeString(const std::u16string& text);
    // Nothing when the store is null or empty. Entries in name order, so the
    // same store always gives the same bytes.
    void writeExtraData(const QxExtraDataStore* store);
    void writeImagePixels(const QxImageBuffer& image);
    void writeGrayImagePixels(const QxGrayImage& image);
    void writeMaterialIndexChunk(std::int32_t index);
    void writeGroupIdChunk(std::int32_t id);
    void writeHiddenChunk();
    // Chunk 0x0910 from a capture of the main view (rows bottom-up, blue,
    // green, red): fitted into 256 × 256 and stored as a JPEG file. Nothing
    // when the capture is empty or cannot be encoded.
    void writeThumbnail(const QxImageBuffer& capture);
    // Compresses the stream into the container and replaces `destination`
    // with it. On failure the destination is untouched and no temporary file
    // remains; raises ("can't open file", 2) or ("zlib Error", 0).
    void finishWriting(const std::string& destination);
    // Drops a stream that will not be written.
    void abandonWriting();
    void setBlockCompressor(QxBlockCompressor compressor) {
        compressor_ = std::move(compressor);
        ownCompressor_ = false;
    }

    // ---- Reading ----

    // Opens a container, checks the header and pre-scans the blocks. Raises
    // the cannot-open (2), damaged (1) or version (1) error.
    void openForReading(const std::string& path);
    // The same for a whole document (read, readPreview): a container without
    // a block is damaged too, as a document always holds chunks.
    void openDocumentForReading(const std::string& path);
    void closeReading();
    // Checked after every read; when set, the read raises (empty, 5).
    void setStopFlag(const std::atomic<bool>* stop) { stopFlag_ = stop; }
    const std::atomic<bool>* stopFlag() const noexcept { return stopFlag_; }
    // Raises (empty, 5) when the stop flag is set, as every read does.
    void pollStop() const {
        if (stopFlag_ && stopFlag_->load(std::memory_order_relaxed))
            throwStopped();
    }
    void setProgressSink(QxFileProgressSink* sink) { progress_ = sink; }

    // The next n bytes of the stream; false when the stream ends first.
    // Raises the damaged error when the bytes would leave the current chunk.
    bool readBytes(void* destination, std::size_t n) {
        // Most values lie in the current block: copied here, without the loop
        // over blocks.
        if (destination != nullptr) {
            if (const unsigned char* in = peekBuffered(n)) {
                std::memcpy(destination, in, n);
                consumeBuffered(n);
                return true;
            }
        }
        return readBytesAcrossBlocks(destination, n);
    }
    void skipBytes(std::uint64_t n);
    // The next n bytes in place when the current block holds them all and
    // they stay within the current chunk; null otherwise. Nothing is read
    // until consumeBuffered(n): a caller peeks at a small record, takes it
    // whole when it has the usual form and else reads it value by value.
    const unsigned char* peekBuffered(std::size_t n) const noexcept {
        if (bufferFill_ - bufferPosition_ < n ||
            (!chunkEnds_.empty() && streamPosition_ + n > chunkEnds_.back()))
            return nullptr;
        return buffer_.data() + bufferPosition_;
    }
    // How many bytes peekBuffered can show at most: those the current block
    // still holds, within the current chunk. A list of small records takes
    // a run of them in one peek.
    std::size_t bufferedInChunk() const noexcept {
        std::size_t n = bufferFill_ - bufferPosition_;
        if (!chunkEnds_.empty() && chunkEnds_.back() - streamPosition_ < n)
            n = static_cast<std::size_t>(chunkEnds_.back() - streamPosition_);
        return n;
    }
    // Passes n bytes that peekBuffered(n) has shown.
    void consumeBuffered(std::size_t n) {
        bufferPosition_ += static_cast<std::uint32_t>(n);
        streamPosition_ += n;
        pollStop();
        reportProgress();
    }
    bool readNextBlock();
    // Little-endian values, read in place (the usual case: inside the current
    // block) without a call.
    bool readBool(bool& out) {
        unsigned char byte = 0;
        if (!readBytes(&byte, 1))
            return false;
        out = byte == 1;
        return true;
    }
    bool readInt16(std::uint16_t& out) {
        unsigned char bytes[2];
        if (!readBytes(bytes, 2))
            return false;
        out = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
        return true;
    }
    bool readUInt32(std::uint32_t& out) {
        unsigned char bytes[4];
        if (!readBytes(bytes, 4))
            return false;
        out = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
              static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
        return true;
    }
    bool readInt32(std::int32_t& out) {
        std::uint32_t v;
        if (!readUInt32(v))
            return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    bool readFloat(float& out) {
        std::uint32_t bits;
        if (!readUInt32(bits))
            return false;
        std::memcpy(&out, &bits, 4);
        return true;
    }
    bool readDouble(double& out) {
        std::uint32_t low, high;
        if (!readUInt32(low) || !readUInt32(high))
            return false;
        const std::uint64_t bits = static_cast<std::uint64_t>(high) << 32 | low;
        std::memcpy(&out, &bits, 8);
        return true;
    }
    // Typed values: false when not even the type code could be read; the
    // damaged error for another type code or a value cut short.
    bool readColor(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
    bool readPoint3(float xyz[3]);
    bool readVector3(float xyz[3]);
    bool readFloat4(float v[4]);
    bool readFloat2(float v[2]);
    bool readByteBlock(std::vector<std::uint8_t>& out);
    // UTF-16LE text; an odd byte length is damage, unpaired surrogates become
    // U+FFFD.
    bool readString(std::u16string& out);

    // Chunk walking. readChunkHeader reads a tag and a length; false when no
    // tag can be read (the end of the stream or of the current chunk). A
    // chunk longer than the bytes left in the current chunk is damage.
    bool readChunkHeader(QxChunkHeader& header);
    // Makes the chunk just read the current one; leaveChunk skips what is
    // left of it. Every read inside must stay within it.
    void enterChunk(const QxChunkHeader& header);
    void leaveChunk();
    // Bytes left in the current chunk; outside any chunk, the most the rest
    // of the stream can hold (the unread blocks at the most their packed
    // bytes can expand to, within the block size).
    std::uint64_t bytesLeftInChunk() const;
    // The damaged error unless `bytes` (computed by the caller in 64 bits
    // from a count read from the file) fit in the current chunk.
    void requireInChunk(std::uint64_t bytes) const;
    // Skips the current chunk's content whose header was just read.
    void skipChunk(const QxChunkHeader& header) { skipBytes(header.length); }

    // The 0x0520 record whose header was just read; null when it holds no entry.
    std::unique_ptr<QxExtraDataStore> readExtraData(const QxChunkHeader& header);
    // Decodes an image pixel block for an image of the given size.
    void readImagePixels(QxImageBuffer& image, std::int64_t width, std::int64_t height);
    void readGrayImagePixels(QxGrayImage& image, std::int64_t width, std::int64_t height);
    // The 0x0910 chunk whose header was just read.
    void readThumbnail(const QxChunkHeader& header, QxImageBuffer& image);
    // The thumbnail and memo of a document for the file dialog; false when the
    // file is not a readable "kme" document. Stops at the settings chunk.
    bool readPreview(const std::string& path, std::unique_ptr<QxImageBuffer>& image,
                     std::unique_ptr<std::u16string>& memo);

    [[noreturn]] static void throwDamaged();

    // ---- The document's top level ----

    // The whole document: settings, views' state, every list. Runs on the
    // user-interface thread; `views` may be null (no thumbnail, the editing
    // light left at its defaults).
    void writeDocument(const std::string& path, QxViewManagerServices* views,
                       CMy3DViewDoc& document);
    // The given figures with the part definitions, materials, textures and
    // groups they need (the lists are the document's, in document order).
    // Raises ("QxWqzFileIO::write; can't open file", 2) when the file cannot
    // be made.
    void write(const std::string& path, const std::vector<QxModelFigure*>& figures,
               const std::vector<QxGroupNode*>& groups,
               const std::vector<QxMaterial*>& materials,
               const std::vector<QxTexture*>& textures, const std::vector<QxPart*>& parts);
    // Reads a document into the batch (loader thread; touches no document).
    // Raises the container's open, version and damaged errors; any failure
    // inside the chunks becomes the damaged error (1), or (empty, 5) when the
    // stop flag is set. After a failure the batch must be dropped.
    void read(const std::string& path, QxNativeReadBatch& batch);

    std::uint64_t streamPosition() const noexcept { return streamPosition_; }
    // When set, every writeInt32/writeUInt32 and every chunk length is
    // appended to `out` (floats are not integers and are not recorded).
    void setFieldRecorder(std::vector<QxWrittenField>* out) { fieldRecorder_ = out; }

private:
    void flushBuffer();
    void writeContainer(QxAtomicFileWriter& destination, std::uint64_t streamSize);
    // A packed pixel stream with its length before it.
    void writePixelBlock(const std::vector<unsigned char>& block);
    // Whether the slice [begin, end) lies inside one deflated pixel stream;
    // `range` walks the ranges as the slices go on.
    bool insideDeflatedRange(std::uint64_t begin, std::uint64_t end, std::size_t& range) const;
    bool expectType(std::uint16_t type);
    // The reader's inflater, made on first use.
    QxBlockInflater& inflater();
    // Shows the position every 50,000 bytes.
    void reportProgress() {
        if (progress_ && streamPosition_ > progressStep_ * 50000)
            showProgress();
    }
    void showProgress();
    bool readBytesAcrossBlocks(void* destination, std::size_t n);
    [[noreturn]] static void throwStopped();
    // Checks a pixel block's size against an image's and returns its packed
    // bytes.
    QxUninitialisedVector<unsigned char> readPixelBlock(std::int64_t width, std::int64_t height,
                                                        int channels);

    // Writing.
    std::vector<std::uint64_t> openChunks_;
    QxUniqueFd streamFile_;
    // Reading.
    QxUniqueFd file_;
    std::uint64_t fileOffset_ = 0;
    std::uint64_t fileSize_ = 0;
    std::uint32_t capacity_ = 0;
    std::uint32_t bufferFill_ = 0;
    std::uint64_t expectedSize_ = 0;
    // Blocks the pre-scan found, and those read so far.
    std::uint64_t blockCount_ = 0;
    std::uint64_t blocksRead_ = 0;
    // The most stream bytes the unread blocks can hold, from their packed
    // sizes.
    std::uint64_t unreadContentBound_ = 0;
    std::uint64_t progressStep_ = 0;
    std::vector<std::uint64_t> chunkEnds_;
    std::vector<unsigned char> compressed_;
    // Made by the first open and kept for later reads of the same object.
    std::unique_ptr<QxBlockInflater> inflater_;
    // Blocks read and inflated ahead on the team, handed out in file order.
    struct ReadAhead;
    std::unique_ptr<ReadAhead> readAhead_;
    // The next block from the blocks read ahead, reading a new run of them
    // when none is left; false at the end of the file.
    bool takeBlockReadAhead();
    const std::atomic<bool>* stopFlag_ = nullptr;
    QxFileProgressSink* progress_ = nullptr;
    // Both.
    std::vector<unsigned char> buffer_;
    std::uint32_t bufferPosition_ = 0;
    std::uint64_t streamPosition_ = 0;
    bool productMagic_;
    std::vector<QxWrittenField>* fieldRecorder_ = nullptr;
    QxBlockCompressor compressor_;
    bool ownCompressor_ = true;
    // Stream ranges [first, second) of pixel streams deflated already, in
    // stream order: a slice inside one is stored, not deflated again, when
    // the writer's own compressors run.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> deflatedRanges_;
};
