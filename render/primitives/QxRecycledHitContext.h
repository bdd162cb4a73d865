#pragma once
// Storage for a kind of hit context kept on its thread's free list: a context
// dropped leaves its block for the thread's next hit, so a view ray's
// candidates allocate nothing once the list holds a block for every context
// alive at once. A block dropped on another thread joins that thread's list;
// a thread's blocks are freed when it ends.

#include "render/primitives/QxRayPrimitive.h"

#include <cstddef>
#include <new>

template <class Context> class QxRecycledHitContext : public QxHitContext {
public:
    static void* operator new(std::size_t size) {
        FreeList& list = freeList();
        if (list.head != nullptr && size <= blockSize()) {
            Block* block = list.head;
            list.head = block->next;
            return block;
        }
        return ::operator new(size < blockSize() ? blockSize() : size);
    }
    static void operator delete(void* block) noexcept {
        if (block == nullptr) {
            return;
        }
        FreeList& list = freeList();
        auto* freed = ::new (block) Block{list.head};
        list.head = freed;
    }

protected:
    QxRecycledHitContext() = default;

private:
    struct Block {
        Block* next;
    };
    // Taken where Context is complete (the bodies of new and delete).
    static constexpr std::size_t blockSize() {
        return sizeof(Context) > sizeof(Block) ? sizeof(Context) : sizeof(Block);
    }
    struct FreeList {
        FreeList() = default;
        FreeList(const FreeList&) = delete;
        FreeList& operator=(const FreeList&) = delete;
        ~FreeList() {
            while (head != nullptr) {
                Block* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
        Block* head = nullptr;
    };
    static FreeList& freeList() {
        thread_local FreeList list;
        return list;
    }
};
