/*
 * Stateless helpers behind the settings dialogs: scroll bar arithmetic, strict number parsing, and
 * the call that hands a preview block to the host.
 */
#include "FuncMaterials/frame/QxDialogRules.h"

#include "FuncMaterials/frame/QxPluginServices.h"

#include <charconv>
#include <cmath>
#include <limits>

int steppedScrollPosition(int position, QxScrollRequest request, int trackedPosition) noexcept {
    switch (request) {
    case QxScrollRequest::lineLeft:
        return position - 1;
    case QxScrollRequest::lineRight:
        return position + 1;
    case QxScrollRequest::pageLeft:
        return position - 10;
    case QxScrollRequest::pageRight:
        return position + 10;
    case QxScrollRequest::track:
        return trackedPosition;
    case QxScrollRequest::other:
        break;
    }
    return position;
}

int scrollPositionOf(double value, double scale) noexcept {
    const double scaled = std::trunc(value * scale);
    // Both limits are tested before the cast, since converting a double that int cannot hold is
    // undefined. 39.9 gives 39, NaN gives 0 and positive infinity 100.
    if (!(scaled > 0.0)) {
        return 0;
    }
    return scaled >= 100.0 ? 100 : static_cast<int>(scaled);
}

void sendPreviewBlock(std::span<std::uint8_t> block, std::int32_t entryIndex) noexcept {
    hostUpdatePreview(block.data(), static_cast<std::int32_t>(block.size()), entryIndex);
}

std::optional<float> parseDialogReal(std::string_view text) {
    // std::from_chars takes a minus sign but no plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters are refused, as in "1.5x". from_chars also reads "inf" and "nan", hence
    // isfinite; 1e39 fits a double but not a float.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}
