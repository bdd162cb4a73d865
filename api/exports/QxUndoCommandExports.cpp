// The model family's document-level exports: the extension's undo commands,
// the history, the unsaved-changes flag, saving and a new scene.

#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxPlaceAtCursor.h"
#include "document/QxReadFileUndoRecord.h"
#include "document/QxUpdateBracket.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxTextConversion.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace kmApiExport;

namespace {

// A wide path as UTF-8; empty for null, empty and unpaired-surrogate text.
std::string apiPathOf(const char16_t* path) {
    if (path == nullptr)
        return {};
    const std::optional<std::string> converted = convertToUtf8(std::u16string_view(path));
    return converted ? *converted : std::string();
}

// Opens the file as the whole scene (an open command is discarded first: the
// clearing deletes what its records refer to). A failure leaves a document
// that gives way to a new one once the extension has returned.
bool isApiReadableFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    return std::ifstream(path, std::ios::binary).good();
}

bool openApiDocument(QxApiContext& context, const std::string& path) {
    CMy3DViewDoc& document = context.document();
    QxViewManagerServices* views = context.viewManager();
    context.discardUndoCommand();
    QxUpdateBracket bracket(views);
    if (views != nullptr)
        views->redraw(false);
    {
        // Running out, the clear leaves the document as it was.
        const QxDrawingLock drawing(views);
        document.clearDocument();
    }
    bool loaded = false;
    try {
        document.setPathName(path);
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->addRecentFile(path);
        document.wholeDocumentRead = true;
        loaded = openDocumentWithProgress(path, document, true);
    } catch (...) {
        document.giveWayToNewDocument();
        throw;
    }
    if (!loaded) {
        document.giveWayToNewDocument();
        return false;
    }
    document.resetMaterials();
    document.raiseAllRefreshFlags();
    document.showOpenedDocumentInViews([&bracket] { bracket.close(); });
    document.setModified(false);
    return true;
}

// The figures a merge read, owned until they join the document.
struct QxApiMergedFigures {
    ~QxApiMergedFigures() {
        for (QxModelFigure* figure : figures)
            delete figure;
    }
    std::vector<QxModelFigure*> figures;
};

// Adds the file to the scene as one "ファイルの読み込み" step (inside the
// extension's open command when there is one), placed in the 3D cursor's
// box with fitToCursor.
bool mergeApiDocument(QxApiContext& context, const std::string& path, bool fitToCursor,
                      int scaleMode) {
    CMy3DViewDoc& document = context.document();
    QxViewManagerServices* views = context.viewManager();
    auto record = std::make_unique<QxReadFileUndoRecord>(document);
    record->detachBackground();
    const std::size_t groupsBefore = document.getGroupList().size();
    document.wholeDocumentRead = false;
    QxApiMergedFigures merged;
    const bool read = importFilesWithProgress(true, document, path, merged.figures);
    // Keeps a replaced background in the record, otherwise puts it back.
    record->settleBackground();
    if (!read)
        return false;
    {
        const QxDrawingLock drawing(views);
        settleImportedGroups(document, groupsBefore);
        // Without views there is no cursor: the figures keep their places.
        if (fitToCursor && views != nullptr)
            placeFiguresAt3DCursor(merged.figures, *views,
                                   scaleMode == 1 || scaleMode == 2 ? scaleMode : 0);
        std::vector<QxModelFigure*> figures = std::move(merged.figures);
        merged.figures.clear();
        for (QxModelFigure* figure : figures) {
            if (figure == nullptr)
                continue;
            document.addFigure(figure);
            figure->addToMetaSurface(&document);
        }
        document.setSelectionCountsDirty();
    }
    if (context.hasOpenUndoCommand())
        context.addToUndoCommand(record.release());
    else
        document.addUndoRecord(record.release());
    document.raiseAllRefreshFlags();
    if (views != nullptr) {
        views->updateBackgroundImage();
        views->redraw(true);
    }
    document.setModified();
    return true;
}

} // namespace

KM_API km_bool km_model_beginUndoCommand(const char16_t* name) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        if (name == nullptr)
            return 0;
        return context.beginUndoCommand(name) ? 1 : 0;
    });
}

KM_API km_bool km_model_endUndoCommand(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        return context.endUndoCommand() ? 1 : 0;
    });
}

KM_API int32_t km_model_getUndoRedoCommandCount(void) noexcept {
    return run<int32_t>(0, [](QxApiContext& context) { return context.document().undoHistory().count(); });
}

KM_API int32_t km_model_getCurrentUndoRedoPos(void) noexcept {
    return run<int32_t>(0, [](QxApiContext& context) {
        return context.document().undoHistory().position() + 1;
    });
}

KM_API km_bool km_model_setCurrentCommandPos(uint32_t position) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxUndoHistory& history = context.document().undoHistory();
        // While a command is open the history may not move under it.
        if (context.hasOpenUndoCommand() || position > static_cast<uint32_t>(history.count()))
            return 0;
        // A disabled history, the floor and the current position change nothing.
        context.document().jumpToHistory(static_cast<int>(position));
        return 1;
    });
}

KM_API void km_model_clearCommandHistory(void) noexcept {
    runVoid([](QxApiContext& context) {
        context.discardUndoCommand();
        context.document().undoHistory().clearUndoRecords();
    });
}

KM_API void km_model_setModifiedFlag(km_bool modified) noexcept {
    runVoid([&](QxApiContext& context) { context.document().setModified(modified != 0); });
}

KM_API km_bool km_model_saveFile(const char16_t* path) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const std::string target = apiPathOf(path);
        if (target.empty())
            return 0;
        CMy3DViewDoc& document = context.document();
        try {
            document.writeWholeDocument(target);
        } catch (...) {
            return 0;
        }
        document.setModified(false);
        document.setPathName(target);
        return 1;
    });
}

KM_API void km_model_newData(void) noexcept {
    runVoid([](QxApiContext& context) {
        if (context.viewManager() != nullptr)
            context.viewManager()->resetToDefaultInteraction();
        // The open command's records refer to what the clearing deletes.
        context.discardUndoCommand();
        CMy3DViewDoc& document = context.document();
        {
            const QxDrawingLock drawing(context.viewManager());
            document.clearDocument();
            document.resetMaterials();
        }
        document.setPathName(std::string());
        document.setModified(false);
        document.setSceneChanged();
    });
}

KM_API km_bool km_model_readFile(const char16_t* path, km_bool merge, km_bool fitToCursor,
                                 int32_t scaleMode) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const std::string file = apiPathOf(path);
        // A file that is not there, or cannot be read, is refused before the
        // document changes and without a message box: the result says it.
        if (file.empty() || !isApiReadableFile(file))
            return 0;
        if (merge != 0)
            return mergeApiDocument(context, file, fitToCursor != 0, scaleMode) ? 1 : 0;
        return openApiDocument(context, file) ? 1 : 0;
    });
}
