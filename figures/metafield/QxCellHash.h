#pragma once
// Chained hash table over integer triples, sized 2^(3E) buckets for an
// exponent E of 2..7. The bucket of (x, y, z) packs the low E bits of each
// key. Entries store a reference that the table does not own.

#include <cstdint>
#include <vector>

class QxCellHash {
public:
    // The exponent is clamped to 2..7.
    explicit QxCellHash(int exponent);
    QxCellHash(const QxCellHash&) = delete;
    QxCellHash& operator=(const QxCellHash&) = delete;
    virtual ~QxCellHash() = default;

    // The reference stored under the key most recently, or null.
    void* find(std::int32_t x, std::int32_t y, std::int32_t z) const;
    // Adds at the head of the bucket's chain; an equal key is not looked for.
    void insert(std::int32_t x, std::int32_t y, std::int32_t z, void* reference);
    // Removes every entry.
    void clear();
    // Calls `visit` with every stored reference.
    template <typename Visit> void forEachReference(Visit visit) const {
        for (const Entry& e : entries_) {
            visit(e.reference);
        }
    }

    int getExponent() const { return exponent_; }
    std::size_t getBucketCount() const { return heads_.size(); }
    std::size_t getCount() const { return entries_.size(); }

private:
    struct Entry {
        std::int32_t x;
        std::int32_t y;
        std::int32_t z;
        std::int32_t next; // index of the next entry in the chain, -1 at the end
        void* reference;
    };

    std::size_t bucketOf(std::int32_t x, std::int32_t y, std::int32_t z) const {
        const auto m = static_cast<std::uint32_t>(mask_);
        const auto e = static_cast<unsigned>(exponent_);
        return (static_cast<std::size_t>(static_cast<std::uint32_t>(x) & m) << (2 * e)) |
               (static_cast<std::size_t>(static_cast<std::uint32_t>(y) & m) << e) |
               static_cast<std::size_t>(static_cast<std::uint32_t>(z) & m);
    }

    int exponent_;
    std::int32_t mask_;
    std::vector<std::int32_t> heads_; // first entry per bucket, -1 when empty
    std::vector<Entry> entries_;
};
