/*
 * Holds the dialog's numbers as entered and derives from them what the preview, OK and the bars
 * need. previewParams limits values out of range so that drawing can go on, while
 * confirmationMessage refuses them and confirmedParams hands the numbers on unchanged. Bars
 * convert through barScale in both directions.
 */
#include "FuncMaterials/wood/core/QxWoodForm.h"

#include "FuncMaterials/frame/QxDialogRules.h"

#include <cmath>

namespace wood {

namespace {

float woodFormAtLeast(float value, float minimum) {
    // NaN fails the comparison and so gives the minimum as well.
    return value > minimum ? value : minimum;
}

} // namespace

QxWoodForm QxWoodForm::fromParams(const QxWoodParams& params) {
    QxWoodForm form;
    form.fields = params;
    return form;
}

QxWoodParams QxWoodForm::confirmedParams() const {
    QxWoodParams params = fields;
    // Any other non-zero byte, such as 255 from a block, becomes 1.
    params.reliefOn = fields.reliefOn != 0 ? 1 : 0;
    return params;
}

QxWoodParams QxWoodForm::previewParams() const {
    QxWoodParams params = confirmedParams();
    params.mix = fields.mix < 0.0f ? 0.0f : (fields.mix > 1.0f ? 1.0f : fields.mix);
    params.size = woodFormAtLeast(fields.size, 1e-6f);
    params.turbulence = woodFormAtLeast(fields.turbulence, 0.0f);
    params.turbulenceSize = woodFormAtLeast(fields.turbulenceSize, 1e-6f);
    return params;
}

std::optional<std::u16string> QxWoodForm::confirmationMessage() const {
    if (fields.mix < 0.0f || fields.mix > 1.0f) {
        return u"混合は、0以上1以下の値を指定して下さい。";
    }
    if (fields.size <= 1e-6f) {
        return u"大きさは、0より大きい値を指定して下さい。";
    }
    if (fields.turbulence < 0.0f) {
        return u"乱れは、0以上の値を指定して下さい。";
    }
    if (fields.turbulenceSize <= 1e-6f) {
        return u"乱れの大きさは、0より大きい値を指定して下さい。";
    }
    return std::nullopt;
}

// Bar steps per unit: with 100 steps the size bar covers 0..10 and the depth bar 0..2.
double QxWoodForm::barScale(QxWoodBar bar) {
    switch (bar) {
    case QxWoodBar::Mix:
        return 100.0;
    case QxWoodBar::Depth:
        return 50.0;
    case QxWoodBar::Size:
        return 10.0;
    case QxWoodBar::Turbulence:
        return 100.0;
    case QxWoodBar::TurbulenceSize:
        return 50.0;
    }
    return 1.0;
}

float& QxWoodForm::barField(QxWoodBar bar) {
    switch (bar) {
    case QxWoodBar::Mix:
        return fields.mix;
    case QxWoodBar::Depth:
        return fields.depth;
    case QxWoodBar::Size:
        return fields.size;
    case QxWoodBar::Turbulence:
        return fields.turbulence;
    case QxWoodBar::TurbulenceSize:
        break;
    }
    return fields.turbulenceSize;
}

int QxWoodForm::barPosition(QxWoodBar bar) const {
    // The product in single precision, as the fields are floats: 0.7 x 50
    // gives 35, not 34.999...
    QxWoodForm copy = *this;
    // barField is not const, hence the copy. The product already holds the scale, so 1.0 is
    // passed: size 2.5 gives position 25.
    return scrollPositionOf(copy.barField(bar) * static_cast<float>(barScale(bar)), 1.0);
}

void QxWoodForm::setFromBarPosition(QxWoodBar bar, int position) {
    float value = static_cast<float>(position / barScale(bar));
    // Position 0 would give a size of 0, which confirmationMessage refuses; 0.001 passes and still
    // shows as position 0.
    if (bar == QxWoodBar::Size || bar == QxWoodBar::TurbulenceSize) {
        value = woodFormAtLeast(value, 0.001f);
    }
    barField(bar) = value;
}

std::pair<std::u16string, std::u16string> QxWoodForm::offsetLabels(int direction) {
    // The pairs follow the u and v axes of woodValue, from which offset1 and offset2 are
    // subtracted; change both switches together.
    switch (direction) {
    case 0:
        return {u"Y：", u"Z："};
    case 1:
        return {u"Z：", u"X："};
    default:
        return {u"X：", u"Y："};
    }
}

} // namespace wood
