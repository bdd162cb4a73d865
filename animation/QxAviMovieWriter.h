#pragma once
// The movie writer of the program: an AVI file holding one stream "video" of
// uncompressed 24-bit frames (rows bottom-up, blue-green-red, as the image
// buffers keep them), every frame a key frame, written through FFmpeg's AVI
// muxer. Past 1 GB the muxer continues in the OpenDML extension, so long
// recordings stay readable. Each frame reaches the file before it counts as
// written, so a full disk shows at the frame it stopped, or at the close.

#include "animation/QxMovieWriter.h"

#include <memory>

class QxAviMovieWriter : public QxMovieWriter {
public:
    QxAviMovieWriter();
    // Closes an open file.
    ~QxAviMovieWriter() override;
    QxAviMovieWriter(const QxAviMovieWriter&) = delete;
    QxAviMovieWriter& operator=(const QxAviMovieWriter&) = delete;

    // False when a value is not positive, the ratio does not fit 32 bits or
    // the file cannot be created or its header written (a file the header
    // could not fill is removed). An open file is closed first. The path is
    // always a file name, even with a colon in it.
    bool open(const std::string& path, std::int64_t scale, std::int64_t rate, int width,
              int height) override;
    // False when no file is open, the image is not of the opened size, the
    // index is negative or lies before the last one written, or the frame
    // could not reach the disk.
    bool writeFrame(const QxImageBuffer& image, int index) override;
    // Writes the index and closes the file; false when the file could not be
    // written completely. True when no file is open.
    bool close() override;
    bool isOpen() const;

private:
    struct Muxer;
    std::unique_ptr<Muxer> muxer;
};

// Makes QxAviMovieWriter the writer makeMovieWriter returns.
void installAviMovieWriter();
