#pragma once
// The two ways a machine runs out under a command: memory (std::bad_alloc)
// and threads (std::system_error with resource_unavailable_try_again, what
// std::thread and the thread starters throw when no thread can start). A
// boundary that catches them names which ran out.
#include "document/QxOutOfMemory.h"

#include <exception>
#include <new>
#include <system_error>

inline bool isThreadShortage(const std::system_error& error) noexcept {
    return error.code() == std::errc::resource_unavailable_try_again;
}

// The message for `failure` when it is one of the two, else null.
inline const char16_t* resourceShortageMessage(const std::exception_ptr& failure) noexcept {
    if (!failure)
        return nullptr;
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return outOfMemoryMessage;
    } catch (const std::system_error& error) {
        return isThreadShortage(error) ? threadShortageMessage : nullptr;
    } catch (...) {
        return nullptr;
    }
}
