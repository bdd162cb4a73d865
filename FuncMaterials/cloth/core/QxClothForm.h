#pragma once
// What the cloth's settings dialog shows and checks, without the widgets:
// the sharpness s (gloss width m = 0.1 + 0.9 s) and the two term switches.

#include "FuncMaterials/cloth/core/QxClothBlock.h"

#include <optional>
#include <string>

namespace cloth {

struct QxClothForm {
    float sharpness = 0.4f;
    bool useAmbient = true;
    bool useDiffuse = true;

    static QxClothForm fromParams(const QxClothParams& params);

    // The block written on OK: m = s 0.9 + 0.1, the flags as ticked.
    QxClothParams confirmedParams() const;

    // The block the preview shows: s limited to 0..1 first.
    QxClothParams previewParams() const;

    // The bar position of s: s 100, truncated, limited to 0..100.
    int barPosition() const;

    // After a scroll: s = position/100.
    void setFromBarPosition(int position);

    // The message OK shows, or none when the values are accepted.
    std::optional<std::u16string> confirmationMessage() const;
};

} // namespace cloth
