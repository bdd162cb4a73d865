// The part family (kind 14), the part-figure family and the model's part
// collection. A part never comes to place itself: references and figures
// that would close such a loop are refused.

#include "api/QxPartHandles.h"
#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxPartTableSteps.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartFigureAddUndoRecord.h"
#include "figures/groups/QxPartReference.h"
#include "figures/groups/QxPartRemoveFigureUndoRecord.h"
#include "figures/groups/QxPartUndoRecords.h"
#include "figures/materials/QxMaterial.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace kmApiExport;

namespace {

// Lets API callers build parts, put figures into them, and place parts in the model through part
// figures. Parts and figures start out unregistered and become registered when they are added to
// the document or to a part, and several calls accept only one of the two states. The loop rule is
// kept from both sides: when a figure is given its part and when a figure is added to a part.
// Changes to the document's lists go into the open undo command if there is one. Placements are
// read and written through the figure's QxPartReference.
constexpr double partDegreesToRadians = 0.0174532925199433;
// The API speaks degrees and the reference stores radians: 90 is stored as about 1.5708 and read
// back as about 90. Both factors are rounded, so compare angles with a tolerance.
constexpr double partRadiansToDegrees = 57.2957795130823;

QxPartHandle* findApiPart(QxApiContext& context, km_handle part) {
    return find<QxPartHandle>(context, part, KM_KIND_PART);
}

// The shape of a part figure behind a figure handle; null for other figures.
QxPartReference* findApiPartReference(QxApiContext& context, km_handle figure,
                                      QxPartFigure** partFigure = nullptr) {
    auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
    // The type must be checked before the cast below, because a figure handle can stand for any
    // figure class and static_cast checks nothing at run time.
    if (handle == nullptr || handle->figure->getType() != kFigurePart)
        return nullptr;
    auto* placed = static_cast<QxPartFigure*>(handle->figure);
    if (partFigure != nullptr)
        *partFigure = placed;
    return placed->getReference();
}

// Compares addresses only and never looks inside the part, so it also serves to ask about a part
// that has left the list.
bool isApiPartListed(CMy3DViewDoc& document, const QxPart* part) {
    const std::vector<QxPart*>& parts = document.getPartList();
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

// The part a part figure places; null for other figures and empty references.
const QxPart* apiPlacedPart(const QxModelFigure* figure) {
    if (figure == nullptr || figure->getType() != kFigurePart)
        return nullptr;
    return static_cast<const QxPartFigure*>(figure)->getPart();
}

// True when `from` is `target` or places it through its part figures, at any
// depth. Parts met twice are walked once.
bool apiPartReaches(const QxPart* from, const QxPart* target, std::vector<const QxPart*>& walked) {
    if (from == nullptr)
        return false;
    // Tested before the walked list, so a part counts as reaching itself. That is what refuses a
    // figure that would place the very part holding it.
    if (from == target)
        return true;
    if (std::find(walked.begin(), walked.end(), from) != walked.end())
        return false;
    // Noted before its figures are followed, so the recursion ends even if parts place each other.
    // Example: A places B and C, and both place D; D is searched under B and skipped under C.
    walked.push_back(from);
    for (const QxModelFigure* figure : from->figures)
        if (apiPartReaches(apiPlacedPart(figure), target, walked))
            return true;
    return false;
}

// Each question starts with an empty walked list, since the parts noted there were found not to
// lead to one particular target.
bool apiPartReaches(const QxPart* from, const QxPart* target) {
    std::vector<const QxPart*> walked;
    return apiPartReaches(from, target, walked);
}

// The document's part whose figure list holds the figure; null when none.
QxPart* apiPartHolding(CMy3DViewDoc& document, const QxModelFigure* figure) {
    for (QxPart* part : document.getPartList())
        if (std::find(part->figures.begin(), part->figures.end(), figure) != part->figures.end())
            return part;
    // A figure that stands directly in the model, or is not yet added anywhere, ends up here.
    return nullptr;
}

// The reference takes origin, angles and expansion in one call, so a setter for one of them passes
// the current values of the other two back in. Angles are expected in radians.
void setApiPartPlacement(QxApiContext& context, QxPartReference& reference, const Qx3DPoint& origin,
                         const Qx3DPoint& angles, const Qx3DPoint& expansion) {
    const QxDrawingLock drawing(context.viewManager());
    reference.setPlacement(origin.x, origin.y, origin.z, angles.x, angles.y, angles.z, expansion.x,
                           expansion.y, expansion.z);
}

// Each output pointer may be null on its own, so a caller can ask for just one coordinate. The
// scale converts units; 1.0 passes the values through.
void writeApiPartTriple(const Qx3DPoint& value, double scale, double* x, double* y, double* z) {
    if (x != nullptr)
        *x = value.x * scale;
    if (y != nullptr)
        *y = value.y * scale;
    if (z != nullptr)
        *z = value.z * scale;
}

} // namespace

// ---- model ----

KM_API int32_t km_model_getPartCount(void) noexcept {
    return run<int32_t>(0, [](QxApiContext& context) {
        return static_cast<int32_t>(context.document().getPartList().size());
    });
}

KM_API km_handle km_model_getPart(uint32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        const std::vector<QxPart*>& parts = context.document().getPartList();
        // The index is unsigned, so a caller's -1 arrives as a huge number and fails this test
        // too.
        if (index >= parts.size())
            return nullptr;
        return make(context, std::make_unique<QxPartHandle>(parts[index], true));
    });
}

KM_API km_handle km_model_makePart(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        auto part = std::make_unique<QxPart>();
        // The handle starts with false, meaning not registered, which is the state
        // km_model_addPart asks for. The part can't take figures until it has been added.
        return make(context, std::make_unique<QxPartHandle>(part.release(), false));
    });
}

KM_API km_bool km_model_addPart(km_handle part) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxPartHandle* handle = findApiPart(context, part);
        // A registered part is already in the document, so this also stops the same handle from
        // adding its part twice.
        if (handle == nullptr || handle->registeredInDB)
            return 0;
        CMy3DViewDoc& document = context.document();
        std::vector<QxPart*>& parts = document.getPartList();
        {
            const QxDrawingLock drawing(context.viewManager());
            parts.push_back(handle->part);
            handle->registeredInDB = true;
        }
        if (context.hasOpenUndoCommand()) {
            auto record = std::make_unique<QxPartListUndoRecord>(&document, true);
            // Read after the push_back, so size minus one is the new part's own position: with
            // three parts before, the size is now 4 and the index 3.
            record->setPartIndex(static_cast<int>(parts.size()) - 1);
            context.addToUndoCommand(record.release());
        }
        document.setModified();
        return 1;
    });
}

KM_API km_bool km_model_erasePart(uint32_t index) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        CMy3DViewDoc& document = context.document();
        if (index >= document.getPartList().size())
            return 0;
        // The pointer is fetched while the index still holds; the call below changes the list,
        // after which the same index may mean another part.
        QxPart* part = document.getPartList()[index];
        // One compound record gathers everything the removal touches, so the open command receives
        // it as a single entry.
        auto records = std::make_unique<QxCompoundUndoRecord>();
        {
            // The inner block ends the drawing lock before the document is marked as changed. The
            // records live outside that block, which is why they are reset by hand while the lock
            // is still held.
            const QxDrawingLock drawing(context.viewManager());
            takePartOutWithRecords(document, part, *records);
            // Without a command the records go at once: the part, its placing
            // figures and those taken out of other parts with them.
            if (context.hasOpenUndoCommand())
                context.addToUndoCommand(records.release());
            else
                records.reset();
        }
        document.setSceneChanged();
        document.setModified();
        return 1;
    });
}

KM_API km_handle km_model_makePartFigure(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        // The reference starts without a part, so km_partFigure_getReferencePart returns null
        // until one is set. Origin, angle and expansion can already be written.
        auto figure = std::make_unique<QxPartFigure>(new QxPartReference(nullptr));
        return make(context, std::make_unique<QxFigureHandle>(figure.release(), false));
    });
}

// ---- partFigure ----

KM_API km_handle km_partFigure_getReferencePart(km_handle figure) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        QxPartReference* reference = findApiPartReference(context, figure);
        if (reference == nullptr || reference->getPart() == nullptr)
            return nullptr;
        return make(context, std::make_unique<QxPartHandle>(reference->getPart(), true));
    });
}

KM_API km_bool km_partFigure_setReferencePart(km_handle figure, km_handle part) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxPartFigure* placing = nullptr;
        QxPartReference* reference = findApiPartReference(context, figure, &placing);
        QxPartHandle* partHandle = findApiPart(context, part);
        // A part fresh from km_model_makePart is refused here; it has to go through
        // km_model_addPart first.
        if (reference == nullptr || partHandle == nullptr || !partHandle->registeredInDB)
            return 0;
        CMy3DViewDoc& document = context.document();
        QxPart* placed = partHandle->part;
        // Only a part of the document (not one an erase keeps for undo), and
        // never one that reaches the part holding the figure.
        if (!isApiPartListed(document, placed))
            return 0;
        // Example: part A holds this figure and part B places A. Giving the figure B would make A
        // contain itself, and the walk from B finds A. A figure held by no part can't close a loop
        // yet; km_part_addFigure checks it when it is added.
        if (const QxPart* holder = apiPartHolding(document, placing))
            if (apiPartReaches(placed, holder))
                return 0;
        // This lookup needs no null test, because findApiPartReference has already found the same
        // handle.
        auto* figureHandle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        // Only a figure still outside the document has its part watched by the context.
        if (!figureHandle->registeredInDB)
            context.watchPart(placed);
        const QxDrawingLock drawing(context.viewManager());
        reference->setPart(placed);
        return 1;
    });
}

KM_API void km_partFigure_getOrigin(km_handle figure, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        // For anything but a part figure the outputs stay as they were, so a caller should set
        // them beforehand to notice a failure.
        if (const QxPartReference* reference = findApiPartReference(context, figure))
            writeApiPartTriple(reference->getOrigin(), 1.0, x, y, z);
    });
}

KM_API void km_partFigure_setOrigin(km_handle figure, double x, double y, double z) noexcept {
    // Infinite or NaN values are dropped without a report; the old placement stays.
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        if (QxPartReference* reference = findApiPartReference(context, figure))
            setApiPartPlacement(context, *reference, Qx3DPoint(x, y, z), reference->getAngles(),
                                reference->getExpansion());
    });
}

KM_API void km_partFigure_getAngle(km_handle figure, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        // Stored radians are turned into degrees on the way out.
        if (const QxPartReference* reference = findApiPartReference(context, figure))
            writeApiPartTriple(reference->getAngles(), partRadiansToDegrees, x, y, z);
    });
}

KM_API void km_partFigure_setAngle(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        if (QxPartReference* reference = findApiPartReference(context, figure))
            setApiPartPlacement(context, *reference, reference->getOrigin(),
                                Qx3DPoint(x, y, z) * partDegreesToRadians,
                                reference->getExpansion());
    });
}

KM_API void km_partFigure_getExpansion(km_handle figure, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        if (const QxPartReference* reference = findApiPartReference(context, figure))
            writeApiPartTriple(reference->getExpansion(), 1.0, x, y, z);
    });
}

KM_API km_bool km_partFigure_setExpansion(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // Zero and negative factors are refused, so a placement can neither flatten nor mirror the
        // part through this call. If one of the three is bad, none is stored.
        if (!(x > 0.0) || !(y > 0.0) || !(z > 0.0))
            return 0;
        QxPartReference* reference = findApiPartReference(context, figure);
        if (reference == nullptr)
            return 0;
        setApiPartPlacement(context, *reference, reference->getOrigin(), reference->getAngles(),
                            Qx3DPoint(x, y, z));
        return 1;
    });
}

KM_API int32_t km_partFigure_getDrawType(km_handle figure) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxPartFigure* placing = nullptr;
        // The result 0 stands both for draw type 0 and for a handle that isn't a part figure.
        return findApiPartReference(context, figure, &placing) != nullptr ? placing->boxOnly : 0;
    });
}

KM_API km_bool km_partFigure_setDrawType(km_handle figure, int32_t type) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxPartFigure* placing = nullptr;
        // The lookup runs first and fills in placing, so the pointer is set by the time it is
        // written to below. Types other than 0 and 1 leave the figure unchanged.
        if (findApiPartReference(context, figure, &placing) == nullptr || (type != 0 && type != 1))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        placing->boxOnly = type;
        return 1;
    });
}

// ---- part ----

KM_API km_bool km_part_backupForCommand(km_handle part) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxPartHandle* handle = findApiPart(context, part);
        if (handle == nullptr || !context.hasOpenUndoCommand())
            return 0;
        // The record is made from the part as it is now, so this call must come before
        // km_part_setName, which records nothing itself.
        context.addToUndoCommand(new QxRenamePartUndoRecord(handle->part), handle->part);
        return 1;
    });
}

KM_API const char16_t* km_part_getName(km_handle part) noexcept {
    return run<const char16_t*>(nullptr, [&](QxApiContext& context) -> const char16_t* {
        QxPartHandle* handle = findApiPart(context, part);
        // The pointer leads into the part's own string and is not a copy. It is good only until
        // the name changes or the part is destroyed, so a caller who needs it longer must copy it.
        // An unnamed part gives an empty string, not null.
        return handle != nullptr ? handle->part->name.c_str() : nullptr;
    });
}

KM_API km_bool km_part_setName(km_handle part, const char16_t* name) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxPartHandle* handle = findApiPart(context, part);
        if (handle == nullptr || name == nullptr)
            return 0;
        // The text must end with a zero character, as no length is passed.
        handle->part->name = name;
        return 1;
    });
}

KM_API int32_t km_part_getFigureCount(km_handle part) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxPartHandle* handle = findApiPart(context, part);
        return handle != nullptr ? static_cast<int32_t>(handle->part->figures.size()) : 0;
    });
}

KM_API km_handle km_part_getFigure(km_handle part, uint32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        QxPartHandle* handle = findApiPart(context, part);
        // Indexes follow the current figure list and may shift after a removal, so a caller should
        // not keep them across changes.
        if (handle == nullptr || index >= handle->part->figures.size())
            return nullptr;
        return make(context, std::make_unique<QxFigureHandle>(handle->part->figures[index], true));
    });
}

KM_API km_bool km_part_addFigure(km_handle part, km_handle figure) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxPartHandle* partHandle = findApiPart(context, part);
        auto* figureHandle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        // The two states are opposite on purpose: the part must already be in the document, while
        // the figure must not yet belong anywhere.
        if (partHandle == nullptr || figureHandle == nullptr || !partHandle->registeredInDB ||
            figureHandle->registeredInDB)
            return 0;
        QxPart* target = partHandle->part;
        QxModelFigure* added = figureHandle->figure;
        std::vector<QxModelFigure*>& figures = target->figures;
        // Catches a figure that is already in the list although this handle is still marked
        // unregistered.
        if (std::find(figures.begin(), figures.end(), added) != figures.end())
            return 0;
        CMy3DViewDoc& document = context.document();
        // What the figure refers to must belong to the document, and a part
        // figure must not let the part reach itself.
        if (const QxPart* placed = apiPlacedPart(added))
            if (!isApiPartListed(document, placed) || apiPartReaches(placed, target))
                return 0;
        // A figure without a material passes. One with a material must use an object from the
        // document's own list; an equal copy is not enough, since pointers are compared.
        if (QxMaterial* material = added->getMaterial()) {
            const std::vector<QxMaterial*>& materials = document.getMaterialList();
            if (std::find(materials.begin(), materials.end(), material) == materials.end())
                return 0;
        }
        // All refusals lie above this line, so a failed call leaves no record in the command. The
        // record is made before the list grows.
        if (context.hasOpenUndoCommand())
            context.addToUndoCommand(new QxPartFigureAddUndoRecord(target), target);
        const QxDrawingLock drawing(context.viewManager());
        figureHandle->registeredInDB = true;
        figures.push_back(added);
        // Runs after the push_back so that the box takes in the new figure.
        target->updateBoundingBox();
        return 1;
    });
}

KM_API km_bool km_part_removeFigure(km_handle part, uint32_t index) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxPartHandle* handle = findApiPart(context, part);
        if (handle == nullptr || index >= handle->part->figures.size())
            return 0;
        // Declared before the record, so it is destroyed after it: without an open command, the
        // record and its figure go while the lock is still held.
        const QxDrawingLock drawing(context.viewManager());
        auto record =
            std::make_unique<QxPartRemoveFigureUndoRecord>(handle->part, static_cast<int>(index));
        // Without a command the record goes at once, the figure with it.
        if (context.hasOpenUndoCommand())
            context.addToUndoCommand(record.release(), handle->part);
        return 1;
    });
}
