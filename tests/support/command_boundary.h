#pragma once
// A command run as the main frame's command boundary runs it: a shortage of
// memory or threads that comes out of it is said there. Returns the message
// of the shortage, or null when the command ended normally; anything else
// goes on.

#include "document/QxResourceShortage.h"

#include <exception>

template <class Command> const char16_t* shortageSaidByBoundary(Command&& command) {
    try {
        command();
    } catch (...) {
        const char16_t* said = resourceShortageMessage(std::current_exception());
        if (said == nullptr)
            throw;
        return said;
    }
    return nullptr;
}
