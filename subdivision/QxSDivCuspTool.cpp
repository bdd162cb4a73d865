/*
 * Keeps a selection of vertex markers and turns it into cusp edits that can be undone. Once
 * figures are added, each of their control vertices has a marker numbered by its position in one
 * list that spans the figures, and picks, selection and edits all use these numbers. A press and
 * release change the selection, which stays sorted and free of duplicates, and the buttons are
 * then recomputed from the mesh's flags. An edit walks the selection figure by figure, recording
 * the old flags before it writes the new ones.
 */
#include "subdivision/QxSDivCuspTool.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivCreaseUndoRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>

const std::u16string QxSDivCuspTool::helpText =
    u"左クリック、ドラッグ：制御点を選択します。＋Shift：前の選択が解除されません。"
    u"右クリック、ドラッグ：選択を解除します。";
const std::u16string QxSDivCuspTool::setRecordName = u"尖らせる";
const std::u16string QxSDivCuspTool::clearRecordName = u"尖点解除";

QxSDivCuspTool::QxSDivCuspTool(QxDocumentServices& doc, QxSDivToolHost& toolHost)
    : document(doc), host(toolHost) {
    host.activateUndoFloor();
    host.enableUndoHistory(false);
    host.enableButtons(false, false);
}

QxSDivCuspTool::~QxSDivCuspTool() {
    teardown();
}

void QxSDivCuspTool::addFigures(const std::vector<int>& figureIndices) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (int i : figureIndices) {
        if (i < 0 || static_cast<std::size_t>(i) >= list.size())
            continue;
        // The cast gives null for other kinds of figure. The search keeps a figure from being
        // added twice, which would give each of its vertices two markers.
        auto* figure = dynamic_cast<QxSDivSurfaceFigure*>(list[static_cast<std::size_t>(i)]);
        if (figure == nullptr || figure->controlMesh() == nullptr ||
            std::find(figures.begin(), figures.end(), figure) != figures.end())
            continue;
        figures.push_back(figure);
        const std::size_t count = figure->controlMesh()->vertices.size();
        for (std::size_t k = 0; k < count; ++k) {
            // Numbering runs on across figures: if the first has 8 vertices and the second 6, the
            // second's markers get modes 8 to 13 while their vertex indices start again at 0.
            const int mode = static_cast<int>(markers.size());
            markers.push_back(std::make_unique<QxSDivVertexMarker>(
                mode, figure, static_cast<std::int32_t>(k), true));
            host.addHandleDrawer(markers.back().get());
        }
    }
    host.redraw();
}

bool QxSDivCuspTool::beginDrag(int x, int y, bool rightButton) {
    if (buttonDown)
        return false;
    buttonDown = true;
    leftDrag = !rightButton;
    rightDrag = rightButton;
    dragStartX = x;
    dragStartY = y;
    return true;
}

QxSDivPickRegion QxSDivCuspTool::getPickRegion(int x, int y) const {
    return makeSDivPickRegion(dragStartX, dragStartY, x, y, pickMinimum);
}

// Hits pass through this check before they enter the selection, which is why later lookups of
// selected names use the result without a null test.
QxSDivVertexMarker* QxSDivCuspTool::markerOf(std::int32_t name) const {
    if (name < 0 || static_cast<std::size_t>(name) >= markers.size())
        return nullptr;
    return markers[static_cast<std::size_t>(name)].get();
}

bool QxSDivCuspTool::finishDrag(int, int, bool addToSelection,
                                const std::vector<std::int32_t>& hits) {
    if (!buttonDown)
        return false;
    // Cleared before the hits are looked at, so a release over nothing still ends the drag and the
    // next press is accepted.
    buttonDown = false;
    std::vector<std::int32_t> valid;
    for (std::int32_t name : hits)
        if (markerOf(name) != nullptr)
            valid.push_back(name);
    if (valid.empty())
        return true;

    std::vector<QxDrawer*> changed;
    if (leftDrag) {
        if (addToSelection) {
            for (std::int32_t name : valid)
                if (std::find(selected.begin(), selected.end(), name) == selected.end())
                    selected.push_back(name);
        } else {
            // A marker that is hit again is not listed for redraw here, because the loop over the
            // new selection lists it. With 2 and 5 selected and 5 and 7 hit, this adds 2, and the
            // later loop adds 5 and 7.
            for (std::int32_t name : selected) {
                QxSDivVertexMarker* m = markerOf(name);
                m->setSelected(false);
                if (std::find(valid.begin(), valid.end(), name) == valid.end())
                    changed.push_back(m);
            }
            selected = valid;
        }
        // Hits may repeat a name, and unique drops only neighbouring equals, so the sort comes
        // first: 7, 3, 7 becomes 3, 7. The ascending order is also what applyCusp needs to find
        // each figure's markers side by side.
        std::sort(selected.begin(), selected.end());
        selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
        for (std::int32_t name : selected) {
            markerOf(name)->setSelected(true);
            changed.push_back(markerOf(name));
        }
    } else {
        for (std::int32_t name : valid) {
            // A name repeated in the hits is no longer found the second time, so its marker is
            // redrawn once. Erasing keeps the rest in order.
            auto it = std::find(selected.begin(), selected.end(), name);
            if (it == selected.end())
                continue;
            selected.erase(it);
            markerOf(name)->setSelected(false);
            changed.push_back(markerOf(name));
        }
    }
    updateButtons();
    host.redrawDrawers(changed);
    return true;
}

void QxSDivCuspTool::cancelDrag() {
    if (!buttonDown)
        return;
    buttonDown = false;
    leftDrag = false;
    rightDrag = false;
}

void QxSDivCuspTool::setButtons(bool setOn, bool clearOn) {
    setEnabled = setOn;
    clearEnabled = clearOn;
    host.enableButtons(setOn, clearOn);
}

void QxSDivCuspTool::updateButtons() {
    bool anyCusp = false;
    bool anyPlain = false;
    std::vector<bool> flags;
    const QxSDivSurfaceFigure* flagsOf = nullptr;
    for (std::int32_t name : selected) {
        const QxSDivVertexMarker* m = markerOf(name);
        // The flags are collected again only when the figure changes, so once per figure in the
        // sorted selection. A vertex index beyond the collected flags counts for neither button.
        if (m->getFigure() != flagsOf) {
            flagsOf = m->getFigure();
            flags.clear();
            flagsOf->controlMesh()->collectCuspFlags(flags);
        }
        const auto k = static_cast<std::size_t>(m->getVertexIndex());
        if (k < flags.size())
            (flags[k] ? anyCusp : anyPlain) = true;
        if (anyCusp && anyPlain)
            break;
    }
    setButtons(anyPlain, anyCusp);
}

bool QxSDivCuspTool::applyCusp(bool value) {
    if (selected.empty())
        return false;
    // Must come before the record is added below, since the constructor switched the history off.
    if (firstEditPending) {
        host.enableUndoHistory(true);
        firstEditPending = false;
    }
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = value ? setRecordName : clearRecordName;
    {
        QxDrawingLock lock(document.getViewManager());
        std::size_t i = 0;
        while (i < selected.size()) {
            QxSDivSurfaceFigure* figure = markerOf(selected[i])->getFigure();
            std::vector<std::int32_t> run;
            // Both loops advance the same i, and the inner one takes at least the marker it
            // started from. If figure A owns markers 0 to 7 and B starts at 8, the selection 2, 5,
            // 9 gives the run 2, 5 for A and the run 1 for B.
            for (; i < selected.size() && markerOf(selected[i])->getFigure() == figure; ++i)
                run.push_back(markerOf(selected[i])->getVertexIndex());
            auto* record = new QxSDivCreaseUndoRecord(figure);
            compound->addRecord(record);
            // The old flags have to be read before setCuspFlags overwrites them; otherwise undo
            // would put back the new value.
            record->recordCusps(run);
            QxSDivSurfaceMesh& mesh = *figure->controlMesh();
            QxSDivMesh::setCuspFlags(run, mesh.vertices, std::vector<bool>(run.size(), value));
            figure->updateSubdivision();
        }
    }
    host.addUndoRecord(compound.release());
    document.setModified();
    host.redraw();
    updateButtons();
    return true;
}

void QxSDivCuspTool::teardown() {
    if (tornDown)
        return;
    tornDown = true;
    {
        QxDrawingLock lock(document.getViewManager());
        // The host was given raw pointers to the markers, so its drawer list is emptied before the
        // markers are deleted.
        host.clearHandleDrawers();
        host.clearTemporaryDrawers();
        host.deactivateUndoFloor();
        host.enableUndoHistory(true);
        markers.clear();
    }
    host.redraw();
}
