/*
 * Gives the material tests a disposable folder, whole-file reading and writing, and a chained
 * builder for chunk streams. The folder lives as long as its object, so files must be used before
 * that object goes out of scope. In the builder each call appends little-endian bytes to one
 * public vector and returns the builder; nothing is validated or patched afterwards.
 */
#pragma once
// Helpers of the material-file tests: a private folder and a builder of
// little-endian chunk bytes for hand-made files.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Owns the folder on disk: the destructor deletes it with its contents, which is why copying is
// disabled.
class MaterialFileTestFolder {
public:
    MaterialFileTestFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/km-kmm-test-XXXXXX";
        // mkdtemp replaces the six X characters in place, hence the writable buffer. On failure
        // path_ stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~MaterialFileTestFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    MaterialFileTestFolder(const MaterialFileTestFolder&) = delete;
    MaterialFileTestFolder& operator=(const MaterialFileTestFolder&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<std::uint8_t> readMaterialTestFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeMaterialTestFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds chunk streams by hand; lengths are written as given, so a test can
// state lengths that do not match the bodies.
class KmmTestBytes {
public:
    KmmTestBytes& magic() { return raw({0x4D, 0x54, 0x1A}); }
    KmmTestBytes& raw(std::initializer_list<std::uint8_t> b) {
        bytes.insert(bytes.end(), b);
        return *this;
    }
    KmmTestBytes& u16(std::uint16_t v) { return raw({std::uint8_t(v), std::uint8_t(v >> 8)}); }
    KmmTestBytes& u32(std::uint32_t v) {
        return raw({std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
    }
    KmmTestBytes& f32(float f) {
        std::uint32_t bits = 0;
        // Copies the float's bits, so 1.0f is appended as 0x3F800000 with its low byte first.
        std::memcpy(&bits, &f, 4);
        return u32(bits);
    }
    // A chunk header: tag and body length.
    KmmTestBytes& chunk(std::uint16_t tag, std::uint32_t length) { return u16(tag).u32(length); }
    KmmTestBytes& color(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return u16(1).raw({r, g, b}); }
    KmmTestBytes& string16(const std::u16string& s) {
        // The stored length counts bytes, not characters: "ab" gives 4, and the whole item takes 2
        // + 4 + 4 bytes.
        u16(2).u32(static_cast<std::uint32_t>(s.size() * 2));
        for (char16_t c : s) u16(static_cast<std::uint16_t>(c));
        return *this;
    }

    std::vector<std::uint8_t> bytes;
};
