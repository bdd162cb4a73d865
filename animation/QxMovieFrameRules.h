#pragma once
// The rules every movie output shares: the frame rate as a ratio of
// integers, the fitting of a captured picture to the frame size, which
// file names make a movie file, the names of numbered frame files and the
// memory one recorded frame holds.

#include "geometry/QxImageBuffer.h"

#include <cstdint>
#include <string>

// rate / scale frames per second.
struct QxMovieFrameRate {
    std::int64_t scale = 1;
    std::int64_t rate = 1;
};

// The shortest decimal fraction (at most 8 places) within 0.1 % of
// `secondsPerFrame`: 0.5 s gives 5 / 10, 0.04 s gives 4 / 100.
QxMovieFrameRate movieFrameRate(double secondsPerFrame);

// The picture scaled to cover width x height with its aspect kept, then cut
// to its centre; a picture of that size already is returned unchanged.
// False (frame untouched) when a size is not positive.
bool fitCaptureToFrame(const QxImageBuffer& capture, int width, int height, QxImageBuffer& frame);

// Whether frames go to one movie file: the file name (the last path
// component) has no dot or ends in ".avi" in any letter case.
bool isMovieFileName(const std::string& path);

// The frame file of `number`: the path up to the dot of its file name (all
// of it without one), the number in decimal, then the typed extension when
// it is bmp, png, jpg or tga in any letter case, else ".bmp".
std::string numberedFrameFileName(const std::string& path, int number);

// What recording one width x height frame holds at once: the frame, what it
// is made from (the render window's buffers and the render's own when
// `rendered`, else the main view's capture and its fitted copy), and the
// movie coder's pictures (`movieFile`) or the coder of the image file at
// `outputPath`. Asked of the memory budget before a recording starts.
std::uint64_t movieRecordingBytes(int width, int height, bool rendered, bool movieFile,
                                  const std::string& outputPath);
