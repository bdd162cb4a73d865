#pragma once
// The render window's progress arithmetic and texts: the timer's row and
// pre-pass steps, the elapsed-time text and the end message. Pure functions.

#include <cstdint>
#include <optional>
#include <string>

// "レンダリング終了：" with hours ("時間") and minutes ("分") when not zero,
// always seconds ("秒").
std::u16string renderEndMessage(std::int64_t elapsedSeconds);
// "%d:%d:%d" of hours, minutes and seconds.
std::u16string renderElapsedText(std::int64_t elapsedSeconds);

// One timer step of the pixel passes.
struct QxPixelProgressStep {
    int rows = 0;
    std::int64_t nextPixelMark = 0;
    // "%d / %d" of the rows and the row count.
    std::u16string rowText;
    int percent = 0;
};
// None until pixelsDone passes nextPixelMark; none for an empty width (a
// region with no columns makes no progress).
std::optional<QxPixelProgressStep> renderPixelProgressStep(std::int64_t pixelsDone,
                                                           std::int64_t nextPixelMark,
                                                           int renderWidth, int rowCount);

// One timer step of the global-illumination pre-pass.
struct QxPrePassProgressStep {
    float nextFraction = 0.0f;
    int percent = 0;
};
// None until done passes total · nextFraction, or when total is not positive.
std::optional<QxPrePassProgressStep> renderPrePassProgressStep(std::int64_t done,
                                                               std::int64_t total,
                                                               float nextFraction);
