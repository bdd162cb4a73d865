#pragma once
// Mode 87, the selection a command asks for when the current selection does
// not suit it. The view manager installs it and waits until it answers: OK
// lets the command run on the new selection, Cancel (and an end without an
// answer) brings the selection and the part selection back to what they
// were by undoing every history entry made since the operation began. In figure
// mode the user selects figures with the gestures of the figure selection
// beside dialog 653, in part mode parts beside dialog 654, restricted to the
// kinds the command accepts.

#include "document/QxCommandSelectionRequest.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "view/QxFigureSelectionGesture.h"
#include "view/QxPartSelectionGesture.h"
#include "view/QxSelectionForms.h"

#include <cstdint>
#include <memory>
#include <string>

class QxSelectionOperationServices;

class QxSelectionBeforeCommandHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 87;

    // The request's caption names both dialogs; its prompt replaces the
    // generated ones when not empty.
    QxSelectionBeforeCommandHandler(std::shared_ptr<QxSelectionOperationServices> services,
                                    const QxCommandSelectionRequest& request);
    ~QxSelectionBeforeCommandHandler() override;

    bool isAutoSaveAllowed() override { return true; }
    // The history stays disabled while the wait runs (the floor keeps undo
    // from reaching behind the start in any case).
    bool isUndoAllowed() override { return false; }
    void onViewRepainted(QxInteractionView& view) override;
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

    // Dialog buttons.
    void onAreaModeChanged();
    void switchToPartMode();
    void switchToFigureMode();
    void selectAll();
    void answer(int result);
    void updateOkButtons();

    bool isFigureMode() const { return figureMode_; }
    int areaMode() const { return areaMode_; }
    bool isFinished() const { return finished_; }
    int resultCode() const { return result_; }
    int startPosition() const { return startPosition_; }
    QxSelectionWaitFigureForm& figureForm() { return figureForm_; }
    QxSelectionWaitPartForm& partForm() { return partForm_; }
    const QxFigureSelectionGesture& figureGesture() const { return figureGesture_; }

    // The prompts the dialogs show for a request without its own prompt.
    static std::u16string figurePrompt(const QxCommandSelectionRequest& request);
    static std::u16string partPrompt(const QxCommandSelectionRequest& request);

private:
    void showWindows();

    std::shared_ptr<QxSelectionOperationServices> services_;
    QxCommandSelectionRequest request_;
    bool figureMode_ = true;
    int areaMode_ = 0;
    // The history entry the operation began after, and how many entries the
    // history had dropped from its front then.
    int startPosition_ = 0;
    std::uint64_t startDropped_ = 0;
    bool finished_ = false;
    // An end without an answer keeps 2, so it rolls the history back too.
    int result_ = 2;
    QxSelectionWaitFigureForm figureForm_;
    QxSelectionWaitPartForm partForm_;
    QxFigureSelectionGesture figureGesture_;
    QxPartSelectionGesture partGesture_;
    std::unique_ptr<QxOptionWindow> figureWindow_;
    std::unique_ptr<QxOptionWindow> partWindow_;
};
