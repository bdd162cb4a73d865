// Save, Save as and Export selection, the menu's enabling rules, the File
// dialogs' filters and the write failure message.

#include "exchange/QxFileMenuCommands.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxFileWriteError.h"
#include "document/QxNativeDocumentName.h"
#include "document/QxOutOfMemory.h"
#include "document/QxViewManagerServices.h"
#include "document/QxWqzFileIO.h"
#include "exchange/common/QxFileCommandGuards.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

const char16_t* const fileOpenFilter =
    u"読み込めるファイル |*.kme; *.dxf; *.dae; *.3ds; *.wrl; *.obj; *.stl; *.igs; *.iges; "
    u"*.csv|KalvenModellerファイル(*.kme)|*.kme|DXFファイル (*.dxf)|*.dxf|Colladaファイル(*.dae)|"
    u"*.dae|3DSファイル(*.3ds)|*.3ds|VRMLファイル(*.wrl)|*.wrl|OBJファイル(*.obj)|*.obj|"
    u"STLファイル(*.stl)|*.stl|IGESファイル(*.igs, *.iges)|*.igs; *.iges|CSVファイル(*.csv)|"
    u"*.csv||";
const char16_t* const nativeSaveFilter = u"KalvenModellerファイル (*.kme)|*.kme||";
const char16_t* const cannotWriteMessage = u"ファイルが書き込みモードで開けません。";

namespace {

QxBlockCompressor& exportCompressor() {
    static QxBlockCompressor compressor;
    return compressor;
}

void resetInteraction(CMy3DViewDoc& document) {
    if (QxViewManagerServices* views = document.viewManager())
        views->resetInteractionUnlessPersistent();
}

std::optional<std::string> chooseNativeSavePath(CMy3DViewDoc& document) {
    if (QxDocumentPrompts* prompts = document.prompts())
        return prompts->chooseSavePath(nativeSaveFilter);
    return std::nullopt;
}

void showWriteFailure(CMy3DViewDoc& document, int systemError) {
    if (QxDocumentPrompts* prompts = document.prompts())
        prompts->showError(cannotWriteMessage + writeFailureCause(systemError));
}

// Writes the whole document under the wait cursor; every failure of the
// writer (open, compression, flush, rename) is shown as the one message,
// followed by its cause when the file system named one the user can act on.
bool writeWholeDocumentReporting(CMy3DViewDoc& document, const std::string& path) {
    QxWaitCursorScope waitCursor(document.prompts());
    int systemError = 0;
    try {
        document.writeWholeDocument(path);
        return true;
    } catch (const std::bad_alloc&) {
        // The writer dropped what it had written; the old file is as it was.
        waitCursor.end();
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showError(outOfMemoryMessage);
        return false;
    } catch (const std::exception& error) {
        systemError = systemErrorOf(error);
    } catch (...) {
        // Anything else a writer throws.
    }
    waitCursor.end();
    showWriteFailure(document, systemError);
    return false;
}

// After a successful write to `path`: the former path's backups go when the
// path differs, the document takes the path and the path joins the recent
// files; the changed flag is cleared.
// The file is in place by then, so the save has succeeded: the flag is
// cleared first, and a step after it that runs out of memory is left undone
// (the backups of the former path stay, the recent list keeps its entries).
void adoptWrittenPath(CMy3DViewDoc& document, std::string path) {
    document.setModified(false);
    if (path != document.pathName()) {
        try {
            document.deleteAutosaveBackups();
        } catch (const std::bad_alloc&) {
        }
        document.setPathName(std::move(path));
    }
    try {
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->addRecentFile(document.pathName());
    } catch (const std::bad_alloc&) {
    }
}

} // namespace

void setExportSelectionCompressor(QxBlockCompressor compressor) {
    exportCompressor() = std::move(compressor);
}

bool savesWithoutDialog(const std::string& path) { return hasNativeDocumentExtension(path); }

bool canSaveDocument(const CMy3DViewDoc& document) {
    return document.isModified();
}

bool canExportSelection(const CMy3DViewDoc& document) {
    // The list getter is not const; the scan only reads.
    auto& figures = const_cast<CMy3DViewDoc&>(document).getFigureList();
    return std::any_of(figures.begin(), figures.end(),
                       [](const QxModelFigure* f) { return f != nullptr && f->isVisible(); });
}

void OnFileSave(CMy3DViewDoc& document) {
    resetInteraction(document);
    QxUpdateBracket bracket(document.viewManager());

    std::string path = document.pathName();
    bool newPath = false;
    if (!savesWithoutDialog(path)) {
        std::optional<std::string> chosen = chooseNativeSavePath(document);
        if (!chosen || chosen->empty())
            return;
        path = std::move(*chosen);
        newPath = true;
    }
    if (!writeWholeDocumentReporting(document, path))
        return;
    if (newPath)
        adoptWrittenPath(document, std::move(path));
    else
        document.setModified(false);
}

void OnFileSaveAs(CMy3DViewDoc& document) {
    resetInteraction(document);
    QxUpdateBracket bracket(document.viewManager());

    std::optional<std::string> chosen = chooseNativeSavePath(document);
    if (!chosen || chosen->empty())
        return;
    // A failed write leaves everything as it was: path, title, changed flag,
    // recent files and every backup.
    if (!writeWholeDocumentReporting(document, *chosen))
        return;
    adoptWrittenPath(document, std::move(*chosen));
}

void OnFileExportSelection(CMy3DViewDoc& document) {
    QxViewManagerServices* views = document.viewManager();
    if (views != nullptr && !views->requireSelectionBeforeCommand(QxFileCommand::exportSelection))
        return;

    resetInteraction(document);
    QxUpdateBracket bracket(views);
    std::vector<QxModelFigure*> selected;
    for (QxModelFigure* figure : document.getFigureList())
        if (figure != nullptr && figure->isSelected())
            selected.push_back(figure);
    if (selected.empty())
        return;

    std::optional<std::string> chosen = chooseNativeSavePath(document);
    if (!chosen || chosen->empty())
        return;
    const std::string& path = *chosen;

    QxWaitCursorScope waitCursor(document.prompts());
    // The figures are written as posed at position 0; the record swaps the
    // document back afterwards and never enters the history.
    QxAnimationPositionScope position(document.setAnimationPosition(0.0f, false));
    bool written = false;
    int systemError = 0;
    try {
        QxWqzFileIO writer(true);
        if (exportCompressor())
            writer.setBlockCompressor(exportCompressor());
        writer.write(path, selected, document.getGroupList(), document.getMaterialList(),
                     document.getTextureList(), document.getPartList());
        written = true;
    } catch (const std::exception& error) {
        systemError = systemErrorOf(error);
    } catch (...) {
        written = false;
    }
    waitCursor.end();
    position.restore();
    bracket.close();
    if (!written) {
        showWriteFailure(document, systemError);
        return;
    }
    // Only a file that was written joins the recent files.
    if (QxDocumentPrompts* prompts = document.prompts())
        prompts->addRecentFile(path);
}
