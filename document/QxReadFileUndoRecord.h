#pragma once
// "ファイルの読み込み": what reading a file into the document (paste, import,
// adding a file, the extension interface's read) appended. The record notes
// the list lengths before the read; undo takes everything beyond them out
// (and the replaced background image back), redo appends it again. New
// figures (or figures of new parts) that joined groups staying in the
// document leave those groups on undo and rejoin them on redo.

#include "figures/core/QxUndoRecord.h"
#include "figures/core/QxMemberEntry.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxGroupNode;
class QxImageBuffer;
class QxMaterial;
class QxModelFigure;
class QxPart;
class QxTexture;
class QxUserCoordinateSystem;

class QxReadFileUndoRecord : public QxUndoRecord {
public:
    // Takes the list lengths: build it before the file is read.
    explicit QxReadFileUndoRecord(CMy3DViewDoc& document);
    ~QxReadFileUndoRecord() override;

    // Around the read: detaches the document's background image, then either
    // keeps it as the replaced one (the file brought a new image) or puts it
    // back.
    void detachBackground();
    void settleBackground();

    // For a read that fails before its record reaches the history: deletes
    // everything beyond the noted lengths and puts the background back,
    // asking for no memory (undo itself may run out). The record then holds
    // nothing.
    void discardRead() noexcept;

    void getName(std::u16string& out) const override { out = u"ファイルの読み込み"; }
    std::uint64_t heldBytes() const override;

    std::size_t figureCount = 0;
    std::size_t groupCount = 0;
    std::size_t partCount = 0;
    std::size_t coordinateSystemCount = 0;
    std::size_t textureCount = 0;
    std::size_t materialCount = 0;
    bool backgroundReplaced = false;

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void exchangeBackground();
    void takeOutsideMemberships();
    void restoreOutsideMemberships();
    void markChanged();

    CMy3DViewDoc& document_;
    // Held (owned) while outside the document, in the order taken out.
    std::vector<QxModelFigure*> figures_;
    std::vector<QxGroupNode*> groups_;
    std::vector<QxPart*> parts_;
    std::vector<std::unique_ptr<QxUserCoordinateSystem>> systems_;
    std::vector<QxTexture*> textures_;
    std::vector<QxMaterial*> materials_;
    // Memberships of the taken figures in groups that stayed, with their
    // entries, while undone.
    struct HeldMembership {
        QxGroupNode* group;
        QxModelFigure* figure;
        std::unique_ptr<QxMemberEntry> entry;
    };
    std::vector<HeldMembership> memberships_;
    // The image the document does not use at the moment.
    std::unique_ptr<QxImageBuffer> heldBackground_;
    bool detached_ = false;
};
