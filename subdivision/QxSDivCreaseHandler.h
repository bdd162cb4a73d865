#pragma once
// The crease tool's mouse operation (mode 68): drives QxSDivCreaseTool from
// the editing views and its dialog "折り目の設定". A left click or drag selects
// edges (Shift or Ctrl adds), a right click or drag deselects them; the
// dialog's buttons crease or uncrease the selection as one undo step.

#include "subdivision/QxSDivCreaseTool.h"
#include "subdivision/QxSDivToolHandler.h"

#include <vector>

class QxDocumentServices;

class QxSDivCreaseHandler final : public QxSDivToolHandler {
public:
    static constexpr int mode = 68;

    // Opens the dialog and starts the tool (undo floor set, history off).
    QxSDivCreaseHandler(QxDocumentServices& document, QxSDivToolViews& views);
    // Removes the band; the tool's teardown clears the markers and lifts the
    // floor; the dialog closes.
    ~QxSDivCreaseHandler() override;

    // The subdivision surfaces among the document figures at the indices.
    void addFigures(const std::vector<int>& figureIndices) { tool_.addFigures(figureIndices); }

    // The band stays only in the view it was drawn in.
    void onViewRepainted(QxInteractionView& view) override;
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    // Cancels the drag: the band goes, nothing is picked.
    void onCaptureLost(QxInteractionView& view) override;
    void onAfterUndo() override { tool_.updateButtons(); }
    void onAfterRedo() override { tool_.updateButtons(); }
    void getHelpText(std::u16string& text) override { text = QxSDivCreaseTool::helpText; }

    QxSDivCreaseTool& getTool() noexcept { return tool_; }

protected:
    void pressSet() override { tool_.applyCrease(true); }
    void pressClear() override { tool_.applyCrease(false); }

private:
    // Ends the drag at the point: picks the markers in the tool's region and
    // selects or deselects them.
    void release(const QxMousePoint& point, QxInteractionView& view, bool select);

    QxSDivCreaseTool tool_;
};
