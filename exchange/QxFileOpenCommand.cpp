// Open and New window: the chosen native documents (or any readable files)
// become this window's document when it is empty and unchanged, otherwise
// they open in a new process of the program.

#include "exchange/QxFileMenuCommands.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "exchange/common/QxFileCommandGuards.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The refresh flags rise and the views take the opened document (closing
// the update bracket on the way). A view may paint while its background or
// camera is set, which draws the scene before its ranges are reset: the
// scene is marked changed again just before the bracket closes, so that the
// draw after the reset fits every view to the opened figures, whatever the
// file's kind.
void showOpenedDocument(CMy3DViewDoc& document, QxUpdateBracket& bracket) {
    document.resetMaterials();
    document.raiseAllRefreshFlags();
    document.showOpenedDocumentInViews([&document, &bracket] {
        document.setSceneChanged();
        bracket.close();
    });
}

} // namespace

void OnFileOpen(CMy3DViewDoc& document) {
    QxViewManagerServices* views = document.viewManager();
    QxDocumentPrompts* prompts = document.prompts();

    // A scene with figures or unsaved changes is never replaced: the files
    // open in a new process.
    const bool occupied = !document.getFigureList().empty() || document.isModified();
    if (!occupied && views != nullptr)
        views->resetInteractionUnlessPersistent();

    QxUpdateBracket bracket(views);
    if (views != nullptr)
        views->redraw(false);
    const std::vector<std::string> paths =
        prompts != nullptr ? prompts->chooseOpenPaths(fileOpenFilter, document.exchangeOptions)
                           : std::vector<std::string>{};
    if (paths.empty())
        return;

    if (occupied) {
        bracket.close();
        // The prompt shows the failure itself.
        prompts->startNewProcess(paths);
        return;
    }

    // Copied before the document changes: an opened file always gets its path.
    std::string opened = paths.front();
    // Running out, the clear leaves the document as it was.
    document.clearDocument();
    document.wholeDocumentRead = true;
    bool loaded = false;
    try {
        loaded = openDocumentWithProgress(opened, document, true);
    } catch (...) {
        document.giveWayToNewDocument();
        throw;
    }
    // A failed file (the first or a merged one, or a cancelled read) gives
    // way to a new empty document.
    if (!loaded) {
        document.giveWayToNewDocument();
        return;
    }
    document.setPathName(std::move(opened));
    prompts->addRecentFile(document.pathName());

    for (std::size_t i = 1; i < paths.size(); ++i) {
        if (!importFileWithUndo(paths[i], document)) {
            document.giveWayToNewDocument();
            return;
        }
    }

    showOpenedDocument(document, bracket);
    // The merged files' history entries stay, but the document counts as
    // just opened.
    document.setModified(false);
}

void OnFileNewWindow(CMy3DViewDoc& document) {
    if (QxDocumentPrompts* prompts = document.prompts())
        prompts->startNewProcess({});
}
