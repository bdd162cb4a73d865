/*
 * Gives indexed access to the angulet's parameters as doubles, for keyframing. The table, the
 * getter and the setter share one numbering, so an entry's position in the table has to match its
 * case in both switches. Two entries are exposed in another form than the block stores:
 * transparency stands for 1 − opacity, and the exponent is scaled by 1/50. QxAnguletLayout
 * forwards to these functions.
 */
#include "FuncMaterials/angulet/core/QxAnguletAnimation.h"

namespace angulet {

namespace {

// clang-format off
const AnimParam anguletAnimTable[anguletAnimParamCount] = {
    {u"色使用", 0, 0.0f, 1.0f},
    {u"色", 1, 0.0f, 1.0f},
    {u"発光の使用", 0, 0.0f, 1.0f},
    {u"発光色", 1, 0.0f, 1.0f},
    {u"映り込みの使用", 0, 0.0f, 1.0f},
    {u"写り込み", 0, 0.0f, 1.0f},
    {u"透明度の使用", 0, 0.0f, 1.0f},
    {u"透明度", 0, 0.0f, 1.0f},
    {u"方向", 0, 0.0f, 1.0f},
    {u"変化タイプ", 0, 0.0f, 1.0f},
    {u"指数変化の強さ", 0, 0.0f, 1.0f},
};
// clang-format on

} // namespace

const AnimParam* anguletAnimParams() {
    return anguletAnimTable;
}

bool getAnguletAnimValue(const QxAnguletParams& p, std::int32_t index, double* out) {
    switch (index) {
    case 0:
        out[0] = p.colorOn ? 1.0 : 0.0;
        break;
    case 1:
        colorToAnimationValues(p.color, out);
        break;
    case 2:
        out[0] = p.emissionOn ? 1.0 : 0.0;
        break;
    case 3:
        colorToAnimationValues(p.emission, out);
        break;
    case 4:
        out[0] = p.reflectanceOn ? 1.0 : 0.0;
        break;
    case 5:
        out[0] = p.reflectance;
        break;
    case 6:
        out[0] = p.transparencyOn ? 1.0 : 0.0;
        break;
    // Shown as transparency: an opacity of 0.25 gives 0.75, and case 7 of the setter turns it
    // back.
    case 7:
        out[0] = 1.0f - p.opacity;
        break;
    case 8:
        out[0] = p.direction;
        break;
    case 9:
        out[0] = p.changeType;
        break;
    // Same scale as the form's rate: an exponent of 25 gives 0.5, and the setter's v × 50 restores
    // 25.
    case 10:
        out[0] = p.exponent * 0.02f;
        break;
    default:
        return false;
    }
    return true;
}

bool setAnguletAnimValue(QxAnguletParams& p, std::int32_t index, const double* values) {
    // Read before the index is checked, so `values` must point to at least one double even for an
    // index that is then refused.
    const double v = values[0];
    switch (index) {
    case 0:
        p.colorOn = flagFromAnimationValue(v, false) != 0;
        break;
    case 1:
        p.color = colorFromAnimationValues(values);
        break;
    case 2:
        p.emissionOn = flagFromAnimationValue(v, false) != 0;
        break;
    case 3:
        p.emission = colorFromAnimationValues(values);
        break;
    case 4:
        p.reflectanceOn = flagFromAnimationValue(v, false) != 0;
        break;
    case 5:
        p.reflectance = static_cast<float>(v);
        break;
    case 6:
        p.transparencyOn = flagFromAnimationValue(v, false) != 0;
        break;
    case 7:
        p.opacity = static_cast<float>(1.0 - v);
        break;
    case 8:
        p.direction = flagFromAnimationValue(v, false);
        break;
    case 9:
        p.changeType = flagFromAnimationValue(v, false);
        break;
    case 10:
        p.exponent = static_cast<float>(v * 50.0);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace angulet
