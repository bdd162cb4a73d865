#pragma once
// A set of object addresses for remembering what an algorithm has visited.
// Few members are the rule: they sit in an unsorted array searched linearly,
// reserved once, and only a set that reaches switchSize members moves to an
// ordered tree. Members are compared by address, never dereferenced nor owned.

#include <cstddef>
#include <memory>
#include <set>
#include <vector>

class QxPointerSet {
public:
    static constexpr std::size_t switchSize = 300;

    QxPointerSet();
    QxPointerSet(const QxPointerSet&) = delete;
    QxPointerSet& operator=(const QxPointerSet&) = delete;
    virtual ~QxPointerSet();

    bool contains(const void* pointer) const;
    // False when the pointer is a member already; otherwise adds it.
    bool insert(const void* pointer);

    std::size_t size() const;
    // Whether the set still uses its array (before the switch to the tree).
    bool usesArray() const { return array_ != nullptr; }

private:
    // Exactly one of the two exists.
    std::unique_ptr<std::vector<const void*>> array_;
    std::unique_ptr<std::set<const void*>> tree_;
};
