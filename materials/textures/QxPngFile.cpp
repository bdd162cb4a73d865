/*
 * Turns PNG files into a colour image plus a separate alpha plane, and back. The public functions
 * own the buffers, the open file and the replacement file; they pass plain pointers in a job to
 * pngDecode or pngEncode, which make the libpng calls. A libpng error jumps back into whichever of
 * those two is running; it frees the library's structures and returns false, and its caller closes
 * the stream before reporting the failure. Colour is held as blue, green, red, so reading asks
 * libpng for that order and writing swaps the channels by hand.
 */
#include "materials/textures/QxPngFile.h"

#include "materials/textures/QxImageFileSupport.h"
#include "materials/textures/QxReplacementFile.h"

#include <csetjmp>
#include <cstdio>
#include <new>
#include <png.h>
#include <vector>

// libpng reports errors by longjmp: the functions that call it set their
// jump point and hold no object with a destructor; the state they need lives
// in the job, owned by the caller.

namespace {

// Kept in the caller's frame because the error branch still needs `png` and `info` after the jump.
// A local of pngDecode changed after setjmp would have no dependable value there; members of this
// object keep theirs.
struct PngReadJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* file = nullptr;
    QxDecodedPixels* pixels = nullptr;
    // One row of blue, green, red, alpha for pictures with transparency.
    std::vector<std::uint8_t>* scratch = nullptr;
};

// Warnings do not stop the work. Without this handler libpng would print them to stderr.
void pngSilentWarning(png_structp, png_const_charp) {}

// Errors jump back to the caller's jump point without printing.
[[noreturn]] void pngSilentError(png_structp png, png_const_charp) {
    // libpng does not allow its error handler to return, so the jump is the only way out.
    png_longjmp(png, 1);
}

// Makes the allocations for the rows before the first one is read. Turning bad_alloc into false
// lets pngDecode free the libpng structures on its ordinary failure path; it has no handler for an
// exception.
bool pngPrepareRows(QxDecodedPixels& pixels, std::vector<std::uint8_t>& scratch, int width, int height,
                    bool hasAlpha) noexcept {
    if (!pixels.allocate(width, height, hasAlpha))
        return false;
    try {
        if (hasAlpha)
            scratch.resize(static_cast<std::size_t>(width) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// True when the whole picture was decoded into job.pixels. Rows go straight
// into the picture's own rows (through one scratch row when it has
// transparency), so that decoding needs no second copy of the picture.
bool pngDecode(PngReadJob& job) {
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngSilentError, pngSilentWarning);
    if (!job.png)
        return false;
    // No jump point exists yet, so failures up to here are told by null results, and only the
    // structures already made are destroyed.
    job.info = png_create_info_struct(job.png);
    if (!job.info) {
        png_destroy_read_struct(&job.png, nullptr, nullptr);
        return false;
    }
    // An error in the calls below, such as a file that ends early, arrives here with a nonzero
    // result. Everything freed here is reached through the job.
    if (setjmp(png_jmpbuf(job.png))) {
        png_destroy_read_struct(&job.png, &job.info, nullptr);
        return false;
    }
    png_structp png = job.png;
    png_infop info = job.info;
    // The library takes any side the format allows; the caps are checked
    // here, from the header, before its row buffers are made.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Limits the memory one chunk may take to 64 MiB (64 * 1048576 bytes), whatever length the
    // file claims.
    png_set_chunk_malloc_max(png, 64u << 20);
    png_init_io(png, job.file);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!admitImageSize(job.pixels->control(), width, height)) {
        png_destroy_read_struct(&job.png, &job.info, nullptr);
        return false;
    }
    const int colourType = png_get_color_type(png, info);
    const bool hasAlpha =
        (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Together these bring palette, grey and 16-bit pictures to 8 bits per channel in blue, green,
    // red order, with alpha last; a tRNS chunk becomes real alpha. They must all be requested
    // before png_read_update_info, which settles the row layout.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // One pass for a plain picture, seven for an interlaced one. Also has to precede
    // png_read_update_info.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row buffers are sized by this rule: a picture 100 pixels wide must give 300 bytes per
    // row, or 400 with alpha. Any other layout would overrun them, so it is refused.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * (hasAlpha ? 4 : 3) ||
        !pngPrepareRows(*job.pixels, *job.scratch, static_cast<int>(width), static_cast<int>(height),
                        hasAlpha)) {
        png_destroy_read_struct(&job.png, &job.info, nullptr);
        return false;
    }
    QxDecodedPixels& pixels = *job.pixels;
    const int rows = static_cast<int>(height);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < rows; ++y) {
            if (pixels.stopRequested()) {
                png_destroy_read_struct(&job.png, &job.info, nullptr);
                return false;
            }
            if (!hasAlpha) {
                // In later passes libpng changes only the pixels that pass brings, so reading into
                // the same row again completes it.
                png_read_row(png, pixels.colourRow(y), nullptr);
                continue;
            }
            std::uint8_t* bgra = job.scratch->data();
            if (pass > 0) {
                // A later pass of an interlaced picture fills in the pixels
                // the earlier ones left: it starts from the row so far.
                const std::uint8_t* colour = pixels.colourRow(y);
                const std::uint8_t* opacity = pixels.alphaRow(y);
                for (int x = 0; x < static_cast<int>(width); ++x) {
                    bgra[4 * x] = colour[3 * x];
                    bgra[4 * x + 1] = colour[3 * x + 1];
                    bgra[4 * x + 2] = colour[3 * x + 2];
                    bgra[4 * x + 3] = opacity[x];
                }
            }
            png_read_row(png, bgra, nullptr);
            // Stored after every pass, since the next pass rebuilds the scratch row from the
            // picture.
            pixels.storeBgraRow(y, bgra);
        }
    }
    // Reads on to the end marker, so a file cut off after its last row is still refused.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    return true;
}

struct PngWriteJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* file = nullptr;
    const QxImageBuffer* image = nullptr;
    const QxGrayImage* alpha = nullptr; // null: opaque
    std::uint8_t* row = nullptr;        // room for one output row
};

bool pngEncode(PngWriteJob& job) {
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngSilentError, pngSilentWarning);
    if (!job.png)
        return false;
    job.info = png_create_info_struct(job.png);
    if (!job.info) {
        png_destroy_write_struct(&job.png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(job.png))) {
        png_destroy_write_struct(&job.png, &job.info);
        return false;
    }
    png_structp png = job.png;
    png_infop info = job.info;
    const int width = job.image->width();
    const int height = job.image->height();
    png_init_io(png, job.file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 job.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = job.alpha ? 4 : 3;
    // The buffer's last row is the top of the picture, and PNG wants the top row first.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* source = job.image->pixels() + static_cast<std::size_t>(y) * job.image->stride();
        const std::uint8_t* opacity =
            job.alpha ? job.alpha->pixels() + static_cast<std::size_t>(y) * job.alpha->stride() : nullptr;
        std::uint8_t* out = job.row;
        for (int x = 0; x < width; ++x, out += channels) {
            out[0] = source[3 * x + 2];
            out[1] = source[3 * x + 1];
            out[2] = source[3 * x];
            if (opacity)
                out[3] = opacity[x];
        }
        png_write_row(png, job.row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&job.png, &job.info);
    return true;
}

} // namespace

// Decodes into `pixels` and hands the result over only at the very end, so a throw on the way
// leaves both targets alone.
void readPngFile(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha,
                 QxImageReadControl* control) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throwImageFileError(kImageCannotOpen);
    QxDecodedPixels pixels(control);
    std::vector<std::uint8_t> scratch;
    PngReadJob job;
    job.file = file;
    job.pixels = &pixels;
    job.scratch = &scratch;
    const bool decoded = pngDecode(job);
    // Closed before either outcome is handled: a FILE pointer is not released by a throw.
    std::fclose(file);
    if (!decoded)
        throwImageFileError(kImageBadFormat);
    pixels.handOver(image, alpha);
}

bool writePngFile(const std::string& path, const QxImageBuffer& image, const QxGrayImage& alpha) {
    if (image.isEmpty())
        return false;
    const bool withAlpha = !alpha.isEmpty() && alpha.width() == image.width() &&
                           alpha.height() == image.height();
    std::vector<std::uint8_t> row;
    try {
        // Four bytes per pixel suffice for both layouts. Reserved before the temporary file is
        // created, so running out of memory here leaves nothing to remove.
        row.resize(static_cast<std::size_t>(image.width()) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    QxReplacementFile target(path);
    if (!target.ok())
        return false;
    // Declared after `target`, hence destroyed first: on an early return the stream is closed
    // before the temporary file is dealt with.
    QxCheckedOutput out(target.temporaryPath());
    if (!out.stream())
        return false;
    PngWriteJob job;
    job.file = out.stream();
    job.image = &image;
    job.alpha = withAlpha ? &alpha : nullptr;
    job.row = row.data();
    const bool encoded = pngEncode(job);
    // close() stands first so that it runs even when encoding failed; the old file is replaced
    // only when both succeeded.
    return out.close() && encoded && target.commit();
}
