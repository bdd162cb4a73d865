#pragma once
// What the wood's settings dialog shows and checks, without the widgets: the
// dialog's fields, the scales of its five scroll bars, the offset labels of
// each direction, the block the preview shows and the checks of OK.

#include "FuncMaterials/wood/core/QxWoodBlock.h"

#include <optional>
#include <string>
#include <utility>

namespace wood {

enum class QxWoodBar { Mix, Depth, Size, Turbulence, TurbulenceSize };

struct QxWoodForm {
    QxWoodParams fields;

    static QxWoodForm fromParams(const QxWoodParams& params);

    // The block OK writes: everything as it stands, relief on as 0 or 1.
    QxWoodParams confirmedParams() const;

    // The block the preview shows: mix limited to 0..1, sizes at least 1e-6,
    // turbulence at least 0.
    QxWoodParams previewParams() const;

    // The message OK shows for the first failing check, or none.
    std::optional<std::u16string> confirmationMessage() const;

    // value x scale, truncated toward zero, limited to 0..100.
    int barPosition(QxWoodBar bar) const;

    // The field of a bar after a scroll to `position` (not limited, except
    // that the sizes stay at least 0.001).
    void setFromBarPosition(QxWoodBar bar, int position);

    float& barField(QxWoodBar bar);
    static double barScale(QxWoodBar bar);

    // The labels of offset 1 and offset 2: the in-plane axes of a direction.
    static std::pair<std::u16string, std::u16string> offsetLabels(int direction);
};

} // namespace wood
