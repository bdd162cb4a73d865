#pragma once
// What the two cut tools share: the cutting line input with its window, and
// the undo floor they hold while they run (only their own cuts can be
// undone, and only after the first cut). A double click with a line of two
// points or more cuts in the clicked view; the window's "切断" cuts too.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxCutLineForms.h"
#include "operations/QxCutLineInput.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

class QxCutLineHandler : public QxInteractionHandler {
public:
    static constexpr int cursorId = 459;

    ~QxCutLineHandler() override;

    void onViewRepainted(QxInteractionView& view) override { line_.forgetBand(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint&, QxInteractionView&) override { line_.release(); }
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint&, QxInteractionView&) override { line_.release(); }
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView&) override { line_.release(); }
    int getCursor() override { return cursorId; }

    QxCutLineForm& form() { return form_; }
    QxOptionWindow* window() const { return window_.get(); }
    const QxCutLineInput& line() const { return line_; }
    const std::vector<int>& figureList() const { return figures_; }
    void setFigures(const std::vector<int>& figureIndices);

protected:
    // `form` is the derived tool's member, bound here and used only from
    // openWindow on.
    QxCutLineHandler(QxViewManagerServices& views, QxCutLineForm& form);
    // Wires the form and opens the window over it.
    template <class Form>
    void openWindow(Form& form) {
        prepareForm();
        window_ = openOptionWindow(form);
    }
    // Cuts with the line; `view` decides the front side.
    virtual void cutAlongLine(QxInteractionView& view) = 0;
    // Runs the cut with the window's values read first, then disables
    // "切断". Without a view nothing is cut but the line is cleared all the
    // same.
    void runCut(QxInteractionView* view);
    void showForm();
    // The window goes and the form keeps its options; derived tools call it
    // from their destructors, while their form still lives.
    void closeWindow();

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    std::vector<int> figures_;
    QxCutLineInput line_;

private:
    void prepareForm();
    void finishCut();

    QxCutLineForm& form_;
    bool firstCutPending_ = true;
    bool windowClosed_ = false;
    std::unique_ptr<QxOptionWindow> window_;
};
