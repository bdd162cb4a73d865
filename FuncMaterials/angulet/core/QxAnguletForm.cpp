/*
 * Holds the dialog's rules apart from its widgets. Parameters come in through fromParams(), are
 * edited as transparency and rate rather than opacity and exponent, and leave either through
 * toParams() as entered or through limitForPreview() with limits applied. The bar functions
 * translate between hundredths and the same fields.
 */
#include "FuncMaterials/angulet/core/QxAnguletForm.h"

#include <algorithm>
#include <cmath>

namespace angulet {

namespace {

// fmax and fmin return the other operand when one is NaN, so NaN ends up as 0 here; std::clamp
// would let it through.
float anguletFormUnit(float value) {
    return std::fmin(std::fmax(value, 0.0f), 1.0f);
}

} // namespace

QxAnguletForm QxAnguletForm::fromParams(const QxAnguletParams& p) {
    QxAnguletForm f;
    f.colorOn = p.colorOn;
    f.emissionOn = p.emissionOn;
    f.reflectanceOn = p.reflectanceOn;
    f.transparencyOn = p.transparencyOn;
    f.color = p.color;
    f.emission = p.emission;
    f.reflectance = p.reflectance;
    f.transparency = 1.0f - p.opacity;
    f.direction = p.direction;
    f.changeType = p.changeType;
    // The default exponent of 1 becomes a rate of 0.02, and a rate of 1 stands for an exponent of
    // 50. toParams() has to use the same factor.
    f.rate = p.exponent / 50.0f;
    return f;
}

QxAnguletParams QxAnguletForm::toParams() const {
    QxAnguletParams p;
    p.colorOn = colorOn;
    p.emissionOn = emissionOn;
    p.reflectanceOn = reflectanceOn;
    p.transparencyOn = transparencyOn;
    p.color = color;
    p.emission = emission;
    p.reflectance = reflectance;
    p.opacity = 1.0f - transparency;
    // The int came from a byte in fromParams(), so the cast loses nothing, even for a value that
    // matches neither radio button.
    p.direction = static_cast<std::uint8_t>(direction);
    p.changeType = static_cast<std::uint8_t>(changeType);
    p.exponent = rate * 50.0f;
    return p;
}

QxAnguletParams QxAnguletForm::limitForPreview() {
    // The fields are limited before toParams() copies them, so that block and controls agree.
    reflectance = anguletFormUnit(reflectance);
    transparency = anguletFormUnit(transparency);
    QxAnguletParams p = toParams();
    // Only the copy gets the lower limit: a rate of 0 previews with 0.000001 while the field stays
    // 0.
    p.exponent = std::max(rate * 50.0f, 0.000001f);
    return p;
}

std::array<std::uint8_t, anguletBlockSize> QxAnguletForm::previewBlock() {
    std::array<std::uint8_t, anguletBlockSize> block{};
    QxBlockWriter out(block.data());
    writeAnguletParams(limitForPreview(), out);
    return block;
}

int QxAnguletForm::barPosition(int barId) const {
    switch (barId) {
    case anguletIdReflectanceBar:
        return scrollPositionOf(reflectance, 100.0);
    case anguletIdTransparencyBar:
        return scrollPositionOf(transparency, 100.0);
    case anguletIdRateBar:
        return scrollPositionOf(rate, 100.0);
    default:
        return 0;
    }
}

int QxAnguletForm::scroll(int barId, QxScrollRequest request, int position, int trackPosition) {
    position = steppedScrollPosition(position, request, trackPosition);
    // Position 37 sets the field to 0.37. An unknown bar changes no field but still gets its
    // stepped position back.
    const float value = static_cast<float>(position) / 100.0f;
    switch (barId) {
    case anguletIdReflectanceBar:
        reflectance = value;
        break;
    case anguletIdTransparencyBar:
        transparency = value;
        break;
    case anguletIdRateBar:
        rate = value;
        break;
    default:
        break;
    }
    return position;
}

bool QxAnguletForm::isEnabled(int id) const {
    switch (id) {
    case anguletIdReflectance:
    case anguletIdReflectanceBar:
        return reflectanceOn;
    case anguletIdTransparency:
    case anguletIdTransparencyBar:
        return transparencyOn;
    case anguletIdRateLabel:
    case anguletIdRate:
    case anguletIdRateBar:
        // The exponent matters only to the exponential change, so the rate's label, edit and bar
        // go by the type and not by a check box.
        return changeType == 1;
    default:
        return true;
    }
}

} // namespace angulet
