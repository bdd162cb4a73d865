// The message of a read that passed its output budget.

#include "document/QxReadBudget.h"

#include "geometry/QxMemoryBudget.h"

namespace {

void appendNumber(std::u16string& text, std::uint64_t value) {
    for (const char c : std::to_string(value))
        text += static_cast<char16_t>(c);
}

} // namespace

std::uint64_t memoryReadTriangles() {
    return memoryReadBytes() / readBytesPerTriangle;
}

std::uint64_t memoryReadBytes() {
    return QxMemoryBudget::availableBytes();
}

bool memoryHolds(std::uint64_t bytes, std::uint64_t& available) {
    available = QxMemoryBudget::availableBytes();
    return bytes <= available;
}

std::u16string readBudgetMessage(const QxReadBudget& budget) {
    // Memory that ran out is said first and alone: the program's limits
    // were not what stopped the read.
    if (budget.memoryAsked() != 0)
        return QxMemoryBudget::refusalMessage(budget.memoryAsked(), budget.memoryAvailable());
    if (budget.texturePixelsRefused()) {
        std::u16string text = u"テクスチャの画素が多すぎます。読み込めるテクスチャの画素は合計 ";
        appendNumber(text, budget.texturePixelLimit());
        text += u" 個までです。テクスチャ:";
        for (const std::u16string& name : budget.textureNames())
            text += u"\n" + name;
        return text;
    }
    std::u16string text = u"ファイルが大きすぎます。読み込めるのは三角形 ";
    appendNumber(text, budget.triangleLimit());
    text += u" 個、図形 ";
    appendNumber(text, budget.figureLimit());
    text += u" 個までです。";
    return text;
}
