// The selection commands: select all, deselect all, invert and clear all
// part selections, each recorded as one undo entry; 32789 and 33017 toggle
// the figure and part selection operations.

#include "view/Qx3DViewManager.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxSelectionUndoRecord.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "view/QxCommandRegistry.h"
#include "view/QxFigureSelectionHandler.h"
#include "view/QxPartSelectionHandler.h"
#include "view/QxViewManagerSelectionServices.h"

#include <memory>

namespace {

// The selection commands change the document through undo records. Each command fills a record,
// releases it to the document when it is to be kept, and then redraws. The direct commands call
// resetInteractionUnlessPersistent before they touch the selection, while 32789 and 33017 hand a
// handler factory to startInteraction. registerSelectionCommands ties command ids to these
// methods, and its update rules read the document's figure statistics instead of walking the
// figure list.
std::uint32_t statistic(const CMy3DViewDoc& doc, int index) {
    return doc.figureStatistics()[static_cast<std::size_t>(index)];
}

// Records select-all or deselect-all as one named entry when it changed
// anything; redraws in every case.
void recordSetAll(Qx3DViewManager& manager, bool select, const char16_t* name) {
    // setAll makes the change as well as recording it. When it reports no change, the unique_ptr
    // deletes the record on return, so no empty entry reaches the undo list.
    auto record = std::make_unique<QxSelectionUndoRecord>(manager.doc);
    if (record->setAll(select)) {
        record->setName(name);
        manager.doc->addUndoRecord(record.release());
    }
    manager.redraw(false);
}

} // namespace

void Qx3DViewManager::deselectAll() {
    resetInteractionUnlessPersistent();
    recordSetAll(*this, false, u"すべての選択を解除");
}

void Qx3DViewManager::selectAll() {
    resetInteractionUnlessPersistent();
    recordSetAll(*this, true, u"すべての図形を選択");
}

// One selected figure is enough to choose deselection: with 1 of 10 selected, all are deselected,
// and only with 0 selected are all selected. The loop does not test visibility, so a selected
// hidden figure counts too.
void Qx3DViewManager::deselectOrSelectAll() {
    resetInteractionUnlessPersistent();
    bool anySelected = false;
    for (const QxModelFigure* figure : doc->getFigureList())
        anySelected = anySelected || figure->isSelected();
    if (anySelected)
        recordSetAll(*this, false, u"すべての選択を解除");
    else
        recordSetAll(*this, true, u"すべての図形を選択");
}

void Qx3DViewManager::invertSelection() {
    resetInteractionUnlessPersistent();
    // Both lists are taken before either change.
    std::vector<std::uint32_t> selected;
    std::vector<std::uint32_t> unselected;
    // The lists hold positions in the figure list, not pointers. Hidden figures enter neither
    // list, so they keep their selection state.
    const auto& figures = doc->getFigureList();
    for (std::uint32_t i = 0; i < figures.size(); ++i) {
        if (!figures[i]->isVisible())
            continue;
        (figures[i]->isSelected() ? selected : unselected).push_back(i);
    }
    // Both halves sit in one compound, so a single undo step takes back the whole inversion.
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = u"選択の反転";
    // The children are attached first and filled later through these raw pointers, so both
    // setFigures calls must come before the compound is released to the document.
    auto* toSelected = new QxSelectionUndoRecord(doc);
    compound->addRecord(toSelected);
    auto* toUnselected = new QxSelectionUndoRecord(doc);
    compound->addRecord(toUnselected);
    // With figures 0, 1 and 2 visible and only 1 selected, this call selects 0 and 2 and the next
    // deselects 1.
    toSelected->setFigures(unselected, true);
    toUnselected->setFigures(selected, false);
    // Added whatever the children report.
    doc->addUndoRecord(compound.release());
    redraw(false);
}

void Qx3DViewManager::clearAllPartSelections() {
    resetInteractionUnlessPersistent();
    // One record gathers the cleared parts of all visible figures. It goes to the document only if
    // at least one clearParts call reported a change, otherwise it is dropped here.
    auto record = std::make_unique<QxPartialSelectionUndoRecord>(doc);
    bool changed = false;
    const auto& figures = doc->getFigureList();
    for (std::uint32_t i = 0; i < figures.size(); ++i)
        if (figures[i]->isVisible() && record->clearParts(i))
            changed = true;
    if (changed) {
        record->setName(u"部分選択をすべて解除");
        doc->addUndoRecord(record.release());
    }
    redraw(false);
}

QxCommandState Qx3DViewManager::visibleFiguresUpdateRule() const {
    return QxCommandState{statistic(*doc, CMy3DViewDoc::statVisibleTotal) != 0, false};
}

void Qx3DViewManager::registerSelectionCommands(QxCommandRegistry& registry) {
    // The update rules run long after this function has returned, so they capture this lambda by
    // value. It reads the count afresh at each call.
    auto visibleTotal = [this] { return statistic(*doc, CMy3DViewDoc::statVisibleTotal); };

    QxCommand figureSelection{32789, u"指定の図形を選択(&S)...", u"図形を選択します。",
                              u"図形の選択", "", {}, {}};
    figureSelection.handler = [this] {
        // startInteraction gets a factory, not a finished handler, so the handler is built only
        // when the factory is called.
        startInteraction(QxFigureSelectionHandler::mode, [this] {
            return std::make_unique<QxFigureSelectionHandler>(makeSelectionServices(*this));
        });
    };
    figureSelection.update = [this, visibleTotal] {
        return QxCommandState{visibleTotal() != 0, modeNumber == 4};
    };
    registry.add(std::move(figureSelection));

    registry.add({32790, u"選択をすべて解除(&R)", u"図形の選択をすべて解除します。",
                  u"選択をすべて解除", "", [this] { deselectAll(); }, [this] {
                      return QxCommandState{
                          statistic(*doc, CMy3DViewDoc::statSelected) != 0, false};
                  }});
    registry.add({32794, u"すべて選択(&A)", u"表示されているすべての図形を選択します。",
                  u"すべて選択", "Ctrl+A", [this] { selectAll(); }, [this, visibleTotal] {
                      // With 5 figures visible, the command is enabled at 3 selected and disabled
                      // at 5. It is also disabled when nothing is visible.
                      const auto total = visibleTotal();
                      return QxCommandState{
                          total != 0 && total != statistic(*doc, CMy3DViewDoc::statSelected),
                          false};
                  }});
    registry.add({33737, u"選択解除、すべて選択",
                  u"選択されている図形があれば選択を解除し、なければすべての図形を選択します。",
                  u"図形の選択解除、すべて選択", "A", [this] { deselectOrSelectAll(); },
                  [this] { return visibleFiguresUpdateRule(); }});
    registry.add({32860, u"選択の反転(&T)", u"表示されている図形の選択・非選択を反転します。",
                  u"選択の反転", "", [this] { invertSelection(); },
                  [this] { return visibleFiguresUpdateRule(); }});

    QxCommand partSelection{33017, u"部分選択(&P)...", u"図形の一部を部分選択します。",
                            u"図形の部分選択", "", {}, {}};
    partSelection.handler = [this] {
        startInteraction(QxPartSelectionHandler::mode, [this] {
            return std::make_unique<QxPartSelectionHandler>(makeSelectionServices(*this));
        });
    };
    partSelection.update = [this] {
        std::uint32_t withParts = 0;
        // Each type's visible count is found at statVisible plus the type number, so the figure
        // type constants and the layout of the statistics must stay in step. Two meshes and one
        // polyline give 3, which enables the command.
        for (int type : {kFigureTriangleMesh, kFigurePolyline, kFigureNurbsCurve,
                         kFigureNurbsSurface, kFigureSDivSurface})
            withParts += statistic(*doc, CMy3DViewDoc::statVisible + type);
        return QxCommandState{withParts != 0, modeNumber == 44};
    };
    registry.add(std::move(partSelection));

    registry.add({33018, u"部分選択をすべて解除(&Q)", u"図形の部分選択をすべて解除します。",
                  u"部分選択をすべて解除", "", [this] { clearAllPartSelections(); }, [this] {
                      return QxCommandState{
                          statistic(*doc, CMy3DViewDoc::statWithSelectedParts) != 0, false};
                  }});
}
