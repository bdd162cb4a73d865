/*
 * Holds the state and actions of the texture list, both as a manager and as a chooser. Each row in
 * items_ stands for the texture at the same position in the document's list, so rebuildList must
 * run whenever that list changes. Actions that change textures record undo and mark the document
 * under the drawing lock, then redraw and rebuild the rows. Selection lives in the rows' flags,
 * while current_ names the focused row and the size text follows both. In chooser mode deleting
 * and selecting figures are refused.
 */
#include "materials/textures/QxTextureListForm.h"

#include "commands/document/QxFigureTextureSnapshot.h"
#include "commands/document/QxTexturePropertiesForm.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxSelectionUndoRecord.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxHeightFieldTextureUndoRecord.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxSurfaceTextureUndoRecord.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureChangeUndoRecord.h"
#include "figures/materials/QxTextureCreation.h"
#include "figures/materials/QxTextureListRecord.h"
#include "figures/materials/QxTextureUsers.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "geometry/QxException.h"
#include "geometry/QxUtf8Text.h"
#include "materials/textures/QxImageFile.h"
#include "materials/textures/QxTextureUseMask.h"
#include "mesh/QxFigureTextureUndoRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "subdivision/QxSDivSurfaceTexCoordUndoRecord.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>

namespace {

// Widens byte by byte, which is right only for ASCII such as the digits used here; UTF-8 names go
// through decodeUtf8 instead.
std::u16string textureListWide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Appends the new texture to the document's list under the drawing lock with
// an add record named `entryName`.
void textureListAppend(CMy3DViewDoc& document, std::unique_ptr<QxTexture> texture,
                       const std::u16string& name, const std::u16string& entryName) {
    // Without a view manager there are no drawing threads to wait for and nothing to redraw; the
    // list and the undo record are handled all the same.
    QxViewManagerServices* views = document.viewManager();
    if (views != nullptr)
        views->waitForDrawingThreads();
    {
        QxDrawingLock lock(views);
        texture->name = name;
        std::vector<QxTexture*>& list = document.getTextureList();
        // The list takes the pointer over here. The record is built after this, when the new
        // texture already stands at the end of the list.
        list.push_back(texture.release());
        auto* record = new QxTextureListRecord(document, list, QxTextureListRecord::kindAdd);
        record->name = entryName;
        document.addUndoRecord(record);
        document.setTexturesChanged();
        document.setModified();
        document.setSceneChanged();
    }
    if (views != nullptr)
        views->redraw(false);
}

// The control faces, by number, whose mapping of some kind refers to one of
// the textures: a face once per such kind. Coordinate sets name their
// texture by its address.
std::vector<int> textureListSurfaceFaces(const QxSDivSurfaceFigure& surface,
                                         const std::vector<QxTexture*>& textures) {
    std::vector<int> out;
    const QxSDivSurfaceMesh* mesh = surface.controlMesh();
    if (mesh == nullptr)
        return out;
    // Bounded by the mesh's own number of kinds as well as the program's, since it indexes the
    // face's coordinate sets below.
    const int kinds = std::min<int>(mesh->textureKindCount, kTextureKindCount);
    int number = 0;
    // The number advances for every face, also for those skipped for want of coordinates, so it
    // stays the face's position in the mesh's chain.
    for (const QxMeshFace* f = mesh->firstFace; f != nullptr; f = f->next, ++number) {
        const QxSDivFace* face = QxSDivMesh::sdivFace(f);
        if (!face->texCoords)
            continue;
        for (int k = 0; k < kinds; ++k) {
            const QxTexCoords* coords = face->texCoords[static_cast<std::size_t>(k)].get();
            if (coords == nullptr)
                continue;
            QxTexture* texture = nullptr;
            static_assert(sizeof(texture) <= sizeof(coords->identifier));
            // The identifier's leading bytes hold a pointer. Copying them avoids reading the field
            // through another type, and the assertion above guarantees that a pointer fits.
            std::memcpy(&texture, &coords->identifier, sizeof(texture));
            if (texture != nullptr &&
                std::find(textures.begin(), textures.end(), texture) != textures.end())
                out.push_back(number);
        }
    }
    return out;
}

} // namespace

QxTextureListForm::QxTextureListForm(bool chooser, CMy3DViewDoc* document)
    : chooser_(chooser), document_(document) {}

// The rows and the current position refer to the former document's list and mean nothing in the
// new one. The list stays empty until rebuildList is called.
void QxTextureListForm::bind(CMy3DViewDoc* document) {
    document_ = document;
    items_.clear();
    current_ = -1;
    sizeText_.clear();
}

std::vector<int> QxTextureListForm::selectedPositions() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].selected)
            out.push_back(static_cast<int>(i));
    return out;
}

// Gives -1 for no selection and for several, so callers that need exactly one texture can test for
// a negative value.
int QxTextureListForm::singleSelected() const {
    const std::vector<int> selected = selectedPositions();
    return selected.size() == 1 ? selected.front() : -1;
}

// Starts from the default state and enables what the selection allows. Deleting needs at least one
// row, selecting figures needs a selected texture that some figure uses, and the rest need exactly
// one row.
QxTextureListButtons QxTextureListForm::buttons() const {
    QxTextureListButtons b;
    const std::vector<int> selected = selectedPositions();
    if (selected.empty())
        return b;
    b.del = true;
    for (int i : selected)
        if (items_[static_cast<std::size_t>(i)].useMask != 0)
            b.selectFigures = true;
    if (selected.size() == 1) {
        b.ok = chooser_;
        b.attributes = true;
        b.putOnFigures = true;
    }
    // Applied last so that it overrides the above: a chooser keeps only accepting and editing the
    // attributes.
    if (chooser_) {
        b.del = false;
        b.selectFigures = false;
        b.putOnFigures = false;
    }
    return b;
}

// Clears first, so each early return leaves no stale size behind. A size appears only when one row
// is selected and is also the current one.
void QxTextureListForm::updateSizeText() {
    sizeText_.clear();
    const int only = singleSelected();
    if (only < 0 || document_ == nullptr || only != current_)
        return;
    const std::vector<QxTexture*>& list = document_->getTextureList();
    // The document's list may have become shorter than the rows since the last rebuild.
    if (static_cast<std::size_t>(only) >= list.size() || list[static_cast<std::size_t>(only)] == nullptr)
        return;
    const QxImageBuffer& image = list[static_cast<std::size_t>(only)]->getImage();
    sizeText_ = textureListWide(std::to_string(image.width()) + " x " +
                                std::to_string(image.height()));
}

void QxTextureListForm::rebuildList() {
    if (document_ == nullptr)
        return;
    const std::vector<QxTexture*>& list = document_->getTextureList();
    // Selection is carried over by position, not by texture, and must be read before the rows are
    // cleared. Positions beyond the new end are dropped.
    std::vector<int> remembered;
    for (int i : selectedPositions())
        if (static_cast<std::size_t>(i) < list.size())
            remembered.push_back(i);
    items_.clear();
    items_.reserve(list.size());
    // A null entry still gets a row, because a missing one would shift all later positions.
    for (QxTexture* texture : list) {
        QxTextureListItem item;
        if (texture != nullptr) {
            item.name = texture->name;
            // Collects the uses of all figures in one mask; zero means that no figure uses the
            // texture, which buttons() relies on.
            for (QxModelFigure* figure : document_->getFigureList())
                if (figure != nullptr)
                    item.useMask |= textureUseMaskOf(*figure, texture);
        }
        items_.push_back(std::move(item));
    }
    if (remembered.size() == 1) {
        selectItem(current_, true);
    } else {
        for (int i : remembered)
            items_[static_cast<std::size_t>(i)].selected = true;
        if (remembered.empty())
            sizeText_.clear();
        else
            updateSizeText();
    }
}

// With `select` the row becomes the only selected one; without it only the current position moves
// and the flags stay. A position out of range, such as -1, means no current row and, with
// `select`, no selection either.
void QxTextureListForm::selectItem(int position, bool select) {
    if (position < 0 || static_cast<std::size_t>(position) >= items_.size()) {
        current_ = -1;
        if (select)
            for (QxTextureListItem& item : items_)
                item.selected = false;
        sizeText_.clear();
        return;
    }
    // Set before updateSizeText, which compares it with the selected row.
    current_ = position;
    if (select) {
        for (QxTextureListItem& item : items_)
            item.selected = false;
        items_[static_cast<std::size_t>(position)].selected = true;
    }
    updateSizeText();
}

// Replaces the selection, ignoring positions that have no row. The first valid position in the
// caller's order becomes the current one: {9, 4, 2} with five rows selects 4 and 2 and makes 4
// current.
void QxTextureListForm::selectTextures(const std::vector<int>& positions) {
    std::vector<int> valid;
    for (int i : positions)
        if (i >= 0 && static_cast<std::size_t>(i) < items_.size())
            valid.push_back(i);
    for (QxTextureListItem& item : items_)
        item.selected = false;
    if (valid.empty()) {
        current_ = -1;
        sizeText_.clear();
        return;
    }
    for (int i : valid)
        items_[static_cast<std::size_t>(i)].selected = true;
    current_ = valid.front();
    updateSizeText();
}

// Takes over the selection made in the view. The focused row becomes current only if it is
// selected too, as focus can rest on a row that was just deselected.
void QxTextureListForm::selectionChanged(const std::vector<int>& selected, int focused) {
    for (QxTextureListItem& item : items_)
        item.selected = false;
    for (int i : selected)
        if (i >= 0 && static_cast<std::size_t>(i) < items_.size())
            items_[static_cast<std::size_t>(i)].selected = true;
    if (focused >= 0 && static_cast<std::size_t>(focused) < items_.size() &&
        items_[static_cast<std::size_t>(focused)].selected) {
        selectItem(focused, false);
    } else {
        current_ = -1;
        sizeText_.clear();
    }
}

// Does nothing when there is no document or it has no prompts.
void QxTextureListForm::showMessage(const std::u16string& text) const {
    if (document_ != nullptr && document_->prompts() != nullptr)
        document_->prompts()->showMessage(text);
}

std::u16string QxTextureListForm::suggestedNewName() const {
    // Counted from the list's length: three textures suggest number 4, and no document suggests 1.
    const std::size_t count = document_ != nullptr ? document_->getTextureList().size() : 0;
    return u"テクスチャ" + textureListWide(std::to_string(count + 1));
}

// Makes a texture of one colour and selects it. The picture is built before the document is
// touched, so running out of memory there returns false with nothing to undo.
bool QxTextureListForm::createTexture(const std::u16string& name, int width, int height,
                                      std::uint32_t colour) {
    if (document_ == nullptr || width < 1 || height < 1)
        return false;
    std::unique_ptr<QxTexture> texture;
    try {
        QxImageBuffer image(width, height);
        // The lowest byte of `colour` goes first: 0x00112233 passes 0x33, 0x22, 0x11.
        image.fillRect(0, 0, width - 1, height - 1, static_cast<std::uint8_t>(colour & 0xff),
                       static_cast<std::uint8_t>((colour >> 8) & 0xff),
                       static_cast<std::uint8_t>((colour >> 16) & 0xff));
        texture = createTextureImage(image, nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!texture)
        return false;
    textureListAppend(*document_, std::move(texture), name, u"新規テクスチャ");
    rebuildList();
    // A new texture is always appended, so its row is the last.
    selectItem(static_cast<int>(items_.size()) - 1, true);
    return true;
}

std::u16string QxTextureListForm::textureNameFromPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string fileName = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    // Cuts at the first dot, not the last: "/maps/wood.dark.png" gives "wood".
    fileName = fileName.substr(0, fileName.find('.'));
    return decodeUtf8(fileName);
}

// Returns the message to show on failure and nothing on success. Nothing is also returned without
// a document, so an empty result alone does not prove that a texture was added.
std::optional<std::u16string> QxTextureListForm::loadTexture(const std::string& path) {
    if (document_ == nullptr)
        return std::nullopt;
    QxImageBuffer image;
    QxGrayImage alpha;
    try {
        // The file reader reports a refused file by an exception that carries its text, which is
        // passed on to the user as it is.
        readImageFile(path, image, alpha);
    } catch (const QxException<int>& failure) {
        return failure.message();
    } catch (const std::bad_alloc&) {
        return std::u16string(u"メモリが足りません。");
    }
    std::unique_ptr<QxTexture> texture;
    try {
        // An alpha plane of zero width means the file had no transparency, and the texture is made
        // opaque.
        texture = createTextureImage(image, alpha.width() > 0 ? &alpha : nullptr);
    } catch (const std::bad_alloc&) {
    }
    if (!texture)
        return std::u16string(u"メモリが足りません。");
    textureListAppend(*document_, std::move(texture), textureNameFromPath(path),
                      u"テクスチャの読み込み");
    rebuildList();
    selectItem(static_cast<int>(items_.size()) - 1, true);
    return std::nullopt;
}

// Lets the user edit a copy of the values in a form; the texture itself changes only after the
// dialog was confirmed. False means that nothing was changed.
bool QxTextureListForm::editAttributes() {
    const int position = singleSelected();
    if (document_ == nullptr || position < 0 ||
        static_cast<std::size_t>(position) >= document_->getTextureList().size())
        return false;
    QxFormDialog<QxTexturePropertiesForm>* dialog = installedFormDialog<QxTexturePropertiesForm>();
    if (dialog == nullptr)
        return false;
    QxTexturePropertiesForm form(*document_, position);
    form.loadFields();
    // Runs before the drawing lock is taken, so the views can go on drawing while the dialog is
    // open.
    if (!dialog->run(form))
        return false;
    QxTexture* texture = document_->getTextureList()[static_cast<std::size_t>(position)];
    QxViewManagerServices* views = document_->viewManager();
    {
        QxDrawingLock lock(views);
        auto* record = new QxTextureChangeUndoRecord(document_);
        // The record must take in the texture before writeInto changes it, or undo would have only
        // the new values.
        record->addTexture(texture);
        document_->addUndoRecord(record);
        form.writeInto(*texture);
        document_->setSceneChanged();
        document_->setTexturesChanged();
        document_->setModified();
    }
    if (views != nullptr) {
        views->invalidateTexture(texture);
        views->redraw(false);
    }
    rebuildList();
    // The rebuild may have changed flags and the size text, so the edited row is selected again
    // explicitly.
    selectItem(position, true);
    return true;
}

// Removes the selected textures from the figures that use them and from the list, as one undo
// step.
bool QxTextureListForm::deleteSelected() {
    if (chooser_ || document_ == nullptr)
        return false;
    std::vector<int> positions = selectedPositions();
    std::vector<QxTexture*>& list = document_->getTextureList();
    positions.erase(std::remove_if(positions.begin(), positions.end(),
                                   [&](int i) { return static_cast<std::size_t>(i) >= list.size(); }),
                    positions.end());
    if (positions.empty())
        return false;
    // Without prompts nobody can confirm, so nothing is deleted.
    QxDocumentPrompts* prompts = document_->prompts();
    if (prompts == nullptr ||
        !prompts->askOkCancel(u"選択されているテクスチャを削除します。よろしいですか？"))
        return false;
    // Highest position first: erasing an entry shifts only those after it. For 1 and 3, erasing 3
    // leaves 1 valid, while the other order would move the second target to 2.
    std::sort(positions.rbegin(), positions.rend());

    QxViewManagerServices* views = document_->viewManager();
    {
        QxDrawingLock lock(views);
        // Gathered as pointers before the list changes, because the figures are searched by
        // texture and not by position.
        std::unordered_set<const QxTexture*> doomed;
        for (int i : positions)
            doomed.insert(list[static_cast<std::size_t>(i)]);
        auto compound = std::make_unique<QxCompoundUndoRecord>();
        auto triangles = std::make_unique<QxFigureTextureUndoRecord>();
        std::unordered_set<const QxModelFigure*> seen;
        for (QxModelFigure* figure : collectTextureUserCandidates(*document_)) {
            const bool uses = std::any_of(doomed.begin(), doomed.end(), [&](const QxTexture* t) {
                return textureUseMaskOf(*figure, t) != 0;
            });
            // A figure that the candidates list more than once is recorded once.
            if (!uses || !seen.insert(figure).second)
                continue;
            // Triangles share one record, while other figures get a snapshot each. Both are taken
            // before removeTexture, since they must hold the state with the textures still on.
            if (figure->getType() == kFigureTriangle)
                triangles->addFigure(figure);
            else if (QxUndoRecord* snapshot = makeFigureTextureSnapshot(figure))
                compound->addRecord(snapshot);
            for (const QxTexture* t : doomed)
                figure->removeTexture(const_cast<QxTexture*>(t));
        }
        // An empty record is not added; the unique_ptr then frees it.
        if (triangles->getFigureCount() > 0)
            compound->addRecord(triangles.release());
        for (int i : positions) {
            // Made while the entry is still in the list, and with the position it has at this
            // moment of the descending order.
            compound->addRecord(new QxTextureListRecord(*document_, list,
                                                        QxTextureListRecord::kindErase,
                                                        static_cast<std::uint32_t>(i)));
            list.erase(list.begin() + i);
        }
        compound->name = u"テクスチャの削除";
        document_->addUndoRecord(compound.release());
        document_->setSceneChanged();
        document_->setModified();
        document_->setTexturesChanged();
    }
    if (views != nullptr)
        views->redraw(false);
    // The old flags must go before the rebuild, which restores selection by position: after
    // deleting row 1 of three, the former row 2 would take its place and come up selected.
    for (QxTextureListItem& item : items_)
        item.selected = false;
    current_ = -1;
    rebuildList();
    sizeText_.clear();
    return true;
}

// Selects the figures, or the parts of them, that carry a selected texture. It returns false and
// records nothing when no selection record results.
bool QxTextureListForm::selectFiguresByTexture() {
    if (chooser_ || document_ == nullptr)
        return false;
    const std::vector<QxTexture*>& list = document_->getTextureList();
    std::vector<QxTexture*> chosen;
    for (int i : selectedPositions())
        if (static_cast<std::size_t>(i) < list.size())
            chosen.push_back(list[static_cast<std::size_t>(i)]);
    if (chosen.empty())
        return false;
    QxViewManagerServices* views = document_->viewManager();
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = u"テクスチャから図形選択";
    auto parts = std::make_unique<QxPartialSelectionUndoRecord>(document_);
    bool anyParts = false;
    // Figures to select as a whole are gathered here and given to a single record after the loop;
    // partial selections go into `parts`.
    std::vector<QxModelFigure*> whole;
    {
        QxDrawingLock lock(views);
        if (views != nullptr)
            views->resetInteractionUnlessPersistent();
        const std::vector<QxModelFigure*>& figures = document_->getFigureList();
        for (std::size_t index = 0; index < figures.size(); ++index) {
            QxModelFigure* figure = figures[index];
            if (figure == nullptr)
                continue;
            // One of the chosen textures in use is enough to consider the figure.
            const auto first = std::find_if(chosen.begin(), chosen.end(), [&](QxTexture* t) {
                return textureUseMaskOf(*figure, t) != 0;
            });
            if (first == chosen.end())
                continue;
            switch (figure->getType()) {
            // These types are selected only as a whole.
            case kFigureTriangle:
            case kFigureNurbsSurface:
            case kFigureHeightField:
                whole.push_back(figure);
                break;
            case kFigureSDivSurface: {
                auto* surface = static_cast<QxSDivSurfaceFigure*>(figure);
                const std::vector<int> faces = textureListSurfaceFaces(*surface, chosen);
                const QxSDivSurfaceMesh* mesh = surface->controlMesh();
                const int count = mesh != nullptr ? static_cast<int>(mesh->faceCount) : 0;
                if (static_cast<int>(faces.size()) == count)
                    whole.push_back(figure);
                else if (parts->setParts(static_cast<std::uint32_t>(index), true, faces))
                    anyParts = true;
                break;
            }
            case kFigureTriangleMesh: {
                auto* mesh = static_cast<QxTriangleMeshFigure*>(figure);
                const int count = mesh->getTriangleCount();
                std::vector<int> listed;
                for (int triangle = 0; triangle < count; ++triangle)
                    for (int kind = 0; kind < kTextureKindCount; ++kind) {
                        const QxTriangleTexCoords* coords =
                            mesh->getTriangleTextureCoords(kind, triangle);
                        if (coords != nullptr &&
                            std::find(chosen.begin(), chosen.end(), coords->texture) !=
                                chosen.end())
                            listed.push_back(triangle);
                    }
                if (static_cast<int>(listed.size()) == count)
                    whole.push_back(figure);
                else if (parts->setParts(static_cast<std::uint32_t>(index), true, listed))
                    anyParts = true;
                break;
            }
            // Other figure types are left out, even if they use the texture.
            default:
                break;
            }
        }
    }
    auto selection = std::make_unique<QxSelectionUndoRecord>(document_);
    if (selection->setFigureList(whole, true))
        compound->addRecord(selection.release());
    if (anyParts)
        compound->addRecord(parts.release());
    if (compound->getRecordCount() == 0)
        return false;
    document_->addUndoRecord(compound.release());
    if (views != nullptr)
        views->redraw(false);
    return true;
}

// Confirms the choice. If several rows are selected, the topmost becomes the current one; with
// none selected, the user is told and the form should stay open.
bool QxTextureListForm::accept() {
    const std::vector<int> selected = selectedPositions();
    if (selected.empty()) {
        showMessage(u"テクスチャを選択してください。");
        return false;
    }
    current_ = selected.front();
    return true;
}
