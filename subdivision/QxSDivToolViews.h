#pragma once
// What the crease and cusp handlers need of the view manager besides the
// tools' services: the mouse capture, the rubber band and the pick of the
// tools' drawers in one view, the modifier keys, and the end of the tool.
// The view side implements it; the views themselves are only passed through.

#include "subdivision/QxSDivToolHost.h"

#include <cstdint>
#include <vector>

class QxInteractionView;

class QxSDivToolViews : public QxSDivToolServices {
public:
    virtual void captureMouse(QxInteractionView& view) = 0;
    virtual void releaseMouse(QxInteractionView& view) = 0;
    // Shows a rubber-band rectangle between two client points; its handle,
    // never 0.
    virtual std::uint64_t addRubberBand(QxInteractionView& view, int x0, int y0, int x1, int y1) = 0;
    virtual void removeRubberBand(QxInteractionView& view, std::uint64_t band) = 0;
    // The names (modes) of the temporary drawers drawn in the region, nearest
    // first.
    virtual std::vector<std::int32_t> pickTemporaryDrawers(QxInteractionView& view,
                                                           const QxSDivPickRegion& region) = 0;
    // The names of the handle drawers in the region.
    virtual std::vector<std::int32_t> pickHandleDrawers(QxInteractionView& view,
                                                        const QxSDivPickRegion& region) = 0;
    // Shift or Ctrl is held: a pick adds to the selection.
    virtual bool isAddToSelectionKeyDown() = 0;
    // Returns to the default interaction, which deletes the current handler.
    virtual void endTool() = 0;
};
