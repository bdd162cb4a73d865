#pragma once
// Rules the settings dialogs share, free of Qt so that the dialogs' forms
// test them headless.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// A scroll-bar request as the dialogs handle it.
enum class QxScrollRequest { lineLeft, lineRight, pageLeft, pageRight, track, other };

// The bar's new position: line ±1, page ±10, the tracked position while the
// thumb is dragged, the old position for anything else. Not limited to the
// bar's range (a line step right at 100 gives 101).
int steppedScrollPosition(int position, QxScrollRequest request, int trackedPosition) noexcept;

// A real number typed in a dialog's edit, already trimmed: an optional '+',
// then the whole text a decimal number that a float holds; nothing
// otherwise.
std::optional<float> parseDialogReal(std::string_view text);

// A bar's position for a value: value × scale truncated toward zero and
// limited to 0 … 100 (non-finite values give 0).
int scrollPositionOf(double value, double scale) noexcept;

// The live preview: hands a complete block of the current layout (built by
// the dialog in a buffer of its own) to the host's preview service with the
// entry index; the host neither keeps nor frees it.
void sendPreviewBlock(std::span<std::uint8_t> block, std::int32_t entryIndex) noexcept;

// The left edge that puts a dialog of `width` with its right edge 2 pixels
// left of `left`.
inline int setupDialogLeft(int left, int width) noexcept {
    return left - width - 2;
}
