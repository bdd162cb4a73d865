#include "animation/QxAviMovieWriter.h"

#include "geometry/QxImageBuffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

// The movie file itself, written by the program rather than through FFmpeg's
// protocols: the name is always a file name (a colon in it names no
// protocol), and a write either reaches the file whole or fails, so a full
// disk never loses a buffer's tail silently.
struct AviFileSink {
    int fd = -1;

    static int write(void* opaque, std::uint8_t* data, int size) {
        const int fd = static_cast<AviFileSink*>(opaque)->fd;
        int done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd, data + done, static_cast<std::size_t>(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return AVERROR(n < 0 ? errno : ENOSPC);
            done += static_cast<int>(n);
        }
        return size;
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        const int fd = static_cast<AviFileSink*>(opaque)->fd;
        if (whence & AVSEEK_SIZE) {
            struct stat status{};
            return ::fstat(fd, &status) == 0 ? status.st_size : AVERROR(errno);
        }
        const off_t at = ::lseek(fd, offset, whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : at;
    }
};

namespace {

// Removes the file a failed start left behind; other kinds of target (a
// device) stay untouched.
void removeUnfinishedFile(const std::string& path) {
    std::error_code ignored;
    const std::filesystem::path file(reinterpret_cast<const char8_t*>(path.c_str()));
    if (std::filesystem::is_regular_file(file, ignored))
        std::filesystem::remove(file, ignored);
}

} // namespace

struct QxAviMovieWriter::Muxer {
    AVFormatContext* format = nullptr;
    AVPacket* packet = nullptr;
    AviFileSink sink;
    bool headerWritten = false;
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::int64_t lastIndex = -1;
    // One frame's rows, zero-padded to a multiple of four bytes; allocated
    // once when the file opens.
    std::vector<std::uint8_t> rows;

    // Creates the file and FFmpeg's buffered output onto it.
    bool create(const std::string& path) {
        sink.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (sink.fd < 0)
            return false;
        constexpr int bufferSize = 32768;
        auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
        if (!buffer)
            return false;
        format->pb = avio_alloc_context(buffer, bufferSize, 1, &sink, nullptr,
                                        &AviFileSink::write, &AviFileSink::seek);
        if (!format->pb) {
            av_free(buffer);
            return false;
        }
        return true;
    }

    // Everything buffered goes to the file; false when some of it could not.
    bool flush() {
        avio_flush(format->pb);
        return format->pb->error >= 0;
    }

    // Writes the index (when the header went out) and closes the file; false
    // when anything of the file could not be written.
    bool finish() {
        bool complete = true;
        if (format) {
            if (headerWritten && av_write_trailer(format) < 0)
                complete = false;
            if (format->pb) {
                complete = flush() && complete;
                av_freep(&format->pb->buffer);
                avio_context_free(&format->pb);
            }
            avformat_free_context(format);
            format = nullptr;
        }
        if (sink.fd >= 0) {
            if (::close(sink.fd) != 0)
                complete = false;
            sink.fd = -1;
        }
        av_packet_free(&packet);
        return complete;
    }

    ~Muxer() { finish(); }
};

QxAviMovieWriter::QxAviMovieWriter() = default;

QxAviMovieWriter::~QxAviMovieWriter() { close(); }

bool QxAviMovieWriter::isOpen() const { return muxer != nullptr; }

bool QxAviMovieWriter::open(const std::string& path, std::int64_t scale, std::int64_t rate,
                            int width, int height) {
    close();
    constexpr std::int64_t intMax = std::numeric_limits<int>::max();
    if (scale <= 0 || rate <= 0 || scale > intMax || rate > intMax || width <= 0 || height <= 0 ||
        width > 0xFFFF || height > 0xFFFF)
        return false;
    const int rowBytes = QxImageBuffer::bytesPerRow(width);
    if (rowBytes < 0 || static_cast<std::int64_t>(rowBytes) * height > intMax)
        return false;

    auto next = std::make_unique<Muxer>();
    if (avformat_alloc_output_context2(&next->format, nullptr, "avi", path.c_str()) < 0 ||
        !next->format)
        return false;
    AVStream* stream = avformat_new_stream(next->format, nullptr);
    next->packet = av_packet_alloc();
    if (!stream || !next->packet)
        return false;
    stream->time_base = AVRational{static_cast<int>(scale), static_cast<int>(rate)};
    AVCodecParameters* codec = stream->codecpar;
    codec->codec_type = AVMEDIA_TYPE_VIDEO;
    codec->codec_id = AV_CODEC_ID_RAWVIDEO;
    codec->codec_tag = 0; // BI_RGB
    codec->format = AV_PIX_FMT_BGR24;
    codec->bits_per_coded_sample = 24;
    codec->width = width;
    codec->height = height;
    av_dict_set(&stream->metadata, "title", "video", 0);

    if (!next->create(path)) {
        const bool created = next->sink.fd >= 0;
        next->finish();
        if (created)
            removeUnfinishedFile(path);
        return false;
    }
    // Rows go into the file in the buffer's order, bottom row first, under a
    // bitmap header of positive height.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "flipped_raw_rgb", "1", 0);
    const int written = avformat_write_header(next->format, &options);
    av_dict_free(&options);
    // The header must reach the disk now: a full disk shows here, not as
    // an empty movie later.
    if (written < 0 || !next->flush()) {
        next->finish();
        removeUnfinishedFile(path);
        return false;
    }
    next->headerWritten = true;
    next->width = width;
    next->height = height;
    next->rowBytes = rowBytes;
    next->rows.assign(static_cast<std::size_t>(rowBytes) * height, 0);
    muxer = std::move(next);
    return true;
}

bool QxAviMovieWriter::writeFrame(const QxImageBuffer& image, int index) {
    if (!muxer || index < 0 || index <= muxer->lastIndex || image.width() != muxer->width ||
        image.height() != muxer->height)
        return false;
    const std::size_t pixelBytes = static_cast<std::size_t>(muxer->width) * 3;
    for (int y = 0; y < muxer->height; ++y)
        std::memcpy(muxer->rows.data() + static_cast<std::size_t>(y) * muxer->rowBytes,
                    image.pixels() + static_cast<std::size_t>(y) * image.stride(), pixelBytes);
    AVPacket* packet = muxer->packet;
    av_packet_unref(packet);
    packet->data = muxer->rows.data();
    packet->size = static_cast<int>(muxer->rows.size());
    packet->stream_index = 0;
    packet->pts = index;
    packet->dts = index;
    packet->duration = 1;
    packet->flags = AV_PKT_FLAG_KEY;
    const int result = av_write_frame(muxer->format, packet);
    packet->data = nullptr;
    packet->size = 0;
    // Each frame goes to the disk before it counts as written.
    if (result < 0 || !muxer->flush())
        return false;
    muxer->lastIndex = index;
    return true;
}

bool QxAviMovieWriter::close() {
    if (!muxer)
        return true;
    const bool complete = muxer->finish();
    muxer.reset();
    return complete;
}

void installAviMovieWriter() {
    installMovieWriterMaker([] { return std::make_unique<QxAviMovieWriter>(); });
}
