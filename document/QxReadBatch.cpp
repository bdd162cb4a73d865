// Preparing a read batch from the document and applying a successful one.

#include "document/QxReadBatch.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"

#include <algorithm>

namespace {

// Hands each item from its unique_ptr to a list of raw pointers; from then on the batch no longer
// deletes it.
template <typename T>
void appendOwned(std::vector<T*>& list, std::vector<std::unique_ptr<T>>& items) {
    // Reserving first means no push_back below has to reallocate. A reallocation that threw after
    // release() would leave an item that nothing owns.
    list.reserve(list.size() + items.size());
    for (auto& item : items)
        list.push_back(item.release());
    items.clear();
}

// Here the list holds unique_ptrs too, so each item has one owner throughout and no reserve is
// needed against a leak.
template <typename T>
void appendUnique(std::vector<std::unique_ptr<T>>& list, std::vector<std::unique_ptr<T>>& items) {
    for (auto& item : items)
        list.push_back(std::move(item));
    items.clear();
}

// The camera path the animation follows after an open: the figure at the
// stored place when it is a camera path; otherwise the current one while it
// is still in the document.
QxModelFigure* resolveCameraPath(const std::vector<QxModelFigure*>& figures,
                                 std::size_t firstNew, std::int32_t position,
                                 QxModelFigure* current) {
    // The position counts from the first figure of this read: with 10 figures already in the list,
    // position 3 is figures[13]. A negative position names no figure. The range is tested before
    // the element is read, and a figure of another type falls through to the current path.
    if (position >= 0) {
        const std::size_t place = firstNew + static_cast<std::size_t>(position);
        if (place < figures.size() && figures[place]->getType() == kFigureCameraPath)
            return figures[place];
    }
    // The pointer is only compared with the list entries, not dereferenced, so it may be one whose
    // figure has left the document.
    if (current != nullptr && std::find(figures.begin(), figures.end(), current) != figures.end())
        return current;
    return nullptr;
}

// Each block depends on its own presence flag or image pointer, so what the batch lacks keeps the
// document's value. The memo, extra data and images are moved out of the batch. The figures must
// already be in the list, because the camera path is looked up there. Without a view manager the
// document's own fields are still set.
void applySettings(CMy3DViewDoc& document, QxNativeReadBatch& batch,
                   const std::vector<QxModelFigure*>& figures, std::size_t firstFigure) {
    QxViewManagerServices* views = document.viewManager();
    if (batch.thumbnailPresent)
        document.savePreview = true;
    if (batch.memoPresent)
        document.memo = std::move(batch.memo);
    if (batch.settingsPresent) {
        QxDocumentSettingsState& s = batch.documentSettings;
        document.backgroundStretch = s.backgroundStretch;
        document.backgroundInterpolation = s.render.backgroundInterpolation;
        document.skySphereShown = s.render.skySphereShown;
        document.modelExtraData = std::move(s.modelExtraData);
        if (views != nullptr) {
            views->setEditLight(s.editLightAngle1, s.editLightAngle2, s.headlight);
            // Everything but the image size is copied; the size goes through
            // the render window, whose image and records follow it.
            QxRenderSettings& target = views->renderSettings();
            const int width = batch.renderSettings.imageWidth;
            const int height = batch.renderSettings.imageHeight;
            const int oldWidth = target.imageWidth;
            const int oldHeight = target.imageHeight;
            const bool oldKeepAspect = target.keepViewAspect;
            // The assignment overwrites every field, so the saved ones go back before the size
            // call: with 800 by 600 in the view and 1920 by 1080 in the batch, the target still
            // says 800 by 600 when setRenderImageSize receives the new size. keepViewAspect also
            // stays as it was in the view.
            target = batch.renderSettings;
            target.imageWidth = oldWidth;
            target.imageHeight = oldHeight;
            target.keepViewAspect = oldKeepAspect;
            views->setRenderImageSize(width, height);
        }
    }
    // The start, count and flags are taken only together with an image, and all of them are in
    // place before the view is told to update.
    if (batch.skySphereImage != nullptr) {
        document.skySphereImage = std::move(batch.skySphereImage);
        document.skySphereStart = batch.skySphereStart;
        document.skySphereCount = batch.skySphereCount;
        document.skySphereInterpolated = batch.skySphereInterpolated;
        document.skySphereReflected = batch.skySphereReflected;
        if (views != nullptr)
            views->updateSkySphereImage();
    }
    if (batch.backgroundImage != nullptr) {
        document.backgroundImage = std::move(batch.backgroundImage);
        if (views != nullptr)
            views->updateBackgroundImage();
    }
    if (batch.animationSettingsPresent && views != nullptr) {
        QxAnimationSettings& animation = views->animationSettings();
        // Saved before the next line overwrites it, as it is the fallback when the stored position
        // gives no camera path.
        QxModelFigure* current = animation.cameraPath;
        animation = batch.animationSettings;
        animation.cameraPath =
            resolveCameraPath(figures, firstFigure, batch.cameraPathPosition, current);
    }
}

} // namespace

// Materials, groups and textures go into the batch as names with plain pointers to the document's
// objects, so those objects must outlive the batch's use of them. With applySettings the batch
// also starts from the current settings; values that nothing changes afterwards come back as they
// were.
QxNativeReadBatch prepareReadBatch(CMy3DViewDoc& document, bool applySettings,
                                   bool mergeTextures) {
    QxNativeReadBatch batch;
    batch.applySettings = applySettings;
    batch.mergeTextures = mergeTextures;
    const auto& materials = document.getMaterialList();
    // The first material is the default; front() must not be called on an empty list, hence the
    // null.
    batch.defaultMaterial = materials.empty() ? nullptr : materials.front();
    for (QxMaterial* material : materials)
        if (material != nullptr)
            batch.documentMaterials.emplace_back(material->name, material);
    for (QxGroupNode* group : document.getGroupList())
        if (group != nullptr)
            batch.documentGroups.emplace_back(group->name, group);
    for (QxModelFigure* figure : document.getFigureList()) {
        if (figure == nullptr)
            continue;
        double b[6];
        figure->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        // Elements 0 to 2 are the maxima and 3 to 5 the minima. Figures spanning x 1 to 4 and -2
        // to 3 give documentBox[0] = 4 and documentBox[3] = -2.
        for (int k = 0; k < 3; ++k) {
            batch.documentBox[k] = batch.hasDocumentBox ? std::max(batch.documentBox[k], b[k]) : b[k];
            batch.documentBox[k + 3] =
                batch.hasDocumentBox ? std::min(batch.documentBox[k + 3], b[k + 3]) : b[k + 3];
        }
        // Set only after all three axes: set inside the loop, it would make the first figure's y
        // and z compare with values no figure supplied.
        batch.hasDocumentBox = true;
    }
    batch.documentAnimationPosition = document.getAnimationPosition();
    if (mergeTextures)
        for (QxTexture* texture : document.getTextureList())
            batch.documentTextures.emplace_back(texture->name, texture);
    if (applySettings) {
        if (QxViewManagerServices* views = document.viewManager()) {
            batch.renderSettings = views->renderSettings();
            batch.animationSettings = views->animationSettings();
            views->getEditLight(batch.documentSettings.editLightAngle1,
                                batch.documentSettings.editLightAngle2,
                                batch.documentSettings.headlight);
        }
        batch.documentSettings.backgroundStretch = document.backgroundStretch;
        batch.documentSettings.render.backgroundInterpolation = document.backgroundInterpolation;
        batch.documentSettings.render.skySphereShown = document.skySphereShown;
        // Starting from the current position makes the comparison in applyReadBatch find no
        // difference unless the position in the batch changes.
        batch.animationPosition = document.getAnimationPosition();
    }
    return batch;
}

// The sizes taken at the top mark where the new elements begin, so they must be read before
// anything is appended. Settings, voxel size, metaball surface and animation position follow the
// appends, since they work on the joined lists.
void applyReadBatch(CMy3DViewDoc& document, QxNativeReadBatch& batch,
                    std::vector<QxModelFigure*>& targetFigures) {
    QxViewManagerServices* views = document.viewManager();
    // Compares addresses, not contents: only the document's own list counts, not a private list
    // with the same figures.
    const bool intoDocument = &targetFigures == &document.getFigureList();
    const std::size_t firstFigure = targetFigures.size();
    const auto systemBase = static_cast<std::int32_t>(document.getUserCoordinateSystems().size());
    const auto fileSystems = static_cast<std::int32_t>(batch.coordinateSystems.size());
    {
        // The lock ends with this block, so the messages further down are shown after it is
        // released.
        QxDrawingLock lock(views);
        appendOwned(document.getMaterialList(), batch.materials);
        appendOwned(document.getTextureList(), batch.textures);
        appendOwned(document.getGroupList(), batch.groups);
        appendOwned(document.getPartList(), batch.parts);
        appendOwned(targetFigures, batch.figures);
        // The new figures are in the target list before they join groups the document already had,
        // and the groups are flagged as changed only if there was a membership to add.
        if (!batch.documentGroupMembers.empty()) {
            for (const auto& [group, figure] : batch.documentGroupMembers)
                group->addMember(figure, false);
            batch.documentGroupMembers.clear();
            document.setGroupsChanged();
        }
        // Eye positions number the file's systems from 1, while the result is a zero-based place
        // in the document's list. With 3 systems there before and 2 in the file, 1 becomes 3 and 2
        // becomes 4. Other values are left alone. Both counts were taken earlier because this call
        // changes the list and empties the batch's.
        appendUnique(document.getUserCoordinateSystems(), batch.coordinateSystems);
        // An eye position on one of the file's systems keeps that system,
        // wherever it landed in the document's list.
        for (auto& eye : batch.eyePositions)
            if (eye->coordinateSystem >= 1 && eye->coordinateSystem <= fileSystems)
                eye->coordinateSystem += systemBase - 1;
        // Appended only after the renumbering, so the document's earlier eye positions are not
        // shifted.
        appendUnique(document.getEyePositions(), batch.eyePositions);

        if (batch.applySettings)
            applySettings(document, batch, targetFigures, firstFigure);

        const QxDocumentSettingsState& s = batch.documentSettings;
        // An open takes the file's size as it is; an import keeps the larger one, so 2.0 in the
        // document and 0.5 in the file stay 2.0. This comes before the new figures join the
        // surface.
        if (s.voxelSizePresent)
            document.setMetaballVoxelSize(batch.applySettings
                                              ? s.voxelSize
                                              : std::max(document.getMetaballVoxelSize(),
                                                         s.voxelSize));

        // Starts at the first appended figure, as the earlier ones are not to be added again.
        // Figures in a private list are not added here.
        if (intoDocument)
            for (std::size_t i = firstFigure; i < targetFigures.size(); ++i)
                targetFigures[i]->addToMetaSurface(&document);

        if (batch.applySettings && batch.animationSettingsPresent) {
            // Poses the new groups and materials; the change is no edit.
            if (batch.animationPosition != document.getAnimationPosition())
                document.setAnimationPosition(batch.animationPosition, true);
            // The animation window takes the stored frame count (its slider
            // range) and the position, whether or not the position moved.
            if (views != nullptr)
                views->notifyAnimationPositionChanged();
        }

        document.raiseAllRefreshFlags();
        document.setSelectionCountsDirty();
    }
    // The messages are moved to a local and the batch's list is cleared, since a moved-from vector
    // has no promised content. The batch is thus empty before the first message appears. Without
    // prompts they are dropped.
    std::vector<QxReadMessage> messages = std::move(batch.messages);
    batch.messages.clear();
    if (QxDocumentPrompts* prompts = document.prompts())
        for (const QxReadMessage& message : messages)
            prompts->showMessage(message.text);
}

// Passing the document's own list makes the address test in the other overload true, so the new
// figures also join the metaball surface.
void applyReadBatch(CMy3DViewDoc& document, QxNativeReadBatch& batch) {
    applyReadBatch(document, batch, document.getFigureList());
}
