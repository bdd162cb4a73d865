#pragma once
// The two dialogs the render window's settings menu opens: the image size
// dialog (32867) and the render setup sheet (32870). They are installed by
// whoever provides them; until then both commands stay disabled.

#include <optional>

class QWidget;
class QxRenderWnd;

struct QxRenderImageSizeChoice {
    int width = 0;
    int height = 0;
};

class QxRenderWndDialogs {
public:
    virtual ~QxRenderWndDialogs() = default;
    // The image size dialog over `parent` with the current size and the
    // window's keep-aspect flag; `editingArea` gives the aspect ratio. The
    // new width and height on OK, nothing on cancel.
    virtual std::optional<QxRenderImageSizeChoice> runImageSizeDialog(int width, int height,
                                                                      bool keepViewAspect,
                                                                      QWidget* editingArea,
                                                                      QWidget* parent) = 0;
    // The setup sheet over `parent`, filled from and written back to the
    // window's settings; true on OK.
    virtual bool runSetupSheet(QxRenderWnd& window, QWidget* parent) = 0;
};

// The installed dialogs (null when none); installing null removes them.
void setRenderWndDialogs(QxRenderWndDialogs* dialogs);
QxRenderWndDialogs* getRenderWndDialogs();
