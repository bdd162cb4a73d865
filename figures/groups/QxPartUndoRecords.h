#pragma once
// Undo records of part definitions: creating and deleting a part (with the
// part figures inside other parts that refer to it) and renaming one.

#include "figures/core/QxUndoRecord.h"

#include <memory>
#include <string>
#include <vector>

class QxDocumentServices;
class QxModelFigure;
class QxPart;

// "パーツ作成" / "パーツ削除".
class QxPartListUndoRecord : public QxUndoRecord {
public:
    QxPartListUndoRecord(QxDocumentServices* document, bool created);
    ~QxPartListUndoRecord() override;

    void getName(std::u16string& out) const override;
    void setPartIndex(int index) noexcept { partIndex = index; }
    int getPartIndex() const noexcept { return partIndex; }
    // Deletion only: moves the container's figures at the positions (part
    // figures referring to the deleted part) into the record.
    void addContainer(QxPart* container, std::vector<int> positions);
    // Deletion only: takes the part at the part index out of the document's
    // part list into the record.
    void takePartOut();

    QxPart* getHeldPart() const noexcept { return part.get(); }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void takeOut();
    void putBack();
    void takeFiguresOut(std::size_t container);

    std::vector<QxPart*> containers;
    std::vector<std::vector<int>> positions;
    std::vector<std::vector<std::unique_ptr<QxModelFigure>>> removedFigures;
    std::unique_ptr<QxPart> part;
    int partIndex = -1;
    bool created;
    QxDocumentServices* document;
};

// A part's name, swapped on undo and redo.
class QxRenamePartUndoRecord : public QxUndoRecord {
public:
    explicit QxRenamePartUndoRecord(QxPart* part);

protected:
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    bool exchange();

    QxPart* part;
    std::u16string name;
};
