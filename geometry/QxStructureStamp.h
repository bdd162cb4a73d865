#pragma once
// Tells references into a mesh whether the elements they name may have been
// freed or renumbered since they were taken: a serial unique to each mesh
// object (a copy is a new mesh with a serial of its own) and a count that
// every operation freeing or renumbering elements bumps.

#include <atomic>
#include <cstdint>

struct QxStructureStampValue {
    std::uint64_t serial = 0;
    std::uint64_t count = 0;
    bool operator==(const QxStructureStampValue&) const = default;
};

class QxStructureStamp {
public:
    QxStructureStamp() noexcept : serial_(nextSerial()) {}
    QxStructureStamp(const QxStructureStamp&) noexcept : serial_(nextSerial()) {}
    // The assigned-to mesh's elements are replaced.
    QxStructureStamp& operator=(const QxStructureStamp&) noexcept {
        bump();
        return *this;
    }

    void bump() noexcept { ++count_; }
    QxStructureStampValue value() const noexcept { return {serial_, count_}; }

private:
    static std::uint64_t nextSerial() noexcept {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    std::uint64_t serial_;
    std::uint64_t count_ = 0;
};
