/*
 * Converts between the block's gloss width and the sharpness the dialog edits. The form keeps a
 * sharpness as it was entered, so confirmationMessage can still refuse it, while previewParams
 * limits a copy of its own.
 */
#include "FuncMaterials/cloth/core/QxClothForm.h"

#include "FuncMaterials/cloth/core/QxClothAnimation.h"
#include "FuncMaterials/frame/QxDialogRules.h"

#include <cmath>

namespace cloth {

QxClothForm QxClothForm::fromParams(const QxClothParams& params) {
    QxClothForm form;
    form.sharpness = clothSharpnessOfGlossWidth(params.glossWidth);
    form.useAmbient = params.useAmbient;
    form.useDiffuse = params.useDiffuse;
    return form;
}

// Does not limit the sharpness: 2 would give a width of 1.9, so confirmationMessage has to accept
// the form first.
QxClothParams QxClothForm::confirmedParams() const {
    QxClothParams params;
    params.glossWidth = clothGlossWidthOfSharpness(sharpness);
    params.useAmbient = useAmbient;
    params.useDiffuse = useDiffuse;
    return params;
}

QxClothParams QxClothForm::previewParams() const {
    QxClothParams params = confirmedParams();
    float s = sharpness;
    // The negated test turns NaN into 0 as well.
    if (!(s > 0.0f)) {
        s = 0.0f;
    }
    if (s > 1.0f) {
        s = 1.0f;
    }
    params.glossWidth = clothGlossWidthOfSharpness(s);
    return params;
}

int QxClothForm::barPosition() const {
    return scrollPositionOf(sharpness * 100.0f, 1.0);
}

void QxClothForm::setFromBarPosition(int position) {
    sharpness = static_cast<float>(position) / 100.0f;
}

std::optional<std::u16string> QxClothForm::confirmationMessage() const {
    // NaN fails both range comparisons, hence the separate test.
    if (sharpness < 0.0f || sharpness > 1.0f || std::isnan(sharpness)) {
        return std::u16string(u"光沢の鋭さは、0から1までの値を指定して下さい。");
    }
    return std::nullopt;
}

} // namespace cloth
