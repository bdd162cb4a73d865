// The loader's thread: it runs its body on a stack of the size asked for
// (the readers' recursive parsers need more than the system's default) and
// is waited for when it goes out of scope.

#include "document/QxLargeStackThread.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>

namespace {

std::size_t currentStackBytes() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    std::size_t bytes = 0;
    pthread_attr_getstacksize(&attributes, &bytes);
    pthread_attr_destroy(&attributes);
    return bytes;
}

} // namespace

TEST(LargeStackThreadTest, TheBodyRunsOnAStackOfTheAskedSize) {
    std::size_t seen = 0;
    QxLargeStackThread thread(QxLargeStackThread::loaderStackBytes, [&] { seen = currentStackBytes(); });
    EXPECT_TRUE(thread.joinable());
    thread.join();
    EXPECT_FALSE(thread.joinable());
    EXPECT_GE(seen, QxLargeStackThread::loaderStackBytes);
}

TEST(LargeStackThreadTest, MovedAndDestroyedThreadsAreWaitedFor) {
    std::atomic<int> runs{0};
    {
        QxLargeStackThread first(std::size_t{1} << 20, [&] { ++runs; });
        QxLargeStackThread second = std::move(first);
        EXPECT_FALSE(first.joinable());
        EXPECT_TRUE(second.joinable());
        second = QxLargeStackThread(std::size_t{1} << 20, [&] { ++runs; });
    }
    EXPECT_EQ(runs.load(), 2);
}
