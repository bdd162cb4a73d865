#pragma once
// Picks the axis that mouse moves turn about (mode 51): two clicks give its
// points, the window "中心軸の指定" shows and takes them, and the main view's
// specified axis takes them when the operation ends unless it was cancelled.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxMoveAxisForm.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"

#include <memory>

class QxViewManagerServices;

class QxMoveAxisPickHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 51;

    explicit QxMoveAxisPickHandler(QxViewManagerServices& viewManager);
    ~QxMoveAxisPickHandler() override;

    void onViewRepainted(QxInteractionView& view) override { band_.forget(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

    QxMoveAxisForm& form() { return form_; }

private:
    void showFormValues();

    QxViewManagerServices& viewManager_;
    QxMoveAxisForm form_;
    QxRubberBandHolder band_;
    std::unique_ptr<QxOptionWindow> window_;
};
