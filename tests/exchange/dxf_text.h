#pragma once
// DXF texts for tests, written pair by pair.

#include <cstdio>
#include <string>
#include <utility>

// A DXF text built pair by pair ("code", line end, value, line end).
class DxfText {
public:
    explicit DxfText(std::string eol = "\n") : eol_(std::move(eol)) {}
    DxfText& pair(int code, const std::string& value) {
        text_ += std::to_string(code) + eol_ + value + eol_;
        return *this;
    }
    DxfText& pair(int code, double value) {
        char number[64];
        std::snprintf(number, sizeof number, "%.17g", value);
        return pair(code, std::string(number));
    }
    DxfText& point(int firstCode, double x, double y, double z) {
        return pair(firstCode, x).pair(firstCode + 10, y).pair(firstCode + 20, z);
    }
    DxfText& raw(const std::string& text) {
        text_ += text;
        return *this;
    }
    DxfText& beginSection(const std::string& name) { return pair(0, "SECTION").pair(2, name); }
    DxfText& endSection() { return pair(0, "ENDSEC"); }
    DxfText& eof() { return pair(0, "EOF"); }
    const std::string& text() const { return text_; }

private:
    std::string eol_;
    std::string text_;
};

