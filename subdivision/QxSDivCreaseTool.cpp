/*
 * Keeps one marker per edge of the added figures, turns picks into a selection and the selection
 * into crease changes. A marker's place in the list is also its pick name, so a hit leads straight
 * back to its edge. The selected half-edge indices are regrouped by figure to decide which buttons
 * are enabled, and applyCrease uses the same grouping to build one compound record. Construction
 * sets the undo floor and turns the history off; teardown reverses both.
 */
#include "subdivision/QxSDivCreaseTool.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivCreaseUndoRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>

const std::u16string QxSDivCreaseTool::helpText =
    u"左クリック、ドラッグ：辺を選択します。＋Shift：以前の選択が解除されません。 "
    u"右クリック、ドラッグ：辺の選択を解除します。";
const std::u16string QxSDivCreaseTool::setRecordName = u"細分割曲面の折り目設定";
const std::u16string QxSDivCreaseTool::clearRecordName = u"細分割曲面の折り目解除";

QxSDivCreaseTool::QxSDivCreaseTool(QxDocumentServices& doc, QxSDivToolHost& toolHost)
    : document(doc), host(toolHost) {
    host.activateUndoFloor();
    host.enableUndoHistory(false);
    host.enableButtons(false, false);
}

QxSDivCreaseTool::~QxSDivCreaseTool() {
    teardown();
}

void QxSDivCreaseTool::addFigures(const std::vector<int>& figureIndices) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (int i : figureIndices) {
        if (i < 0 || static_cast<std::size_t>(i) >= list.size())
            continue;
        auto* figure = dynamic_cast<QxSDivSurfaceFigure*>(list[static_cast<std::size_t>(i)]);
        if (figure == nullptr || figure->controlMesh() == nullptr ||
            std::find(figures.begin(), figures.end(), figure) != figures.end())
            continue;
        figures.push_back(figure);
        std::vector<QxMeshEdge*> edges;
        std::vector<std::int32_t> positions;
        std::vector<std::int32_t> starts;
        std::vector<std::int32_t> ends;
        // The four lists run in parallel: entry k of each describes the same edge.
        figure->controlMesh()->listEdges(edges, positions, starts, ends);
        for (std::size_t k = 0; k < edges.size(); ++k) {
            // Numbers run on across figures: after a first figure with 12 edges, the next figure's
            // first marker gets 12, and markerOf(12) finds it.
            const int mode = static_cast<int>(markers.size());
            markers.push_back(std::make_unique<QxSDivEdgeMarker>(
                mode, figure, QxSDivMesh::sdivEdge(edges[k]), positions[k], starts[k], ends[k]));
        }
    }
    std::vector<QxDrawer*> drawers;
    drawers.reserve(markers.size());
    for (const auto& m : markers)
        drawers.push_back(m.get());
    // The views get plain pointers. The markers stay owned here and keep their addresses when the
    // list grows, because each is a separate heap object.
    host.setTemporaryDrawers(drawers);
    host.redraw();
}

bool QxSDivCreaseTool::beginDrag(int x, int y) {
    if (dragging)
        return false;
    dragStartX = x;
    dragStartY = y;
    dragging = true;
    return true;
}

QxSDivPickRegion QxSDivCreaseTool::getPickRegion(int x, int y, int minimumSize) const {
    return makeSDivPickRegion(dragStartX, dragStartY, x, y, minimumSize);
}

QxSDivEdgeMarker* QxSDivCreaseTool::markerOf(std::int32_t name) const {
    if (name < 0 || static_cast<std::size_t>(name) >= markers.size())
        return nullptr;
    return markers[static_cast<std::size_t>(name)].get();
}

bool QxSDivCreaseTool::selectEdges(int x, int y, bool addToSelection,
                                   const std::vector<std::int32_t>& hits) {
    if (!dragging)
        return false;
    dragging = false;
    if (hits.empty())
        return true;
    const QxSDivPickRegion region = getPickRegion(x, y, selectMinimum);
    const bool click = region.width == selectMinimum && region.height == selectMinimum;
    // With hits {7, 3, 9}, a click selects only marker 7, while a larger rectangle selects all
    // three.
    const std::size_t used = click ? 1 : hits.size();
    if (!addToSelection)
        for (const auto& m : markers)
            m->selected = false;
    for (std::size_t i = 0; i < used; ++i)
        if (QxSDivEdgeMarker* m = markerOf(hits[i]))
            m->selected = true;
    dragStartX = x;
    dragStartY = y;
    updateButtons();
    host.redraw();
    return true;
}

bool QxSDivCreaseTool::deselectEdges(int x, int y, const std::vector<std::int32_t>& hits) {
    if (!dragging)
        return false;
    dragging = false;
    if (hits.empty())
        return true;
    for (std::int32_t name : hits)
        if (QxSDivEdgeMarker* m = markerOf(name))
            m->selected = false;
    dragStartX = x;
    dragStartY = y;
    updateButtons();
    host.redraw();
    return true;
}

std::vector<std::vector<std::int32_t>> QxSDivCreaseTool::groupSelection() const {
    std::vector<std::vector<std::int32_t>> groups(figures.size());
    // Markers were made figure after figure, so each figure's run is contiguous.
    std::size_t f = 0;
    for (const auto& m : markers) {
        // The search never goes back, since figures and their markers were appended in the same
        // order. Figures without edges are passed over and keep an empty group.
        while (f < figures.size() && figures[f] != m->figure)
            ++f;
        if (f == figures.size())
            break;
        if (m->selected)
            groups[f].push_back(m->halfEdgeIndex);
    }
    return groups;
}

void QxSDivCreaseTool::setButtons(bool setOn, bool clearOn) {
    setEnabled = setOn;
    clearEnabled = clearOn;
    host.enableButtons(setOn, clearOn);
}

void QxSDivCreaseTool::updateButtons() {
    const std::vector<std::vector<std::int32_t>> groups = groupSelection();
    bool anySet = false;
    bool anyClear = false;
    std::vector<bool> flags;
    for (std::size_t f = 0; f < figures.size() && !(anySet && anyClear); ++f) {
        if (groups[f].empty())
            continue;
        flags.clear();
        figures[f]->controlMesh()->getEdgeCreases(groups[f], flags);
        for (bool creased : flags) {
            (creased ? anySet : anyClear) = true;
            if (anySet && anyClear)
                break;
        }
    }
    // The arguments cross over: an uncreased edge enables "set" and a creased one "clear". Flags
    // {true, false} enable both buttons, {true, true} only "clear".
    setButtons(anyClear, anySet);
}

bool QxSDivCreaseTool::applyCrease(bool set) {
    const std::vector<std::vector<std::int32_t>> groups = groupSelection();
    if (std::all_of(groups.begin(), groups.end(), [](const auto& g) { return g.empty(); }))
        return false;
    // Runs before the record is added, so the history is already on by then, and it stays on for
    // later edits.
    if (firstEditPending) {
        host.enableUndoHistory(true);
        firstEditPending = false;
    }
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = set ? setRecordName : clearRecordName;
    {
        QxDrawingLock lock(document.getViewManager());
        for (std::size_t f = 0; f < figures.size(); ++f) {
            if (groups[f].empty())
                continue;
            const std::vector<int> positions(groups[f].begin(), groups[f].end());
            const std::vector<bool> values(positions.size(), set);
            // A figure that returns no record adds nothing to the step. If none returns one, the
            // compound is dropped below and the document is not marked as modified.
            if (QxSDivCreaseUndoRecord* record = figures[f]->setEdgeCreases(positions, values))
                compound->addRecord(record);
        }
    }
    // The selected edges are now taken to share one state, so only the opposite action is enabled,
    // without asking the meshes again.
    setButtons(!set, set);
    if (compound->getRecordCount() == 0)
        return false;
    // release() gives the record up, so compound is null from here on.
    host.addUndoRecord(compound.release());
    document.setModified();
    host.redraw();
    return true;
}

void QxSDivCreaseTool::teardown() {
    // The destructor calls this too, so after an explicit call the second run must do nothing.
    if (tornDown)
        return;
    tornDown = true;
    // The views were given plain pointers to the markers, so the drawers are withdrawn before
    // markers.clear() deletes them.
    host.clearTemporaryDrawers();
    host.deactivateUndoFloor();
    host.enableUndoHistory(true);
    markers.clear();
    host.redraw();
}
