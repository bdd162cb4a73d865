#pragma once
// The edge cut of triangle meshes (mode 48, "辺の切断"): where the surface of
// the cutting line's pick rays crosses edges of the listed meshes, the
// meshes are cut open; each stays one figure. A double click cuts with the
// clicked view deciding the front side, "切断" with the main view. Each cut
// that crossed an edge is one step "辺の切断".

#include "operations/QxCutLineHandler.h"

class QxEdgeCutHandler : public QxCutLineHandler {
public:
    static constexpr int mode = 48;

    explicit QxEdgeCutHandler(QxViewManagerServices& views);
    ~QxEdgeCutHandler() override;

    void getHelpText(std::u16string& text) override;

    // Cuts the listed meshes with the line; `view` decides the front side.
    void executeEdgeCut(QxInteractionView& view);

protected:
    void cutAlongLine(QxInteractionView& view) override;

private:
    QxEdgeCutForm form_;
};

// What command 33152 hands over: the edge cut starts through the view
// manager's start call with the selected triangle meshes.
bool startEdgeCut(QxViewManagerServices& views, const std::vector<int>& figureIndices);
