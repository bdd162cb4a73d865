/*
 * Turns seconds into display texts, and the render's counters into progress steps spaced apart. A
 * step function returns nothing until its counter passes the mark it is given; the step it then
 * returns carries the next mark, to be passed in on the following call. No state is kept here
 * between calls.
 */
#include "render/window/QxRenderProgressText.h"

#include <cmath>
#include <string>

namespace {

std::u16string progressTextNumber(std::int64_t value) {
    const std::string digits = std::to_string(value);
    // Widening char by char works because to_string yields only ASCII digits and a minus sign.
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string renderEndMessage(std::int64_t elapsedSeconds) {
    const std::int64_t hours = elapsedSeconds / 3600;
    const std::int64_t minutes = (elapsedSeconds % 3600) / 60;
    const std::int64_t seconds = elapsedSeconds % 60;
    std::u16string text = u"レンダリング終了：";
    if (hours != 0)
        text += progressTextNumber(hours) + u"時間";
    if (minutes != 0)
        text += progressTextNumber(minutes) + u"分";
    text += progressTextNumber(seconds) + u"秒";
    return text;
}

std::u16string renderElapsedText(std::int64_t elapsedSeconds) {
    // The fields are not padded: 3725 seconds give 1:2:5.
    return progressTextNumber(elapsedSeconds / 3600) + u":" +
           progressTextNumber((elapsedSeconds % 3600) / 60) + u":" +
           progressTextNumber(elapsedSeconds % 60);
}

std::optional<QxPixelProgressStep> renderPixelProgressStep(std::int64_t pixelsDone,
                                                           std::int64_t nextPixelMark,
                                                           int renderWidth, int rowCount) {
    // A region without columns (a drag in the margin) would divide by zero.
    if (renderWidth <= 0 || pixelsDone <= nextPixelMark)
        return std::nullopt;
    QxPixelProgressStep step;
    const std::int64_t rows = pixelsDone / renderWidth;
    step.rows = static_cast<int>(rows);
    // With width 100 and 250 pixels done, rows is 2 and the next mark 400, so the next step comes
    // at 401 pixels or later.
    step.nextPixelMark = static_cast<std::int64_t>(renderWidth) * (rows + 2);
    step.rowText = progressTextNumber(rows) + u" / " + progressTextNumber(rowCount);
    step.percent = rowCount > 0 ? static_cast<int>(rows * 100 / rowCount) : 0;
    return step;
}

std::optional<QxPrePassProgressStep> renderPrePassProgressStep(std::int64_t done,
                                                               std::int64_t total,
                                                               float nextFraction) {
    if (total <= 0 || !(static_cast<double>(done) > static_cast<double>(total) * nextFraction))
        return std::nullopt;
    const double fraction = static_cast<double>(done) / static_cast<double>(total);
    QxPrePassProgressStep step;
    // Moves to the next multiple of 0.05: a fraction of 0.12 gives 0.15. At 1.0 it gives 1.05,
    // which done cannot pass while it stays within total.
    step.nextFraction = static_cast<float>((std::floor(fraction / 0.05) + 1.0) * 0.05);
    step.percent = static_cast<int>(done * 100 / total);
    return step;
}
