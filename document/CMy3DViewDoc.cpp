/*
 * Sets up and tears down the scene document, passes drawing and interaction calls on to the view
 * manager, and counts figures by type and visibility. The view manager and the prompts are
 * optional and not owned, so calls to them are guarded by null checks. The figure counters are a
 * snapshot: edits do not update them here, and the hidden totals are only as fresh as the last
 * updateFigureStatistics.
 */
#include "document/CMy3DViewDoc.h"

#include "document/QxAutosaveLockFile.h"
#include "document/QxTemporaryFiles.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "figures/core/QxUndoRecord.h"
#include "geometry/QxTransforms.h"
#include "interfaces/QxInteractionHandler.h"

#include <algorithm>
#include <new>

int findIdOrFirst(int key, const std::vector<int>& list) {
    if (std::find(list.begin(), list.end(), key) != list.end())
        return key;
    return list.front();
}

// Members are built in the order the class declares them, so metaballs_ and history_ receive this
// document before coordinateSystems_ and autosave_ exist. Their constructors must not reach those
// members through the reference.
CMy3DViewDoc::CMy3DViewDoc(std::string autosaveFolder)
    : metaballs_(std::make_unique<QxMetaballDocument>(*this)), history_(*this),
      autosave_(std::move(autosaveFolder)) {
    resetMaterials();
    Qx3DTMatrix identity;
    setIdentityMatrix(identity);
    // World takes index 0 before anything asks for the current system, because
    // getCurrentUserCoordinateSystem indexes the list without a check.
    coordinateSystems_.push_back(std::make_unique<QxUserCoordinateSystem>(u"World", identity));
    currentSystem_ = 0;
    setCurrentAxes();
    applyHistorySettings();
    // Material keys are written at this document's animation position.
    QxMaterial::setActiveDocument(this);
    // The field reports from inside the drawing lock: the status bar, which
    // does not wait for the user.
    metaballs_->setCellLimitReporter([this](const std::u16string& text) {
        // Tested at each report, not at registration: prompts_ is still null while the constructor
        // runs and is set later through setPrompts.
        if (prompts_ != nullptr)
            prompts_->setStatusMessage(text);
    });
}

CMy3DViewDoc::~CMy3DViewDoc() {
    removeHeldAutosaveLockFile(autosave_, pathName_);
    // From here on the forwarding methods, such as setModified and lockDrawing, no longer reach
    // the views, whatever the deletions below call.
    viewManager_ = nullptr;
    // Another document may have registered itself since; its registration must survive this one's
    // end.
    if (QxMaterial::getActiveDocument() == this)
        QxMaterial::setActiveDocument(nullptr);
    for (QxTexture* t : textures_)
        delete t;
    // Emptied straight after the loop, so that code run by the later deletions finds no dangling
    // pointers in the list.
    textures_.clear();
    for (QxGroupNode* g : groups_)
        delete g;
    groups_.clear();
    backgroundImage.reset();
    skySphereImage.reset();
    // Records may still hold figures, materials or systems taken out of the
    // lists; they go before what they refer to.
    history_.clearUndoRecords();
    for (QxPart* p : parts_)
        delete p;
    parts_.clear();
    for (QxModelFigure* f : figures_)
        delete f;
    figures_.clear();
    for (QxMaterial* m : materials_)
        delete m;
    materials_.clear();
    eyePositions_.clear();
    coordinateSystems_.clear();
    modelExtraData.reset();
    deleteAutosaveBackups();
}

// False does not mean that the figure was refused: everything but null is appended, and false then
// only says that it has no text object. The document owns the figure from here on, so it must not
// be added twice, or the destructor would delete it twice. The scene-changed and modified flags
// are left alone.
bool CMy3DViewDoc::addFigure(QxModelFigure* figure) {
    if (!figure)
        return false;
    figures_.push_back(figure);
    if (figure->getTextObject()) {
        texturesChanged_ = true;
        return true;
    }
    return false;
}

void CMy3DViewDoc::setPathName(std::string path) {
    pathName_ = std::move(path);
    // The document has its path from here on (a save that gives it one has
    // already written the file): what follows is tidying, and a step of it
    // that runs out of memory is left undone.
    try {
        autosave_.setDocumentPath(pathName_);
        // What killed saves of this file left beside it.
        if (!pathName_.empty())
            removeAbandonedSaveFiles(pathName_);
    } catch (const std::bad_alloc&) {
    }
    // Has its own try block, so the prompts hear of the new path even when the tidying above ran
    // out of memory. Exceptions other than bad_alloc still reach the caller.
    if (prompts_ != nullptr) {
        try {
            prompts_->documentPathChanged();
        } catch (const std::bad_alloc&) {
        }
    }
}

QxFigureViewServices* CMy3DViewDoc::getViewManager() {
    return viewManager_;
}

// ---- Undo history host ----

void CMy3DViewDoc::applyHistorySettings() {
    const QxApplicationOptions& options = getApplicationOptions();
    history_.setUnlimited(options.commandHistoryInfinite);
    history_.setMaximumLength(options.commandHistoryMaxNumber);
}

void CMy3DViewDoc::setModified(bool on) {
    modified_ = on;
    // A redraw is scheduled on every call with true, even if the document was already marked;
    // clearing the mark schedules none.
    if (on && viewManager_)
        viewManager_->scheduleRedraw();
}

void CMy3DViewDoc::lockDrawing() {
    if (viewManager_)
        viewManager_->lockDrawing();
}

void CMy3DViewDoc::unlockDrawingAndRedraw() {
    if (!viewManager_)
        return;
    viewManager_->unlockDrawing();
    viewManager_->redraw(false);
}

QxInteractionHandler* CMy3DViewDoc::currentInteractionHandler() {
    return viewManager_ ? viewManager_->currentInteractionHandler() : nullptr;
}

void CMy3DViewDoc::refreshMetaballField() {
    if (metaballs_->isFieldCurrent())
        return;
    // Set before polygonizing, and also when there is no surface, so further calls return at once
    // until invalidateMetaballField clears it.
    metaballs_->setFieldCurrent(true);
    if (metaballs_->getMetaSurface()) {
        metaballs_->polygonizeMetaSurface();
        sceneChanged_ = true;
    }
}

void CMy3DViewDoc::resetInteraction() {
    if (viewManager_)
        viewManager_->resetToDefaultInteraction();
}

void CMy3DViewDoc::resetInteractionUnlessPersistent() {
    if (viewManager_)
        viewManager_->resetInteractionUnlessPersistent();
}

// ---- Statistics ----

namespace {

// Adds one figure to the block of its type. A visible figure of type 3 inside a part raises
// counters 49 + 3 = 52 and 73. A type outside 0..23 has no slot of its own: visible, it still
// counts in the total; hidden, it is not counted at all. The highest index reached is 74 + 23 =
// 97, just below the selection counters.
void countFigure(const QxModelFigure& figure, std::array<std::uint32_t, 100>& s, int visibleBase,
                 int visibleTotal, int hiddenBase) {
    const int type = figure.getType();
    const bool known = type >= 0 && type < CMy3DViewDoc::statisticsTypeCount;
    if (figure.isVisible()) {
        if (known)
            ++s[static_cast<std::size_t>(visibleBase + type)];
        ++s[static_cast<std::size_t>(visibleTotal)];
    } else if (known) {
        ++s[static_cast<std::size_t>(hiddenBase + type)];
    }
}

} // namespace

void CMy3DViewDoc::updateFigureStatistics() {
    // This also wipes the two selection counters, which is why updateSelectionCounts has to run at
    // the end.
    statistics_.fill(0);
    for (const QxModelFigure* f : figures_)
        if (f)
            countFigure(*f, statistics_, statVisible, statVisibleTotal, statHidden);
    // Null figures are skipped, but the entries of parts_ themselves must not be null.
    for (const QxPart* part : parts_)
        for (const QxModelFigure* f : part->figures)
            if (f)
                countFigure(*f, statistics_, statPartVisible, statPartVisibleTotal, statPartHidden);
    updateSelectionCounts();
}

// Looks at the document's own figures only, not at those inside part definitions. A figure can
// count in both numbers, and a hidden one counts in neither even if it is selected.
void CMy3DViewDoc::updateSelectionCounts() {
    std::uint32_t selected = 0;
    std::uint32_t withParts = 0;
    for (const QxModelFigure* f : figures_) {
        if (!f || !f->isVisible())
            continue;
        if (f->isSelected())
            ++selected;
        if (f->arePartsSelected())
            ++withParts;
    }
    statistics_[statSelected] = selected;
    statistics_[statWithSelectedParts] = withParts;
    selectionCountsDirty_ = false;
}

// Hidden figures have no total slot, so counters 25 to 48 are summed here. Hidden figures of an
// unknown type are therefore missing from the result.
int CMy3DViewDoc::getHiddenFigureCount() const {
    std::uint32_t n = 0;
    for (int i = 0; i < statisticsTypeCount; ++i)
        n += statistics_[static_cast<std::size_t>(statHidden + i)];
    return static_cast<int>(n);
}

// The same sum over counters 74 to 97, for figures inside part definitions.
int CMy3DViewDoc::getHiddenPartFigureCount() const {
    std::uint32_t n = 0;
    for (int i = 0; i < statisticsTypeCount; ++i)
        n += statistics_[static_cast<std::size_t>(statPartHidden + i)];
    return static_cast<int>(n);
}
