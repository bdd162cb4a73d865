/*
 * Small helpers that sweep handlers call: filtering the section indices, setting up the arrow,
 * picking a point and confirming the window. The last two only forward to shared interaction
 * functions, so that the header can do with forward declarations.
 */
#include "operations/QxSweepHandlerSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxPointList.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxPointMarkerDrawer.h"

namespace {

constexpr std::uint32_t sweepArrowWhite = 0xFFFFFF;

bool sweepIsClosedPolyline(const QxModelFigure* figure) {
    if (figure == nullptr || figure->getType() != kFigurePolyline)
        return false;
    const QxPointList* list = static_cast<const QxPolylineFigure*>(figure)->getPointList();
    return list != nullptr && list->isClosed();
}

} // namespace

// The order of the kept indices is unchanged, and duplicates stay. With three figures of which
// entry 1 is null, the indices 2, 1, 5, 0 become 2, 0.
bool keepSweptFigures(CMy3DViewDoc& document, std::vector<int>& figureIndices) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    std::erase_if(figureIndices, [&list](int index) {
        return index < 0 || static_cast<std::size_t>(index) >= list.size() ||
               list[static_cast<std::size_t>(index)] == nullptr;
    });
    bool closed = false;
    // Indexes the list without checks, which is valid only after the erase above.
    for (const int index : figureIndices)
        if (sweepIsClosedPolyline(list[static_cast<std::size_t>(index)]))
            closed = true;
    return closed;
}

void makeSweepArrow(CMy3DViewDoc& document, QxViewManagerServices& views,
                    std::unique_ptr<QxMaterial>& material,
                    std::unique_ptr<QxPointMarkerDrawer>& arrow) {
    // The material comes first because the arrow is built with its plain pointer. The views get a
    // plain pointer to the arrow too, so the caller's two unique_ptrs must keep both alive while
    // the arrow is drawn.
    material.reset(document.getMaterialByColor(sweepArrowWhite, false, false));
    arrow = std::make_unique<QxPointMarkerDrawer>(
        Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 0)), 0, material.get());
    views.addTemporaryDrawer(arrow.get());
}

bool pickSweepPoint(QxInteractionView& view, const QxMousePoint& point, Qx3DPoint& world) {
    return pointUnderMouse(view, point, world);
}

void confirmSweepWindow(QxOptionWindow* window) {
    confirmOptionDialog(window);
}
