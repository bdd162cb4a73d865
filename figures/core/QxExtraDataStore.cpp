/*
 * Stores private copies of named byte blocks in a hash map. The free functions work on an owner's
 * optional store: setExtraData creates it for the first block and frees it with the last, and the
 * readers accept a null store. Allocating the bytes of a block in set fails with a false result,
 * whereas copying a whole store throws.
 */
#include "figures/core/QxExtraDataStore.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// Returns null when memory runs out, and each caller must test for it. The size must not be
// negative.
std::unique_ptr<std::uint8_t[]> copyBytes(const void* bytes, std::int32_t size) {
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[size]);
    if (data)
        std::memcpy(data.get(), bytes, static_cast<std::size_t>(size));
    return data;
}
} // namespace

QxExtraDataStore::QxExtraDataStore(const QxExtraDataStore& source) {
    assign(source);
}

void QxExtraDataStore::assign(const QxExtraDataStore& source) {
    if (&source == this)
        return;
    // Build the copy first so that a failed allocation leaves this store whole.
    std::unordered_map<std::u16string, std::unique_ptr<Block>> copy;
    copy.reserve(source.blocks.size());
    for (const auto& [name, block] : source.blocks) {
        auto b = std::make_unique<Block>();
        b->size = block->size;
        b->data = copyBytes(block->data.get(), block->size);
        // A missing block would make the copy incomplete, so the null result becomes an exception
        // here.
        if (!b->data)
            throw std::bad_alloc();
        copy.emplace(name, std::move(b));
    }
    // The old blocks are freed at this point, so pointers from getData on this store end here.
    blocks = std::move(copy);
}

int QxExtraDataStore::getSize(const std::u16string& name) const {
    auto it = blocks.find(name);
    return it == blocks.end() ? 0 : it->second->size;
}

const std::uint8_t* QxExtraDataStore::getData(const std::u16string& name) const {
    auto it = blocks.find(name);
    return it == blocks.end() ? nullptr : it->second->data.get();
}

bool QxExtraDataStore::set(const std::u16string& name, const void* bytes, int size) {
    // Null bytes are accepted with size 0, since removal reads nothing.
    if (size < 0 || (size > 0 && !bytes))
        return false;
    auto it = blocks.find(name);
    // Removing a name that is absent also succeeds.
    if (size == 0) {
        if (it != blocks.end())
            blocks.erase(it);
        return true;
    }
    // The bytes are copied before the old block is touched, so they may even lie inside the block
    // being replaced.
    auto data = copyBytes(bytes, size);
    if (!data)
        return false;
    if (it != blocks.end()) {
        it->second->data = std::move(data);
        it->second->size = size;
        return true;
    }
    auto block = std::make_unique<Block>();
    block->size = size;
    block->data = std::move(data);
    blocks.emplace(name, std::move(block));
    return true;
}

int QxExtraDataStore::read(const std::u16string& name, void* buffer, int capacity) const {
    auto it = blocks.find(name);
    if (it == blocks.end())
        return 0;
    // A negative capacity counts as 0. For a block of 10 bytes and a capacity of 4, 4 bytes are
    // copied and 10 is returned, which tells the caller that the buffer was short.
    const int n = std::min(std::max(capacity, 0), static_cast<int>(it->second->size));
    if (n > 0 && buffer)
        std::memcpy(buffer, it->second->data.get(), static_cast<std::size_t>(n));
    return it->second->size;
}

bool setExtraData(std::unique_ptr<QxExtraDataStore>& store, const std::u16string& name,
                  const void* bytes, int size) {
    if (size < 0)
        return false;
    if (!store) {
        // Removing from an absent store succeeds without creating one.
        if (size == 0)
            return true;
        store = std::make_unique<QxExtraDataStore>();
    }
    const bool ok = store->set(name, bytes, size);
    // This covers both the removal of the last block and a refused set on a store just created;
    // either would leave an empty store behind.
    if (store->isEmpty())
        store.reset();
    return ok;
}

bool readExtraData(const std::unique_ptr<QxExtraDataStore>& store, const std::u16string& name,
                   void* buffer, int capacity, int& sizeNeeded) {
    sizeNeeded = 0;
    if (!store)
        return false;
    // The size is that of the full block, so a call with a null buffer can ask for it before the
    // real read.
    sizeNeeded = store->read(name, buffer, capacity);
    return true;
}

int getExtraDataSize(const std::unique_ptr<QxExtraDataStore>& store, const std::u16string& name) {
    return store ? store->getSize(name) : 0;
}

std::unique_ptr<QxExtraDataStore> copyExtraData(const QxExtraDataStore* source) {
    return source ? std::make_unique<QxExtraDataStore>(*source) : nullptr;
}

std::vector<std::u16string> QxExtraDataStore::getNames() const {
    std::vector<std::u16string> names;
    names.reserve(blocks.size());
    for (const auto& entry : blocks)
        names.push_back(entry.first);
    // A hash map has no dependable order, so the names are sorted to give the same sequence for
    // the same content.
    std::sort(names.begin(), names.end());
    return names;
}
