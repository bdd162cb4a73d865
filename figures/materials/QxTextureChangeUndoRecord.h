#pragma once
// "テクスチャの変更": document textures as they were before a change, held as
// copies and exchanged with the live textures on undo and redo.

#include "figures/core/QxUndoRecord.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QxDocumentServices;
class QxTexture;

// Called after a texture record exchanged its textures: the application
// installs the 3D paint interaction's re-binding of its texture (which acts
// only while that interaction is installed). Empty: nothing.
void setTextureRecordPaintHook(std::function<void()> hook);
bool hasTextureRecordPaintHook();
void runTextureRecordPaintHook();

class QxTextureChangeUndoRecord : public QxUndoRecord {
public:
    // The document gives the change flag and, through its view manager, the
    // re-upload and redraw; null is allowed.
    explicit QxTextureChangeUndoRecord(QxDocumentServices* document);
    ~QxTextureChangeUndoRecord() override;

    void getName(std::u16string& out) const override { out = u"テクスチャの変更"; }

    // Appends the texture and a copy of it; call before changing it.
    void addTexture(QxTexture* texture);

    std::size_t getTextureCount() const noexcept { return textures.size(); }
    const QxTexture& getStoredCopy(std::size_t i) const { return *copies[i]; }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void exchange(std::size_t i);
    void finish();

    QxDocumentServices* document;
    std::vector<QxTexture*> textures;
    std::vector<std::unique_ptr<QxTexture>> copies;
};
