// A POSIX thread with an explicit stack size.

#include "document/QxLargeStackThread.h"

#include <pthread.h>

#include <cerrno>
#include <system_error>
#include <utility>

static_assert(sizeof(pthread_t) <= sizeof(unsigned long), "pthread_t fits the handle");

namespace {

// Takes back ownership of the function object the constructor released, so it is freed on this
// thread when the body returns.
void* runLargeStackBody(void* argument) {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
    (*body)();
    return nullptr;
}

// Frees the attributes however the start ends.
struct QxThreadAttributes {
    QxThreadAttributes() {
        // The pthread calls return their error code instead of setting errno, so that result goes
        // straight into the exception.
        if (const int error = pthread_attr_init(&value); error != 0)
            throw std::system_error(error, std::generic_category(), "pthread_attr_init");
    }
    ~QxThreadAttributes() { pthread_attr_destroy(&value); }
    QxThreadAttributes(const QxThreadAttributes&) = delete;
    QxThreadAttributes& operator=(const QxThreadAttributes&) = delete;
    pthread_attr_t value;
};

} // namespace

QxLargeStackThread::QxLargeStackThread(std::size_t stackBytes, std::function<void()> body) {
    QxThreadAttributes attributes;
    if (const int error = pthread_attr_setstacksize(&attributes.value, stackBytes); error != 0)
        throw std::system_error(error, std::generic_category(), "pthread_attr_setstacksize");
    // The body moves to the heap because the new thread may still run it after this constructor
    // has returned.
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    pthread_t thread{};
    // `owned` keeps the body until the thread exists, so a failed start frees it during the throw.
    if (const int error = pthread_create(&thread, &attributes.value, runLargeStackBody, owned.get());
        error != 0)
        throw std::system_error(error, std::generic_category(), "pthread_create");
    owned.release(); // the thread owns it now
    handle_ = static_cast<unsigned long>(thread);
    started_ = true;
}

// The source keeps its handle value but loses started_, so only the new object joins the thread.
QxLargeStackThread::QxLargeStackThread(QxLargeStackThread&& other) noexcept
    : handle_(other.handle_), started_(std::exchange(other.started_, false)) {}

QxLargeStackThread& QxLargeStackThread::operator=(QxLargeStackThread&& other) noexcept {
    if (this != &other) {
        // Assigning over a running thread blocks until its body returns; overwriting the handle
        // first would lose the only way to join it.
        if (started_)
            join();
        handle_ = other.handle_;
        started_ = std::exchange(other.started_, false);
    }
    return *this;
}

QxLargeStackThread::~QxLargeStackThread() {
    if (started_)
        join();
}

void QxLargeStackThread::join() {
    if (!started_)
        return;
    // Cleared before the wait, so a second join or the destructor returns at once and the thread
    // is joined once.
    started_ = false;
    pthread_join(static_cast<pthread_t>(handle_), nullptr);
}
