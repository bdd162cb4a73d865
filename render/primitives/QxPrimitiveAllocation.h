#pragma once
// Owning pointers to ray primitives that may live in a render's arena. The
// primitives of one render are made in a std::pmr::monotonic_buffer_resource
// that the build result owns: such a primitive is only destroyed (its memory
// goes with the arena as a whole); a primitive made without an arena is
// deleted.

#include "render/primitives/QxRayPrimitive.h"

#include <memory>
#include <memory_resource>
#include <new>
#include <utility>

struct QxRayPrimitiveDeleter {
    bool inArena = false;
    void operator()(QxRayPrimitive* primitive) const noexcept {
        if (inArena) {
            std::destroy_at(primitive);
        } else {
            delete primitive;
        }
    }
};

using QxRayPrimitivePtr = std::unique_ptr<QxRayPrimitive, QxRayPrimitiveDeleter>;

// Makes a T in the arena (on the heap when the arena is null).
template <class T, class... Args>
QxRayPrimitivePtr makeRayPrimitive(std::pmr::memory_resource* arena, Args&&... args) {
    if (arena == nullptr) {
        return QxRayPrimitivePtr(new T(std::forward<Args>(args)...), QxRayPrimitiveDeleter{false});
    }
    void* memory = arena->allocate(sizeof(T), alignof(T));
    return QxRayPrimitivePtr(::new (memory) T(std::forward<Args>(args)...),
                             QxRayPrimitiveDeleter{true});
}
