/*
 * Wraps one reusable decoder behind two calls that report success as a bool. The constructor
 * allocates the decoder, so running out of memory shows there as an exception and not during a
 * call. With libdeflate both calls go straight to its whole-buffer function; with zlib both go
 * through Decoder::run, which resets the shared stream first. No call depends on the outcome of
 * the one before it.
 */
#include "document/QxBlockInflater.h"

#include <new>

#if KM_HAVE_LIBDEFLATE

#include <libdeflate.h>

struct QxBlockInflater::Decoder {
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    Decoder() {
        if (decompressor == nullptr)
            throw std::bad_alloc();
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() { libdeflate_free_decompressor(decompressor); }
};

bool QxBlockInflater::inflateUpTo(unsigned char* out, std::size_t capacity,
                                  const unsigned char* in, std::size_t inBytes,
                                  std::size_t& produced) {
    // Gives the length a defined value of zero when decoding fails.
    produced = 0;
    return libdeflate_zlib_decompress(decoder_->decompressor, in, inBytes, out, capacity,
                                      &produced) == LIBDEFLATE_SUCCESS;
}

bool QxBlockInflater::inflateExactly(unsigned char* out, std::size_t size,
                                     const unsigned char* in, std::size_t inBytes) {
    // Without a length to return, a stream of another length fails.
    return libdeflate_zlib_decompress(decoder_->decompressor, in, inBytes, out, size, nullptr) ==
           LIBDEFLATE_SUCCESS;
}

#else

#include <zlib.h>

#include <algorithm>
#include <climits>

struct QxBlockInflater::Decoder {
    z_stream stream{};
    Decoder() {
        if (inflateInit(&stream) != Z_OK)
            throw std::bad_alloc();
    }
    // A copy would end the same zlib stream twice.
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() { inflateEnd(&stream); }

    // As uncompress: the whole stream into at most `capacity` bytes.
    bool run(unsigned char* out, std::size_t capacity, const unsigned char* in,
             std::size_t inBytes, std::size_t& produced) {
        produced = 0;
        // zlib counts input in a uInt, so longer input is refused instead of being cut by the cast
        // below. The reset also clears what a failed earlier call left behind.
        if (inBytes > UINT_MAX || inflateReset(&stream) != Z_OK)
            return false;
        stream.next_in = const_cast<unsigned char*>(in);
        stream.avail_in = static_cast<uInt>(inBytes);
        int status = Z_OK;
        while (produced < capacity) {
            // avail_out is a uInt too, so a larger buffer is filled in several steps.
            const std::size_t step = std::min<std::size_t>(capacity - produced, UINT_MAX);
            stream.next_out = out + produced;
            stream.avail_out = static_cast<uInt>(step);
            status = inflate(&stream, Z_NO_FLUSH);
            produced += step - stream.avail_out;
            if (status == Z_STREAM_END)
                return true;
            // Broken, or no progress: the input ran out first.
            if (status != Z_OK)
                return false;
        }
        // Full: the stream must end now, without one byte more.
        unsigned char extra = 0;
        // Output can fill up before zlib has read the end marker and checksum, so one spare byte
        // lets it go on. With capacity 10, a 10-byte stream ends here with the spare byte unused;
        // an 11-byte stream writes it, leaving avail_out at 0, and fails.
        stream.next_out = &extra;
        stream.avail_out = 1;
        status = inflate(&stream, Z_NO_FLUSH);
        return status == Z_STREAM_END && stream.avail_out == 1;
    }
};

bool QxBlockInflater::inflateUpTo(unsigned char* out, std::size_t capacity,
                                  const unsigned char* in, std::size_t inBytes,
                                  std::size_t& produced) {
    return decoder_->run(out, capacity, in, inBytes, produced);
}

bool QxBlockInflater::inflateExactly(unsigned char* out, std::size_t size,
                                     const unsigned char* in, std::size_t inBytes) {
    std::size_t produced = 0;
    // run also accepts shorter streams: 7 bytes into a size of 10 succeeds there and fails here.
    return decoder_->run(out, size, in, inBytes, produced) && produced == size;
}

#endif

QxBlockInflater::QxBlockInflater() : decoder_(std::make_unique<Decoder>()) {}

// Defined here because unique_ptr needs the complete Decoder to delete it.
QxBlockInflater::~QxBlockInflater() = default;
