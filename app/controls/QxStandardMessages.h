#pragma once
// The standard refusals of a dialog's field checks, kept in one place: a
// field that is not a number, and a number outside its range.

#include <QString>

#include <array>
#include <charconv>

// "数値を入力してください。"
inline QString numberMessage() {
    return QStringLiteral("数値を入力してください。");
}

// "min から max までの数値を入力してください。", the limits written
// without the locale.
template <typename Number> QString rangeMessage(Number min, Number max) {
    auto text = [](Number value) {
        std::array<char, 32> buffer{};
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
        return QString::fromLatin1(buffer.data(), end - buffer.data());
    };
    return text(min) + QStringLiteral(" から ") + text(max) +
           QStringLiteral(" までの数値を入力してください。");
}
