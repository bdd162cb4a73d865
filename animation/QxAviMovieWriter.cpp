#include "animation/QxAviMovieWriter.h"

#include "geometry/QxImageBuffer.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <cstring>
#include <limits>
#include <vector>

struct QxAviMovieWriter::Muxer {
    AVFormatContext* format = nullptr;
    AVPacket* packet = nullptr;
    bool headerWritten = false;
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::int64_t lastIndex = -1;
    // One frame's rows, zero-padded to a multiple of four bytes; allocated
    // once when the file opens.
    std::vector<std::uint8_t> rows;

    ~Muxer() {
        if (format) {
            if (headerWritten)
                av_write_trailer(format);
            avio_closep(&format->pb);
            avformat_free_context(format);
        }
        av_packet_free(&packet);
    }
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

    if (avio_open(&next->format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        return false;
    // Rows go into the file in the buffer's order, bottom row first, under a
    // bitmap header of positive height.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "flipped_raw_rgb", "1", 0);
    const int written = avformat_write_header(next->format, &options);
    av_dict_free(&options);
    if (written < 0)
        return false;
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
    if (result < 0 || muxer->format->pb->error < 0)
        return false;
    muxer->lastIndex = index;
    return true;
}

void QxAviMovieWriter::close() { muxer.reset(); }

void installAviMovieWriter() {
    installMovieWriterMaker([] { return std::make_unique<QxAviMovieWriter>(); });
}
