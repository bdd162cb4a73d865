#pragma once
// The writer of one movie file: opened with its frame rate (rate / scale
// frames per second) and frame size, given frames by index, closed. The
// program installs the maker of the real writer; until then no movie can be
// made and every open fails.

#include "geometry/QxImageBuffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QxMovieWriter {
public:
    virtual ~QxMovieWriter() = default;
    // Creates the file (UTF-8 path) for frames of width x height; false
    // when it cannot be created.
    virtual bool open(const std::string& path, std::int64_t scale, std::int64_t rate, int width,
                      int height) = 0;
    // Writes the image (rows in the buffer's order) as frame `index`.
    virtual bool writeFrame(const QxImageBuffer& image, int index) = 0;
    // Finishes the file; the frames written so far stay in it. False when the
    // file could not be written completely (a full disk).
    virtual bool close() = 0;
};

using QxMovieWriterMaker = std::function<std::unique_ptr<QxMovieWriter>()>;

// A new writer from the installed maker; null without one.
std::unique_ptr<QxMovieWriter> makeMovieWriter();

// Replaces the maker (an empty one removes it) and returns the previous one.
QxMovieWriterMaker installMovieWriterMaker(QxMovieWriterMaker maker);
