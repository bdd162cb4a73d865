#pragma once
// The cusp tool's mouse operation (mode 69): drives QxSDivCuspTool from the
// editing views and its dialog "尖点の設定". A left click or drag selects
// control vertices (Shift or Ctrl adds), a right click or drag deselects
// them; the dialog's buttons make the selection cusps or release them as one
// undo step.

#include "subdivision/QxSDivCuspTool.h"
#include "subdivision/QxSDivToolHandler.h"

#include <vector>

class QxDocumentServices;

class QxSDivCuspHandler final : public QxSDivToolHandler {
public:
    static constexpr int mode = 69;

    // Opens the dialog and starts the tool (undo floor set, history off).
    QxSDivCuspHandler(QxDocumentServices& document, QxSDivToolViews& views);
    // Removes the band; the tool's teardown clears the markers and lifts the
    // floor; the dialog closes.
    ~QxSDivCuspHandler() override;

    // The subdivision surfaces among the document figures at the indices.
    void addFigures(const std::vector<int>& figureIndices) { tool_.addFigures(figureIndices); }

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    // Either button's release ends the drag it started.
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override { onLButtonUp(point, view); }
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    // Cancels the drag: the band goes, nothing is picked.
    void onCaptureLost(QxInteractionView& view) override;
    void onAfterUndo() override { tool_.updateButtons(); }
    void onAfterRedo() override { tool_.updateButtons(); }
    void getHelpText(std::u16string& text) override { text = QxSDivCuspTool::helpText; }

    QxSDivCuspTool& getTool() noexcept { return tool_; }

protected:
    void pressSet() override { tool_.makeCusps(); }
    void pressClear() override { tool_.releaseCusps(); }

private:
    void press(const QxMousePoint& point, QxInteractionView& view, bool rightButton);

    QxSDivCuspTool tool_;
};
