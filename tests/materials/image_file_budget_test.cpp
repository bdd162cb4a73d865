// The program's own Targa and BMP decoders ask for the picture's size from
// the header, before any pixel is allocated, and give up between rows when
// their read is stopped: a small run-length file that declares a huge
// picture costs nothing it is refused.

#include "geometry/QxMemoryBudget.h"
#include "materials/textures/QxImageFile.h"
#include "materials/textures/QxImageFileSupport.h"
#include "tests/materials/image_file_test_support.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <cstdint>
#include <string>

namespace image_file_budget_test {

using fault_injection::AllocationFault;

// A 24-bit run-length Targa of width x height, every pixel one colour in
// runs of 128: a file of 4 bytes per 128 pixels.
ImageBytes runLengthTga(int width, int height) {
    ImageBytes b(18, 0);
    b[2] = 10;
    putImageLe16(b, 12, static_cast<std::uint32_t>(width));
    putImageLe16(b, 14, static_cast<std::uint32_t>(height));
    b[16] = 24;
    const std::uint64_t packets = (static_cast<std::uint64_t>(width) * height + 127) / 128;
    b.reserve(b.size() + packets * 4);
    for (std::uint64_t i = 0; i < packets; ++i)
        b.insert(b.end(), {0xFF, 10, 20, 30});
    return b;
}

// An 8-bit BMP of width x height (width a multiple of 4), every pixel grey
// index 7.
ImageBytes eightBitBmp(int width, int height) {
    const std::uint32_t table = 256 * 4;
    const std::uint32_t offset = 54 + table;
    ImageBytes b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    putImageLe32(b, 2, offset + static_cast<std::uint32_t>(width * height));
    putImageLe32(b, 10, offset);
    putImageLe32(b, 14, 40);
    putImageLe32(b, 18, static_cast<std::uint32_t>(width));
    putImageLe32(b, 22, static_cast<std::uint32_t>(height));
    putImageLe16(b, 26, 1);
    putImageLe16(b, 28, 8);
    for (std::uint32_t i = 0; i < 256; ++i)
        b[54 + 4 * i] = b[54 + 4 * i + 1] = b[54 + 4 * i + 2] = static_cast<std::uint8_t>(i);
    b.resize(b.size() + static_cast<std::size_t>(width) * height, 7);
    return b;
}

// A progressive JPEG of width x height, one grey: starting its decompression
// reads every scan into memory of the picture's size.
ImageBytes progressiveJpeg(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3, 128);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    ImageBytes bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

struct Picture {
    const char* name;
    ImageBytes bytes;
    int width;
    int height;
    // Allocations above this are what the picture's pixels would take (the
    // file itself is smaller).
    std::size_t pixelBytes;
};

class ImageFileBudgetTest : public ::testing::Test {
protected:
    ImageTestFolder folder;

    std::string write(const Picture& picture) {
        const std::string path = folder.file(picture.name);
        writeImageBytes(path, picture.bytes);
        return path;
    }
};

TEST_F(ImageFileBudgetTest, AHugeDeclaredPictureIsRefusedBeforeItsPixels) {
    // 8.4 MB declaring 16384 x 16384 (768 MiB of pixels), and a 4 MB BMP of
    // 12 MiB of pixels.
    const Picture pictures[] = {
        {"huge.tga", runLengthTga(16384, 16384), 16384, 16384, std::size_t{64} << 20},
        {"large.bmp", eightBitBmp(2048, 2048), 2048, 2048, std::size_t{8} << 20},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const std::string path = write(picture);
        QxImageBuffer image(3, 2);
        QxGrayImage alpha;
        int askedWidth = 0;
        int askedHeight = 0;
        QxImageReadControl control;
        control.admitSize = [&](int width, int height) {
            askedWidth = width;
            askedHeight = height;
            return false; // the read's budget has no room
        };
        AllocationFault probe({UINT64_MAX, picture.pixelBytes, 0});
        EXPECT_EQ(imageErrorOf([&] { readImageFile(path, image, alpha, control); }), kImageCannotOpen);
        EXPECT_EQ(probe.refused(), 0u) << "no allocation of the picture's size was tried";
        EXPECT_TRUE(control.refused);
        EXPECT_EQ(askedWidth, picture.width);
        EXPECT_EQ(askedHeight, picture.height);
        EXPECT_EQ(image.width(), 3) << "the target is unchanged";
    }
}

TEST_F(ImageFileBudgetTest, TheDeclaredSizeIsReadWithoutDecodingThePicture) {
    ImageBytes png;
    {
        const std::string small = folder.file("small.png");
        writeImageFile(small, QxImageBuffer(6, 4), QxGrayImage(), false);
        png = readImageBytes(small);
        setPngDeclaredSize(png, 20000, 10000);
    }
    // Allocations of `pixelBytes` or more would be the picture's pixels (the
    // JPEG's scans).
    const Picture pictures[] = {
        {"progressive.jpg", progressiveJpeg(4000, 3000), 4000, 3000, std::size_t{4} << 20},
        {"declared.png", png, 20000, 10000, std::size_t{64} << 20},
        {"huge.tga", runLengthTga(16384, 16384), 16384, 16384, std::size_t{64} << 20},
        {"large.bmp", eightBitBmp(2048, 2048), 2048, 2048, std::size_t{8} << 20},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const std::string path = write(picture);
        int width = 0;
        int height = 0;
        {
            LargestAllocationProbe probe;
            AllocationFault refusing({UINT64_MAX, picture.pixelBytes, 0});
            ASSERT_TRUE(readImageFileSize(path, width, height));
            EXPECT_EQ(refusing.refused(), 0u);
            EXPECT_LT(probe.largest(), picture.pixelBytes) << "no allocation of the picture's size";
        }
        EXPECT_EQ(width, picture.width);
        EXPECT_EQ(height, picture.height);
    }
    int width = 0;
    int height = 0;
    EXPECT_FALSE(readImageFileSize(folder.file("missing.png"), width, height));
}

TEST_F(ImageFileBudgetTest, WithoutAControlTheMemoryBudgetRefusesFromTheHeader) {
    const Picture picture{"huge.tga", runLengthTga(16384, 16384), 16384, 16384, std::size_t{64} << 20};
    const std::string path = write(picture);
    QxImageBuffer image;
    QxGrayImage alpha;
    const QxMemoryBudget::ScopedAvailable little(std::uint64_t{100} << 20);
    AllocationFault probe({UINT64_MAX, picture.pixelBytes, 0});
    EXPECT_EQ(imageErrorOf([&] { readImageFile(path, image, alpha); }), kImageCannotOpen);
    EXPECT_EQ(probe.refused(), 0u) << "refused by the budget, not by the heap";
    EXPECT_TRUE(image.isEmpty());
}

TEST_F(ImageFileBudgetTest, AStoppedReadEndsBetweenRows) {
    const Picture pictures[] = {
        {"stopped.tga", runLengthTga(512, 512), 512, 512, 0},
        {"stopped.bmp", eightBitBmp(512, 512), 512, 512, 0},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const std::string path = write(picture);
        QxImageBuffer image;
        QxGrayImage alpha;
        std::atomic<bool> stop{true};
        QxImageReadControl control;
        control.stop = &stop;
        EXPECT_NE(imageErrorOf([&] { readImageFile(path, image, alpha, control); }), u"");
        EXPECT_TRUE(control.stopped);
        EXPECT_TRUE(image.isEmpty()) << "nothing handed over";

        // Not stopped, the same file reads whole.
        stop = false;
        QxImageReadControl going;
        going.stop = &stop;
        going.admitSize = [](int, int) { return true; };
        EXPECT_EQ(imageErrorOf([&] { readImageFile(path, image, alpha, going); }), u"");
        EXPECT_TRUE(going.admitted);
        EXPECT_FALSE(going.stopped);
        EXPECT_EQ(image.width(), picture.width);
        EXPECT_EQ(image.height(), picture.height);
        EXPECT_TRUE(alpha.isEmpty()) << "opaque pixels carry no alpha plane";
    }
}

} // namespace image_file_budget_test
