#pragma once
// Mode 44, "部分選択": selects and deselects parts of figures (mesh
// triangles, polyline segments, curve knot points, surface knot lines,
// control faces of subdivision surfaces) by click or rectangle beside the
// option dialog "図形の部分選択" (388), which restricts picking to selected
// figures and to faces turned towards the viewer.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "view/QxPartSelectionGesture.h"
#include "view/QxSelectionForms.h"

#include <memory>

class QxSelectionOperationServices;

class QxPartSelectionHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 44;
    static constexpr int cursorId = 399;
    static const char16_t* const helpText;

    explicit QxPartSelectionHandler(std::shared_ptr<QxSelectionOperationServices> services);
    ~QxPartSelectionHandler() override;

    bool isAutoSaveAllowed() override { return true; }
    bool isUndoAllowed() override { return true; }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override { text = helpText; }
    int getCursor() override { return cursorId; }

    QxPartSelectionForm& form() { return form_; }
    QxPartSelectionGesture& gesture() { return gesture_; }

private:
    std::shared_ptr<QxSelectionOperationServices> services_;
    QxPartSelectionForm form_;
    QxPartSelectionGesture gesture_;
    std::unique_ptr<QxOptionWindow> window_;
};
