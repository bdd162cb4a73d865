#pragma once
// What the render window needs of the application around it: the main
// frame's command switch and auto-save timer, the last folder of the file
// dialogs, the image file dialog and the message box. The application fills
// it at start-up; tests give their own functions. An empty function does
// nothing (and a dialog that is not there is a cancelled one).

#include <functional>
#include <optional>
#include <string>

class QWidget;

// What the image file dialog of the save commands shows.
struct QxRenderImagePathRequest {
    // Without the dot ("png", "bmp").
    std::u16string defaultExtension;
    std::string startFolder;
    // "name|patterns|…||".
    std::u16string filter;
    // 1-based index into the filter.
    int filterIndex = 1;
    // The render window: the dialog's owner, so the window gets the focus
    // back when the dialog closes.
    QWidget* owner = nullptr;
};

struct QxRenderWndHost {
    // The main frame's command-enable flag (its commands show disabled while
    // it is false).
    std::function<void(bool)> setCommandsEnabled;
    std::function<bool()> isAutoSaveTimerRunning;
    std::function<void()> stopAutoSaveTimer;
    std::function<void()> startAutoSaveTimer;
    std::function<std::string()> lastFolder;
    std::function<void(const std::string&)> setLastFolder;
    // The chosen path (UTF-8), nothing on cancel.
    std::function<std::optional<std::string>(const QxRenderImagePathRequest&)> chooseImagePath;
    // A message box with an OK button.
    std::function<void(const std::u16string&)> showError;
};
