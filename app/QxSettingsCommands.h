#pragma once
// The file chooser of the settings import and export commands. The program
// shows Qx3DViewFileDialog; tests install a chooser of their own.

#include <functional>
#include <optional>
#include <string>

// Given whether a file is opened (import) or saved (export) and the folder
// to start in: the chosen path, or nothing when the dialog was cancelled.
using QxSettingsPathChooser =
    std::function<std::optional<std::string>(bool open, const std::string& startFolder)>;

// An empty chooser restores the program's dialog.
void setSettingsPathChooser(QxSettingsPathChooser chooser);

// The texts of the three commands' messages.
inline constexpr const char16_t* resetSettingsQuestion =
    u"すべての設定を初期化します。よろしいですか？";
inline constexpr const char16_t* importSettingsFailure =
    u"設定ファイルの読み込みに失敗しました。ファイルが見つからないか、設定ファイルではありません。";
inline constexpr const char16_t* exportSettingsFailure = u"設定ファイルの書き出しに失敗しました。";
