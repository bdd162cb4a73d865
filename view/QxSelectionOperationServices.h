#pragma once
// What the selection operations (figure selection, part selection and the
// selection before a command) need of the view manager beyond the services
// every operation has. The view manager's adapter implements it over the
// real views and tool windows; headless tests implement it over the
// recording view manager and scripted views.

#include "interaction/QxInteractionView.h"

#include <cstdint>
#include <vector>

class QxDrawer;
class QxGroupNode;
class QxViewManagerServices;

class QxSelectionOperationServices {
public:
    virtual ~QxSelectionOperationServices() = default;

    // The services every operation uses (document, redraw, help text,
    // returning to the default operation, option-window origin).
    virtual QxViewManagerServices& views() = 0;

    // The selection pass over the views' temporary drawers (the part pick
    // drawers): the names (drawer modes) under a width x height region
    // centred on (x, y), nearest first with byDepth.
    virtual bool pickFigureParts(QxInteractionView& view, std::vector<std::int32_t>& names,
                                 int width, int height, bool byDepth, int x, int y) = 0;
    // The whole list as every view's temporary drawers; clearing empties the
    // lists without deleting the drawers.
    virtual void setTemporaryDrawers(const std::vector<QxDrawer*>& drawers) = 0;
    virtual void clearTemporaryDrawers() = 0;

    // Group list and animation windows: one node marked or unmarked, every
    // mark cleared.
    virtual void markGroupSelected(QxGroupNode* node, bool selected) = 0;
    virtual void clearGroupSelectionMarks() = 0;
    // Repaints every view for these drawers; waits until no drawing thread
    // is busy.
    virtual void redrawDrawers(const std::vector<QxDrawer*>& drawers) = 0;
    virtual void waitForDrawingIdle() = 0;
    // The material and texture windows follow the figure selection (the
    // view manager's own rule).
    virtual void syncMaterialWindowsWithSelection() = 0;

    // The material list and texture list windows: whether each is shown and
    // follows the selection, and selecting in them (indices into the
    // document's lists; -1 selects nothing).
    virtual bool materialListFollowsSelection() const = 0;
    virtual bool textureListFollowsSelection() const = 0;
    virtual void selectMaterials(const std::vector<int>& indices) = 0;
    virtual void selectMaterialItem(int index) = 0;
    virtual void selectTextures(const std::vector<int>& indices) = 0;
    virtual void selectTextureItem(int index) = 0;

    // Ends the view manager's selection wait with 0 (OK), 1 (Cancel) or 2
    // (ended without an answer).
    virtual void endSelectionWait(int result) = 0;
};
