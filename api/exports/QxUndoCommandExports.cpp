// The model family's document-level exports: the extension's undo commands,
// the history, the unsaved-changes flag, saving and a new scene.

#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxTextConversion.h"

#include <climits>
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
