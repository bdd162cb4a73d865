// The animationManager family: the animation editor's current frame and
// frame count, its output options, the camera path followed during playback,
// and playback itself. The exports work on the editor's fields and drive the
// same playback as the editor's run button.

#include "api/exports/QxExportSupport.h"

#include "animation/QxAnimationEditor.h"
#include "animation/QxAnimationPlayback.h"
#include "api/QxApiManagerServices.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxAnimationSettings.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "render/window/QxRenderWnd.h"

#include <algorithm>
#include <climits>
#include <memory>

using namespace kmApiExport;

namespace {

// Null when there are no manager services, and the exports then return their fallback value. A
// non-null editor therefore also proves that context.managerServices is set, which later code
// relies on.
QxAnimationEditor* animationApiEditor(const QxApiContext& context) {
    return context.managerServices != nullptr ? context.managerServices->animationEditor()
                                              : nullptr;
}

QxAnimationPlayback* animationApiPlayback(const QxApiContext& context) {
    return context.managerServices != nullptr ? context.managerServices->animationPlayback()
                                              : nullptr;
}

// Moves the scene to frame n (0: on no frame, the document's position kept)
// and puts the document's record into an open undo command.
void animationApiMoveToFrame(QxApiContext& context, QxAnimationEditor& editor, int frame) {
    // Fetched once at the start; views may be null, so each direct use below tests it.
    CMy3DViewDoc& document = context.document();
    QxViewManagerServices* views = context.viewManager();
    // Declared outside the block because it is filled under the drawing lock but handed over after
    // the lock has ended.
    std::unique_ptr<QxAnimationPositionUndoRecord> record;
    {
        const QxDrawingLock drawing(views);
        // Both fields change before moveCameraToCurrentFrame, which gets no frame argument and has
        // to find the new one in the editor.
        editor.currentFrame = frame;
        editor.sliderFrame = frame;
        // Frame 0 skips this branch, so neither the scene position nor the camera moves and record
        // stays null.
        if (frame >= 1) {
            // One frame is position 0.
            record = document.setAnimationPosition(editor.settings().positionOfFrame(frame), true);
            editor.moveCameraToCurrentFrame();
        }
        std::vector<QxGroupNode*>& groups = document.getGroupList();
        if (views != nullptr)
            views->notifyGroupsChanged(groups);
        // Runs after the position was set, so the transforms are brought up to date for the new
        // frame.
        for (QxGroupNode* node : groups)
            if (node != nullptr)
                node->updateTransforms();
        editor.updateValueDisplay();
    }
    // The block above has closed, so the controls are refreshed and the views redrawn with this
    // function's drawing lock released.
    if (context.managerServices != nullptr) {
        context.managerServices->refreshAnimationControls();
        context.managerServices->repaintAnimationEditor();
    }
    document.setSceneChanged();
    if (views != nullptr)
        views->redraw(true);
    // release() gives up ownership, so the context is responsible for the record from here on. For
    // frame 0 there is none to pass.
    if (record)
        context.addToUndoCommand(record.release());
}

// The first camera-path figure of the document; null when none.
QxModelFigure* animationApiFirstCameraPath(const QxApiContext& context) {
    // The figure list's order decides which path is first. Figures inside part definitions are not
    // searched.
    for (QxModelFigure* figure : context.document().getFigureList())
        if (figure != nullptr && figure->getType() == kFigureCameraPath)
            return figure;
    return nullptr;
}

} // namespace

// ---- frames ----

KM_API uint32_t km_animationManager_getAnimationPosition(void) noexcept {
    return run<uint32_t>(0, [](QxApiContext& context) -> uint32_t {
        const QxAnimationEditor* editor = animationApiEditor(context);
        // Clamped before the cast, since a negative value would turn into a huge unsigned one: -1
        // would read as 4294967295.
        return editor != nullptr ? static_cast<uint32_t>(std::max(0, editor->currentFrame)) : 0;
    });
}

KM_API km_bool km_animationManager_setAnimationPosition(uint32_t frame) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxAnimationEditor* editor = animationApiEditor(context);
        // Frame 0 is accepted and means no frame. With 100 frames, 0 to 100 pass and 101 is
        // refused. The limit comes from an int, so the later cast to int cannot overflow.
        if (editor == nullptr || frame > static_cast<uint32_t>(std::max(0, editor->frameCount())))
            return 0;
        animationApiMoveToFrame(context, *editor, static_cast<int>(frame));
        return 1;
    });
}

// The result is also the highest frame km_animationManager_setAnimationPosition accepts.
KM_API uint32_t km_animationManager_getMaxAnimationPosition(void) noexcept {
    return run<uint32_t>(0, [](QxApiContext& context) -> uint32_t {
        const QxAnimationEditor* editor = animationApiEditor(context);
        return editor != nullptr ? static_cast<uint32_t>(std::max(0, editor->frameCount())) : 0;
    });
}

KM_API km_bool km_animationManager_setMaxAnimationPosition(uint32_t count) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxAnimationEditor* editor = animationApiEditor(context);
        // At least one frame is required, and a count above INT_MAX is refused because the
        // settings take an int.
        if (editor == nullptr || count == 0 || count > static_cast<uint32_t>(INT_MAX))
            return 0;
        // Leaves the current frame before the count changes, so it cannot end up past the new end:
        // on frame 80 of 100, setting 50 first goes to frame 0. This happens when the count grows,
        // too.
        if (editor->currentFrame != 0)
            animationApiMoveToFrame(context, *editor, 0);
        {
            const QxDrawingLock drawing(context.viewManager());
            editor->settings().setFrameCount(static_cast<int>(count));
        }
        // No null test is needed, because the editor was obtained through the same services.
        context.managerServices->refreshAnimationControls();
        return 1;
    });
}

// ---- output ----

KM_API km_bool km_animationManager_isImageSave(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        const QxAnimationPlayback* playback = animationApiPlayback(context);
        return playback != nullptr && playback->saveMovie ? 1 : 0;
    });
}

KM_API void km_animationManager_setImageSave(km_bool on) noexcept {
    runVoid([&](QxApiContext& context) {
        // Without a playback the call does nothing, and the caller is not told.
        if (QxAnimationPlayback* playback = animationApiPlayback(context)) {
            const QxDrawingLock drawing(context.viewManager());
            playback->saveMovie = on != 0;
        }
    });
}

KM_API const char16_t* km_animationManager_getImageFileBaseName(void) noexcept {
    return run<const char16_t*>(nullptr, [](QxApiContext& context) -> const char16_t* {
        const QxAnimationPlayback* playback = animationApiPlayback(context);
        // Points into the playback's own string, so the caller must copy the text before the name
        // is next changed.
        return playback != nullptr ? playback->outputFileName.c_str() : nullptr;
    });
}

KM_API km_bool km_animationManager_setImageFileBaseName(const char16_t* name) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxAnimationPlayback* playback = animationApiPlayback(context);
        if (playback == nullptr || name == nullptr)
            return 0;
        // The copy is made before anything is changed, so if it runs out of memory the old name
        // stays. An empty name is accepted; only null is refused.
        std::u16string copy(name);
        const QxDrawingLock drawing(context.viewManager());
        playback->outputFileName = std::move(copy);
        return 1;
    });
}

KM_API void km_animationManager_getImageSize(uint32_t* width, uint32_t* height) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxAnimationEditor* editor = animationApiEditor(context);
        // Both pointers are required: if either is null, neither size is written. Without an
        // editor the caller's variables also keep their old values, so they should be set
        // beforehand.
        if (editor == nullptr || width == nullptr || height == nullptr)
            return;
        *width = static_cast<uint32_t>(std::max(0, editor->settings().imageWidth));
        *height = static_cast<uint32_t>(std::max(0, editor->settings().imageHeight));
    });
}

KM_API km_bool km_animationManager_setImageSize(uint32_t width, uint32_t height) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxAnimationEditor* editor = animationApiEditor(context);
        // Each side within the render window's 1 … 8000; a larger one is refused.
        const auto cap = static_cast<uint32_t>(QxRenderWnd::kMaxImageSide);
        // Tested while still unsigned, so a huge value cannot turn negative in the casts below.
        // 8000 by 8000 passes; 8001 on either side refuses the whole call and leaves both sides
        // unchanged.
        if (editor == nullptr || width == 0 || height == 0 || width > cap || height > cap)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        editor->setImageSize(static_cast<int>(width), static_cast<int>(height));
        return 1;
    });
}

// ---- camera path ----

KM_API int32_t km_animationManager_getCameraType(void) noexcept {
    return run<int32_t>(0, [](QxApiContext& context) -> int32_t {
        QxAnimationEditor* editor = animationApiEditor(context);
        // The type is not stored but derived: 1 while the editor has a valid camera path,
        // otherwise 0.
        return editor != nullptr && editor->validCameraPath() != nullptr ? 1 : 0;
    });
}

KM_API km_bool km_animationManager_setCameraType(uint32_t type) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxAnimationEditor* editor = animationApiEditor(context);
        if (editor == nullptr || type > 1)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // Type 0 works by clearing the path, so the path chosen before is not remembered for a
        // later switch to type 1.
        if (type == 0) {
            editor->setCameraPath(nullptr);
            return 1;
        }
        // A path that is still valid is kept, so asking for type 1 again does not replace the
        // caller's choice with the document's first path.
        if (editor->validCameraPath() != nullptr)
            return 1;
        QxModelFigure* first = animationApiFirstCameraPath(context);
        // Type 1 cannot be had without a path; the call fails and the editor is left as it was.
        if (first == nullptr)
            return 0;
        editor->setCameraPath(first);
        return 1;
    });
}

KM_API km_handle km_animationManager_getCameraPath(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        QxAnimationEditor* editor = animationApiEditor(context);
        QxModelFigure* path = editor != nullptr ? editor->validCameraPath() : nullptr;
        if (path == nullptr)
            return nullptr;
        // Made as registered, so the handle borrows the figure and its release leaves the path in
        // the document.
        return make(context, std::make_unique<QxFigureHandle>(path, true));
    });
}

KM_API km_bool km_animationManager_setCameraPath(km_handle path) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxAnimationEditor* editor = animationApiEditor(context);
        const auto* handle = find<QxFigureHandle>(context, path, KM_KIND_FIGURE);
        // Unregistered figures are refused because their handle would delete them on its last
        // release while the editor still pointed to them.
        if (editor == nullptr || handle == nullptr || !handle->registeredInDB ||
            handle->figure == nullptr || handle->figure->getType() != kFigureCameraPath)
            return 0;
        const std::vector<QxModelFigure*>& figures = context.document().getFigureList();
        // Being registered is not enough: the figure must be in the document's own list, so a path
        // inside a part is refused.
        if (std::find(figures.begin(), figures.end(), handle->figure) == figures.end())
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        editor->setCameraPath(handle->figure);
        return 1;
    });
}

// ---- playback ----

KM_API km_bool km_animationManager_run(void) noexcept {
    // Starts playback and returns only after waitForPlayback has come back, so the answer covers
    // the whole run and not just its start.
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        QxApiManagerServices* services = context.managerServices;
        QxAnimationEditor* editor = animationApiEditor(context);
        QxAnimationPlayback* playback = animationApiPlayback(context);
        // A run the user started is not taken over (its button would stop it).
        if (editor == nullptr || playback == nullptr || playback->playing)
            return 0;
        // Remembered before OnRun, so that the exits below can put back the state the caller had,
        // even if the frame was already disabled.
        const bool frameEnabled = services->isMainFrameEnabled();
        // On no frame, playback starts from the first one (the scene there).
        if (editor->currentFrame < 1)
            animationApiMoveToFrame(context, *editor, 1);
        // The tree is rebuilt before the editor is shown, and only if it was hidden.
        if (!services->isAnimationEditorShown()) {
            editor->rebuildTree();
            services->showAnimationEditor();
        }
        // The playback keeps the time span, plays at 0.1 s while it writes
        // output, opens the output and starts its timer.
        playback->OnRun();
        // OnRun's success is read from the playing flag. If it did not start, there is nothing to
        // wait for, so the main frame's state is put back at once.
        if (!playback->playing) {
            services->setMainFrameEnabled(frameEnabled);
            return 0;
        }
        editor->moveCameraToCurrentFrame();
        // On Quit the function leaves at once, without touching the main frame or the playback
        // again.
        if (services->waitForPlayback() == QxApiPlaybackWait::Quit)
            return 0;
        services->setMainFrameEnabled(frameEnabled);
        // Read after the wait, when the run is over: a run that was aborted returns 0 although it
        // did start.
        return playback->runAborted ? 0 : 1;
    });
}

KM_API double km_animationManager_getTimeSpan(void) noexcept {
    return run<double>(0.0, [](QxApiContext& context) -> double {
        const QxAnimationEditor* editor = animationApiEditor(context);
        return editor != nullptr ? editor->settings().frameInterval : 0.0;
    });
}

KM_API km_bool km_animationManager_setTimeSpan(double seconds) noexcept {
    // Turns away infinity and NaN before any context is needed.
    if (!allFinite(seconds))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxAnimationEditor* editor = animationApiEditor(context);
        // The shortest accepted span is 0.001, so 0.0005, zero and negative values are refused and
        // the old span stays.
        if (editor == nullptr || !(seconds >= 0.001))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        editor->setFrameInterval(seconds);
        return 1;
    });
}

KM_API km_bool km_animationManager_isRepeat(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        const QxAnimationPlayback* playback = animationApiPlayback(context);
        // Without a playback the answer is 0, the same as for repeat switched off.
        return playback != nullptr && playback->repeat ? 1 : 0;
    });
}

KM_API void km_animationManager_setRepeat(km_bool on) noexcept {
    runVoid([&](QxApiContext& context) {
        if (QxAnimationPlayback* playback = animationApiPlayback(context)) {
            const QxDrawingLock drawing(context.viewManager());
            // Any nonzero value counts as on, so 2 sets the flag just as 1 does.
            playback->repeat = on != 0;
        }
    });
}
