/*
 * Changes the selection of whole figures or of their parts and keeps what is needed to switch the
 * change back and forth. The setters first note which items differ, then change them, and return
 * false when there is nothing to undo. A change is held as a short list of items plus, where that
 * is shorter, a whole step that sets everything to one state. Undo runs the whole step and then
 * the list, redo the list and then the whole step. Both steps flip their stored state after
 * running, so undo and redo have to alternate.
 */
#include "document/QxSelectionUndoRecord.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"

namespace {

// The parts of a figure, by its type: triangles, segments, knot points,
// knot lines (u then v) or faces. Other types have none.
class FigureParts {
public:
    // Accepts null, as figureAt may return it. The other methods use the pointer unchecked, so
    // exist() has to be asked first.
    explicit FigureParts(QxModelFigure* figure) : figure(figure) {}

    bool exist() const {
        if (!figure)
            return false;
        switch (figure->getType()) {
        case kFigureTriangleMesh:
        case kFigurePolyline:
        case kFigureNurbsCurve:
        case kFigureNurbsSurface:
        case kFigureSDivSurface:
            return true;
        default:
            return false;
        }
    }

    int count() const {
        switch (figure->getType()) {
        case kFigureTriangleMesh:
            return static_cast<QxTriangleMeshFigure*>(figure)->getTriangleCount();
        case kFigurePolyline:
            return static_cast<QxPolylineFigure*>(figure)->getSegmentCount();
        case kFigureNurbsCurve:
            return static_cast<QxNurbsCurveFigure*>(figure)->getPartCount();
        case kFigureNurbsSurface: {
            auto* surface = static_cast<QxNurbsSurfaceFigure*>(figure);
            // One part number covers both directions: with 4 knot lines in u and 3 in v, parts 0
            // to 3 are u and 4 to 6 are v.
            return surface->getPartCountU() + surface->getPartCountV();
        }
        case kFigureSDivSurface: {
            const QxSDivSurfaceMesh* mesh =
                static_cast<QxSDivSurfaceFigure*>(figure)->controlMesh();
            // A figure without a control mesh has no faces to select, which makes the loops over
            // its parts do nothing.
            return mesh ? mesh->faceCount : 0;
        }
        default:
            return 0;
        }
    }

    bool isSelected(int part) const {
        switch (figure->getType()) {
        case kFigureTriangleMesh:
            return static_cast<QxTriangleMeshFigure*>(figure)->isPartSelected(part);
        case kFigurePolyline:
            return static_cast<QxPolylineFigure*>(figure)->isSegmentSelected(part);
        case kFigureNurbsCurve:
            return static_cast<QxNurbsCurveFigure*>(figure)->isPartSelected(part);
        case kFigureNurbsSurface:
            return static_cast<QxNurbsSurfaceFigure*>(figure)->isPartSelectedAt(part);
        case kFigureSDivSurface:
            return static_cast<QxSDivSurfaceFigure*>(figure)->isPartSelected(part);
        default:
            return false;
        }
    }

    void set(int part, bool on) const {
        switch (figure->getType()) {
        case kFigureTriangleMesh:
            static_cast<QxTriangleMeshFigure*>(figure)->selectTriangle(part, on);
            break;
        case kFigurePolyline:
            static_cast<QxPolylineFigure*>(figure)->setSegmentSelected(part, on);
            break;
        case kFigureNurbsCurve:
            static_cast<QxNurbsCurveFigure*>(figure)->selectPart(part, on);
            break;
        case kFigureNurbsSurface: {
            // A trimmed surface has no selectable knot lines.
            auto* surface = static_cast<QxNurbsSurfaceFigure*>(figure);
            if (!surface->isTrimmed())
                surface->selectPart(part, on);
            break;
        }
        case kFigureSDivSurface:
            static_cast<QxSDivSurfaceFigure*>(figure)->selectFace(part, on);
            break;
        default:
            break;
        }
    }

private:
    QxModelFigure* figure;
};

// An index past the end gives null instead of failing; callers skip it or find through exist()
// that there are no parts.
QxModelFigure* figureAt(CMy3DViewDoc* document, std::uint32_t index) {
    auto& figures = document->getFigureList();
    return index < figures.size() ? figures[index] : nullptr;
}

// Leaves figures already in the wanted state alone, so select() runs only for real changes.
void setIfDifferent(QxModelFigure* figure, bool state) {
    if (figure->isSelected() != state)
        figure->select(state);
}

} // namespace

// ---- Whole figures ----

QxSelectionUndoRecord::QxSelectionUndoRecord(CMy3DViewDoc* document) : document(document) {}

void QxSelectionUndoRecord::getName(std::u16string& out) const { out = name; }

// Of 10 figures with 3 selected, selecting all lists those 3, and undo deselects everything and
// selects the 3 again. With 7 selected, it lists the 3 unselected ones and undo just deselects
// them, with no whole step.
bool QxSelectionUndoRecord::setAll(bool select) {
    figures.clear();
    const auto& all = document->getFigureList();
    const std::size_t count = all.size();
    std::size_t selected = 0;
    for (QxModelFigure* f : all)
        selected += f->isSelected() ? 1 : 0;
    const std::size_t half = count / 2;

    // List the minority and let one whole step cover the rest.
    bool listSelected;
    if (select) {
        listSelected = selected < half;
        listState = listSelected;
        wholeStep = listSelected;
        if (wholeStep)
            wholeState = false;
    } else {
        // Mirror image of the case above: with 7 of 10 selected, undo selects everything and then
        // deselects the 3 listed. The test for 0 matters for a single unselected figure, where
        // half is 0 too: without it a whole step would be recorded although nothing changes.
        listSelected = selected < half || selected == 0;
        listState = listSelected;
        wholeStep = !listSelected;
        if (wholeStep)
            wholeState = true;
    }
    // Must run before the selection is changed below, since it picks the figures by their old
    // state.
    for (QxModelFigure* f : all)
        if (f->isSelected() == listSelected)
            figures.push_back(f);

    for (QxModelFigure* f : all)
        setIfDifferent(f, select);
    document->setSelectionCountsDirty();
    return wholeStep || !figures.empty();
}

// Indices outside the figure list are dropped without an error. The record keeps the figures
// themselves, not the indices.
bool QxSelectionUndoRecord::setFigures(const std::vector<std::uint32_t>& indices, bool select) {
    std::vector<QxModelFigure*> given;
    given.reserve(indices.size());
    for (std::uint32_t index : indices)
        if (QxModelFigure* f = figureAt(document, index))
            given.push_back(f);
    return setFigureList(given, select);
}

bool QxSelectionUndoRecord::setFigureList(const std::vector<QxModelFigure*>& given, bool select) {
    figures.clear();
    listState = !select;
    wholeStep = false;
    // Lists only figures that will change, so undo does not touch one that already had the wanted
    // state. A figure given twice is listed twice, which is harmless because the second setting
    // finds nothing to do.
    for (QxModelFigure* f : given)
        if (f && f->isSelected() != select)
            figures.push_back(f);
    for (QxModelFigure* f : given)
        if (f)
            setIfDifferent(f, select);
    document->setSelectionCountsDirty();
    return !figures.empty();
}

void QxSelectionUndoRecord::applyWholeStep() {
    if (!wholeStep)
        return;
    for (QxModelFigure* f : document->getFigureList())
        setIfDifferent(f, wholeState);
    // Flipped for the opposite direction: after an undo that selected everything, the next redo
    // deselects everything.
    wholeState = !wholeState;
}

void QxSelectionUndoRecord::applyList() {
    for (QxModelFigure* f : figures)
        setIfDifferent(f, listState);
    listState = !listState;
}

// The whole step must come first, as it overwrites the states of the listed figures and the list
// then puts the exceptions right.
bool QxSelectionUndoRecord::doUndo() {
    applyWholeStep();
    applyList();
    document->setSelectionCountsDirty();
    return true;
}

// The reverse order of doUndo. With the whole step first, the listed exceptions would be left in
// their old state at the end.
bool QxSelectionUndoRecord::doRedo() {
    applyList();
    applyWholeStep();
    document->setSelectionCountsDirty();
    return true;
}

// ---- Parts of figures ----

QxPartialSelectionUndoRecord::QxPartialSelectionUndoRecord(CMy3DViewDoc* document)
    : document(document) {}

void QxPartialSelectionUndoRecord::getName(std::u16string& out) const { out = name; }

// Adds one entry per call, so a single record can cover several figures. With 6 of 8 faces
// selected, half is 4, so the 2 unselected faces are listed and undo selects all 8 before
// deselecting those 2.
bool QxPartialSelectionUndoRecord::clearParts(std::uint32_t figureIndex) {
    const FigureParts parts(figureAt(document, figureIndex));
    if (!parts.exist())
        return false;
    const int count = parts.count();
    int selected = 0;
    for (int i = 0; i < count; ++i)
        selected += parts.isSelected(i) ? 1 : 0;
    const int half = count / 2;

    Entry entry;
    entry.figureIndex = figureIndex;
    const bool listSelected = selected < half || selected == 0;
    entry.listState = listSelected;
    entry.wholeStep = !listSelected;
    entry.wholeState = !listSelected;
    for (int i = 0; i < count; ++i)
        if (parts.isSelected(i) == listSelected)
            entry.parts.push_back(i);

    for (int i = 0; i < count; ++i)
        if (parts.isSelected(i))
            parts.set(i, false);

    // Reached with nothing selected before, so no part was changed and no entry is needed.
    if (!entry.wholeStep && entry.parts.empty())
        return false;
    entries.push_back(std::move(entry));
    document->setSelectionCountsDirty();
    return true;
}

bool QxPartialSelectionUndoRecord::setParts(std::uint32_t figureIndex, bool select,
                                            const std::vector<int>& given) {
    const FigureParts parts(figureAt(document, figureIndex));
    if (!parts.exist())
        return false;
    const int count = parts.count();

    Entry entry;
    entry.figureIndex = figureIndex;
    entry.listState = !select;
    // Part numbers out of range or already in the wanted state are skipped. Listing and changing
    // are separate passes, and the entry takes its parts from the states before the change.
    for (int part : given)
        if (part >= 0 && part < count && parts.isSelected(part) != select)
            entry.parts.push_back(part);
    for (int part : given)
        if (part >= 0 && part < count && parts.isSelected(part) != select)
            parts.set(part, select);

    if (entry.parts.empty())
        return false;
    entries.push_back(std::move(entry));
    document->setSelectionCountsDirty();
    return true;
}

void QxPartialSelectionUndoRecord::applyWholeStep(Entry& entry) {
    if (!entry.wholeStep)
        return;
    // The figure is looked up by index again at each step, so the figure list must have the same
    // order as when the entry was made.
    const FigureParts parts(figureAt(document, entry.figureIndex));
    if (parts.exist()) {
        const int count = parts.count();
        for (int i = 0; i < count; ++i)
            if (parts.isSelected(i) != entry.wholeState)
                parts.set(i, entry.wholeState);
    }
    // Flipped even when the figure has no parts, to keep the entry in step with the undo and redo
    // calls.
    entry.wholeState = !entry.wholeState;
}

void QxPartialSelectionUndoRecord::applyList(Entry& entry) {
    const FigureParts parts(figureAt(document, entry.figureIndex));
    if (parts.exist()) {
        const int count = parts.count();
        // Checks the upper bound again because the part count is read anew; negative numbers were
        // kept out when the entry was made.
        for (int part : entry.parts)
            if (part < count && parts.isSelected(part) != entry.listState)
                parts.set(part, entry.listState);
    }
    entry.listState = !entry.listState;
}

bool QxPartialSelectionUndoRecord::doUndo() {
    // Entries are undone from last to first, since two of them may concern the same figure and the
    // later one started from the state the earlier one left.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        applyWholeStep(*it);
        applyList(*it);
    }
    document->setSelectionCountsDirty();
    return true;
}

bool QxPartialSelectionUndoRecord::doRedo() {
    // Replays the entries in the order they were made, with list and whole step swapped against
    // doUndo.
    for (Entry& entry : entries) {
        applyList(entry);
        applyWholeStep(entry);
    }
    document->setSelectionCountsDirty();
    return true;
}
