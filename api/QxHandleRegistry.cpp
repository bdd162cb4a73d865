#include "api/QxHandleRegistry.h"

#include "api/QxMeshElementHandles.h"

#include "figures/core/QxModelFigure.h"
#include "figures/core/QxObjectLifetime.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"

#include <limits>

namespace {

// Handles an ended context left behind: reachable until the process ends.
std::vector<QxObjectHandle*>& abandonedHandles() {
    static auto* list = new std::vector<QxObjectHandle*>;
    return *list;
}

} // namespace

QxHandleRegistry::~QxHandleRegistry() { abandonAll(); }

std::uint64_t QxHandleRegistry::add(std::unique_ptr<QxObjectHandle> handle) {
    const void* watched = handle->watchedObject();
    // Marked before listing: the lifetime lock is always taken before ours.
    if (watched != nullptr)
        markObjectWatched(watched);
    const std::lock_guard<std::mutex> guard(lock);
    std::uint32_t index = 0;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        if (slotTable.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
            return 0;
        index = static_cast<std::uint32_t>(slotTable.size());
        slotTable.emplace_back();
    }
    Slot& slot = slotTable[index];
    slot.handle = handle.release();
    if (watched != nullptr)
        watchers.emplace(watched, index);
    ++listed;
    return tokenOf(index, slot.generation);
}

const QxHandleRegistry::Slot* QxHandleRegistry::slotOf(std::uint64_t token) const {
    const std::uint64_t low = token & 0xFFFFFFFFu;
    if (low == 0 || low > slotTable.size())
        return nullptr;
    const Slot& slot = slotTable[static_cast<std::size_t>(low - 1)];
    if (slot.handle == nullptr || slot.generation != static_cast<std::uint32_t>(token >> 32))
        return nullptr;
    return &slot;
}

QxObjectHandle* QxHandleRegistry::find(std::uint64_t token) const {
    const std::lock_guard<std::mutex> guard(lock);
    const Slot* slot = slotOf(token);
    return slot != nullptr ? slot->handle : nullptr;
}

void QxHandleRegistry::unwatch(const void* object, std::uint32_t index) {
    auto [first, last] = watchers.equal_range(object);
    for (auto it = first; it != last; ++it) {
        if (it->second == index) {
            watchers.erase(it);
            return;
        }
    }
}

std::unique_ptr<QxObjectHandle> QxHandleRegistry::remove(std::uint64_t token) {
    const std::lock_guard<std::mutex> guard(lock);
    const Slot* found = slotOf(token);
    if (found == nullptr)
        return nullptr;
    const auto index = static_cast<std::uint32_t>((token & 0xFFFFFFFFu) - 1);
    Slot& slot = slotTable[index];
    std::unique_ptr<QxObjectHandle> handle(slot.handle);
    if (const void* watched = handle->watchedObject())
        unwatch(watched, index);
    slot.handle = nullptr;
    // A generation that would wrap to the start retires the slot for good.
    if (++slot.generation != 0)
        freeSlots.push_back(index);
    --listed;
    return handle;
}

void QxHandleRegistry::objectDeleted(const void* object) {
    const std::lock_guard<std::mutex> guard(lock);
    auto [first, last] = watchers.equal_range(object);
    for (auto it = first; it != last; ++it)
        slotTable[it->second].handle->markObjectDeleted();
    watchers.erase(first, last);
    auto [flagsFirst, flagsLast] = liveFlags.equal_range(object);
    for (auto it = flagsFirst; it != flagsLast; ++it)
        it->second->store(false);
    liveFlags.erase(flagsFirst, flagsLast);
}

void QxHandleRegistry::dropDeletedMaterial(const void* material) {
    const std::lock_guard<std::mutex> guard(lock);
    for (Slot& slot : slotTable) {
        auto* figureHandle = dynamic_cast<QxFigureHandle*>(slot.handle);
        if (figureHandle == nullptr || figureHandle->registeredInDB || figureHandle->figure == nullptr)
            continue;
        if (static_cast<const void*>(figureHandle->figure->getMaterial()) == material)
            figureHandle->figure->setMaterial(nullptr);
        dropPartialMaterial(*figureHandle->figure, material);
    }
}

void QxHandleRegistry::dropDeletedPart(const void* part) {
    const std::lock_guard<std::mutex> guard(lock);
    for (Slot& slot : slotTable) {
        auto* figureHandle = dynamic_cast<QxFigureHandle*>(slot.handle);
        if (figureHandle == nullptr || figureHandle->registeredInDB || figureHandle->figure == nullptr ||
            figureHandle->figure->getType() != kFigurePart)
            continue;
        QxPartReference* reference = static_cast<QxPartFigure*>(figureHandle->figure)->getReference();
        if (reference != nullptr && static_cast<const void*>(reference->getPart()) == part)
            reference->setPart(nullptr);
    }
}

void QxHandleRegistry::dropDeletedTexture(const void* texture) {
    const std::lock_guard<std::mutex> guard(lock);
    // Only the address is compared: the texture itself is gone.
    auto* gone = static_cast<QxTexture*>(const_cast<void*>(texture));
    for (Slot& slot : slotTable) {
        auto* figureHandle = dynamic_cast<QxFigureHandle*>(slot.handle);
        if (figureHandle == nullptr || figureHandle->registeredInDB || figureHandle->figure == nullptr)
            continue;
        if (figureHandle->figure->usesTexture(gone))
            figureHandle->figure->removeTexture(gone);
    }
}

std::shared_ptr<const std::atomic<bool>> QxHandleRegistry::watchObject(const void* object) {
    auto flag = std::make_shared<std::atomic<bool>>(true);
    if (object == nullptr)
        return flag;
    markObjectWatched(object);
    const std::lock_guard<std::mutex> guard(lock);
    liveFlags.emplace(object, flag);
    return flag;
}

std::size_t QxHandleRegistry::size() const {
    const std::lock_guard<std::mutex> guard(lock);
    return listed;
}

void QxHandleRegistry::abandonAll() {
    const std::lock_guard<std::mutex> guard(lock);
    for (Slot& slot : slotTable) {
        if (slot.handle != nullptr)
            abandonedHandles().push_back(slot.handle);
        slot.handle = nullptr;
    }
    slotTable.clear();
    freeSlots.clear();
    watchers.clear();
    // Records still holding flags keep them as they are.
    liveFlags.clear();
    listed = 0;
}
