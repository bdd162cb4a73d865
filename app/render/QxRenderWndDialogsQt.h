#pragma once
// The render window's two settings dialogs as the running program shows
// them: "画像の大きさ" (181) and the setup sheet "レンダリングの設定".
// Installed at start-up (installRenderWndDialogsQt), which enables the
// window's commands 32867 and 32870.

#include "app/render/QxRenderWndDialogs.h"

class QxRenderWndDialogsQt : public QxRenderWndDialogs {
public:
    std::optional<QxRenderImageSizeChoice> runImageSizeDialog(int width, int height,
                                                              bool keepViewAspect,
                                                              QWidget* editingArea,
                                                              QWidget* parent) override;
    bool runSetupSheet(QxRenderWnd& window, QWidget* parent) override;
};

// Installs the process's one instance.
void installRenderWndDialogsQt();
