/*
 * Converts between bottom-up BGR image buffers and top-down RGB JPEG data in memory, using
 * libjpeg. The two public functions own the buffers and a heap-allocated job, and the run
 * functions make the libjpeg calls, coming back through setjmp when the library reports a fatal
 * error. What those calls allocate or change lives in the job or behind its pointers, so the owner
 * can release it after either outcome.
 */
#include "document/QxJpegCodec.h"

#include "geometry/QxImageBuffer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <memory>
#include <new>

// libjpeg reports errors by longjmp: the functions that set the jump point
// hold no object with a destructor and change no local after it; what they
// work on lives in a job owned by the caller.

namespace {

struct QxJpegError {
    // Has to stay the first member: the error handler receives a pointer to it and casts that back
    // to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// libjpeg requires this handler not to return; its standard version ends the process, while this
// one resumes at the setjmp of the running job.
void jpegCodecJumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<QxJpegError*>(info->err)->back, 1);
}

// Warnings are neither printed nor counted, so data that libjpeg can patch up still decodes.
void jpegCodecSilence(j_common_ptr, int) {}
void jpegCodecNoOutput(j_common_ptr) {}

void installJpegErrors(jpeg_error_mgr& manager, jpeg_common_struct& info) {
    // jpeg_std_error fills the whole manager, so the three overrides have to follow it.
    info.err = jpeg_std_error(&manager);
    manager.error_exit = jpegCodecJumpBack;
    manager.emit_message = jpegCodecSilence;
    manager.output_message = jpegCodecNoOutput;
}

struct QxJpegEncodeJob {
    const QxImageBuffer* image = nullptr;
    std::uint8_t* row = nullptr;  // one RGB row
    // Starts null so that jpeg_mem_dest allocates the output itself with malloc; encodeJpeg
    // therefore releases it with std::free.
    unsigned char* memory = nullptr;
    unsigned long memorySize = 0;
    jpeg_compress_struct info;
    QxJpegError error;
};

bool runJpegEncode(QxJpegEncodeJob& job) {
    jpeg_compress_struct& info = job.info;
    installJpegErrors(job.error.manager, *reinterpret_cast<jpeg_common_struct*>(&info));
    if (setjmp(job.error.back)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &job.memory, &job.memorySize);
    const QxImageBuffer& image = *job.image;
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Derives the defaults from in_color_space, which must be set before this call.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The picture's top row is the buffer's last.
        const std::uint8_t* source =
            image.pixels() +
            static_cast<std::size_t>(image.height() - 1 - static_cast<int>(info.next_scanline)) *
                image.stride();
        // Swaps blue and red: for x = 1, source bytes 3, 4, 5 go to row bytes 5, 4, 3.
        for (int x = 0; x < image.width(); ++x) {
            job.row[3 * x] = source[3 * x + 2];
            job.row[3 * x + 1] = source[3 * x + 1];
            job.row[3 * x + 2] = source[3 * x];
        }
        JSAMPROW rows[1] = {job.row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

struct QxJpegDecodeJob {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    int maxSide = 0;
    QxImageBuffer* image = nullptr;
    std::unique_ptr<std::uint8_t[]>* row = nullptr;
    jpeg_decompress_struct info;
    QxJpegError error;
};

// Reports a failed allocation as false. The array belongs to decodeJpeg's pointer, so a later
// longjmp cannot leak it.
bool reserveJpegRow(std::unique_ptr<std::uint8_t[]>& row, std::size_t bytes) noexcept {
    row.reset(new (std::nothrow) std::uint8_t[bytes]);
    return row != nullptr;
}

// Keeps the try block, and any exception from the allocation, out of the function that holds the
// jump point.
bool createJpegImage(QxImageBuffer& image, int width, int height) noexcept {
    try {
        return image.create(width, height);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool runJpegDecode(QxJpegDecodeJob& job) {
    jpeg_decompress_struct& info = job.info;
    installJpegErrors(job.error.manager, *reinterpret_cast<jpeg_common_struct*>(&info));
    if (setjmp(job.error.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, job.data, static_cast<unsigned long>(job.size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 ||
        info.image_height == 0 || info.image_width > static_cast<JDIMENSION>(job.maxSide) ||
        info.image_height > static_cast<JDIMENSION>(job.maxSide)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Must stand between reading the header, which sets a default output colour space, and the
    // start of decompression, which uses it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    if (info.output_components != 3 || !createJpegImage(*job.image, width, height) ||
        !reserveJpegRow(*job.row, static_cast<std::size_t>(width) * 3)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    std::uint8_t* row = job.row->get();
    while (info.output_scanline < info.output_height) {
        // Computed before the read, because jpeg_read_scanlines advances output_scanline. With
        // height 100, scanline 0 lands in buffer row 99.
        const int y = height - 1 - static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        std::uint8_t* target = job.image->pixels() + static_cast<std::size_t>(y) * job.image->stride();
        for (int x = 0; x < width; ++x) {
            target[3 * x] = row[3 * x + 2];
            target[3 * x + 1] = row[3 * x + 1];
            target[3 * x + 2] = row[3 * x];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool encodeJpeg(const QxImageBuffer& image, std::vector<std::uint8_t>& out) {
    if (image.isEmpty())
        return false;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width()) * 3);
    auto job = std::make_unique<QxJpegEncodeJob>();
    job->image = &image;
    job->row = row.data();
    const bool encoded = runJpegEncode(*job);
    if (encoded)
        out.assign(job->memory, job->memory + job->memorySize);
    // Runs after success and failure alike; freeing a null pointer does nothing.
    std::free(job->memory);
    return encoded;
}

bool decodeJpeg(const std::uint8_t* data, std::size_t size, QxImageBuffer& out, int maxSide) {
    if (!data || size == 0)
        return false;
    QxImageBuffer image;
    std::unique_ptr<std::uint8_t[]> row;
    auto job = std::make_unique<QxJpegDecodeJob>();
    job->data = data;
    job->size = size;
    job->maxSide = maxSide;
    job->image = &image;
    job->row = &row;
    if (!runJpegDecode(*job))
        return false;
    // The caller's image is replaced only here, so a failed decode leaves it as it was.
    out = std::move(image);
    return true;
}
