// The native container's costs: compressing one stream slice with zlib (what
// the writer does) against libdeflate at the same level, storing a 4096²
// texture as an image pixel block against libpng with its Sub filter, and
// loading that block from its file against zlib inflating the same bytes
// (the container's blocks, then the pixel block) on one thread.
#include "document/QxTemporaryFiles.h"
#include "document/QxWqzFileIO.h"
#include "geometry/QxImageBuffer.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#if KM_BENCH_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif
#if KM_BENCH_HAVE_LIBPNG
#include <png.h>
#endif

namespace {

// One slice as a document stream holds it: chunk headers and float
// coordinates of a smooth surface with small noise.
std::vector<unsigned char> makeSlice() {
    std::vector<unsigned char> slice(wqzBlockSize);
    // The fixed seed gives each caller the same bytes, so both compressors work on identical
    // input.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1e-3f, 1e-3f);
    std::size_t at = 0;
    for (int i = 0; at + 16 <= slice.size(); ++i) {
        // Every 64th point starts a chunk with a 6-byte header: a 2-byte tag and a 4-byte length
        // of 64 * 12 = 768. The second header thus begins at offset 774; memcpy is used because
        // such offsets need not be aligned for the values.
        if (i % 64 == 0) {
            const std::uint16_t tag = 0x5410;
            const std::uint32_t length = 64 * 12;
            std::memcpy(&slice[at], &tag, 2);
            std::memcpy(&slice[at + 2], &length, 4);
            at += 6;
        }
        const float x = static_cast<float>(i % 300) * 0.1f;
        const float y = static_cast<float>(i / 300) * 0.1f;
        const float z = std::sin(x) * std::cos(y) + noise(random);
        std::memcpy(&slice[at], &x, 4);
        std::memcpy(&slice[at + 4], &y, 4);
        std::memcpy(&slice[at + 8], &z, 4);
        at += 12;
    }
    return slice;
}

QxImageBuffer makeTexture(int side) {
    QxImageBuffer image(side, side);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> grain(0, 7);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = image.pixels() + static_cast<std::size_t>(y) * image.stride() + x * 3;
            // The first two channels step once every four pixels and carry 0 to 7 of random grain.
            // The mask wraps them: x = 1023 with grain 7 gives 255 + 7 = 262, stored as 6. The
            // third channel is a diagonal ramp without grain.
            p[0] = static_cast<std::uint8_t>((x / 4 + grain(random)) & 0xff);
            p[1] = static_cast<std::uint8_t>((y / 4 + grain(random)) & 0xff);
            p[2] = static_cast<std::uint8_t>(((x + y) / 8) & 0xff);
        }
    }
    return image;
}

void BM_SliceZlib(benchmark::State& state) {
    const std::vector<unsigned char> slice = makeSlice();
    std::vector<unsigned char> packed(compressBound(wqzBlockSize));
    for (auto _ : state) {
        // Reset on each pass because compress reads it as the buffer's capacity, here the worst
        // case from compressBound, and overwrites it with the packed length.
        uLongf length = static_cast<uLongf>(packed.size());
        compress(packed.data(), &length, slice.data(), slice.size());
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(slice.size()));
}
BENCHMARK(BM_SliceZlib)->Unit(benchmark::kMillisecond);

#if KM_BENCH_HAVE_LIBDEFLATE
// The compressor is allocated once outside the loop and reused, whereas zlib's compress sets up
// and frees its state within each timed call.
void BM_SliceLibdeflate(benchmark::State& state) {
    const std::vector<unsigned char> slice = makeSlice();
    // zlib's compress uses level 6.
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
    std::vector<unsigned char> packed(libdeflate_zlib_compress_bound(compressor, slice.size()));
    for (auto _ : state) {
        const std::size_t length = libdeflate_zlib_compress(compressor, slice.data(), slice.size(),
                                                            packed.data(), packed.size());
        benchmark::DoNotOptimize(length);
    }
    libdeflate_free_compressor(compressor);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(slice.size()));
}
BENCHMARK(BM_SliceLibdeflate)->Unit(benchmark::kMillisecond);
#endif

// Each pass writes through a new io object and then abandons it, so finishWriting stays out of the
// measurement.
void BM_TexturePixelBlock(benchmark::State& state) {
    const QxImageBuffer image = makeTexture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QxWqzFileIO io(true);
        io.beginWriting();
        io.writeImagePixels(image);
        benchmark::DoNotOptimize(io.streamPosition());
        io.abandonWriting();
    }
    // Throughput counts raw RGB bytes, 4096 * 4096 * 3 = 50,331,648 per pass, not the packed size,
    // so it compares directly with the libpng run.
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(0) * 3);
}
BENCHMARK(BM_TexturePixelBlock)->Arg(4096)->Unit(benchmark::kMillisecond);

// A container holding one 4096² texture's pixel block, written once and
// removed at exit.
class TextureFile {
public:
    TextureFile()
        : path_(temporaryDirectory() + "/km-bench-container-" + std::to_string(::getpid()) +
                ".kme") {
        QxWqzFileIO io(true);
        io.beginWriting();
        io.writeImagePixels(makeTexture(side));
        io.finishWriting(path_);
    }
    ~TextureFile() { std::remove(path_.c_str()); }
    // A copy would hold the same path, and the first destructor to run would remove the file under
    // the other.
    TextureFile(const TextureFile&) = delete;
    TextureFile& operator=(const TextureFile&) = delete;
    const std::string& path() const { return path_; }
    static constexpr int side = 4096;

private:
    std::string path_;
};

// The first benchmark to call this makes and writes the texture before its timing loop; the other
// one then reuses the file. The static's destructor removes it at normal program exit.
const TextureFile& textureFile() {
    static const TextureFile file;
    return file;
}

void BM_LoadTexturePixelBlock(benchmark::State& state) {
    const TextureFile& file = textureFile();
    for (auto _ : state) {
        // Reader and image buffer are new on each pass, so opening the file and setting up the
        // buffer are timed too.
        QxWqzFileIO io(true);
        io.openForReading(file.path());
        QxImageBuffer image;
        io.readImagePixels(image, TextureFile::side, TextureFile::side);
        benchmark::DoNotOptimize(image.pixels());
    }
    state.SetBytesProcessed(state.iterations() * TextureFile::side * TextureFile::side * 3);
}
// Rates come from wall-clock time, not the main thread's CPU time, so waiting for the file counts
// as well.
BENCHMARK(BM_LoadTexturePixelBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer of the load: reading the same file and inflating its blocks, then
// the pixel block they hold, with zlib's uncompress into buffers made before.
void BM_InflateTexturePixelBlock(benchmark::State& state) {
    const TextureFile& file = textureFile();
    std::FILE* f = std::fopen(file.path().c_str(), "rb");
    if (f == nullptr) {
        state.SkipWithError("no texture file");
        return;
    }
    std::fseek(f, 0, SEEK_END);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::ftell(f)));
    std::fclose(f);
    std::vector<unsigned char> pixels(std::size_t{3} * TextureFile::side * TextureFile::side);
    // The stream: the block's length and its packed bytes.
    std::vector<unsigned char> stream(4 + compressBound(pixels.size()) + wqzBlockSize);
    bool ok = true;
    for (auto _ : state) {
        f = std::fopen(file.path().c_str(), "rb");
        ok = f != nullptr && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (f != nullptr)
            std::fclose(f);
        // Header: magic, version, random value, block size; then the blocks.
        std::size_t in = 12;
        std::size_t out = 0;
        // Each block is a 4-byte packed length followed by that many zlib bytes: with in = 12 and
        // a length of 1000, the data starts at 16 and the next block at 1016. A block is inflated
        // only while a full wqzBlockSize still fits behind out, which is why stream has one block
        // of slack.
        while (ok && in + 4 <= bytes.size() && out + wqzBlockSize <= stream.size()) {
            std::uint32_t packed = 0;
            std::memcpy(&packed, &bytes[in], 4);
            // Capacity on entry, actual size on return; out advances by the actual size, so a
            // shorter block leaves no gap in the stream.
            uLongf length = wqzBlockSize;
            ok = uncompress(stream.data() + out, &length, bytes.data() + in + 4, packed) == Z_OK;
            in += 4 + packed;
            out += length;
        }
        // The joined stream starts with the pixel block's own packed length; its zlib data follows
        // at offset 4.
        std::uint32_t packed = 0;
        std::memcpy(&packed, stream.data(), 4);
        uLongf length = pixels.size();
        ok = ok && uncompress(pixels.data(), &length, stream.data() + 4, packed) == Z_OK;
        benchmark::DoNotOptimize(pixels.data());
    }
    if (!ok)
        state.SkipWithError("the texture file did not inflate");
    state.SetBytesProcessed(state.iterations() * TextureFile::side * TextureFile::side * 3);
}
BENCHMARK(BM_InflateTexturePixelBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

#if KM_BENCH_HAVE_LIBPNG
// libpng calls this for each piece of output; the io pointer is the vector handed to
// png_set_write_fn.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void BM_TextureLibpngSub(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const QxImageBuffer image = makeTexture(side);
    std::vector<unsigned char> out;
    out.reserve(static_cast<std::size_t>(side) * side * 3);
    for (auto _ : state) {
        // clear keeps the capacity reserved above, so passes reuse one allocation as long as the
        // PNG stays below the raw pixel size.
        out.clear();
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports an error by jumping back here with a non-zero value. The jump buffer
        // belongs to the png struct, so it has to be set again for each new one, before the calls
        // below.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            state.SkipWithError("libpng failed");
            return;
        }
        png_set_write_fn(png, &out, appendToVector, nullptr);
        png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Forces Sub on every row, which stores differences to the pixel on the left, so libpng
        // spends no time choosing a filter per row.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_compression_level(png, 6);
        png_write_info(png, info);
        for (int y = 0; y < side; ++y)
            png_write_row(png, const_cast<png_bytep>(image.pixels() +
                                                     static_cast<std::size_t>(y) * image.stride()));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(0) * 3);
}
BENCHMARK(BM_TextureLibpngSub)->Arg(4096)->Unit(benchmark::kMillisecond);
#endif

} // namespace
BENCHMARK_MAIN();
