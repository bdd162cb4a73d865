/*
 * Holds the dialog's values between the parameter block and the controls. A form is filled from
 * PatternParams, changed through its fields or bar positions, and turned back either unchanged or
 * limited for a preview. The fields may hold out-of-range input in the meantime, so
 * confirmationError has to pass before toParams is used for a final result.
 */
#include "FuncMaterials/pattern/core/QxPatternForm.h"

#include "FuncMaterials/frame/QxDialogRules.h"

namespace pattern {

bool QxPatternDialogKind::offsetEnabled(std::uint8_t direction, int axis) const noexcept {
    if (plugin == PatternPlugin::checker) {
        // The offset along the projection axis does nothing; 3D uses all.
        return direction == 3 || direction != axis;
    }
    // X, Y, Z, XY, YZ, ZX, XYZ: bit 0 X, bit 1 Y, bit 2 Z.
    static constexpr std::uint8_t axes[] = {1, 2, 4, 3, 6, 5, 7};
    // The range test must come first because it guards the table index. Direction 5 (ZX) has mask
    // 5, binary 101, so axes 0 and 2 are enabled and axis 1 is not.
    return direction < 7 && (axes[direction] & (1 << axis)) != 0;
}

const QxPatternDialogKind& checkerDialogKind() {
    // Built on the first call and shared by later ones. An item's position in the list is its
    // direction byte, so the order must not change.
    static const QxPatternDialogKind kind{PatternPlugin::checker,
                                          u"チェックの設定",
                                          {u"X", u"Y", u"Z", u"3D"},
                                          u"乱れの大きさは、0より大きい値を指定下さい。"};
    return kind;
}

const QxPatternDialogKind& latticeDialogKind() {
    static const QxPatternDialogKind kind{PatternPlugin::lattice,
                                          u"格子の設定",
                                          {u"X", u"Y", u"Z", u"XY", u"YZ", u"ZX", u"XYZ"},
                                          u"乱れの大きさは、0より大きい値を指定して下さい。"};
    return kind;
}

QxPatternForm QxPatternForm::fromParams(const PatternParams& p) noexcept {
    QxPatternForm f;
    f.direction = p.direction;
    // Any nonzero byte selects the hole radio, so a stored 5 is written back as 1.
    f.holeRadio = p.holeMode != 0 ? 1 : 0;
    f.colour = p.colour;
    f.mix = p.mix;
    f.size = p.size;
    f.turbulence = p.turbulence;
    f.turbulenceSize = p.turbulenceSize;
    for (int axis = 0; axis < 3; ++axis) {
        f.offset[axis] = p.offset[axis];
    }
    return f;
}

PatternParams QxPatternForm::toParams() const noexcept {
    PatternParams p;
    p.direction = static_cast<std::uint8_t>(direction);
    p.holeMode = static_cast<std::uint8_t>(holeRadio);
    p.colour = colour;
    p.mix = mix;
    p.size = size;
    p.turbulence = turbulence;
    p.turbulenceSize = turbulenceSize;
    for (int axis = 0; axis < 3; ++axis) {
        p.offset[axis] = offset[axis];
    }
    return p;
}

namespace {

float patternAtLeast(float v, float low) noexcept {
    return v > low ? v : low;
}

} // namespace

PatternParams QxPatternForm::previewParams() const noexcept {
    // Limits are applied to a copy, so a preview never alters what the user entered.
    PatternParams p = toParams();
    p.mix = mix < 0.0f ? 0.0f : (mix > 1.0f ? 1.0f : mix);
    p.size = patternAtLeast(size, 1e-6f);
    p.turbulence = patternAtLeast(turbulence, 0.0f);
    p.turbulenceSize = patternAtLeast(turbulenceSize, 1e-6f);
    return p;
}

int QxPatternForm::barPosition(PatternBar bar) const noexcept {
    switch (bar) {
    case PatternBar::mix:
        return scrollPositionOf(mix, 100.0);
    case PatternBar::size:
        return scrollPositionOf(size, 10.0);
    case PatternBar::turbulence:
        return scrollPositionOf(turbulence, 100.0);
    case PatternBar::turbulenceSize:
        return scrollPositionOf(turbulenceSize, 50.0);
    }
    return 0;
}

void QxPatternForm::applyBarPosition(PatternBar bar, int position) noexcept {
    const float p = static_cast<float>(position);
    switch (bar) {
    case PatternBar::mix:
        mix = p / 100.0f;
        break;
    case PatternBar::size:
        // Position 0 would give size 0, which confirmationError refuses; the floor of 0.001
        // passes. The mix has no such limit here: position 150 gives 1.5.
        size = patternAtLeast(p / 10.0f, 0.001f);
        break;
    case PatternBar::turbulence:
        turbulence = p / 100.0f;
        break;
    case PatternBar::turbulenceSize:
        turbulenceSize = patternAtLeast(p / 50.0f, 0.001f);
        break;
    }
}

std::optional<std::u16string>
QxPatternForm::confirmationError(const QxPatternDialogKind& kind) const {
    // The checks are written as negated conditions so that NaN fails them too. The mix is checked
    // in hole mode as well.
    if (!(mix >= 0.0f && mix <= 1.0f)) {
        return u"混合は、0以上1以下の値を指定して下さい。";
    }
    if (!(size > 1e-6f)) {
        // The comparison is strict: a size of 0 is previewed as 1e-6 but still refused here.
        return u"大きさは、0より大きい値を指定して下さい。";
    }
    if (!(turbulence >= 0.0f)) {
        return u"乱れは、0以上の値を指定して下さい。";
    }
    if (!(turbulenceSize > 1e-6f)) {
        return kind.turbulenceSizeMessage;
    }
    return std::nullopt;
}

} // namespace pattern
