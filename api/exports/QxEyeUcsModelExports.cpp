// The model family's eye positions and user coordinate systems: walking the
// document's lists, making, adding and erasing. The world system (entry 0 of
// the document's list) never crosses the interface.

#include "api/QxEyeUcsHandles.h"
#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxEyePositionUndoRecords.h"
#include "document/QxUcsListUndoRecord.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewManagerServices.h"
#include "document/QxViewpoint.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxInteractionView.h"

#include <memory>

using namespace kmApiExport;

// ---- eye positions ----

KM_API int32_t km_model_getEyePositionCount(void) noexcept {
    return run<int32_t>(0, [](QxApiContext& context) {
        return static_cast<int32_t>(context.document().getEyePositions().size());
    });
}

// The index counts from 0 and is checked against the list as it is now, so erasing an entry shifts
// those behind it: after erasing 1, the former 2 is found at 1. A loop that erases should run from
// the end.
KM_API km_handle km_model_getEyePosition(uint32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        auto& eyes = context.document().getEyePositions();
        if (index >= eyes.size())
            return nullptr;
        // The handle gets a plain pointer while the list keeps ownership; the true says so and
        // stops the eye position from being added a second time.
        return make(context, std::make_unique<QxEyePositionHandle>(eyes[index].get(), true));
    });
}

// Starts from the default values of `QxViewpoint`, whereas `km_view_makeEyePosition` starts from a
// view's camera.
KM_API km_handle km_model_makeEyePosition(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        auto eyePosition = std::make_unique<QxViewpoint>();
        return make(context, std::make_unique<QxEyePositionHandle>(eyePosition.release(), false));
    });
}

KM_API km_bool km_model_addEyePosition(km_handle eyePosition) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxEyePositionHandle>(context, eyePosition, KM_KIND_EYE_POSITION);
        // A second call with the same handle is refused here. Otherwise two unique pointers would
        // own one object and delete it twice.
        if (handle == nullptr || handle->registeredInDB)
            return 0;
        CMy3DViewDoc& document = context.document();
        auto& eyes = document.getEyePositions();
        // Room first: the list takes the eye position over without throwing.
        eyes.reserve(eyes.size() + 1);
        eyes.push_back(std::unique_ptr<QxViewpoint>(handle->eyePosition));
        // From here on the document owns the object, so the flag must change together with the
        // list and before the remaining steps, which may still fail.
        handle->registeredInDB = true;
        if (context.hasOpenUndoCommand()) {
            auto record = std::make_unique<QxEyePositionAddUndoRecord>(document);
            // The record needs the position of the new entry, so it is made after the append: a
            // list grown from 3 to 4 entries gives 3.
            record->recordAdded(static_cast<int>(eyes.size()) - 1);
            context.addToUndoCommand(record.release());
        }
        // There may be no view manager, in which case the entry is still added and only the list
        // window goes without a refresh.
        if (QxViewManagerServices* views = context.viewManager())
            views->refreshEyePositionList();
        document.setModified();
        return 1;
    });
}

KM_API km_bool km_model_eraseEyePosition(uint32_t index) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        CMy3DViewDoc& document = context.document();
        if (index >= document.getEyePositions().size())
            return 0;
        auto record = std::make_unique<QxEyePositionDeleteUndoRecord>(document);
        // The record itself takes the entry out of the list, which is why it is made even when no
        // undo command is open.
        record->removeFromDocument({static_cast<int>(index)});
        // Without a command the record goes at once, and the eye position with it.
        if (context.hasOpenUndoCommand())
            context.addToUndoCommand(record.release());
        else
            record.reset();
        // The list window must not keep showing the erased entry.
        if (QxViewManagerServices* views = context.viewManager())
            views->refreshEyePositionList();
        document.setSceneChanged();
        document.setModified();
        return 1;
    });
}

// ---- user coordinate systems ----

KM_API int32_t km_model_getUCSCount(void) noexcept {
    return run<int32_t>(0, [](QxApiContext& context) {
        const auto& systems = context.document().getUserCoordinateSystems();
        // The world is left out: 4 entries give 3. The check for an empty list keeps the unsigned
        // subtraction from wrapping round to a huge count.
        return systems.empty() ? 0 : static_cast<int32_t>(systems.size() - 1);
    });
}

KM_API km_handle km_model_getUCS(uint32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        auto& systems = context.document().getUserCoordinateSystems();
        // With 4 entries the valid indices are 0 to 2, and index 2 reads entry 3. Comparing with
        // the size minus one avoids adding 1 to the 32-bit index, where the largest value would
        // wrap to 0 and pass.
        if (systems.empty() || index >= systems.size() - 1)
            return nullptr;
        return make(context, std::make_unique<QxUserCoordinateSystemHandle>(
                                 systems[static_cast<std::size_t>(index) + 1].get(), true));
    });
}

// The system starts with an empty name and an identity matrix, thus coinciding with the world. It
// is not in the document yet, and its handle is marked accordingly.
KM_API km_handle km_model_makeUserCoordinateSystem(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        Qx3DTMatrix identity;
        setIdentityMatrix(identity);
        auto system = std::make_unique<QxUserCoordinateSystem>(std::u16string(), identity);
        // The views' current state becomes the system's stored view.
        if (QxViewManagerServices* views = context.viewManager()) {
            // Without a view manager or a main view the system is still made, but `savedViewValid`
            // is not set here, so its stored view is not declared usable.
            if (QxInteractionView* main = views->getMainInteractionView()) {
                system->savedView.setFromCamera(main->camera());
                system->savedViewValid = true;
            }
        }
        return make(context,
                    std::make_unique<QxUserCoordinateSystemHandle>(system.release(), false));
    });
}

// Here the undo record does the appending, so it is made in every case; for eye positions the list
// is extended directly and a record follows only with an open command.
KM_API km_bool km_model_addUserCoordinateSystem(km_handle system) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle =
            find<QxUserCoordinateSystemHandle>(context, system, KM_KIND_USER_COORDINATE_SYSTEM);
        if (handle == nullptr || handle->registeredInDB)
            return 0;
        CMy3DViewDoc& document = context.document();
        auto record = std::make_unique<QxUcsListUndoRecord>(document);
        // Room first: the list takes the system over without throwing (a new
        // record always takes it).
        auto& systems = document.getUserCoordinateSystems();
        systems.reserve(systems.size() + 1);
        if (!record->add(std::unique_ptr<QxUserCoordinateSystem>(handle->system)))
            return 0;
        // Marks the change of owner, so that adding the same handle again is refused at the top.
        handle->registeredInDB = true;
        // Appended with and without a command; only a command keeps the record.
        if (context.hasOpenUndoCommand())
            context.addToUndoCommand(record.release());
        document.setModified();
        return 1;
    });
}

// Takes the index that `km_model_getUCS` takes, counted without the world, so the world cannot be
// erased through it.
KM_API km_bool km_model_eraseUserCoordinateSystem(uint32_t index) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        CMy3DViewDoc& document = context.document();
        const auto& systems = document.getUserCoordinateSystems();
        if (systems.empty() || index >= systems.size() - 1)
            return 0;
        auto record = std::make_unique<QxUcsListUndoRecord>(document);
        {
            // Erasing the current system turns the views back to the world.
            const QxDrawingLock drawing(context.viewManager());
            // Converts to the document's count: index 0 removes entry 1. If the record declines,
            // the call ends before the document is marked as modified.
            if (!record->remove(static_cast<int>(index) + 1))
                return 0;
        }
        if (context.hasOpenUndoCommand())
            context.addToUndoCommand(record.release());
        else
            record.reset();
        // Eye positions refer to their system by its place in the list, so their window is
        // refreshed after a system is erased as well.
        if (QxViewManagerServices* views = context.viewManager())
            views->refreshEyePositionList();
        document.setModified();
        return 1;
    });
}
