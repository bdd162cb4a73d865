/*
 * Turns a help identifier into a page address, choosing between a part of the local page and a
 * query on another page.
 */
#include "app/QxContextHelp.h"

#include "app/QxHelpTopics.h"
#include "app/QxLocalHelp.h"

std::string contextHelpAddress(std::string_view pageAddress, std::uint32_t helpId) {
    if (helpId < commandHelpBase || helpId >= helpIdLimit)
        return {};
    std::string address = openableHelpAddress(pageAddress);
    if (address.empty())
        return {};
    // The local page: the menus' or the dialogs' part.
    if (isLocalHelpAddress(address))
        return withHelpAnchor(address, helpId >= resourceHelpBase ? helpDialogsAnchor : helpMenusAnchor);
    // Identifier 0x200F2 gives "?resource=242".
    if (helpId >= resourceHelpBase)
        return address + "?resource=" + std::to_string(helpId - resourceHelpBase);
    // Identifier 0x1806D gives "?command=32877".
    return address + "?command=" + std::to_string(helpId - commandHelpBase);
}
