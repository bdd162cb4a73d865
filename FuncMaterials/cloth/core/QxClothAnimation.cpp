/*
 * Exposes three cloth parameters by index: the gloss width, rescaled, and two switches. Table,
 * getter and setter share the numbering 0 to 2, so a new entry needs a row and a case in both.
 */
#include "FuncMaterials/cloth/core/QxClothAnimation.h"

namespace cloth {

namespace {

const AnimParam clothAnimationParameters[clothAnimationParameterCount] = {
    {u"光沢の幅", 0, 0.0f, 1.0f},
    {u"環境色の使用", 0, 0.0f, 1.0f},
    {u"拡散色の使用", 0, 0.0f, 1.0f},
};

} // namespace

const AnimParam* clothAnimationTable() {
    return clothAnimationParameters;
}

// Maps a width of 0.1..1 to 0..1: 0.55 gives 0.5. Nothing is limited, so a width below 0.1 comes
// out negative.
float clothSharpnessOfGlossWidth(float glossWidth) {
    return (glossWidth - 0.1f) / 0.9f;
}

// The exact counterpart: 0.5 gives 0.55. Change both together, or a value read and set again would
// drift.
float clothGlossWidthOfSharpness(double sharpness) {
    return static_cast<float>(sharpness * 0.9f + 0.1f);
}

bool getClothAnimationValue(const QxClothParams& params, std::int32_t index, double* values) {
    switch (index) {
    case 0:
        values[0] = clothSharpnessOfGlossWidth(params.glossWidth);
        return true;
    case 1:
        values[0] = params.useAmbient ? 1.0 : 0.0;
        return true;
    case 2:
        values[0] = params.useDiffuse ? 1.0 : 0.0;
        return true;
    default:
        return false;
    }
}

// An unknown index returns false before `values` is read.
bool setClothAnimationValue(QxClothParams& params, std::int32_t index, const double* values) {
    switch (index) {
    case 0:
        params.glossWidth = clothGlossWidthOfSharpness(values[0]);
        return true;
    case 1:
        params.useAmbient = flagFromAnimationValue(values[0], true) != 0;
        return true;
    case 2:
        params.useDiffuse = flagFromAnimationValue(values[0], true) != 0;
        return true;
    default:
        return false;
    }
}

} // namespace cloth
