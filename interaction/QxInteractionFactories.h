#pragma once
// The operations the view manager can create anew for the persistent modes
// (when an operation that interrupted one of them ends). Each operation
// registers its maker once at start-up; the view manager looks them up.

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>

class QxInteractionHandler;
class QxViewManagerServices;

using QxInteractionFactory =
    std::function<std::unique_ptr<QxInteractionHandler>(QxViewManagerServices&)>;

// Modes 0-59 that document commands leave running; every other mode is not
// persistent.
inline constexpr std::array<int, 21> persistentInteractionModes{
    0, 1, 2, 4, 8, 13, 24, 25, 27, 40, 41, 42, 43, 44, 51, 52, 53, 54, 57, 58, 59};

constexpr bool isPersistentMode(int mode) {
    for (int persistent : persistentInteractionModes)
        if (persistent == mode)
            return true;
    return false;
}

namespace QxInteractionFactoryDetail {
inline std::map<int, QxInteractionFactory>& table() {
    static std::map<int, QxInteractionFactory> factories;
    return factories;
}
} // namespace QxInteractionFactoryDetail

// Stores (or, with an empty factory, removes) the maker of a persistent
// mode. False, storing nothing, for mode 0 (the default operation is built
// in) and for modes that are not persistent.
inline bool registerInteractionFactory(int mode, QxInteractionFactory factory) {
    if (mode == 0 || !isPersistentMode(mode))
        return false;
    auto& factories = QxInteractionFactoryDetail::table();
    if (factory)
        factories[mode] = std::move(factory);
    else
        factories.erase(mode);
    return true;
}

// Null when none is registered for the mode.
inline const QxInteractionFactory* findInteractionFactory(int mode) {
    auto& factories = QxInteractionFactoryDetail::table();
    auto found = factories.find(mode);
    return found == factories.end() ? nullptr : &found->second;
}
