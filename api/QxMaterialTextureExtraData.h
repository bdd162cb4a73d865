#pragma once
// Extra data of materials and textures: how the extra-data undo record and
// the exports reach their stores.

#include "api/QxExtraDataUndoRecords.h"

class QxMaterial;
class QxTexture;

template <>
struct QxExtraDataAccess<QxMaterial> {
    static const QxExtraDataStore* get(const QxMaterial& material);
    static bool set(QxMaterial& material, const std::u16string& name, const void* bytes, int size);
};

template <>
struct QxExtraDataAccess<QxTexture> {
    static const QxExtraDataStore* get(const QxTexture& texture);
    static bool set(QxTexture& texture, const std::u16string& name, const void* bytes, int size);
};

using QxMaterialExtraDataUndoRecord = QxExtraDataUndoRecord<QxMaterial>;
using QxTextureExtraDataUndoRecord = QxExtraDataUndoRecord<QxTexture>;

// The export side, as for the model and figures: a null name, a negative
// size and null data with a size are refused; inside an open command the
// change is recorded (the record watches the owner).
#include "api/QxApiContext.h"

#include <cstdint>
#include <cstring>

template <class Owner>
bool materialTextureSetExtraData(QxApiContext& context, Owner& owner, const char16_t* name,
                                 const void* data, std::int32_t size) {
    if (name == nullptr || size < 0 || (data == nullptr && size > 0))
        return false;
    const std::u16string key(name);
    if (context.hasOpenUndoCommand())
        context.addToUndoCommand(new QxExtraDataUndoRecord<Owner>(owner, key), &owner);
    return QxExtraDataAccess<Owner>::set(owner, key, data, size);
}

template <class Owner>
std::int32_t materialTextureExtraDataSize(const Owner& owner, const char16_t* name) {
    const QxExtraDataStore* store = QxExtraDataAccess<Owner>::get(owner);
    return name != nullptr && store != nullptr ? store->getSize(name) : 0;
}

// False without any block; a missing name copies nothing and is true. With a
// capacity (`checked`), a larger block is refused unwritten.
template <class Owner>
bool materialTextureReadExtraData(const Owner& owner, const char16_t* name, void* buffer,
                                  std::uint64_t capacity, bool checked) {
    const QxExtraDataStore* store = QxExtraDataAccess<Owner>::get(owner);
    if (name == nullptr || buffer == nullptr || store == nullptr)
        return false;
    const std::u16string key(name);
    const int size = store->getSize(key);
    if (size == 0)
        return true;
    if (checked && static_cast<std::uint64_t>(size) > capacity)
        return false;
    std::memcpy(buffer, store->getData(key), static_cast<std::size_t>(size));
    return true;
}
