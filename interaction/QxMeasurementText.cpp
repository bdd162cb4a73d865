/*
 * Formats numbers for the measurement forms and passes finished texts to a replaceable clipboard
 * sink, which has to be installed before a copy can succeed.
 */
#include "interaction/QxMeasurementText.h"

#include <charconv>
#include <utility>

std::u16string formatGeneralNumber(double value, int digits) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    // to_chars writes no terminating zero, so the end pointer has to bound the string.
    return std::u16string(buffer, result.ptr);
}

std::u16string joinNumbers(std::initializer_list<double> values, int digits) {
    std::u16string text;
    for (double v : values) {
        if (!text.empty()) {
            text += u',';
        }
        text += formatGeneralNumber(v, digits);
    }
    return text;
}

namespace {

QxClipboardTextSink& clipboardSink() {
    // Created on first use, so installing a sink works even during static initialization.
    static QxClipboardTextSink sink;
    return sink;
}

} // namespace

void installClipboardTextSink(QxClipboardTextSink sink) {
    clipboardSink() = std::move(sink);
}

bool copyTextToClipboard(const std::u16string& text) {
    const QxClipboardTextSink& sink = clipboardSink();
    // Calling an empty std::function would throw; the caller gets false instead.
    if (!sink) {
        return false;
    }
    sink(text);
    return true;
}
