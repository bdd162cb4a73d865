/*
 * Swaps stored copies with the live textures. The swap is its own reverse, so undo and redo share
 * exchange and differ only in order; both end in finish, which runs the hook, marks the document's
 * textures as changed and asks for a redraw.
 */
#include "figures/materials/QxTextureChangeUndoRecord.h"

#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxTexture.h"

namespace {

std::function<void()>& paintHook() {
    // Built on first use, so it exists whenever the hook is set, even during static
    // initialisation.
    static std::function<void()> hook;
    return hook;
}

} // namespace

void setTextureRecordPaintHook(std::function<void()> hook) {
    paintHook() = std::move(hook);
}

bool hasTextureRecordPaintHook() {
    return static_cast<bool>(paintHook());
}

void runTextureRecordPaintHook() {
    if (paintHook())
        paintHook()();
}

QxTextureChangeUndoRecord::QxTextureChangeUndoRecord(QxDocumentServices* doc) : document(doc) {}

QxTextureChangeUndoRecord::~QxTextureChangeUndoRecord() = default;

void QxTextureChangeUndoRecord::addTexture(QxTexture* texture) {
    if (!texture)
        return;
    textures.push_back(texture);
    copies.push_back(std::make_unique<QxTexture>(*texture));
}

void QxTextureChangeUndoRecord::exchange(std::size_t i) {
    QxTexture current(*textures[i]);
    *textures[i] = *copies[i];
    *copies[i] = current;
    if (QxFigureViewServices* views = document ? document->getViewManager() : nullptr)
        views->invalidateTexture(textures[i]);
}

void QxTextureChangeUndoRecord::finish() {
    runTextureRecordPaintHook();
    if (!document)
        return;
    document->setTexturesChanged();
    if (QxFigureViewServices* views = document->getViewManager())
        views->redraw(true);
}

bool QxTextureChangeUndoRecord::doUndo() {
    // Backwards, for a texture added twice: with copies A, B and live C, undo passes through B and
    // ends at A; redo runs forwards through B to C.
    for (std::size_t i = textures.size(); i-- > 0;)
        exchange(i);
    finish();
    return true;
}

bool QxTextureChangeUndoRecord::doRedo() {
    for (std::size_t i = 0; i < textures.size(); ++i)
        exchange(i);
    finish();
    return true;
}
