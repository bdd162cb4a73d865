#pragma once
// Every live handle, found by its token: a slot index and the slot's
// generation, never 0. A released, reused or made-up token finds nothing, so
// the exports never dereference a value an extension hands them before the
// registry has recognised it.
//
// The user-interface thread makes, finds and releases handles; deletions of
// watched objects may arrive from any thread (objectDeleted), so the table is
// locked.

#include "api/QxObjectHandle.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class QxHandleRegistry {
public:
    QxHandleRegistry() = default;
    // Handles still listed are kept, not destroyed (see abandonAll).
    ~QxHandleRegistry();
    QxHandleRegistry(const QxHandleRegistry&) = delete;
    QxHandleRegistry& operator=(const QxHandleRegistry&) = delete;

    // Lists the handle and watches its object; its token (never 0).
    std::uint64_t add(std::unique_ptr<QxObjectHandle> handle);
    // The listed handle of the token; null for 0, released and forged tokens.
    QxObjectHandle* find(std::uint64_t token) const;
    // Unlists the handle and hands it back (null for unknown tokens).
    std::unique_ptr<QxObjectHandle> remove(std::uint64_t token);
    // Marks every handle that watches the object as deleted.
    void objectDeleted(const void* object);
    // Figures of unregistered handles that use the deleted material keep none.
    void dropDeletedMaterial(const void* material);
    // Figures of unregistered handles that use the deleted texture drop it.
    void dropDeletedTexture(const void* texture);
    // A flag that stays true until the object is deleted (records that refer
    // to an object an extension may delete hold one). Marks the object.
    std::shared_ptr<const std::atomic<bool>> watchObject(const void* object);
    std::size_t size() const;
    // Unlists every handle without destroying it or its object: they stay on
    // a process-lifetime list (the context's end, where extensions may still
    // hold them).
    void abandonAll();

private:
    struct Slot {
        QxObjectHandle* handle = nullptr;
        std::uint32_t generation = 1;
    };
    static std::uint64_t tokenOf(std::uint32_t index, std::uint32_t generation) {
        return (static_cast<std::uint64_t>(generation) << 32) | (static_cast<std::uint64_t>(index) + 1);
    }
    const Slot* slotOf(std::uint64_t token) const;
    void unwatch(const void* object, std::uint32_t index);

    mutable std::mutex lock;
    std::vector<Slot> slotTable;
    std::vector<std::uint32_t> freeSlots;
    std::unordered_multimap<const void*, std::uint32_t> watchers;
    std::unordered_multimap<const void*, std::shared_ptr<std::atomic<bool>>> liveFlags;
    std::size_t listed = 0;
};
