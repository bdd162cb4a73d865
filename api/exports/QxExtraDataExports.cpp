// The extra-data exports of the model and of figures: named byte blocks,
// recorded in an open undo command.

#include "api/QxExtraDataUndoRecords.h"
#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "api/QxJointPartHandles.h"

#include <cstring>

using namespace kmApiExport;

namespace {

// Set: a null name, a negative size and null data with a size are refused.
template <class Owner>
km_bool setApiExtraData(QxApiContext& context, Owner& owner, const void* watched,
                        const char16_t* name, const void* data, int32_t size) {
    if (name == nullptr || size < 0 || (data == nullptr && size > 0))
        return 0;
    const std::u16string key(name);
    if (context.hasOpenUndoCommand())
        context.addToUndoCommand(new QxExtraDataUndoRecord<Owner>(owner, key), watched);
    return QxExtraDataAccess<Owner>::set(owner, key, data, size) ? 1 : 0;
}

template <class Owner>
int32_t apiExtraDataSize(const Owner& owner, const char16_t* name) {
    const QxExtraDataStore* store = QxExtraDataAccess<Owner>::get(owner);
    return name != nullptr && store != nullptr ? store->getSize(name) : 0;
}

// Read: false without any block; a missing name copies nothing and is true.
// With a capacity (`checked`), a block larger than it is refused unwritten.
template <class Owner>
km_bool readApiExtraData(const Owner& owner, const char16_t* name, void* buffer,
                         std::uint64_t capacity, bool checked) {
    const QxExtraDataStore* store = QxExtraDataAccess<Owner>::get(owner);
    if (name == nullptr || buffer == nullptr || store == nullptr)
        return 0;
    const std::u16string key(name);
    const int size = store->getSize(key);
    if (size == 0)
        return 1;
    if (checked && static_cast<std::uint64_t>(size) > capacity)
        return 0;
    std::memcpy(buffer, store->getData(key), static_cast<std::size_t>(size));
    return 1;
}

QxModelFigure* findApiExtraDataFigure(QxApiContext& context, km_handle figure) {
    auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
    return handle != nullptr ? handle->figure : nullptr;
}

} // namespace

// ---- model ----

KM_API km_bool km_model_setExtraData(const char16_t* name, const void* data, int32_t size) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) {
        return setApiExtraData(context, context.document(), nullptr, name, data, size);
    });
}

KM_API int32_t km_model_getExtraDataSize(const char16_t* name) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) { return apiExtraDataSize(context.document(), name); });
}

KM_API km_bool km_model_getExtraData(const char16_t* name, void* buffer) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) {
        return readApiExtraData(context.document(), name, buffer, 0, false);
    });
}

KM_API km_bool km_model_getExtraData_n(const char16_t* name, void* buffer, uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) {
        return readApiExtraData(context.document(), name, buffer, capacity, true);
    });
}

// ---- figure ----

KM_API km_bool km_figure_setExtraData(km_handle figure, const char16_t* name, const void* data,
                                      int32_t size) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxModelFigure* owner = findApiExtraDataFigure(context, figure);
        return owner != nullptr ? setApiExtraData(context, *owner, owner, name, data, size) : 0;
    });
}

KM_API int32_t km_figure_getExtraDataSize(km_handle figure, const char16_t* name) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxModelFigure* owner = findApiExtraDataFigure(context, figure);
        return owner != nullptr ? apiExtraDataSize(*owner, name) : 0;
    });
}

KM_API km_bool km_figure_getExtraData(km_handle figure, const char16_t* name, void* buffer) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxModelFigure* owner = findApiExtraDataFigure(context, figure);
        return owner != nullptr ? readApiExtraData(*owner, name, buffer, 0, false) : 0;
    });
}

KM_API km_bool km_figure_getExtraData_n(km_handle figure, const char16_t* name, void* buffer,
                                        uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxModelFigure* owner = findApiExtraDataFigure(context, figure);
        return owner != nullptr ? readApiExtraData(*owner, name, buffer, capacity, true) : 0;
    });
}

// ---- group ----

namespace {

QxGroupNode* findApiExtraDataGroup(QxApiContext& context, km_handle group) {
    auto* handle = find<QxGroupHandle>(context, group, KM_KIND_GROUP);
    return handle != nullptr ? handle->node : nullptr;
}

} // namespace

KM_API km_bool km_group_setExtraData(km_handle group, const char16_t* name, const void* data,
                                     int32_t size) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupNode* owner = findApiExtraDataGroup(context, group);
        return owner != nullptr ? setApiExtraData(context, *owner, owner, name, data, size) : 0;
    });
}

KM_API int32_t km_group_getExtraDataSize(km_handle group, const char16_t* name) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxGroupNode* owner = findApiExtraDataGroup(context, group);
        return owner != nullptr ? apiExtraDataSize(*owner, name) : 0;
    });
}

KM_API km_bool km_group_getExtraData(km_handle group, const char16_t* name, void* buffer) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxGroupNode* owner = findApiExtraDataGroup(context, group);
        return owner != nullptr ? readApiExtraData(*owner, name, buffer, 0, false) : 0;
    });
}

KM_API km_bool km_group_getExtraData_n(km_handle group, const char16_t* name, void* buffer,
                                       uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxGroupNode* owner = findApiExtraDataGroup(context, group);
        return owner != nullptr ? readApiExtraData(*owner, name, buffer, capacity, true) : 0;
    });
}

// ---- part ----

namespace {

QxPart* findApiExtraDataPart(QxApiContext& context, km_handle part) {
    auto* handle = find<QxPartHandle>(context, part, KM_KIND_PART);
    return handle != nullptr ? handle->part : nullptr;
}

} // namespace

KM_API km_bool km_part_setExtraData(km_handle part, const char16_t* name, const void* data,
                                     int32_t size) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxPart* owner = findApiExtraDataPart(context, part);
        return owner != nullptr ? setApiExtraData(context, *owner, owner, name, data, size) : 0;
    });
}

KM_API int32_t km_part_getExtraDataSize(km_handle part, const char16_t* name) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxPart* owner = findApiExtraDataPart(context, part);
        return owner != nullptr ? apiExtraDataSize(*owner, name) : 0;
    });
}

KM_API km_bool km_part_getExtraData(km_handle part, const char16_t* name, void* buffer) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxPart* owner = findApiExtraDataPart(context, part);
        return owner != nullptr ? readApiExtraData(*owner, name, buffer, 0, false) : 0;
    });
}

KM_API km_bool km_part_getExtraData_n(km_handle part, const char16_t* name, void* buffer,
                                       uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxPart* owner = findApiExtraDataPart(context, part);
        return owner != nullptr ? readApiExtraData(*owner, name, buffer, capacity, true) : 0;
    });
}
