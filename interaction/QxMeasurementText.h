#pragma once
// Number texts of the measurement dialogs and of what they copy to the
// clipboard, written without the C locale (a Qt program runs in the user's
// locale, which may use a decimal comma).

#include <functional>
#include <initializer_list>
#include <string>

// printf's "%.<digits>g" of the value: "1", "0.5", "1e+08", "-3.25".
std::u16string formatGeneralNumber(double value, int digits);

// The values joined by ",", each as "%.<digits>g".
std::u16string joinNumbers(std::initializer_list<double> values, int digits);

// Where measurement texts go: the program installs the system clipboard at
// start-up; without a sink nothing is copied (headless runs).
using QxClipboardTextSink = std::function<void(const std::u16string& text)>;
void installClipboardTextSink(QxClipboardTextSink sink);
// Puts the text on the clipboard; false when no sink is installed.
bool copyTextToClipboard(const std::u16string& text);

// The message shown after a successful copy (with OK and Cancel).
inline constexpr const char16_t* clipboardCopiedMessage = u"クリップボードへコピーしました。";
