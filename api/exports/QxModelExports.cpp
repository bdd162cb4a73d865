// The model family: the figure collection, making and adding figures.

#include "api/exports/QxExportSupport.h"

#include "api/QxMeshElementHandles.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/materials/QxFigureMaterialUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

using namespace kmApiExport;

// The count bounds the indexes that km_model_getFigure and km_model_eraseFigure accept. Adding or
// erasing a figure changes it, so a loop that erases should read it anew or run from the end.
KM_API int32_t km_model_getFigureCount(void) noexcept {
    return run<int32_t>(0, [](QxApiContext& context) {
        return static_cast<int32_t>(context.document().getFigureList().size());
    });
}

KM_API km_handle km_model_getFigure(uint32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        const std::vector<QxModelFigure*>& figures = context.document().getFigureList();
        // The index is unsigned, so a caller's -1 arrives as a huge number and is refused by this
        // one test.
        if (index >= figures.size())
            return nullptr;
        // The flag is true for a figure that the document already holds; the make functions below
        // pass false. km_model_addFigure looks at registeredInDB to tell the two apart.
        return make(context, std::make_unique<QxFigureHandle>(figures[index], true));
    });
}

KM_API km_handle km_model_makePoint(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        const std::vector<QxMaterial*>& materials = context.document().getMaterialList();
        // The point starts at the origin with the document's first material, or with none while
        // the material list is empty. It is not yet in the figure list; km_model_addFigure puts it
        // there.
        auto point = std::make_unique<QxPointFigure>(Qx3DPoint(0, 0, 0),
                                                     materials.empty() ? nullptr : materials.front());
        // The unique_ptr still owns the point during this call, so an exception here frees it.
        // Ownership is given up only in the next statement, for the handle.
        context.watchMaterial(point->getMaterial());
        auto handle = std::make_unique<QxFigureHandle>(point.release(), false);
        return make(context, std::move(handle));
    });
}

KM_API km_handle km_model_makeLineSegment(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        const std::vector<QxMaterial*>& materials = context.document().getMaterialList();
        // Both ends lie at the origin, so the new segment has no length until its ends are set.
        auto segment = std::make_unique<QxLineSegmentFigure>(
            Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 0)),
            materials.empty() ? nullptr : materials.front());
        context.watchMaterial(segment->getMaterial());
        return make(context, std::make_unique<QxFigureHandle>(segment.release(), false));
    });
}

KM_API km_bool km_model_eraseFigure(uint32_t index) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        CMy3DViewDoc& document = context.document();
        if (index >= document.getFigureList().size())
            return 0;
        // The document takes the figure out of its list and returns a record, which this
        // unique_ptr owns until one of the branches below disposes of it.
        std::unique_ptr<QxCompoundUndoRecord> record(
            document.replaceFiguresWithUndo({static_cast<int>(index)}));
        // No record means that nothing was erased, so the scene and modified marks are left alone.
        if (!record)
            return 0;
        // Without a command the record goes at once, and the figure with it.
        if (context.hasOpenUndoCommand()) {
            // The open command takes the record over, and with it what is needed to bring the
            // figure back.
            context.addToUndoCommand(record.release());
        } else {
            // The figure dies inside this block, so drawing stays locked until it is gone.
            const QxDrawingLock drawing(context.viewManager());
            record.reset();
        }
        document.setSceneChanged();
        document.setModified();
        return 1;
    });
}

namespace {

// A new plain node at the end of the group list, recorded in the open
// command with its attributes, which the joint figure then writes its joint
// into (the figure becomes the node's joint figure).
void addApiJointFigureNode(QxApiContext& context, QxModelFigure& figure) {
    CMy3DViewDoc& document = context.document();
    std::vector<QxGroupNode*>& groups = document.getGroupList();
    // The unique_ptr keeps the node until the list has it: if push_back throws, the node is freed
    // and not lost.
    auto node = std::make_unique<QxGroupNode>(std::u16string(), 0);
    groups.push_back(node.get());
    QxGroupNode* added = node.release();
    if (context.hasOpenUndoCommand()) {
        auto created = std::make_unique<QxGroupListUndoRecord>(&document, true);
        // groups refers to the document's own list, so the new node is counted already: with 4
        // nodes before, the size is now 5 and the recorded index 4.
        added->prepareListRecord(*created, static_cast<int>(groups.size()) - 1);
        context.addToUndoCommand(created.release());
        // This record is made before setGroup below, so it holds the node's attributes from before
        // the joint figure changes them.
        auto attributes = std::make_unique<QxGroupAttributesUndoRecord>(&document, false);
        attributes->addGroup(added);
        context.addToUndoCommand(attributes.release());
    }
    figure.setGroup(added);
    document.setGroupsChanged();
}

} // namespace

KM_API km_bool km_model_addFigure(km_handle figure) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        // A handle whose figure is in the document already is refused, as a second pass would put
        // the same pointer into the list twice.
        if (handle == nullptr || handle->registeredInDB)
            return 0;
        QxModelFigure* added = handle->figure;
        // A joint figure gets a node of its own; one still showing a node
        // (never the case for copies) cannot.
        const bool joint = added->getType() == kFigureJoint;
        // This and the checks that follow all come before the first change, so a refused figure
        // leaves the document, the command and the handle as they were.
        if (joint && added->getGroup() != nullptr)
            return 0;
        CMy3DViewDoc& document = context.document();
        // A part figure may place only a part of the document.
        if (added->getType() == kFigurePart) {
            const QxPart* placed = static_cast<const QxPartFigure*>(added)->getPart();
            const std::vector<QxPart*>& parts = document.getPartList();
            // A part figure without a part is let through; only a part that is absent from the
            // document's list is refused.
            if (placed != nullptr && std::find(parts.begin(), parts.end(), placed) == parts.end())
                return 0;
        }
        // A figure may refer only to a material of the document.
        if (QxMaterial* material = added->getMaterial()) {
            const std::vector<QxMaterial*>& materials = document.getMaterialList();
            if (std::find(materials.begin(), materials.end(), material) == materials.end())
                return 0;
        }
        {
            // The lock spans the node, the list entry and the record, so no view draws a
            // half-added figure.
            const QxDrawingLock drawing(context.viewManager());
            // The node goes first, so its records precede that of the figure in the open command.
            if (joint)
                addApiJointFigureNode(context, *added);
            document.addFigure(added);
            // From here on the figure counts as the document's, and another km_model_addFigure
            // with this handle returns 0.
            handle->registeredInDB = true;
            // addFigure has put the figure at the end, so its position is the size less one; the
            // record needs it to find the figure again.
            const int position = static_cast<int>(document.getFigureList().size()) - 1;
            if (context.hasOpenUndoCommand()) {
                auto record = std::make_unique<QxFigureListUndoRecord>(&document);
                record->recordAddedFigure(position);
                context.addToUndoCommand(record.release());
            } else {
                added->addToMetaSurface(&document);
            }
        }
        document.setSceneChanged();
        document.setModified();
        return 1;
    });
}

// ---- materials ----

KM_API int32_t km_model_getMaterialCount(void) noexcept {
    return run<int32_t>(0, [](QxApiContext& context) {
        return static_cast<int32_t>(context.document().getMaterialList().size());
    });
}

KM_API km_handle km_model_getMaterial(uint32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        const std::vector<QxMaterial*>& materials = context.document().getMaterialList();
        if (index >= materials.size())
            return nullptr;
        return make(context, std::make_unique<QxMaterialHandle>(materials[index], true));
    });
}

KM_API km_handle km_model_makeMaterial(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        auto material = std::make_unique<QxMaterial>();
        // The name starts out empty, whatever the constructor put there.
        material->name.clear();
        // The material is in no list yet. Until km_model_addMaterial has been called for it,
        // km_model_addFigure refuses figures that use it.
        context.watchMaterial(material.get());
        return make(context, std::make_unique<QxMaterialHandle>(material.release(), false));
    });
}

KM_API km_bool km_model_addMaterial(km_handle material) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxMaterialHandle>(context, material, KM_KIND_MATERIAL);
        if (handle == nullptr || handle->registeredInDB)
            return 0;
        CMy3DViewDoc& document = context.document();
        // The list receives the very pointer that the handle holds, not a copy, so later changes
        // through the handle affect the document's material.
        document.getMaterialList().push_back(handle->material);
        handle->registeredInDB = true;
        if (context.hasOpenUndoCommand())
            context.addToUndoCommand(new QxMaterialListUndoRecord(
                &document, QxMaterialListUndoRecord::kindCreate,
                static_cast<int>(document.getMaterialList().size()) - 1));
        document.setMaterialsChanged();
        document.setModified();
        return 1;
    });
}

KM_API km_bool km_model_eraseMaterial(uint32_t index) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        CMy3DViewDoc& document = context.document();
        std::vector<QxMaterial*>& materials = document.getMaterialList();
        // The last material cannot be erased, which guarantees that a replacement exists.
        if (index >= materials.size() || materials.size() < 2)
            return 0;
        QxMaterial* erased = materials[index];
        // The first material stands in for the erased one, or the second when the first is the one
        // to go. With materials A, B, C, erasing index 0 gives B and erasing index 2 gives A. Both
        // pointers are taken before the list shifts.
        QxMaterial* replacement = index == 0 ? materials[1] : materials[0];
        const bool recorded = context.hasOpenUndoCommand();
        auto figureRecord = std::make_unique<QxFigureMaterialUndoRecord>();
        // Triangles and faces with the material as their own take the replacement too.
        std::vector<std::unique_ptr<QxUndoRecord>> partialRecords;
        {
            const QxDrawingLock drawing(context.viewManager());
            auto replaceIn = [&](QxModelFigure* figure) {
                if (figure == nullptr)
                    return;
                // This comes before the test of the figure's own material, because a figure with
                // another material may still have single triangles or faces that use the erased
                // one.
                if (auto partial = replacePartialMaterial(*figure, erased, replacement))
                    partialRecords.push_back(std::move(partial));
                if (figure->getMaterial() != erased)
                    return;
                figureRecord->addFigure(figure, erased);
                // The figure leaves its surface under the old material and joins again under the
                // new one; setting the material in between keeps both steps consistent.
                figure->removeFromMetaSurface(&document);
                figure->setMaterial(replacement);
                figure->addToMetaSurface(&document);
            };
            for (QxModelFigure* figure : document.getFigureList())
                replaceIn(figure);
            // Figures inside parts are not in the document's figure list, so they need a loop of
            // their own; otherwise they would keep a pointer to the erased material.
            for (QxPart* part : document.getPartList())
                if (part != nullptr)
                    for (QxModelFigure* figure : part->figures)
                        replaceIn(figure);
            materials.erase(materials.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (recorded) {
            auto listRecord = std::make_unique<QxMaterialListUndoRecord>(
                &document, QxMaterialListUndoRecord::kindDelete, static_cast<int>(index));
            // The record now owns the material, so it lives on for as long as an undo may need to
            // put it back.
            listRecord->heldMaterial.reset(erased);
            context.addToUndoCommand(figureRecord.release());
            for (std::unique_ptr<QxUndoRecord>& partial : partialRecords)
                context.addToUndoCommand(partial.release());
            context.addToUndoCommand(listRecord.release());
        } else {
            // Safe to reach only after the loops above have moved the figures to the replacement.
            delete erased;
        }
        document.setSceneChanged();
        document.setMaterialsChanged();
        document.setModified();
        return 1;
    });
}
