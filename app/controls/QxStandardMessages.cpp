/*
 * Builds the two refusal texts, writing the limits with std::to_chars so that they look the same
 * in every locale.
 */
#include "app/controls/QxStandardMessages.h"

#include <charconv>

namespace {

QString limitText(double value) {
    // The shortest form of a double takes at most 24 characters, so 32 suffice and the result
    // needs no check.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

} // namespace

QString numberMessage() {
    return QStringLiteral("数値を入力してください。");
}

QString rangeMessage(double minimum, double maximum) {
    return limitText(minimum) + QStringLiteral(" から ") + limitText(maximum) +
           QStringLiteral(" までの数値を入力してください。");
}
