#pragma once
// The golden pictures of the render tests: binary PPM files under
// tests/render/data. With KM_UPDATE_GOLDEN set, the test's picture is written
// as the new golden first.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Reads the golden of a width × height picture into `expected` (rows
// top-down, three bytes a pixel); fails when it is missing, has another size
// or another byte count than `picture`.
inline ::testing::AssertionResult loadGoldenPpm(const std::filesystem::path& golden, int width,
                                                int height, const std::vector<std::uint8_t>& picture,
                                                std::vector<std::uint8_t>& expected) {
    if (std::getenv("KM_UPDATE_GOLDEN") != nullptr) {
        std::ofstream out(golden, std::ios::binary);
        out << "P6\n" << width << ' ' << height << "\n255\n";
        out.write(reinterpret_cast<const char*>(picture.data()),
                  static_cast<std::streamsize>(picture.size()));
    }
    std::ifstream in(golden, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "no golden " << golden;
    std::string magic;
    int goldenWidth = 0;
    int goldenHeight = 0;
    int maximum = 0;
    in >> magic >> goldenWidth >> goldenHeight >> maximum;
    in.get();
    if (magic != "P6" || goldenWidth != width || goldenHeight != height || maximum != 255)
        return ::testing::AssertionFailure()
               << golden << " is " << magic << ' ' << goldenWidth << 'x' << goldenHeight << ' '
               << maximum << ", not P6 " << width << 'x' << height << " 255";
    expected.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (expected.size() != picture.size())
        return ::testing::AssertionFailure()
               << golden << " holds " << expected.size() << " bytes, the picture " << picture.size();
    return ::testing::AssertionSuccess();
}
