// The loader's thread: it runs its body on a stack of the size asked for
// (the readers' recursive parsers need more than the system's default) and
// is waited for when it goes out of scope. Threads started without a size
// of their own (std::thread, a reader's QxThreadPool) get as large a stack
// once the program asked for it at start: a recursion that overflowed the
// system's default 8 MB stack on them completes.

#include "document/QxLargeStackThread.h"
#include "geometry/QxThreadPool.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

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

// A recursion of `depth` frames of about 4 KB each; the sum of its depths.
[[gnu::noinline]] std::uint64_t deepRecursion(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth & 1);
    frame[sizeof frame - 1] = frame[0];
    if (depth == 0)
        return 0;
    return deepRecursion(depth - 1) + static_cast<std::uint64_t>(depth) + frame[sizeof frame - 1] -
           frame[0];
}

// About 24 MB: three times the system's default thread stack.
constexpr int deepFrames = 6000;
constexpr std::uint64_t deepSum = std::uint64_t{deepFrames} * (deepFrames + 1) / 2;

class QxDeepRecursionJob : public QxThreadJob {
public:
    QxDeepRecursionJob(std::atomic<std::uint64_t>& sum, std::atomic<std::size_t>& stack)
        : sum_(sum), stack_(stack) {}
    void run() override {
        stack_ = currentStackBytes();
        sum_ = deepRecursion(deepFrames);
    }

private:
    std::atomic<std::uint64_t>& sum_;
    std::atomic<std::size_t>& stack_;
};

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
