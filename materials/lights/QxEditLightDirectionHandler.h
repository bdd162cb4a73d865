#pragma once
// Mode 25, "編集用光源の方向": a left drag in a view turns the edit light of
// every view towards the mouse (the centre of the view shines straight out
// of the screen), or the angles are typed into "編集用光源の方向". No history
// entry: OK, or an end by another command, keeps the direction and marks the
// document modified; Cancel puts the start direction back.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "materials/lights/QxEditLightDirectionForm.h"

#include <memory>

class QxEditLightViews;
class QxViewManagerServices;

class QxEditLightDirectionHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 25;
    static constexpr int cursorId = 167;

    QxEditLightDirectionHandler(QxViewManagerServices& viewManager, QxEditLightViews& views);
    ~QxEditLightDirectionHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return cursorId; }

    QxEditLightDirectionForm& form() { return form_; }
    bool isDragging() const { return dragging_; }

private:
    void track(const QxMousePoint& point, QxInteractionView& view);

    QxViewManagerServices& viewManager_;
    QxEditLightDirectionForm form_;
    bool dragging_ = false;
    std::unique_ptr<QxOptionWindow> window_;
};
