#pragma once
// The render window of the running program: made hidden at start-up over
// the main frame (640 × 480, centred), kept by the view manager, and given
// the main frame's services; "レンダリングの開始(S)..." (33155) shows it and
// starts a render.

#include "app/render/QxRenderWndHost.h"

#include <functional>
#include <optional>
#include <string>

class CMy3DViewApp;
class QxRenderWndFrame;

// Makes the window unless the view manager has one (nothing without a main
// frame and a view manager). The window when there is one.
QxRenderWndFrame* createRenderWindow(CMy3DViewApp& app);

// Replaces the image file dialog of the render window's save commands
// (tests script it); an empty function restores the dialog.
using QxRenderImagePathChooser =
    std::function<std::optional<std::string>(const QxRenderImagePathRequest&)>;
void setRenderImagePathChooser(QxRenderImagePathChooser chooser);
