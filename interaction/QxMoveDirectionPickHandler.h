#pragma once
// Picks the direction mouse moves follow (mode 53): two clicks give its start
// and end, shown as a white arrow; the window "マウスによる移動方向の指定"
// shows and takes the vector, and the main view's specified direction takes
// it when the operation ends unless it was cancelled.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxMoveDirectionForm.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"

#include <memory>

class QxMaterial;
class QxPointMarkerDrawer;
class QxViewManagerServices;

class QxMoveDirectionPickHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 53;

    explicit QxMoveDirectionPickHandler(QxViewManagerServices& viewManager);
    ~QxMoveDirectionPickHandler() override;

    void onViewRepainted(QxInteractionView& view) override { band_.forget(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

    QxMoveDirectionForm& form() { return form_; }
    const QxPointMarkerDrawer& arrow() const { return *arrow_; }
    bool awaitingFirst() const { return awaitingFirst_; }

private:
    QxViewManagerServices& viewManager_;
    QxMoveDirectionForm form_;
    std::unique_ptr<QxMaterial> material_;
    std::unique_ptr<QxPointMarkerDrawer> arrow_;
    bool awaitingFirst_ = true;
    Qx3DPoint firstPoint_{0, 0, 0};
    QxRubberBandHolder band_;
    std::unique_ptr<QxOptionWindow> window_;
};
