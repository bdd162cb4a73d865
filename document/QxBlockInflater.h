#pragma once
// Inflates whole zlib streams held in memory: the container's blocks and the
// image pixel blocks inside them. Built on libdeflate when the build found it
// (whole-buffer decoding, about twice zlib's speed), else on zlib; both accept
// exactly the same streams. One object serves one reader thread and keeps its
// decoder's state between calls, so a call allocates nothing.

#include <cstddef>
#include <memory>

class QxBlockInflater {
public:
    QxBlockInflater();
    QxBlockInflater(const QxBlockInflater&) = delete;
    QxBlockInflater& operator=(const QxBlockInflater&) = delete;
    ~QxBlockInflater();

    // The zlib stream at the start of `in` into at most `capacity` bytes;
    // `produced` receives its length. False for a damaged or cut stream, or
    // one that holds more than `capacity` bytes. Bytes after the stream's end
    // are ignored.
    bool inflateUpTo(unsigned char* out, std::size_t capacity, const unsigned char* in,
                     std::size_t inBytes, std::size_t& produced);
    // The same for a stream that must hold exactly `size` bytes: false when it
    // holds fewer or more.
    bool inflateExactly(unsigned char* out, std::size_t size, const unsigned char* in,
                        std::size_t inBytes);

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
};
