// "読み込み(R)...": merges the chosen files into the scene as one undo step,
// placed at the 3D cursor or where the files put them.

#include "exchange/common/QxFileCommandGuards.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/QxImportPlacement.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxPlaceAtCursor.h"
#include "document/QxReadFileUndoRecord.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxModelFigure.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The figures read so far, owned until they join the document.
class PrivateFigureList {
public:
    PrivateFigureList() = default;
    ~PrivateFigureList() { drop(); }
    // Deletes the figures, each leaving its group first (the groups may go
    // right after).
    void drop() noexcept {
        for (QxModelFigure*& figure : figures) {
            if (figure != nullptr)
                if (QxGroupNode* group = figure->getGroup())
                    group->removeMember(figure);
            delete std::exchange(figure, nullptr);
        }
    }
    PrivateFigureList(const PrivateFigureList&) = delete;
    PrivateFigureList& operator=(const PrivateFigureList&) = delete;

    std::vector<QxModelFigure*> figures;
};

// A kept choice outside its range counts as its start value.
void normaliseChoices(QxImportPlacementChoices& choices) {
    if (choices.where != 0)
        choices.where = 1;
    if (choices.how < 0 || choices.how > 2)
        choices.how = 0;
}

} // namespace

void OnFileImport(CMy3DViewDoc& document) {
    QxViewManagerServices* views = document.viewManager();
    QxDocumentPrompts* prompts = document.prompts();
    if (views != nullptr)
        views->resetInteractionUnlessPersistent();
    QxUpdateBracket bracket(views);
    if (views != nullptr)
        views->redraw(true);
    if (prompts == nullptr)
        return;
    const std::vector<std::string> paths =
        prompts->chooseOpenPaths(fileOpenFilter, document.exchangeOptions);
    if (paths.empty())
        return;

    auto record = std::make_unique<QxReadFileUndoRecord>(document);
    // The same lengths, kept here: a history that runs out even while it
    // takes the read back leaves what it could not take to this one.
    QxReadFileUndoRecord lengths(document);
    record->detachBackground();
    const std::size_t groupsBefore = document.getGroupList().size();
    document.wholeDocumentRead = false;

    PrivateFigureList imported;
    bool anyRead = false;
    try {
        for (const std::string& path : paths) {
            if (!importFilesWithProgress(true, document, path, imported.figures))
                break; // the reader has reported why; what was read stays
            anyRead = true;
        }
    } catch (...) {
        // A read that runs out while its batch joins the document takes
        // back what had joined (groups, parts, materials, the background)
        // with every earlier file's, as when a later step runs out; the
        // figures go with the private list.
        imported.drop();
        QxDrawingLock lock(views);
        record->discardRead();
        throw;
    }
    // Keeps the replaced background in the record when a file brought one,
    // otherwise puts it back.
    record->settleBackground();
    if (!anyRead)
        return; // the first file failed (or was cancelled): nothing recorded

    // From here the read has merged into the document's lists: a step that
    // runs out (memory, threads) takes everything the read appended back out
    // before the failure goes on to the command's boundary, which says it.
    bool history = false; // the record went to the history
    try {
        {
            QxDrawingLock lock(views);
            settleImportedGroups(document, groupsBefore);
        }

        QxImportPlacementChoices& choices = importPlacementChoices();
        normaliseChoices(choices);
        prompts->chooseImportPlacement(choices.where, choices.how);
        normaliseChoices(choices);

        {
            QxDrawingLock lock(views);
            // Without views there is no cursor: the figures keep their places.
            if (choices.where == 0 && views != nullptr)
                placeFiguresAt3DCursor(imported.figures, *views, choices.how);
            document.getFigureList().reserve(document.getFigureList().size() + imported.figures.size());
            // Each figure leaves the private list as it joins the document,
            // so that every figure has one owner whatever runs out.
            for (QxModelFigure*& figure : imported.figures) {
                if (figure == nullptr)
                    continue;
                document.addFigure(figure);
                QxModelFigure* added = std::exchange(figure, nullptr);
                added->addToMetaSurface(&document);
            }
            imported.figures.clear();
            document.setSelectionCountsDirty();
        }
        // A history that cannot take the record takes the read back out
        // itself before the failure goes on.
        QxDrawingLock lock(views);
        history = true;
        document.addUndoRecord(record.release());
    } catch (...) {
        // The figures still private leave their groups before those go.
        imported.drop();
        QxDrawingLock lock(views);
        if (!history && record)
            record->discardRead();
        else
            lengths.discardRead();
        throw;
    }

    if (views != nullptr)
        views->redraw(true);
    document.raiseAllRefreshFlags();
    document.setMaterialToShow(nullptr);
    if (views != nullptr)
        views->updateBackgroundImage();
    bracket.close();
    if (views != nullptr)
        views->redraw(true);
    document.setModified();
}
