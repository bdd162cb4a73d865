#include "materials/textures/QxJpegFile.h"

#include "materials/textures/QxImageFileSupport.h"
#include "materials/textures/QxReplacementFile.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <memory>
#include <new>
#include <vector>

// libjpeg reports errors by longjmp: the functions that call it set their
// jump point and hold no object with a destructor; the state they need lives
// in the job, owned by the caller.

namespace {

struct JpegFileError {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    // The data ended before the picture: the library made up the rest.
    bool cut = false;
};

void jpegFileJumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegFileError*>(info->err)->back, 1);
}

void jpegFileSilence(j_common_ptr, int) {}

// Warnings are not shown; only the end of the data is noted: the file ends
// (JWRN_JPEG_EOF), or a marker, such as an early end of the picture, stands
// where the scan's data should go on (JWRN_HIT_MARKER).
void jpegFileNoteWarning(j_common_ptr info, int level) {
    if (level < 0 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
        reinterpret_cast<JpegFileError*>(info->err)->cut = true;
}
void jpegFileNoOutput(j_common_ptr) {}

// Working memory the library may take beyond the picture itself.
constexpr long kJpegMaxWorkingMemory = 256L << 20;

struct JpegReadJob {
    std::FILE* file = nullptr;
    QxDecodedPixels* pixels = nullptr;
    std::uint8_t* cmykRow = nullptr;
    std::vector<std::uint8_t>* cmykStorage = nullptr;
    jpeg_decompress_struct info;
    JpegFileError error;
};

bool jpegReserveCmykRow(std::vector<std::uint8_t>& storage, std::size_t bytes) noexcept {
    try {
        storage.resize(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// CMYK (Adobe files store it inverted) to blue, green, red.
void jpegCmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = static_cast<std::uint8_t>(y * k / 255);
        bgr[1] = static_cast<std::uint8_t>(m * k / 255);
        bgr[2] = static_cast<std::uint8_t>(c * k / 255);
    }
}

bool jpegDecode(JpegReadJob& job) {
    jpeg_decompress_struct& info = job.info;
    info.err = jpeg_std_error(&job.error.manager);
    job.error.manager.error_exit = jpegFileJumpBack;
    job.error.manager.emit_message = jpegFileNoteWarning;
    job.error.manager.output_message = jpegFileNoOutput;
    if (setjmp(job.error.back)) {
        // The library refuses sides past its own cap (65500) while reading
        // the header: a picture too large, of the sides it read.
        if (job.error.manager.msg_code == JERR_IMAGE_TOO_BIG && job.pixels->control() != nullptr) {
            QxImageReadControl& control = *job.pixels->control();
            control.declaredWidth = info.image_width;
            control.declaredHeight = info.image_height;
            control.tooLarge = true;
        }
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kJpegMaxWorkingMemory;
    jpeg_stdio_src(&info, job.file);
    jpeg_read_header(&info, TRUE);
    // Asked from the header: starting the decompression already reads a
    // progressive picture's scans into memory of its size.
    if (!job.pixels->admit(static_cast<int>(info.image_width), static_cast<int>(info.image_height), false)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Colour rows are decoded straight into the picture's own rows.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    if (info.output_components != (cmyk ? 4 : 3) || !job.pixels->allocate(width, height, false) ||
        (cmyk && !jpegReserveCmykRow(*job.cmykStorage, static_cast<std::size_t>(width) * 4))) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    job.cmykRow = cmyk ? job.cmykStorage->data() : nullptr;
    while (info.output_scanline < info.output_height) {
        if (job.pixels->stopRequested()) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW row = job.cmykRow ? job.cmykRow : job.pixels->colourRow(y);
        jpeg_read_scanlines(&info, &row, 1);
        if (job.cmykRow)
            jpegCmykToBgr(job.cmykRow, job.pixels->colourRow(y), width, info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

struct JpegWriteJob {
    std::FILE* file = nullptr;
    const QxImageBuffer* image = nullptr;
    jpeg_compress_struct info;
    JpegFileError error;
};

bool jpegEncode(JpegWriteJob& job) {
    jpeg_compress_struct& info = job.info;
    info.err = jpeg_std_error(&job.error.manager);
    job.error.manager.error_exit = jpegFileJumpBack;
    job.error.manager.emit_message = jpegFileSilence;
    job.error.manager.output_message = jpegFileNoOutput;
    if (setjmp(job.error.back)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, job.file);
    info.image_width = static_cast<JDIMENSION>(job.image->width());
    info.image_height = static_cast<JDIMENSION>(job.image->height());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The picture's top row is the buffer's last.
        const std::size_t y = static_cast<std::size_t>(job.image->height() - 1) - info.next_scanline;
        JSAMPROW row = const_cast<JSAMPROW>(job.image->pixels() + y * job.image->stride());
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

void readJpegFile(const std::string& path, QxImageBuffer& image, QxImageReadControl* control) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throwImageFileError(kImageCannotOpen);
    QxDecodedPixels pixels(control);
    std::vector<std::uint8_t> cmykStorage;
    auto job = std::make_unique<JpegReadJob>();
    job->file = file;
    job->pixels = &pixels;
    job->cmykStorage = &cmykStorage;
    const bool decoded = jpegDecode(*job);
    std::fclose(file);
    if (!decoded)
        throwImageFileError(kImageBadFormat);
    if (job->error.cut)
        throwImageFileError(kImageIncomplete);
    QxGrayImage unusedAlpha;
    pixels.handOver(image, unusedAlpha);
}

bool writeJpegFile(const std::string& path, const QxImageBuffer& image) {
    if (image.isEmpty() || image.width() > 65500 || image.height() > 65500)
        return false;
    QxReplacementFile target(path);
    if (!target.ok())
        return false;
    QxCheckedOutput out(target.temporaryPath());
    if (!out.stream())
        return false;
    auto job = std::make_unique<JpegWriteJob>();
    job->file = out.stream();
    job->image = &image;
    const bool encoded = jpegEncode(*job);
    return out.close() && encoded && target.commit();
}
