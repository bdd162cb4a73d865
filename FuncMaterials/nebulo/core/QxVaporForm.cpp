/*
 * Keeps the dialog's settings in the units the user sees and converts them to and from the stored
 * parameters. Scroll, spin and edit events change the fields through the methods here, which also
 * keep the two ramp edges in order and tell the dialog which partner bar to move. Fields may pass
 * through values that cannot be stored sensibly, such as a size of 0; confirmationError must pass
 * before toParams(false) is used.
 */
#include "FuncMaterials/nebulo/core/QxVaporForm.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vapor {

namespace {

std::uint8_t vaporFormByteOf(float component) {
    // Truncates, so 1.0 gives 255 and 0.5 gives 127 (from 127.95). The tests that follow catch
    // NaN, negatives and values above the byte range before the cast.
    const double v = std::trunc(static_cast<double>(component) * 255.9);
    if (!(v > 0.0)) {
        return 0;
    }
    return v >= 255.0 ? 255 : static_cast<std::uint8_t>(v);
}

} // namespace

QxVaporForm QxVaporForm::fromParams(const QxVaporParams& p) {
    QxVaporForm f;
    f.color = static_cast<std::uint32_t>(vaporFormByteOf(p.color[0])) |
              static_cast<std::uint32_t>(vaporFormByteOf(p.color[1])) << 8 |
              static_cast<std::uint32_t>(vaporFormByteOf(p.color[2])) << 16;
    f.opacityChange = p.opacityChange;
    f.lightInfluence = p.lightInfluence;
    f.precision = p.stepLength;
    // A stored frequency of 0 or less shows as size 10000 instead of dividing by zero.
    f.turbulenceSize = static_cast<float>(1.0 / std::fmax(p.frequency, 0.0001));
    f.strength = p.strength;
    f.layers = p.layers;
    f.top = p.top;
    f.bottomShown = (p.bottom + 1.0f) * 0.5f;
    f.castsShadow = p.castsShadow == 1;
    std::copy(p.reference, p.reference + 3, f.reference);
    return f;
}

QxVaporParams QxVaporForm::toParams(bool forPreview) const {
    QxVaporParams p;
    for (int i = 0; i < 3; ++i) {
        // Unpacks red, green and blue from the low byte upwards. A byte of 255 becomes about
        // 0.9965, not quite 1.
        p.color[i] = static_cast<float>((color >> (8 * i)) & 0xFFu) / 255.9f;
    }
    p.opacityChange = opacityChange;
    p.lightInfluence = lightInfluence;
    p.stepLength = precision;
    // A preview can be sent while the size edit still holds 0, before any check has run; the floor
    // then holds the frequency at about 10000.
    const float size = forPreview ? std::fmax(turbulenceSize, 0.0001f) : turbulenceSize;
    p.frequency = 1.0f / size;
    p.strength = strength;
    p.layers = layers;
    p.top = top;
    p.bottom = bottomShown * 2.0f - 1.0f;
    p.castsShadow = castsShadow ? 1 : 0;
    std::copy(reference, reference + 3, p.reference);
    return p;
}

std::array<std::uint8_t, vaporBlockSize> QxVaporForm::previewBlock() const {
    // The last float that writeVaporParams puts starts at offset 53 and ends at 57, which fills
    // this array exactly.
    std::array<std::uint8_t, vaporBlockSize> block{};
    QxBlockWriter out(block.data());
    writeVaporParams(toParams(true), out);
    return block;
}

int QxVaporForm::barPosition(int barId) const {
    switch (barId) {
    case vaporIdOpacityBar:
        // A change of 0.1 puts the bar at 10. A typed value above 1 leaves the bar at 100 while
        // the field keeps what was typed.
        return scrollPositionOf(opacityChange, 100.0);
    case vaporIdLightBar:
        return scrollPositionOf(lightInfluence, 100.0);
    case vaporIdTopBar:
        return scrollPositionOf(top, 100.0);
    case vaporIdBottomBar:
        return scrollPositionOf(bottomShown, 100.0);
    case vaporIdSizeBar:
        return scrollPositionOf(turbulenceSize, 10.0);
    case vaporIdStrengthBar:
        return scrollPositionOf(strength, 100.0);
    default:
        return 0;
    }
}

QxVaporForm::ScrollResult QxVaporForm::scroll(int barId, QxScrollRequest request, int position,
                                              int trackPosition) {
    ScrollResult result;
    // The stepped position may lie outside 0..100, so the fields that must not reach zero or go
    // negative get their own floor below.
    position = steppedScrollPosition(position, request, trackPosition);
    const float hundredth = static_cast<float>(position) / 100.0f;
    switch (barId) {
    case vaporIdOpacityBar:
        opacityChange = std::max(hundredth, 0.0001f);
        break;
    case vaporIdLightBar:
        lightInfluence = std::max(hundredth, 0.0001f);
        break;
    case vaporIdTopBar:
        top = hundredth;
        // The bar being moved wins: with the bottom at 0.6, pulling the top to position 40 sets
        // both to 0.4.
        if (top < bottomShown) {
            bottomShown = top;
            result.draggedPartner = vaporIdBottomBar;
        }
        break;
    case vaporIdBottomBar:
        bottomShown = hundredth;
        if (bottomShown > top) {
            top = bottomShown;
            result.draggedPartner = vaporIdTopBar;
        }
        break;
    case vaporIdSizeBar:
        // This bar counts in tenths, so position 25 means size 2.5 and the full bar reaches 10.
        turbulenceSize = std::max(static_cast<float>(position) / 10.0f, 0.0001f);
        break;
    case vaporIdStrengthBar:
        strength = std::max(hundredth, 0.0f);
        break;
    default:
        break;
    }
    result.position = position;
    return result;
}

bool QxVaporForm::editLeft(int editId) {
    // Nothing to do while the edges are in order. Otherwise the edit just left keeps its value:
    // top 0.5 and bottom 0.7 become 0.5 when the top was left and 0.7 when the bottom was.
    if (bottomShown <= top) {
        return false;
    }
    if (editId == vaporIdTop) {
        bottomShown = top;
        return true;
    }
    if (editId == vaporIdBottom) {
        top = bottomShown;
        return true;
    }
    return false;
}

void QxVaporForm::spin(int delta) {
    // In a wide type: stepping down from 0 gives 1, not a wrapped count.
    const std::int64_t next = static_cast<std::int64_t>(layers) - delta;
    if (next <= 0) {
        layers = 1;
    } else {
        // At the largest count a further step up stays there instead of wrapping to 0.
        layers = static_cast<std::uint32_t>(
            std::min<std::int64_t>(next, std::numeric_limits<std::uint32_t>::max()));
    }
}

std::u16string QxVaporForm::confirmationError() const {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(opacityChange > 0.0f)) {
        return u"不透明度の変化は、0より大きな値を指定して下さい。";
    }
    if (!(lightInfluence > 0.0f)) {
        return u"光源の影響は、0より大きな値を指定して下さい。";
    }
    if (!(precision > 0.0f)) {
        return u"計算精度は、0より大きな値を指定して下さい。";
    }
    if (!(turbulenceSize > 0.0f)) {
        return u"乱れの大きさは、0より大きな値を指定して下さい。";
    }
    if (strength < 0.0f) {
        return u"乱れの強さは、0以上の値を指定して下さい。";
    }
    if (layers == 0) {
        return u"層の数は、0より大きな値を指定して下さい。";
    }
    return {};
}

} // namespace vapor
