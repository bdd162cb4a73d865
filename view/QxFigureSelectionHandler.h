#pragma once
// Mode 4, "指定の図形を選択": selects and deselects whole figures by click,
// rectangle or polygon beside the option dialog "図形の選択" (245), which
// chooses the area shape and whether whole groups are taken along. Every
// change is one undo entry; the operation stays until it is replaced, its
// command is issued again or its dialog is closed.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "view/QxFigureSelectionGesture.h"
#include "view/QxSelectionForms.h"

#include <memory>

class QxSelectionOperationServices;

class QxFigureSelectionHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 4;
    static constexpr int cursorId = 149;
    static const char16_t* const rectangleHelpText;
    static const char16_t* const polygonHelpText;

    explicit QxFigureSelectionHandler(std::shared_ptr<QxSelectionOperationServices> services);
    ~QxFigureSelectionHandler() override;

    bool isAutoSaveAllowed() override { return true; }
    bool isUndoAllowed() override { return true; }
    void onViewRepainted(QxInteractionView& view) override;
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return cursorId; }

    QxFigureSelectionForm& form() { return form_; }
    // The operation's copy of the dialog's area mode.
    int areaMode() const { return areaMode_; }
    const QxFigureSelectionGesture& gesture() const { return gesture_; }

private:
    void areaModeChanged();

    std::shared_ptr<QxSelectionOperationServices> services_;
    QxFigureSelectionForm form_;
    int areaMode_ = 0;
    QxFigureSelectionGesture gesture_;
    std::unique_ptr<QxOptionWindow> window_;
};
