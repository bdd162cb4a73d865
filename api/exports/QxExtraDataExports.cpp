// The extra-data exports of the model and of figures: named byte blocks,
// recorded in an open undo command.

#include "api/exports/QxExtraDataSupport.h"

#include "api/QxPartHandles.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"

using namespace kmApiExport;

namespace {

// Serves as a `Find` argument of the templates below: its return type decides which
// `QxExtraDataAccess` specialisation the shared functions use. A null result makes the calling
// template return 0.
QxModelFigure* findApiExtraDataFigure(QxApiContext& context, km_handle figure) {
    auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
    return handle != nullptr ? handle->figure : nullptr;
}

// The handle holds the group in `node`, unlike the figure and part handles, so a finder of its own
// is needed to bring it to the common shape of context and handle in, pointer out.
QxGroupNode* findApiExtraDataGroup(QxApiContext& context, km_handle group) {
    auto* handle = find<QxGroupHandle>(context, group, KM_KIND_GROUP);
    return handle != nullptr ? handle->node : nullptr;
}

// Passes on the part pointer as the handle holds it, so a null pointer in a live handle also ends
// as the templates' 0.
QxPart* findApiExtraDataPart(QxApiContext& context, km_handle part) {
    auto* handle = find<QxPartHandle>(context, part, KM_KIND_PART);
    return handle != nullptr ? handle->part : nullptr;
}

// The three exports of an owner that `Find` looks up from its handle; they
// fail for a value that is no live handle of the kind.
template <auto Find>
km_bool setOwnerExtraData(km_handle value, const char16_t* name, const void* data,
                          int32_t size) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* owner = Find(context, value);
        // The owner goes in twice: as a reference for the block to change, and as the watched
        // pointer that accompanies the undo record. The record is built before the new block is
        // set, while the owner still has its former one.
        return owner != nullptr ? setApiExtraData(context, *owner, owner, name, data, size) : 0;
    });
}

// A result of 0 covers a handle that is not found, a null name, an owner without a store and a
// size of 0 from the store, so callers cannot tell these cases apart.
template <auto Find> int32_t ownerExtraDataSize(km_handle value, const char16_t* name) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const auto* owner = Find(context, value);
        return owner != nullptr ? apiExtraDataSize(*owner, name) : 0;
    });
}

// `capacity` counts only when `checked` is true. With a block of 12 bytes, a checked read with
// capacity 8 returns 0 and leaves the buffer alone, while capacity 12 copies all 12 bytes.
template <auto Find>
km_bool readOwnerExtraData(km_handle value, const char16_t* name, void* buffer, uint32_t capacity,
                           bool checked) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const auto* owner = Find(context, value);
        return owner != nullptr ? readApiExtraData(*owner, name, buffer, capacity, checked) : 0;
    });
}

} // namespace

// ---- model ----

KM_API km_bool km_model_setExtraData(const char16_t* name, const void* data,
                                     int32_t size) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) {
        // The document is looked up from the context instead of a handle, and its watched pointer
        // is null because an extension cannot delete it.
        return setApiExtraData(context, context.document(), nullptr, name, data, size);
    });
}

KM_API int32_t km_model_getExtraDataSize(const char16_t* name) noexcept {
    return run<int32_t>(
        0, [&](QxApiContext& context) { return apiExtraDataSize(context.document(), name); });
}

// Copies the whole block whatever the buffer's length, so the caller must first ask
// `km_model_getExtraDataSize` and provide at least that many bytes.
KM_API km_bool km_model_getExtraData(const char16_t* name, void* buffer) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) {
        return readApiExtraData(context.document(), name, buffer, 0, false);
    });
}

// A result of 1 does not prove that bytes were written: a name without a block also gives 1 and
// leaves the buffer as it was, provided the document has a store.
KM_API km_bool km_model_getExtraData_n(const char16_t* name, void* buffer,
                                       uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) {
        return readApiExtraData(context.document(), name, buffer, capacity, true);
    });
}

// ---- figure ----

KM_API km_bool km_figure_setExtraData(km_handle figure, const char16_t* name, const void* data,
                                      int32_t size) noexcept {
    // Needs no open undo command: without one the block is still set, but nothing is recorded.
    return setOwnerExtraData<findApiExtraDataFigure>(figure, name, data, size);
}

KM_API int32_t km_figure_getExtraDataSize(km_handle figure, const char16_t* name) noexcept {
    return ownerExtraDataSize<findApiExtraDataFigure>(figure, name);
}

// The 0 passed as capacity is a placeholder that `checked` = false makes meaningless; it does not
// limit the copy to nothing.
KM_API km_bool km_figure_getExtraData(km_handle figure, const char16_t* name,
                                      void* buffer) noexcept {
    return readOwnerExtraData<findApiExtraDataFigure>(figure, name, buffer, 0, false);
}

KM_API km_bool km_figure_getExtraData_n(km_handle figure, const char16_t* name, void* buffer,
                                        uint32_t capacity) noexcept {
    return readOwnerExtraData<findApiExtraDataFigure>(figure, name, buffer, capacity, true);
}

// ---- group ----

KM_API km_bool km_group_setExtraData(km_handle group, const char16_t* name, const void* data,
                                     int32_t size) noexcept {
    // The template argument is the only difference from the figure version, so a change of the
    // rules belongs in the shared templates and reaches figures, groups and parts together.
    return setOwnerExtraData<findApiExtraDataGroup>(group, name, data, size);
}

KM_API int32_t km_group_getExtraDataSize(km_handle group, const char16_t* name) noexcept {
    return ownerExtraDataSize<findApiExtraDataGroup>(group, name);
}

KM_API km_bool km_group_getExtraData(km_handle group, const char16_t* name, void* buffer) noexcept {
    return readOwnerExtraData<findApiExtraDataGroup>(group, name, buffer, 0, false);
}

// A null buffer gives 0 even when the capacity is 0, so this call cannot be used to ask for the
// size.
KM_API km_bool km_group_getExtraData_n(km_handle group, const char16_t* name, void* buffer,
                                       uint32_t capacity) noexcept {
    return readOwnerExtraData<findApiExtraDataGroup>(group, name, buffer, capacity, true);
}

// ---- part ----

KM_API km_bool km_part_setExtraData(km_handle part, const char16_t* name, const void* data,
                                    int32_t size) noexcept {
    return setOwnerExtraData<findApiExtraDataPart>(part, name, data, size);
}

// The value is in bytes and is the length that `km_part_getExtraData` will copy, as long as the
// block is not set again in between.
KM_API int32_t km_part_getExtraDataSize(km_handle part, const char16_t* name) noexcept {
    return ownerExtraDataSize<findApiExtraDataPart>(part, name);
}

KM_API km_bool km_part_getExtraData(km_handle part, const char16_t* name, void* buffer) noexcept {
    return readOwnerExtraData<findApiExtraDataPart>(part, name, buffer, 0, false);
}

// The capacity is widened to 64 bits before the comparison, so the full `uint32_t` range can be
// passed without turning negative.
KM_API km_bool km_part_getExtraData_n(km_handle part, const char16_t* name, void* buffer,
                                      uint32_t capacity) noexcept {
    return readOwnerExtraData<findApiExtraDataPart>(part, name, buffer, capacity, true);
}
