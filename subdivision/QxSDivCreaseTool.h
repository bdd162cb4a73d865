#pragma once
// The logic of the crease tool: one marker per control-mesh edge of the
// edited subdivision surfaces, a selection of markers made by clicks and
// rubber-band drags, and the two actions that crease or uncrease the selected
// edges as one undo step. The interaction handler forwards its mouse events
// here with the view's pick result; everything else goes through the host.

#include "subdivision/QxSDivEdgeMarker.h"
#include "subdivision/QxSDivToolHost.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QxDocumentServices;
class QxSDivSurfaceFigure;

class QxSDivCreaseTool {
public:
    // Smallest pick rectangle of a left release (a click picks 6 x 6 and keeps
    // only the nearest hit) and of a right release.
    static constexpr int selectMinimum = 6;
    static constexpr int deselectMinimum = 4;

    // Puts the undo floor at the current step and disables the history until
    // the first edit; both buttons start disabled.
    QxSDivCreaseTool(QxDocumentServices& document, QxSDivToolHost& host);
    // The teardown (see there).
    ~QxSDivCreaseTool();
    QxSDivCreaseTool(const QxSDivCreaseTool&) = delete;
    QxSDivCreaseTool& operator=(const QxSDivCreaseTool&) = delete;

    // Appends the subdivision surfaces among the document figures at the
    // indices (others, repeats and bad indices are skipped) and one marker per
    // edge of each: every edge once, by its half-edge without twin or its
    // half-edge from the lower to the higher vertex number. Hands the whole
    // marker list to the views and redraws.
    void addFigures(const std::vector<int>& figureIndices);

    // Button down (either button): starts a drag at (x, y) unless one runs;
    // true when it started one.
    bool beginDrag(int x, int y);
    // The pick rectangle of a release at (x, y) for a drag from the drag start.
    QxSDivPickRegion getPickRegion(int x, int y, int minimumSize) const;
    // Left button up at (x, y) with the pick's hits (marker modes, nearest
    // first) in getPickRegion(x, y, selectMinimum). Ends the drag. No hit keeps
    // the selection; a 6 x 6 click keeps only the nearest hit; unless adding
    // (Shift or Ctrl) every marker is deselected first; then the hits are
    // selected, the drag start moves to (x, y), the buttons are updated and the
    // views redrawn. False when no drag ran.
    bool selectEdges(int x, int y, bool addToSelection, const std::vector<std::int32_t>& hits);
    // Right button up with the hits in getPickRegion(x, y, deselectMinimum):
    // as selectEdges without the click reduction, deselecting only the hits.
    bool deselectEdges(int x, int y, const std::vector<std::int32_t>& hits);
    // Ends a drag without picking.
    void cancelDrag() { dragging = false; }

    // Enables "set" when a selected edge is not creased and "clear" when one
    // is; both off with nothing selected.
    void updateButtons();
    // One undo step ("細分割曲面の折り目設定" / "細分割曲面の折り目解除"): every
    // figure with selected edges creases or uncreases them (twins included)
    // under the drawing lock and adds one child record. The first edit enables
    // the history. False, changing nothing, when no edge is selected.
    bool applyCrease(bool set);

    // Clears the views' temporary drawers, lifts the undo floor, enables the
    // history, deletes the markers and redraws. Runs once.
    void teardown();

    const std::vector<std::unique_ptr<QxSDivEdgeMarker>>& getMarkers() const noexcept {
        return markers;
    }
    const std::vector<QxSDivSurfaceFigure*>& getFigures() const noexcept { return figures; }
    bool isDragging() const noexcept { return dragging; }
    int getDragStartX() const noexcept { return dragStartX; }
    int getDragStartY() const noexcept { return dragStartY; }
    bool isFirstEditPending() const noexcept { return firstEditPending; }
    bool isSetEnabled() const noexcept { return setEnabled; }
    bool isClearEnabled() const noexcept { return clearEnabled; }

    static const std::u16string helpText;
    static const std::u16string setRecordName;
    static const std::u16string clearRecordName;

private:
    // Per figure of `figures`, the half-edge indices of its selected markers.
    std::vector<std::vector<std::int32_t>> groupSelection() const;
    QxSDivEdgeMarker* markerOf(std::int32_t name) const;
    void setButtons(bool setOn, bool clearOn);

    QxDocumentServices& document;
    QxSDivToolHost& host;
    bool firstEditPending = true;
    bool dragging = false;
    std::vector<QxSDivSurfaceFigure*> figures;
    std::vector<std::unique_ptr<QxSDivEdgeMarker>> markers;
    int dragStartX = 0;
    int dragStartY = 0;
    bool setEnabled = false;
    bool clearEnabled = false;
    bool tornDown = false;
};
