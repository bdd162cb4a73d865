#pragma once
// The settings dialog of the checker and lattice plug-ins without its
// widgets: the fields, the bars' scales, the offsets enabled by direction,
// the preview block and the checks on OK. The two plug-ins differ only in
// what QxPatternDialogKind says.

#include "FuncMaterials/pattern/core/QxPatternBlock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pattern {

enum class PatternPlugin { checker, lattice };

// The four scroll bars of the dialog.
enum class PatternBar { mix, size, turbulence, turbulenceSize };

struct QxPatternDialogKind {
    PatternPlugin plugin = PatternPlugin::checker;
    std::u16string caption;                 // "チェックの設定" / "格子の設定"
    std::vector<std::u16string> directions; // items of list 2000
    std::u16string turbulenceSizeMessage;   // the fourth check's message
    // Whether the offset of `axis` (0 X, 1 Y, 2 Z) acts for `direction`.
    bool offsetEnabled(std::uint8_t direction, int axis) const noexcept;
};

const QxPatternDialogKind& checkerDialogKind();
const QxPatternDialogKind& latticeDialogKind();

// The dialog's fields.
struct QxPatternForm {
    int direction = 2;
    int holeRadio = 0; // 0 colour, 1 hole
    std::uint32_t colour = 0;
    float mix = 1.0f;
    float size = 1.0f;
    float turbulence = 0.0f;
    float turbulenceSize = 1.0f;
    float offset[3] = {0.0f, 0.0f, 0.0f};

    static QxPatternForm fromParams(const PatternParams& params) noexcept;
    // What OK writes: the fields unchanged.
    PatternParams toParams() const noexcept;
    // What a preview shows: mix limited to 0 … 1, sizes at least 1e-6,
    // turbulence at least 0.
    PatternParams previewParams() const noexcept;

    // Mix controls act in colour mode only.
    bool mixEnabled() const noexcept { return holeRadio == 0; }

    // A bar's position for the current field (scales 100, 10, 100, 50).
    int barPosition(PatternBar bar) const noexcept;
    // The field set from a bar's new (unlimited) position: mix = p/100,
    // size = max(p/10, 0.001), turbulence = p/100, turbulence size =
    // max(p/50, 0.001).
    void applyBarPosition(PatternBar bar, int position) noexcept;

    // The first failing check's message, none when OK may close.
    std::optional<std::u16string> confirmationError(const QxPatternDialogKind& kind) const;
};

} // namespace pattern
