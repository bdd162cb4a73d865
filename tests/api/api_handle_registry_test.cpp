// The handle registry: tokens that never reach a released, reused or made-up
// handle, and the deletion notice that marks handles of a deleted object.

#include "api/QxHandleRegistry.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxObjectLifetime.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

TEST(ApiHandleRegistryTest, TokensFindOnlyTheirOwnLiveHandle) {
    QxHandleRegistry registry;
    auto* figure = new QxPointFigure;
    const std::uint64_t first = registry.add(std::make_unique<QxFigureHandle>(figure, false));
    const std::uint64_t second = registry.add(std::make_unique<QxFigureHandle>(figure, true));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(registry.size(), 2u);
    ASSERT_NE(registry.find(first), nullptr);
    EXPECT_EQ(registry.find(0), nullptr);
    // Forged values: a slot that does not exist, a wrong generation.
    EXPECT_EQ(registry.find(0xFFFFFFFFFFFFFFFFull), nullptr);
    EXPECT_EQ(registry.find(first + (std::uint64_t{7} << 32)), nullptr);

    // The registered twin goes first: the figure stays with the other.
    EXPECT_NE(registry.remove(second), nullptr);
    EXPECT_EQ(registry.find(second), nullptr);
    EXPECT_EQ(registry.remove(second), nullptr) << "a second release finds nothing";
    // The slot is reused under a new generation: the old value stays dead.
    const std::uint64_t reused = registry.add(std::make_unique<QxFigureHandle>(figure, true));
    EXPECT_EQ(reused & 0xFFFFFFFFu, second & 0xFFFFFFFFu);
    EXPECT_NE(reused, second);
    EXPECT_EQ(registry.find(second), nullptr);
    EXPECT_NE(registry.find(reused), nullptr);
    registry.remove(reused);
    // The unregistered handle deletes the point (ASan reports a leak otherwise).
    registry.remove(first);
    EXPECT_EQ(registry.size(), 0u);
}

TEST(ApiHandleRegistryTest, DeletionOfAWatchedObjectMarksItsHandlesFromAnyThread) {
    static QxHandleRegistry* notified = nullptr;
    QxHandleRegistry registry;
    notified = &registry;
    setObjectDeletedHook([](const void* object) { notified->objectDeleted(object); });
    auto* figure = new QxPointFigure;
    auto* other = new QxPointFigure;
    const std::uint64_t a = registry.add(std::make_unique<QxFigureHandle>(figure, true));
    const std::uint64_t b = registry.add(std::make_unique<QxFigureHandle>(figure, true));
    const std::uint64_t c = registry.add(std::make_unique<QxFigureHandle>(other, true));
    std::thread([figure] { delete figure; }).join();
    for (std::uint64_t token : {a, b}) {
        const QxObjectHandle* handle = registry.find(token);
        ASSERT_NE(handle, nullptr) << "listed until released";
        EXPECT_TRUE(handle->isObjectDeleted());
        EXPECT_EQ(static_cast<const QxFigureHandle*>(handle)->figure, nullptr);
    }
    EXPECT_FALSE(registry.find(c)->isObjectDeleted());
    setObjectDeletedHook(nullptr);
    notified = nullptr;
    registry.remove(a);
    registry.remove(b);
    registry.remove(c);
    delete other;
}

} // namespace
