#pragma once
// The cut by a cutting line (mode 61): every figure of the tool's list cuts
// itself where the surface of the line's pick rays crosses it, into pieces
// or with a slit. Pieces replace the cut figure in the list, so further
// lines cut them again. Each cut that changed something is one step "切断".

#include "operations/QxCutLineHandler.h"

class QxCutByLineHandler : public QxCutLineHandler {
public:
    static constexpr int mode = 61;

    explicit QxCutByLineHandler(QxViewManagerServices& views);
    ~QxCutByLineHandler() override;

    void getHelpText(std::u16string& text) override;

    // "切断" (and the double click).
    void executeCut();
    // The list as an undo or redo of "切断" hands it back; indices outside
    // the document's figure list are dropped.
    void restoreFigureList(const std::vector<int>& figureIndices);

protected:
    void cutAlongLine(QxInteractionView& view) override;

private:
    QxCutByLineForm form_;
};

// What command 33056 hands over: the cut starts through the view manager's
// start call with the figures selected as a whole, in selection order.
bool startCutByLine(QxViewManagerServices& views, const std::vector<int>& figureIndices);
