#include "document/QxJpegCodec.h"

#include "geometry/QxImageBuffer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

// libjpeg's default error handler ends the process; this one jumps back.
struct QxJpegError {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void jumpBack(j_common_ptr info) {
    auto* error = reinterpret_cast<QxJpegError*>(info->err);
    std::longjmp(error->back, 1);
}

void silence(j_common_ptr, int) {}

} // namespace

bool encodeJpeg(const QxImageBuffer& image, std::vector<std::uint8_t>& out) {
    if (image.isEmpty())
        return false;
    jpeg_compress_struct info {};
    QxJpegError error {};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    unsigned char* memory = nullptr;
    unsigned long memorySize = 0;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width()) * 3);
    if (setjmp(error.back)) {
        jpeg_destroy_compress(&info);
        std::free(memory);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &memory, &memorySize);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The picture's top row is the buffer's last.
        const std::uint8_t* source =
            image.pixels() +
            static_cast<std::size_t>(image.height() - 1 - static_cast<int>(info.next_scanline)) *
                image.stride();
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = source[3 * x + 2];
            row[3 * x + 1] = source[3 * x + 1];
            row[3 * x + 2] = source[3 * x];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    out.assign(memory, memory + memorySize);
    std::free(memory);
    return true;
}

bool decodeJpeg(const std::uint8_t* data, std::size_t size, QxImageBuffer& out, int maxSide) {
    if (!data || size == 0)
        return false;
    jpeg_decompress_struct info {};
    QxJpegError error {};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    error.manager.emit_message = silence;
    QxImageBuffer image;
    std::vector<std::uint8_t> row;
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 ||
        info.image_height == 0 || info.image_width > static_cast<JDIMENSION>(maxSide) ||
        info.image_height > static_cast<JDIMENSION>(maxSide)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    if (info.output_components != 3 || !image.create(width, height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    row.resize(static_cast<std::size_t>(width) * 3);
    while (info.output_scanline < info.output_height) {
        const int y = height - 1 - static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        std::uint8_t* target = image.pixels() + static_cast<std::size_t>(y) * image.stride();
        for (int x = 0; x < width; ++x) {
            target[3 * x] = row[3 * x + 2];
            target[3 * x + 1] = row[3 * x + 1];
            target[3 * x + 2] = row[3 * x];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out = std::move(image);
    return true;
}
