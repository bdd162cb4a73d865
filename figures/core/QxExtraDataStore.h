#pragma once
// Named byte blocks that extensions attach to an object. Names compare exactly
// (case-sensitive); a stored block is never empty.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QxExtraDataStore {
public:
    QxExtraDataStore() = default;
    QxExtraDataStore(const QxExtraDataStore& source);
    QxExtraDataStore& operator=(const QxExtraDataStore& source) {
        assign(source);
        return *this;
    }
    virtual ~QxExtraDataStore() = default;

    void assign(const QxExtraDataStore& source);

    // 0 when the name has no block.
    int getSize(const std::u16string& name) const;
    // The stored bytes, valid until the block is replaced or removed; null when absent.
    const std::uint8_t* getData(const std::u16string& name) const;
    // Size 0 removes the name. A negative size, or null bytes with a positive
    // size, is refused. A replaced block is freed only after the new one exists,
    // so a failed allocation leaves the old block in place.
    bool set(const std::u16string& name, const void* bytes, int size);
    // Copies at most capacity bytes of the block into buffer and returns the
    // block's full size (0 when absent), so a short buffer is never overrun.
    int read(const std::u16string& name, void* buffer, int capacity) const;

    bool isEmpty() const noexcept { return blocks.empty(); }
    // Every stored name in code-unit order (a fixed order for writers).
    std::vector<std::u16string> getNames() const;
    std::size_t getBlockCount() const noexcept { return blocks.size(); }

private:
    struct Block {
        std::int32_t size = 0;
        std::unique_ptr<std::uint8_t[]> data;
    };
    std::unordered_map<std::u16string, std::unique_ptr<Block>> blocks;
};

// The owner side shared by figures, materials, parts, nodes and textures: the
// store exists exactly while it holds a block.
bool setExtraData(std::unique_ptr<QxExtraDataStore>& store, const std::u16string& name,
                  const void* bytes, int size);
// Fails only when there is no store; an absent name on a store reads 0 bytes.
bool readExtraData(const std::unique_ptr<QxExtraDataStore>& store, const std::u16string& name,
                   void* buffer, int capacity, int& sizeNeeded);
int getExtraDataSize(const std::unique_ptr<QxExtraDataStore>& store, const std::u16string& name);
// Deep copy, or null when the source has none.
std::unique_ptr<QxExtraDataStore> copyExtraData(const QxExtraDataStore* source);
