#include "geometry/QxDegreeTables.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// Rounds to six significant digits through the decimal form, so that the
// table holds the same values whatever the platform's sin and cos return in
// their last bits.
float roundToSixDigits(double value) {
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 5);
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return static_cast<float>(rounded);
}

struct DegreeTables {
    std::array<float, 360> sine{};
    std::array<float, 360> cosine{};

    DegreeTables() {
        for (int d = 0; d < 360; ++d) {
            const double radians = d * std::numbers::pi / 180.0;
            // Exact zeros where the angle is a multiple of 90 degrees.
            const double s = d % 180 == 0 ? 0.0 : std::sin(radians);
            const double c = (d + 90) % 180 == 0 ? 0.0 : std::cos(radians);
            sine[static_cast<std::size_t>(d)] = roundToSixDigits(s);
            cosine[static_cast<std::size_t>(d)] = roundToSixDigits(c);
        }
    }
};

const DegreeTables& tables() {
    static const DegreeTables instance;
    return instance;
}

} // namespace

const std::array<float, 360>& sinDegreeTable() {
    return tables().sine;
}

const std::array<float, 360>& cosDegreeTable() {
    return tables().cosine;
}
