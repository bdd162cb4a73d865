// View-manager options: the drawing plane's display in every editing view.
#include "view/Qx3DViewManager.h"

#include "document/CMy3DViewDoc.h"
#include "view/Qx3DView.h"

void Qx3DViewManager::setDrawingPlaneDrawing(bool on) {
    // A changed display changes the aid drawers of the next draw-list
    // rebuild. The callers redraw.
    for (const auto& view : viewList) {
        if (view == nullptr)
            continue;
        if (view->isDrawingPlaneShown() != on && doc != nullptr)
            doc->setSceneChanged();
        view->setDrawingPlaneShown(on);
    }
    if (doc != nullptr)
        doc->setSceneChanged();
}

bool Qx3DViewManager::isDrawingPlaneDrawing() const {
    if (viewList.empty())
        return false;
    const bool secondView = viewList.size() >= 2 && (layout == 1 || layout == 3 || layout == 4);
    const Qx3DView* main = viewList[secondView ? 1 : 0].get();
    return main != nullptr && main->isDrawingPlaneShown();
}
