/*
 * Translates between the animation editor's channels and the fields of a vapor parameter block.
 * Most values pass through as they are, while the lower edge, the noise frequency and the shadow
 * flag are stored in another form than they are shown, so the get and set switches must stay
 * inverse to each other and in the order of the table.
 */
#include "FuncMaterials/nebulo/core/QxVaporAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vapor {

namespace {

// clang-format off
const AnimParam vaporAnimTable[vaporAnimParamCount] = {
    {u"色", 1, 0.0f, 1.0f},
    {u"不透明度の変化", 0, 0.0f, 1.0f},
    {u"光源の影響", 0, 0.0f, 1.0f},
    {u"精度", 0, 0.0f, 1.0f},
    {u"影", 0, 0.0f, 1.0f},
    {u"乱れ：上", 0, 0.0f, 1.0f},
    {u"乱れ：下", 0, 0.0f, 1.0f},
    {u"乱れ：大きさ", 0, 0.0f, 10.0f},
    {u"乱れ：強さ", 0, 0.0f, 1.0f},
    {u"乱れ：層の数", 0, 0.0f, 5.0f},
    {u"基準点X", 0, 0.0f, 10.0f},
    {u"基準点Y", 0, 0.0f, 10.0f},
    {u"基準点Z", 0, 0.0f, 10.0f},
};
// clang-format on

// The frequency and the turbulence size are each other's reciprocal, the
// divisor never below 0.0001.
float vaporReciprocal(double value) {
    // A frequency of 0.4 gives size 2.5, and 2.5 gives 0.4 back. Zero, negative and NaN input all
    // come out as 10000, because fmax prefers the number to a NaN.
    return static_cast<float>(1.0 / std::fmax(value, 0.0001));
}

// truncate(max(value + 1e-9, 0)), held within the stored integer's range.
std::uint32_t vaporLayerCount(double value) {
    // The small addend lifts a value that rounding left just short: 2.9999999999 gives 3 layers,
    // not 2.
    const double v = value + 1e-9;
    // Negated so that NaN also ends here; converting it to an integer would be undefined.
    if (!(v > 0.0)) {
        return 0;
    }
    constexpr double top = std::numeric_limits<std::uint32_t>::max();
    return v >= top ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(v);
}

} // namespace

const AnimParam* vaporAnimParams() {
    return vaporAnimTable;
}

void getVaporAnimValue(const QxVaporParams& p, std::int32_t index, double* out) {
    switch (index) {
    case 0:
        for (int i = 0; i < 3; ++i) {
            // The colour writes three numbers, so out needs room for three at this index.
            out[i] = p.color[i];
        }
        break;
    case 1:
        out[0] = p.opacityChange;
        break;
    case 2:
        out[0] = p.lightInfluence;
        break;
    case 3:
        out[0] = p.stepLength;
        break;
    case 4:
        out[0] = p.castsShadow != 0 ? 1.0 : 0.0;
        break;
    case 5:
        out[0] = p.top;
        break;
    case 6:
        // Shows -1..1 as 0..1: the default -0.6 reads as 0.2, and setting 0.2 restores it.
        out[0] = (p.bottom + 1.0f) * 0.5f;
        break;
    case 7:
        out[0] = vaporReciprocal(p.frequency);
        break;
    case 8:
        out[0] = p.strength;
        break;
    case 9:
        out[0] = p.layers;
        break;
    case 10:
    case 11:
    case 12:
        out[0] = p.reference[index - 10];
        break;
    default:
        break;
    }
}

void setVaporAnimValue(QxVaporParams& p, std::int32_t index, const double* values) {
    // Read before the index is looked at, so values must hold at least one number even for an
    // index that changes nothing.
    const double v = values[0];
    switch (index) {
    case 0:
        for (int i = 0; i < 3; ++i) {
            // fmax/fmin: a NaN component becomes 0 rather than staying NaN.
            p.color[i] = static_cast<float>(std::fmin(std::fmax(values[i], 0.0), 1.0));
        }
        break;
    case 1:
        // Zero, negative and NaN input become 0.0001, which keeps some extinction in the march.
        p.opacityChange = static_cast<float>(std::fmax(v, 0.0001));
        break;
    case 2:
        p.lightInfluence = static_cast<float>(v);
        break;
    case 3:
        p.stepLength = static_cast<float>(v);
        break;
    case 4:
        p.castsShadow = v > 0.5 ? 1 : 0;
        break;
    case 5:
        p.top = static_cast<float>(v);
        break;
    case 6:
        p.bottom = static_cast<float>(v * 2.0 - 1.0);
        break;
    case 7:
        p.frequency = vaporReciprocal(v);
        break;
    case 8:
        p.strength = static_cast<float>(v);
        break;
    case 9:
        p.layers = vaporLayerCount(v);
        break;
    case 10:
    case 11:
    case 12:
        p.reference[index - 10] = static_cast<float>(v);
        break;
    default:
        break;
    }
}

} // namespace vapor
