#pragma once
// What the walkthrough animation needs of the program around the view
// manager: the views' direct-drawing setting, the main frame's gate while a
// frame renders, the render window, the desktop folder, message boxes and
// the camera-path choice. The program installs these at start-up; tests
// script them. Unset entries do nothing (or answer "none").

#include <functional>
#include <string>
#include <vector>

class QxRenderWindow;

struct QxWalkthroughAnimationHost {
    // Whether the editing views draw each frame at once on the
    // user-interface thread, and setting that for every view.
    std::function<bool()> directDrawing;
    std::function<void(bool)> setDirectDrawing;
    // The main frame's commands (and window) enabled or not.
    std::function<void(bool)> enableMainFrame;
    std::function<bool()> isMainFrameMinimised;
    // Null until the program has a render window.
    std::function<QxRenderWindow*()> renderWindow;
    // The user's desktop folder; empty when there is none.
    std::function<std::string()> desktopFolder;
    // A message box with an OK button.
    std::function<void(const std::u16string&)> showMessage;
    // "カメラ経路の選択" over the paths' names: the chosen index, -1 cancelled.
    std::function<int(const std::vector<std::u16string>&)> choosePath;
};

QxWalkthroughAnimationHost& walkthroughAnimationHost();
