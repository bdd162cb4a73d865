#pragma once
// Group-code lines of an ASCII DXF file: a code line, then its value line,
// each ended by CR LF. Reals are written "%.9lg" with exponents of at least
// three digits ("1e-008"). One line buffer is reused for every pair, so
// writing allocates nothing once it has grown.

#include "geometry/Qx3DPoint.h"

#include <string>
#include <string_view>

class QxExportOutput;

class QxDxfWriteStream {
public:
    explicit QxDxfWriteStream(QxExportOutput& out) : out_(out) {}
    QxDxfWriteStream(const QxDxfWriteStream&) = delete;
    QxDxfWriteStream& operator=(const QxDxfWriteStream&) = delete;

    void text(int code, std::string_view value);
    void integer(int code, int value);
    void real(int code, double value);
    // Codes base, base + 10 and base + 20 with x, y and z.
    void point(int base, const Qx3DPoint& p);
    // "0" name, "8" layer: the start of every entity.
    void entity(std::string_view name, std::string_view layer);

private:
    void beginPair(int code);
    void endPair();

    QxExportOutput& out_;
    std::string line_;
};
