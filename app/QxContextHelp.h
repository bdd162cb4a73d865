#pragma once
// The address of the context-help page for a help identifier: command help
// ids are 0x10000 + the command id, resource help ids 0x20000 + the dialog
// resource id.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint32_t commandHelpBase = 0x10000;
inline constexpr std::uint32_t resourceHelpBase = 0x20000;
inline constexpr std::uint32_t helpIdLimit = 0x40000;

// The page address with "?command=%d" or "?resource=%d" appended (the local
// help page opens at its menus' or dialogs' part instead); empty when
// the page address is not usable (see openableHelpAddress) or the identifier is
// below 0x10000 or from 0x40000 on.
std::string contextHelpAddress(std::string_view pageAddress, std::uint32_t helpId);
