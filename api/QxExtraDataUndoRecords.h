#pragma once
// The undo records of the extra-data exports: one template, a name per owner
// kind. A record snapshots one named block of its owner when it is made;
// undo and redo swap that snapshot with the owner's current block (an empty
// snapshot is no block), so an undo command restores every block it
// changed, last change first.

#include "figures/core/QxExtraDataStore.h"
#include "figures/core/QxUndoRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxModelFigure;
class QxGroupNode;
class QxPart;

// How a record reaches the store of an owner of type Owner.
template <class Owner>
struct QxExtraDataAccess;

template <class Owner>
class QxExtraDataUndoRecord : public QxUndoRecord {
public:
    QxExtraDataUndoRecord(Owner& target, std::u16string blockName)
        : owner(target), name(std::move(blockName)), saved(currentBlock()) {}

    // Only a child of an undo command, whose name the history shows.
    void getName(std::u16string& out) const override { out.clear(); }

protected:
    bool doUndo() override {
        std::vector<std::uint8_t> current = currentBlock();
        QxExtraDataAccess<Owner>::set(owner, name, saved.data(), static_cast<int>(saved.size()));
        saved.swap(current);
        return true;
    }
    bool doRedo() override { return doUndo(); }

private:
    std::vector<std::uint8_t> currentBlock() const {
        const QxExtraDataStore* store = QxExtraDataAccess<Owner>::get(owner);
        const int size = store ? store->getSize(name) : 0;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        if (size > 0)
            store->read(name, bytes.data(), size);
        return bytes;
    }

    Owner& owner;
    std::u16string name;
    std::vector<std::uint8_t> saved;
};

// Each owner kind: its store (null without blocks) and the owner's set, which
// keeps the store only while it holds a block (size 0 removes the name).
template <>
struct QxExtraDataAccess<CMy3DViewDoc> {
    static const QxExtraDataStore* get(const CMy3DViewDoc& document);
    static bool set(CMy3DViewDoc& document, const std::u16string& name, const void* bytes, int size);
};

template <>
struct QxExtraDataAccess<QxModelFigure> {
    static const QxExtraDataStore* get(const QxModelFigure& figure);
    static bool set(QxModelFigure& figure, const std::u16string& name, const void* bytes, int size);
};

using QxModelExtraDataUndoRecord = QxExtraDataUndoRecord<CMy3DViewDoc>;
using QxFigureExtraDataUndoRecord = QxExtraDataUndoRecord<QxModelFigure>;

template <>
struct QxExtraDataAccess<QxGroupNode> {
    static const QxExtraDataStore* get(const QxGroupNode& node);
    static bool set(QxGroupNode& node, const std::u16string& name, const void* bytes, int size);
};

template <>
struct QxExtraDataAccess<QxPart> {
    static const QxExtraDataStore* get(const QxPart& part);
    static bool set(QxPart& part, const std::u16string& name, const void* bytes, int size);
};

using QxGroupExtraDataUndoRecord = QxExtraDataUndoRecord<QxGroupNode>;
using QxPartExtraDataUndoRecord = QxExtraDataUndoRecord<QxPart>;
class QxViewpoint;
class QxUserCoordinateSystem;

template <>
struct QxExtraDataAccess<QxViewpoint> {
    static const QxExtraDataStore* get(const QxViewpoint& eyePosition);
    static bool set(QxViewpoint& eyePosition, const std::u16string& name, const void* bytes, int size);
};

template <>
struct QxExtraDataAccess<QxUserCoordinateSystem> {
    static const QxExtraDataStore* get(const QxUserCoordinateSystem& system);
    static bool set(QxUserCoordinateSystem& system, const std::u16string& name, const void* bytes,
                    int size);
};

using QxEyePositionExtraDataUndoRecord = QxExtraDataUndoRecord<QxViewpoint>;
using QxUserCoordinateSystemExtraDataUndoRecord = QxExtraDataUndoRecord<QxUserCoordinateSystem>;
