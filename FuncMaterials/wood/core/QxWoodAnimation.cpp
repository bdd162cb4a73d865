/*
 * Lets the wood's fields be read and replaced by index, as doubles. Table, getter and setter share
 * one numbering, and QxWoodLayout hands all three to the frame's animation exports, so a new
 * parameter needs a table entry, a case in both switches and a higher count.
 */
#include "FuncMaterials/wood/core/QxWoodAnimation.h"

namespace wood {

namespace {

// The position is the parameter index: 色 stands third, so it is index 2, the case that handles
// three values. Moving an entry without its cases would put names on the wrong fields.
const AnimParam woodAnimationParameters[woodAnimationParameterCount] = {
    {u"方向", 0, 0.0f, 1.0f},         {u"タイプ", 0, 0.0f, 1.0f},
    {u"色", 1, 0.0f, 1.0f},           {u"混合", 0, 0.0f, 1.0f},
    {u"凹凸をつける", 0, 0.0f, 1.0f}, {u"深さ", 0, 0.0f, 1.0f},
    {u"大きさ", 0, 0.0f, 10.0f},      {u"乱れ", 0, 0.0f, 1.0f},
    {u"乱れの大きさ", 0, 0.0f, 2.0f}, {u"オフセット1", 0, 0.0f, 10.0f},
    {u"オフセット2", 0, 0.0f, 10.0f}, {u"凹凸のタイプ", 0, 0.0f, 1.0f},
};

// One of three choices by thirds of 0..1.
std::uint8_t woodChoiceOfThirds(double value) {
    // Anything below 0 gives 0, and NaN fails both tests and gives 2, so the result stays in 0..2,
    // the range woodValue draws.
    if (value < 1.0 / 3.0) {
        return 0;
    }
    return value < 2.0 / 3.0 ? 1 : 2;
}

} // namespace

const AnimParam* woodAnimationTable() {
    return woodAnimationParameters;
}

bool getWoodAnimationValue(const QxWoodParams& params, std::int32_t index, double* values) {
    switch (index) {
    case 0:
        // Gives the lower edge of the third that woodChoiceOfThirds maps back: 1 goes out as 1/3,
        // is not below 1.0 / 3.0 on return, and comes back as 1.
        values[0] = params.direction / 3.0;
        return true;
    case 1:
        values[0] = params.profile / 3.0;
        return true;
    case 2:
        colorToAnimationValues(params.color, values);
        return true;
    case 3:
        values[0] = params.mix;
        return true;
    case 4:
        values[0] = params.reliefOn != 0 ? 1.0 : 0.0;
        return true;
    case 5:
        values[0] = params.depth;
        return true;
    case 6:
        values[0] = params.size;
        return true;
    case 7:
        values[0] = params.turbulence;
        return true;
    case 8:
        values[0] = params.turbulenceSize;
        return true;
    case 9:
        values[0] = params.offset1;
        return true;
    case 10:
        values[0] = params.offset2;
        return true;
    case 11:
        values[0] = params.reliefKind != 0 ? 1.0 : 0.0;
        return true;
    default:
        return false;
    }
}

bool setWoodAnimationValue(QxWoodParams& params, std::int32_t index, const double* values) {
    // Read before the index is checked, so values must hold one number even for an index outside
    // the table, and three for index 2.
    const double value = values[0];
    switch (index) {
    case 0:
        params.direction = woodChoiceOfThirds(value);
        return true;
    case 1:
        params.profile = woodChoiceOfThirds(value);
        return true;
    case 2:
        params.color = colorFromAnimationValues(values);
        return true;
    case 3:
        params.mix = static_cast<float>(value);
        return true;
    case 4:
        params.reliefOn = flagFromAnimationValue(value, false);
        return true;
    case 5:
        params.depth = static_cast<float>(value);
        return true;
    case 6:
        // Stored without a limit: 0 stays 0 in the field, and woodValue raises it to 0.001 when
        // drawing.
        params.size = static_cast<float>(value);
        return true;
    case 7:
        params.turbulence = static_cast<float>(value);
        return true;
    case 8:
        params.turbulenceSize = static_cast<float>(value);
        return true;
    case 9:
        params.offset1 = static_cast<float>(value);
        return true;
    case 10:
        params.offset2 = static_cast<float>(value);
        return true;
    case 11:
        params.reliefKind = flagFromAnimationValue(value, false);
        return true;
    default:
        return false;
    }
}

} // namespace wood
