// Copying figures to the clipboard as a native file and pasting them back,
// in this or another running instance.

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxPlaceAtCursor.h"
#include "document/QxReadFileUndoRecord.h"
#include "document/QxSelectionUndoRecord.h"
#include "document/QxTemporaryFiles.h"
#include "document/QxViewManagerServices.h"
#include "document/QxWqzFileIO.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxException.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr int copyCommandId = 57634;
constexpr std::size_t blockHeaderSize = 4;

// A new private file "<tmp>/<prefix>XXXXXX.kme"; the loader recognises a
// native document by its extension. Empty when it cannot be made.
std::string createKmeTemporaryFile(const char* prefix, QxUniqueFd& fd) {
    std::string pattern = temporaryDirectory() + "/" + prefix + "XXXXXX.kme";
    fd = QxUniqueFd(mkstemps(pattern.data(), 4));
    if (!fd.isValid())
        return {};
    return pattern; // moved, not copied: nothing fails once the file exists
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::u16string copyFailureText(const std::exception& e) {
    if (const auto* q = dynamic_cast<const QxException<int>*>(&e)) {
        if (!q->message().empty()) {
            return q->message();
        }
    }
    return u"図形をクリップボードにコピーできませんでした。";
}

// Deletes the file when it goes out of scope. It refers to the caller's
// path, so that taking it over asks for no memory.
class RemoveOnExit {
public:
    explicit RemoveOnExit(const std::string& path) noexcept : path_(path) {}
    explicit RemoveOnExit(std::string&&) = delete;
    ~RemoveOnExit() {
        if (!path_.empty()) {
            std::remove(path_.c_str());
        }
    }
    RemoveOnExit(const RemoveOnExit&) = delete;
    RemoveOnExit& operator=(const RemoveOnExit&) = delete;

private:
    const std::string& path_;
};

// Figures read for a paste that have not joined the document: deleted on a
// failure, each leaving its group first (the groups may go right after).
void dropPrivateFigures(std::vector<QxModelFigure*>& figures, std::size_t from) noexcept {
    for (std::size_t i = from; i < figures.size(); ++i) {
        if (QxModelFigure* figure = std::exchange(figures[i], nullptr)) {
            if (QxGroupNode* group = figure->getGroup()) {
                group->removeMember(figure);
            }
            delete figure;
        }
    }
    figures.clear();
}

} // namespace

bool CMy3DViewDoc::copyFiguresToClipboard() {
    if (viewManager_ && !viewManager_->requireSelectionBeforeCommand(copyCommandId)) {
        return false;
    }
    std::vector<QxModelFigure*> selected;
    for (QxModelFigure* figure : figures_) {
        if (figure && figure->isSelected()) {
            selected.push_back(figure);
        }
    }
    resetInteractionUnlessPersistent();
    QxDrawingLock lock(viewManager_);

    QxUniqueFd fd;
    const std::string path = createKmeTemporaryFile("kmcopy", fd);
    fd.reset();
    if (path.empty()) {
        if (prompts_) {
            prompts_->showError(u"図形をクリップボードにコピーできませんでした。");
        }
        return false;
    }
    RemoveOnExit removeFile(path);

    // The figures are written in their pose at time 0; swapping the record
    // back undoes the poses and restores the position. It never enters the
    // history.
    std::unique_ptr<QxAnimationPositionUndoRecord> pose = setAnimationPosition(0.0f, false);
    const auto restorePosition = [&pose] {
        if (pose) {
            pose->swapPosition();
        }
    };

    std::vector<std::uint8_t> file;
    try {
        if (selectionWriter) {
            selectionWriter(path, selected);
        } else {
            QxWqzFileIO io(true);
            io.write(path, selected, groups_, materials_, textures_, parts_);
        }
    } catch (const std::exception& e) {
        restorePosition();
        if (prompts_) {
            prompts_->showError(copyFailureText(e));
        }
        return false;
    }
    const bool read = readWholeFile(path, file) && file.size() <= 0xFFFFFFFFu;
    restorePosition();
    if (!read) {
        if (prompts_) {
            prompts_->showError(u"図形をクリップボードにコピーできませんでした。");
        }
        return false;
    }

    std::vector<std::uint8_t> block(blockHeaderSize + file.size());
    const auto n = static_cast<std::uint32_t>(file.size());
    for (std::size_t i = 0; i < blockHeaderSize; ++i) {
        block[i] = static_cast<std::uint8_t>(n >> (8 * i));
    }
    std::copy(file.begin(), file.end(), block.begin() + blockHeaderSize);
    return prompts_ && prompts_->setClipboardBlock(block);
}

bool CMy3DViewDoc::canPasteFigures() {
    return prompts_ && prompts_->hasClipboardBlock();
}

Qx3DTMatrix CMy3DViewDoc::makePasteFitMatrix(const double boxMax[3], const double boxMin[3],
                                             const double centre[3], const double angles[3],
                                             const double size[3], int fitting) {
    double extent[3];
    double factor[3];
    for (int i = 0; i < 3; ++i) {
        extent[i] = boxMax[i] - boxMin[i];
        factor[i] = extent[i] < 5e-5 ? 1.0 : size[i] / extent[i];
    }
    if (fitting == 1) {
        std::fill(factor, factor + 3, 1.0);
    } else if (fitting == 2) {
        const double smallest = std::min({factor[0], factor[1], factor[2]});
        std::fill(factor, factor + 3, smallest);
    }
    Qx3DTMatrix toCursor;
    makeTranslationMatrix(toCursor, centre[0], centre[1], centre[2]);
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, angles[0], angles[1], angles[2]);
    Qx3DTMatrix onBottom;
    makeTranslationMatrix(onBottom, 0.0, 0.0, -(size[2] - factor[2] * extent[2]) / 2.0);
    Qx3DTMatrix scale;
    makeScaleMatrix(scale, factor[0], factor[1], factor[2]);
    Qx3DTMatrix fromBox;
    makeTranslationMatrix(fromBox, -(boxMin[0] + boxMax[0]) / 2.0, -(boxMin[1] + boxMax[1]) / 2.0,
                          -(boxMin[2] + boxMax[2]) / 2.0);
    return toCursor * rotation * onBottom * scale * fromBox;
}

bool CMy3DViewDoc::pasteFiguresAtCursor() {
    if (!prompts_) {
        return false;
    }
    int placement = 0;
    int fitting = 0;
    if (!prompts_->choosePasteOptions(placement, fitting)) {
        return false;
    }
    const std::optional<std::vector<std::uint8_t>> block = prompts_->clipboardBlock();
    if (!block || block->size() < blockHeaderSize) {
        return false;
    }
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < blockHeaderSize; ++i) {
        n |= static_cast<std::uint32_t>((*block)[i]) << (8 * i);
    }
    // The block comes from any process: a length beyond it pastes nothing.
    if (n > block->size() - blockHeaderSize) {
        return false;
    }
    QxUniqueFd fd;
    const std::string path = createKmeTemporaryFile("kmpaste", fd);
    if (path.empty()) {
        return false;
    }
    RemoveOnExit removeFile(path);
    const bool written = writeAll(fd.get(), block->data() + blockHeaderSize, n);
    if (!fd.reset() || !written) {
        return false;
    }

    resetInteractionUnlessPersistent();
    bool succeeded = false;
    {
        QxDrawingLock lock(viewManager_);
        auto compound = std::make_unique<QxCompoundUndoRecord>();
        compound->name = u"図形の貼り付け";
        // Room for the read and the deselection, so that neither is lost.
        compound->reserveRecords(2);
        auto* read = new QxReadFileUndoRecord(*this);
        compound->addRecord(read);
        // The same lengths, kept here: a history that runs out even while it
        // takes the paste back leaves what it could not take to this one.
        QxReadFileUndoRecord lengths(*this);
        const std::size_t groupCount = groups_.size();
        wholeDocumentRead = false;

        std::vector<QxModelFigure*> previouslySelected;
        for (QxModelFigure* figure : figures_) {
            if (figure && figure->isSelected()) {
                previouslySelected.push_back(figure);
            }
        }

        // A step that runs out takes everything the read appended back out
        // (the figures still private are deleted), selects the figures
        // again and lets the failure go on.
        std::vector<QxModelFigure*> pasted;
        std::size_t joined = 0;
        std::vector<QxGroupNode*> added;
        bool history = false; // the entry went to the history
        try {
            if (!previouslySelected.empty()) {
                // Deselects them now; undo selects them again.
                auto deselection = std::make_unique<QxSelectionUndoRecord>(this);
                if (deselection->setFigureList(previouslySelected, false)) {
                    compound->addRecord(deselection.release());
                }
            }

            succeeded = importFilesWithProgress(true, *this, path, pasted);

            // The read appended its groups; they come back with unique names.
            if (groups_.size() > groupCount) {
                added.assign(groups_.begin() + static_cast<std::ptrdiff_t>(groupCount),
                             groups_.end());
                groups_.resize(groupCount);
            }
            // Within the room the list had: a node out of it is never lost.
            for (QxGroupNode* node : added) {
                if (node) {
                    makeUniqueGroupName(node->name);
                }
                groups_.push_back(node);
                if (node) {
                    node->applyAnimationAt(*compound, animationPosition_, this);
                }
            }

            if (placement == 0 && viewManager_) {
                placeFiguresAt3DCursor(pasted, *viewManager_, fitting);
            }

            for (QxModelFigure* figure : pasted) {
                figure->select(true);
                addFigure(figure);
                ++joined;
                figure->addToMetaSurface(this);
            }
            // A history that cannot take the entry takes the paste back out
            // itself before the failure goes on.
            history = true;
            addUndoRecord(compound.release());
        } catch (...) {
            dropPrivateFigures(pasted, joined);
            if (history) {
                // The entry is gone with what its undo took back.
                lengths.discardRead();
            } else {
                // Nodes a failed renaming left out go back for the discard.
                for (QxGroupNode* node : added) {
                    if (std::find(groups_.begin(), groups_.end(), node) == groups_.end()) {
                        groups_.push_back(node);
                    }
                }
                read->discardRead();
            }
            for (QxModelFigure* figure : previouslySelected) {
                figure->select(true);
            }
            setSelectionCountsDirty();
            throw;
        }
        // Asked under the lock: every view keeps the frame owed and the
        // redraw after the unlock draws it.
        if (viewManager_) {
            viewManager_->redraw(false);
        }
        sceneChanged_ = true;
        texturesChanged_ = true;
        groupsChanged_ = true;
        materialsChanged_ = true;
        coordinateSystemsChanged_ = true;
        materialToShow_ = nullptr;
    }
    if (viewManager_) {
        viewManager_->redraw(true);
    }
    modified_ = true;
    return succeeded;
}
