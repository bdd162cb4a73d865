/*
 * Turns a pattern plug-in's byte block into PatternParams and back, and maps numbered animation
 * values onto the same fields. Reading starts from defaults and overwrites them as far as the
 * block reaches. Animation access to the checker goes through CheckerLayout, which handles index 0
 * itself and passes other indices to the shared functions. No changing state is kept between
 * calls.
 */
#include "FuncMaterials/pattern/core/QxPatternBlock.h"

namespace pattern {

PatternParams readPatternBlock(const void* data, std::int32_t size,
                               std::uint8_t defaultDirection) noexcept {
    PatternParams p;
    // The struct's own default of 2 suits the checker but not the lattice, so the caller's default
    // goes in before any early return.
    p.direction = defaultDirection;
    const QxBlockReader r(data, size);
    if (!r.covers(olderPatternBlockSize)) {
        return p;
    }
    p.direction = r.byteAt(0);
    p.holeMode = r.byteAt(1);
    p.colour = r.colorAt(2);
    p.mix = r.floatAt(6, p.mix);
    p.size = r.floatAt(10, p.size);
    p.turbulence = r.floatAt(14, p.turbulence);
    p.turbulenceSize = r.floatAt(18, p.turbulenceSize);
    // A block of 22 to 33 bytes ends here with its offsets still 0.
    if (!r.covers(patternBlockSize)) {
        return p;
    }
    for (int axis = 0; axis < 3; ++axis) {
        p.offset[axis] = r.floatAt(22 + 4 * static_cast<std::size_t>(axis), p.offset[axis]);
    }
    return p;
}

// The positions must stay equal to those in readPatternBlock. The writer's buffer needs 34 bytes,
// as the last float starts at 30.
void writePatternBlock(const PatternParams& p, QxBlockWriter& w) noexcept {
    w.putByte(0, p.direction);
    w.putByte(1, p.holeMode);
    w.putColor(2, p.colour);
    w.putFloat(6, p.mix);
    w.putFloat(10, p.size);
    w.putFloat(14, p.turbulence);
    w.putFloat(18, p.turbulenceSize);
    for (int axis = 0; axis < 3; ++axis) {
        w.putFloat(22 + 4 * static_cast<std::size_t>(axis), p.offset[axis]);
    }
}

std::array<std::uint8_t, patternBlockSize> patternBlockBytes(const PatternParams& params) noexcept {
    std::array<std::uint8_t, patternBlockSize> bytes{};
    QxBlockWriter writer(bytes.data());
    writePatternBlock(params, writer);
    return bytes;
}

namespace {

// Negative values (and NaN) become 0.
float patternNonNegative(double v) noexcept {
    return v > 0.0 ? static_cast<float>(v) : 0.0f;
}

} // namespace

bool getPatternValue(const PatternParams& p, std::int32_t index, double* out) noexcept {
    switch (index) {
    case 1:
        out[0] = p.holeMode != 0 ? 1.0 : 0.0;
        return true;
    case 2:
        colorToAnimationValues(p.colour, out);
        return true;
    case 3:
        out[0] = p.mix;
        return true;
    case 4:
        out[0] = p.size;
        return true;
    case 5:
        out[0] = p.turbulence;
        return true;
    case 6:
        out[0] = p.turbulenceSize;
        return true;
    case 7:
    case 8:
    case 9:
        out[0] = p.offset[index - 7];
        return true;
    default:
        return false;
    }
}

bool setPatternValue(PatternParams& p, std::int32_t index, const double* values) noexcept {
    // Read before the index is looked at, so values must hold at least one number even for an
    // index that is refused.
    const double v = values[0];
    switch (index) {
    case 1:
        p.holeMode = flagFromAnimationValue(v, true);
        return true;
    case 2:
        p.colour = colorFromAnimationValues(values);
        return true;
    case 3:
        p.mix = static_cast<float>(limitAnimationValue(v, 0.0, 1.0));
        return true;
    case 4:
        // A size of 0 is stored as it is; patternCellsOf raises it to 0.001 before dividing by it.
        p.size = patternNonNegative(v);
        return true;
    case 5:
        p.turbulence = patternNonNegative(v);
        return true;
    case 6:
        p.turbulenceSize = patternNonNegative(v);
        return true;
    case 7:
    case 8:
    case 9:
        p.offset[index - 7] = static_cast<float>(v);
        return true;
    default:
        return false;
    }
}

bool CheckerLayout::getValue(const Params& params, std::int32_t index, double* out) noexcept {
    if (index == 0) {
        out[0] = params.direction * (1.0 / 3.0);
        return true;
    }
    return getPatternValue(params, index, out);
}

bool CheckerLayout::setValue(Params& params, std::int32_t index, const double* values) noexcept {
    if (index == 0) {
        const double v = values[0];
        // The limits lie between the values getValue gives, so directions 0 to 3 survive a round
        // trip: 2 reads as 0.667, which is below 0.75 and gives 2 again. NaN fails each comparison
        // and gives 3.
        params.direction = v < 0.25 ? 0 : v < 0.5 ? 1 : v < 0.75 ? 2 : 3;
        return true;
    }
    return setPatternValue(params, index, values);
}

std::span<const AnimParam> CheckerLayout::table() noexcept {
    // An entry's position is the index that getValue and setValue use, so the order must match
    // their cases. Static storage keeps the returned span valid after the call.
    static constexpr AnimParam entries[] = {{u"方向", 0, 0.0f, 1.0f},
                                            {u"タイプ", 0, 0.0f, 1.0f},
                                            {u"色", 1, 0.0f, 1.0f},
                                            {u"混合", 0, 0.0f, 1.0f},
                                            {u"大きさ", 0, 0.0f, 1.0f},
                                            {u"乱れ", 0, 0.0f, 1.0f},
                                            {u"乱れの大きさ", 0, 0.0f, 1.0f},
                                            {u"オフセット(X)", 0, 0.0f, 10.0f},
                                            {u"オフセット(Y)", 0, 0.0f, 10.0f},
                                            {u"オフセット(Z)", 0, 0.0f, 10.0f}};
    return entries;
}

} // namespace pattern
