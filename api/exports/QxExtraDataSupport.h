#pragma once
// The three extra-data exports every owner kind shares: set (recorded in an
// open undo command), size and read (with or without the caller's capacity).

#include "api/QxExtraDataUndoRecords.h"
#include "api/exports/QxExportSupport.h"

#include <cstring>
#include <string>

namespace kmApiExport {

// Set: a null name, a negative size and null data with a size are refused.
// `watched` is the owner an extension may delete (null for the document).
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

} // namespace kmApiExport
