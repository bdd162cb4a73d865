#pragma once
// Picks the point that mouse moves turn about (mode 52): a click gives it,
// the window "中心点の指定" shows and takes it, and the main view's specified
// point takes it when the operation ends (also after Cancel).

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxMoveCentreForm.h"
#include "interaction/QxOptionWindow.h"

#include <memory>

class QxViewManagerServices;

class QxMoveCentrePickHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 52;

    explicit QxMoveCentrePickHandler(QxViewManagerServices& viewManager);
    ~QxMoveCentrePickHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

    QxMoveCentreForm& form() { return form_; }

private:
    QxViewManagerServices& viewManager_;
    QxMoveCentreForm form_;
    std::unique_ptr<QxOptionWindow> window_;
};
