#pragma once
// The edge swap (mode 49, "辺の交換"): a left click on an inner edge of a
// listed mesh re-splits its two triangles along the other diagonal, one step
// "辺の交換" per swap. For the click only, every inner edge gets a pickable
// drawer; the pick runs with the drawing lock held (the views' frames
// stopped), and a refused swap changes nothing and redraws nothing. Undo
// cannot go below the history at the start while the operation runs.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxEdgeSwapForm.h"
#include "operations/QxMeshEdgeDrawer.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

class QxEdgeSwapHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 49;
    static constexpr int cursorId = 466;

    explicit QxEdgeSwapHandler(QxViewManagerServices& views);
    ~QxEdgeSwapHandler() override;

    void setFigures(const std::vector<int>& figureIndices);

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return cursorId; }

    QxEdgeSwapForm& form() { return form_; }
    QxOptionWindow* window() const { return window_.get(); }
    const std::vector<int>& figureList() const { return figures_; }
    // The drawers shown during a click (empty between clicks).
    std::size_t edgeDrawerCount() const { return edgeDrawers_.size(); }

private:
    void showEdges();
    void hideEdges();

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    QxEdgeSwapForm form_;
    std::vector<int> figures_;
    std::vector<std::unique_ptr<QxMeshEdgeDrawer>> edgeDrawers_;
    std::unique_ptr<QxOptionWindow> window_;
};

// What command 33217 hands over: the swap starts through the view manager's
// start call with the selected triangle meshes.
bool startEdgeSwap(QxViewManagerServices& views, const std::vector<int>& figureIndices);
