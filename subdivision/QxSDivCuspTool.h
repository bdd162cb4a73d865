#pragma once
// The logic of the cusp tool: one handle per control vertex of the edited
// subdivision surfaces, a selection of handles made by clicks and rubber-band
// drags, and the two actions that make the selected vertices cusps or
// release them as one undo step. The interaction handler forwards its mouse
// events here with the view's pick result; everything else goes through the
// host.

#include "subdivision/QxSDivToolHost.h"
#include "subdivision/QxSDivVertexMarker.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QxDocumentServices;
class QxSDivSurfaceFigure;

class QxSDivCuspTool {
public:
    // Smallest side of the pick rectangle of a release.
    static constexpr int pickMinimum = 10;

    // Puts the undo floor at the current step and disables the history until
    // the first edit; both buttons start disabled.
    QxSDivCuspTool(QxDocumentServices& document, QxSDivToolHost& host);
    // The teardown (see there).
    ~QxSDivCuspTool();
    QxSDivCuspTool(const QxSDivCuspTool&) = delete;
    QxSDivCuspTool& operator=(const QxSDivCuspTool&) = delete;

    // Appends the subdivision surfaces among the document figures at the
    // indices (others, repeats and bad indices are skipped) and one marker per
    // control vertex, numbered over all figures from 0; each marker becomes a
    // handle drawer of the views. Redraws.
    void addFigures(const std::vector<int>& figureIndices);

    // Left or right button down at (x, y) while no button is down: starts a
    // drag; true when it did.
    bool beginDrag(int x, int y, bool rightButton);
    // The pick rectangle of a release at (x, y) for the running drag.
    QxSDivPickRegion getPickRegion(int x, int y) const;
    // Button up (either button) with the pick's hits (marker modes) in
    // getPickRegion(x, y). Nothing when no button is down (false). No hit
    // changes nothing. A left drag appends the hits not yet selected when
    // adding (Shift or Ctrl), else replaces the selection by them; a right
    // drag deselects the hits. Updates the buttons and redraws the markers
    // whose state changed.
    bool finishDrag(int x, int y, bool addToSelection, const std::vector<std::int32_t>& hits);
    // Ends a running drag without picking.
    void cancelDrag();

    // Enables "make cusps" when a selected vertex is not a cusp and "release"
    // when one is; both off with nothing selected.
    void updateButtons();
    // One undo step each ("尖らせる" / "尖点解除"); false, changing nothing,
    // with nothing selected.
    bool makeCusps() { return applyCusp(true); }
    bool releaseCusps() { return applyCusp(false); }

    // Under the drawing lock: clears the views' handle and temporary drawers,
    // lifts the undo floor, enables the history and deletes the markers; then
    // redraws. Runs once.
    void teardown();

    const std::vector<std::unique_ptr<QxSDivVertexMarker>>& getMarkers() const noexcept {
        return markers;
    }
    const std::vector<QxSDivSurfaceFigure*>& getFigures() const noexcept { return figures; }
    // Marker positions, ascending.
    const std::vector<std::int32_t>& getSelection() const noexcept { return selected; }
    bool isButtonDown() const noexcept { return buttonDown; }
    bool isLeftDrag() const noexcept { return leftDrag; }
    bool isRightDrag() const noexcept { return rightDrag; }
    int getDragStartX() const noexcept { return dragStartX; }
    int getDragStartY() const noexcept { return dragStartY; }
    bool isFirstEditPending() const noexcept { return firstEditPending; }
    bool isSetEnabled() const noexcept { return setEnabled; }
    bool isClearEnabled() const noexcept { return clearEnabled; }

    static const std::u16string helpText;
    static const std::u16string setRecordName;
    static const std::u16string clearRecordName;

private:
    // The selected vertices get the value as one compound record, one child
    // per figure (the selection is ascending, so each figure's markers form one
    // run).
    bool applyCusp(bool value);
    QxSDivVertexMarker* markerOf(std::int32_t name) const;
    void setButtons(bool setOn, bool clearOn);

    QxDocumentServices& document;
    QxSDivToolHost& host;
    bool buttonDown = false;
    bool leftDrag = false;
    bool rightDrag = false;
    bool firstEditPending = true;
    int dragStartX = 0;
    int dragStartY = 0;
    std::vector<std::int32_t> selected;
    std::vector<QxSDivSurfaceFigure*> figures;
    std::vector<std::unique_ptr<QxSDivVertexMarker>> markers;
    bool setEnabled = false;
    bool clearEnabled = false;
    bool tornDown = false;
};
