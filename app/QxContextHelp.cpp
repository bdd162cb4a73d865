#include "app/QxContextHelp.h"

#include "app/QxMainMenu.h"

std::string contextHelpAddress(std::string_view pageAddress, std::uint32_t helpId) {
    if (helpId < commandHelpBase || helpId >= helpIdLimit)
        return {};
    std::string address = helpPageAddress(pageAddress);
    if (address.empty())
        return {};
    if (helpId >= resourceHelpBase)
        return address + "?resource=" + std::to_string(helpId - resourceHelpBase);
    return address + "?command=" + std::to_string(helpId - commandHelpBase);
}
