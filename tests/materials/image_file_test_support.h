#pragma once
// Helpers of the image-file tests: a private folder, raw file bytes, little-
// endian fields, pictures with known pixels and the check that a failed read
// names the expected message and leaves its targets alone.

#include "geometry/QxException.h"
#include "geometry/QxImageBuffer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

class ImageTestFolder {
public:
    ImageTestFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/km-image-test-XXXXXX";
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ImageTestFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    ImageTestFolder(const ImageTestFolder&) = delete;
    ImageTestFolder& operator=(const ImageTestFolder&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

using ImageBytes = std::vector<std::uint8_t>;

inline void writeImageBytes(const std::string& path, const ImageBytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline ImageBytes readImageBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return ImageBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void putImageLe16(ImageBytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void putImageLe32(ImageBytes& b, std::size_t at, std::uint32_t v) {
    putImageLe16(b, at, v);
    putImageLe16(b, at + 2, v >> 16);
}

inline std::uint32_t imageLe32(const ImageBytes& b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

// Pixel (x, y) of a test picture: every pixel differs from its neighbours.
struct ImageTestColour {
    std::uint8_t red, green, blue;
};
inline ImageTestColour imageTestColour(int x, int y) {
    return {static_cast<std::uint8_t>(20 + 37 * x + 3 * y), static_cast<std::uint8_t>(90 + 11 * y),
            static_cast<std::uint8_t>(200 - 13 * x - 7 * y)};
}

inline QxImageBuffer imageTestPicture(int width, int height) {
    QxImageBuffer image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const ImageTestColour c = imageTestColour(x, y);
            image.setPixel(x, y, c.red, c.green, c.blue);
        }
    return image;
}

inline ImageTestColour imageTestPixel(const QxImageBuffer& image, int x, int y) {
    ImageTestColour c{0, 0, 0};
    image.getPixel(x, y, c.red, c.green, c.blue);
    return c;
}

inline std::uint8_t imageTestAlpha(const QxGrayImage& alpha, int x, int y) {
    return alpha.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(alpha.stride()) +
                          static_cast<std::size_t>(x)];
}

inline bool sameImageColour(ImageTestColour a, ImageTestColour b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Targets filled with markers, to see that a failed read left them alone.
struct ImageTestTargets {
    ImageTestTargets() : image(imageTestPicture(3, 2)), alpha(3, 2) {
        alpha.pixels()[0] = 42;
    }
    bool untouched() const {
        return image.width() == 3 && image.height() == 2 &&
               sameImageColour(imageTestPixel(image, 2, 1), imageTestColour(2, 1)) &&
               alpha.width() == 3 && alpha.pixels()[0] == 42;
    }
    QxImageBuffer image;
    QxGrayImage alpha;
};

// The message a call threw; empty when it threw nothing.
inline std::u16string imageErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const QxException<int>& e) {
        EXPECT_EQ(e.code(), 0);
        return e.message();
    }
    return {};
}

// Makes the header of PNG bytes declare width x height (its picture data
// stays as it was), with the header chunk's CRC made right again.
inline void setPngDeclaredSize(ImageBytes& png, std::uint32_t width, std::uint32_t height) {
    ASSERT_GT(png.size(), 33u);
    const auto putBe32 = [&png](std::size_t at, std::uint32_t v) {
        for (std::size_t k = 0; k < 4; ++k)
            png[at + k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
    };
    // Signature (8), length (4), "IHDR" (4), width, height, 5 more bytes, CRC.
    putBe32(16, width);
    putBe32(20, height);
    putBe32(29, static_cast<std::uint32_t>(crc32(0L, png.data() + 12, 17)));
}
